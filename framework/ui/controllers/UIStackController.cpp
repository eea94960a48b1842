#include "framework/ui/controllers/UIStackController.h"

#include "framework/core/events/IAppEvents.h"
#include "host/scene/Messages.h"
#include "support/Algorithms.h"
#include "support/Format.h"

#include <ranges>

namespace Orvane::GUIControl {

using Support::Coroutine;
using Node = UIStackController::Node;

namespace {

void SetActive(const Host::Ref<Host::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

/// A hide that is still running would end the new show.
void CancelHide(UIViewController& controller) {
    if (controller.State() == ViewState::Disappearing) {
        controller.ResetState();
    }
}

bool IsOffScreen(const UIViewController& controller) {
    return controller.State() == ViewState::Initial || controller.State() == ViewState::Hidden;
}

} // namespace

bool UIStackController::IsPushAction(ActionType action) {
    return action == ActionType::Push || action == ActionType::PushImmediate;
}

bool UIStackController::IsReplaceAction(ActionType action) {
    return action == ActionType::Replace || action == ActionType::ReplaceImmediate;
}

bool UIStackController::IsPopAction(ActionType action) {
    using enum ActionType;
    return action == Pop || action == PopImmediate || action == PopUntilType || action == PopUntilPos ||
           action == PopUntilCheck;
}

bool UIStackController::IsImmediateAction(ActionType action) {
    using enum ActionType;
    return action == PushImmediate || action == ReplaceImmediate || action == PopImmediate;
}

UIViewController& UIStackController::Subject::Resolve(UIParentController& parent) const {
    const auto* type = std::get_if<ControllerType>(&m_source);
    return type != nullptr ? parent.CreateChild(*type) : *std::get<UIViewController*>(m_source);
}

void UIStackController::Describe(Host::Fields& fields) {
    UIParentController::Describe(fields);
    fields("background", Background);
    fields("frontContainer", FrontContainer);
    fields("backContainer", BackContainer);
    fields("blocker", Blocker);
    fields("simultaneousAnimations", SimultaneousAnimations);
    fields("coroutineRunner", CoroutineRunner);
}

void UIStackController::DescribeMessages(Host::Messages& messages) {
    UIParentController::DescribeMessages(messages);
    messages("Pop", this, &UIStackController::Pop);
    messages("OnSpecialButtonClickedEvent", this, &UIStackController::OnSpecialButtonClickedEvent);
}

void UIStackController::OnEnable() {
    m_isEnabled = true;
    if (const Node top = Top(); StackNode::IsValid(top)) {
        top->Controller->ShowImmediate();
    }
}

void UIStackController::OnDisable() {
    m_isEnabled = false;
    if (m_action != ActionType::None && !Owner().ActiveInHierarchy() && !IsDoomed()) {
        StopAction();
        EndAction();
    }
    if (const Node top = Top(); StackNode::IsValid(top)) {
        top->Controller->HideImmediate();
    }
}

void UIStackController::OnAppearing() {
    UIParentController::OnAppearing();
    SetActive(Background, true);
}

void UIStackController::OnDisappeared() {
    SetActive(Background, false);
    UIParentController::OnDisappeared();
}

void UIStackController::SetAppEvents(AppEvents::IAppEvents* events) {
    if (m_appEvents) {
        m_appEvents->GameWillRestart().Remove(this, &UIStackController::Restart);
    }
    m_appEvents = events;
    if (m_appEvents) {
        m_appEvents->GameWillRestart().Add(0, this, &UIStackController::Restart);
    }
}

// Entries

Node UIStackController::NewStackNode(UIViewController* controller, bool hideControllersBelow) {
    if (controller == nullptr) {
        return nullptr;
    }
    return std::make_shared<StackNode>(StackNode{controller, controller->Owner(), hideControllersBelow});
}

bool UIStackController::IsStacked(const ControllerType& type) const {
    return std::ranges::any_of(m_stack,
                               [&](const Node& node) { return node->Controller && type.Includes(*node->Controller); });
}

bool UIStackController::ContainsFullScreen() const {
    return IsFullScreen || std::ranges::any_of(m_stack, [](const Node& node) {
               return node->Controller && node->Controller->IsFullScreen;
           });
}

bool UIStackController::Holds(const Node& node) const {
    return StackNode::IsValid(node) && Support::Contains(m_stack, node);
}

bool UIStackController::Holds(const UIViewController& controller) const {
    return std::ranges::any_of(m_stack, [&](const Node& node) { return node->Controller == &controller; });
}

bool UIStackController::IsLeaving(const Node& node) const {
    const UIViewController& controller = *node->Controller;
    return node == m_outgoing || (controller.DestroyOnHide && controller.State() == ViewState::Disappearing);
}

Node UIStackController::Append(UIViewController& controller, bool hideControllersBelow) {
    AddChild(&controller);
    return m_stack.emplace_back(NewStackNode(&controller, hideControllersBelow));
}

bool UIStackController::RemoveEntriesOf(const UIViewController& controller) {
    return std::erase_if(m_stack, [&](const Node& node) { return node->Controller == &controller; }) > 0;
}

// Null stands for that end of the stack. All leave before the first is destroyed, so that none is revealed on the way.
void UIStackController::DiscardEntriesBetween(const Node& lower, const Node& upper) {
    const auto first = lower ? std::ranges::find(m_stack, lower) + 1 : m_stack.begin();
    const auto last = std::ranges::find(m_stack, upper);
    const std::vector<Node> discarded(first, last);
    m_stack.erase(first, last);
    for (const Node& node : discarded | std::views::reverse) {
        if (StackNode::IsValid(node) && node->Controller->State() != ViewState::Destroyed &&
            !Holds(*node->Controller)) {
            node->Controller->HideImmediate(true);
        }
    }
}

void UIStackController::SetCheckPoint(const std::string& name) {
    if (!m_stack.empty()) {
        m_checkpoints[name] = Count() - 1;
    }
}

// Immediate actions

UIViewController& UIStackController::PushImmediate(const Subject& subject, bool hideControllersBelow) {
    UIViewController& controller = subject.Resolve(*this);
    m_isDisturbed = true;
    const Node from = Top();
    const Node to = Append(controller, hideControllersBelow);
    ActionEvent.Raise(controller, ActionType::Push, Count());
    SetupTransition(from, to);
    if (Holds(from) && from->Controller != to->Controller) {
        from->Controller->HideImmediate();
    }
    UpdateStackVisibility(ActionType::PushImmediate);
    if (Top() == to) {
        controller.ShowImmediate();
    }
    return controller;
}

UIViewController* UIStackController::ReplaceImmediate(const Subject& subject, bool hideControllersBelow) {
    UIViewController& controller = subject.Resolve(*this);
    if (m_stack.empty()) {
        return nullptr;
    }
    m_isDisturbed = true;
    const Node from = Top();
    const Node to = Append(controller, hideControllersBelow);
    SetupTransition(from, to);
    if (Holds(from) && from->Controller != to->Controller) {
        from->Controller->HideImmediate(from == m_outgoing);
    }
    controller.ShowImmediate();
    std::erase(m_stack, from);
    UpdateStackVisibility(ActionType::ReplaceImmediate);
    return &controller;
}

void UIStackController::PopImmediate() {
    if (!StackNode::IsValid(Top())) {
        ExecuteCloseAppCallback();
        return;
    }
    m_isDisturbed = true;
    UIViewController& popped = *Top()->Controller;
    popped.HideImmediate(true);
    ActionEvent.Raise(popped, ActionType::Pop, Count());
    if (const Node top = Top(); !StackNode::IsValid(top)) {
        HideImmediate();
    } else if (!IsLeaving(top)) {
        top->Controller->ShowImmediate();
    }
    UpdateStackVisibility(ActionType::PopImmediate);
}

bool UIStackController::RemoveScreen(UIViewController& controller) {
    if (!RemoveEntriesOf(controller)) {
        return false;
    }
    m_isDisturbed = true;
    controller.HideImmediate(true);
    ActionEvent.Raise(controller, ActionType::Remove, Count());
    return true;
}

void UIStackController::Restart() {
    DiscardEntriesBetween(nullptr, nullptr);
    SetActive(Background, false);
    SetActive(Blocker, false);
}

void UIStackController::OnSpecialButtonClickedEvent() {
    if (m_stack.empty()) {
        Pop();
    } else if (const Node top = Top(); StackNode::IsValid(top) && top->Controller->OnBeforeClose()) {
        top->Controller->Close();
    }
}

void UIStackController::ExecuteCloseAppCallback() {
    if (const auto callback = CloseAppShow) {
        callback();
    }
}

// Animated actions

UIViewController& UIStackController::Push(const Subject& subject, bool hideControllersBelow) {
    UIViewController& controller = subject.Resolve(*this);
    StartActionCoroutine(DoPushCoroutine(controller, ActionType::Push, hideControllersBelow), ActionType::Push);
    return controller;
}

UIViewController* UIStackController::Replace(const Subject& subject, bool hideControllersBelow) {
    UIViewController& controller = subject.Resolve(*this);
    if (m_stack.empty()) {
        return nullptr;
    }
    StartActionCoroutine(DoReplaceCoroutine(controller, ActionType::Replace, hideControllersBelow),
                         ActionType::Replace);
    return &controller;
}

void UIStackController::Pop() {
    if (StackNode::IsValid(Top())) {
        StartActionCoroutine(DoPopCoroutine(), ActionType::Pop);
    } else {
        ExecuteCloseAppCallback();
    }
}

void UIStackController::PopUntil(int index) {
    StartActionCoroutine(DoPopUntilCoroutine(index), ActionType::PopUntilPos);
}

void UIStackController::PopUntil(const ControllerType& type) {
    StartActionCoroutine(DoPopUntilCoroutine(type), ActionType::PopUntilType);
}

void UIStackController::PopUntilCheckPoint(std::string name) {
    StartActionCoroutine(DoPopUntilCheckPointCoroutine(std::move(name)), ActionType::PopUntilCheck);
}

Coroutine UIStackController::PushCoroutine(Host::Ref<UIViewController> controller, bool hideControllersBelow) {
    return RunAction(DoPushCoroutine(controller, ActionType::Push, hideControllersBelow), ActionType::Push);
}

Coroutine UIStackController::ReplaceCoroutine(Host::Ref<UIViewController> controller, bool hideControllersBelow) {
    return RunAction(DoReplaceCoroutine(controller, ActionType::Replace, hideControllersBelow), ActionType::Replace);
}

Coroutine UIStackController::PopCoroutine() {
    return RunAction(DoPopCoroutine(), ActionType::Pop);
}

Coroutine UIStackController::PopUntilCoroutine(int index) {
    return RunAction(DoPopUntilCoroutine(index), ActionType::PopUntilPos);
}

Coroutine UIStackController::PopUntilCoroutine(const ControllerType& type) {
    return RunAction(DoPopUntilCoroutine(type), ActionType::PopUntilType);
}

Coroutine UIStackController::PopUntilCheckPointCoroutine(std::string name) {
    return RunAction(DoPopUntilCheckPointCoroutine(std::move(name)), ActionType::PopUntilCheck);
}

Coroutine UIStackController::RunAction(Coroutine routine, ActionType action) {
    for (const Coroutine running = StartActionCoroutine(routine, action); !running.IsDone();) {
        co_yield {};
    }
}

Coroutine UIStackController::StartActionCoroutine(Coroutine routine, ActionType action) {
    m_isDisturbed = m_action != ActionType::None;
    if (IsPopAction(m_action) && m_stack.empty()) {
        Hide();
    }
    // Destroying the outgoing controller runs callbacks, which may start yet another action.
    while (m_actionCoroutine) {
        StopAction();
        SettleTransition();
    }
    if (!Owner().ActiveInHierarchy()) {
        EndAction();
        return {};
    }
    m_action = action;
    const Coroutine running = m_actionCoroutine = DoActionCoroutine(std::move(routine), ++m_actionId);
    return CoroutineRunner ? CoroutineRunner->StartCoroutine(running) : StartCoroutine(running);
}

// Nested routines are stepped here rather than by the runner, so that their errors, too, end the action in good order.
// They are kept as the runner keeps its own stack: those around the one that runs while it steps, and all of them while
// the runner asks what the innermost waits for.
Coroutine UIStackController::DoActionCoroutine(Coroutine routine, int actionId) {
    SetActive(Blocker, true);
    std::exception_ptr error;
    try {
        for (std::vector<Coroutine> nested{routine}; !nested.empty() && m_actionId == actionId;) {
            const Coroutine current = nested.back();
            if (!Coroutine::Keeping(std::span(nested).first(nested.size() - 1), [&] { return current.Step(); })) {
                nested.pop_back();
            } else if (const auto* inner = std::get_if<Coroutine>(&current.Current())) {
                nested.push_back(*inner);
            } else {
                co_yield Coroutine::Relay(nested);
            }
        }
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    if (m_actionId == actionId) {
        EndAction();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void UIStackController::StopAction() {
    ++m_actionId;
    const Coroutine stopped = std::exchange(m_actionCoroutine, {});
    if (CoroutineRunner) {
        CoroutineRunner->StopCoroutine(stopped);
    }
    stopped.Stop();
}

void UIStackController::EndAction() {
    SetActive(Blocker, false);
    m_actionCoroutine = {};
    const int actionId = m_actionId;
    SettleTransition();
    if (m_actionId != actionId) {
        return;
    }
    m_action = ActionType::None;
    if (std::exchange(m_isDisturbed, false)) {
        UpdateStackVisibility(ActionType::None);
    }
}

// Does what a transition that has not run its course still owes.
void UIStackController::SettleTransition() {
    if (const Node incoming = std::exchange(m_incoming, {}); Holds(incoming)) {
        incoming->SceneObject->SetActive(!IsOffScreen(*incoming->Controller));
    }
    if (const Node outgoing = std::exchange(m_outgoing, {}); Holds(outgoing)) {
        outgoing->Controller->HideImmediate(true);
    }
}

void UIStackController::MarkOutgoing(const Node& node) {
    if (StackNode::IsValid(node)) {
        m_outgoing = node;
        node->Controller->DestroyOnHide = true;
    }
}

Coroutine UIStackController::DoPushCoroutine(Host::Ref<UIViewController> controller, ActionType action,
                                             bool hideControllersBelow) {
    const Node from = Top();
    const Node to = Append(*controller, hideControllersBelow);
    ActionEvent.Raise(*controller, action, Count());
    co_yield DoTransition(from, to, action);
}

Coroutine UIStackController::DoReplaceCoroutine(Host::Ref<UIViewController> controller, ActionType action,
                                                bool hideControllersBelow) {
    if (const Node top = Top(); top && top->Controller != controller) {
        MarkOutgoing(top);
    }
    co_yield DoPushCoroutine(controller, action, hideControllersBelow);
}

Coroutine UIStackController::DoPopCoroutine() {
    const Node from = Top();
    // A controller that is stacked twice takes both its entries with it.
    const auto downwards = m_stack | std::views::reverse;
    const auto below =
        std::ranges::find_if(downwards, [&](const Node& node) { return node->Controller != from->Controller; });
    const Node to = below != downwards.end() ? *below : nullptr;
    MarkOutgoing(from);
    co_yield DoTransition(from, to, ActionType::Pop);
}

Coroutine UIStackController::DoPopUntilCoroutine(ControllerType type) {
    return DoPopUntilCondition([type](const UIViewController& controller) { return type.IsExactly(controller); },
                               ActionType::PopUntilType);
}

Coroutine UIStackController::DoPopUntilCoroutine(int index, ActionType action) {
    if (index < Count()) {
        const auto target = index >= 0 ? m_stack[static_cast<std::size_t>(index)]->Controller : nullptr;
        co_yield DoPopUntilCondition([target](const UIViewController& controller) { return target == &controller; },
                                     action);
    }
}

Coroutine UIStackController::DoPopUntilCheckPointCoroutine(std::string name) {
    if (!CheckPointExists(name)) {
        throw Support::Exception(Support::Format("Could not find checkpoint '{0}'.", name));
    }
    co_yield DoPopUntilCoroutine(m_checkpoints.at(name), ActionType::PopUntilCheck);
}

Coroutine UIStackController::DoPopUntilCondition(PopCondition condition, ActionType action) {
    const Node from = Top();
    const auto downwards = m_stack | std::views::reverse;
    const auto target = std::ranges::find_if(
        downwards, [&](const Node& node) { return StackNode::IsValid(node) && condition(*node->Controller); });
    const Node to = target != downwards.end() ? *target : nullptr;
    if (to == from) {
        co_return;
    }
    MarkOutgoing(from);
    DiscardEntriesBetween(to, StackNode::IsValid(from) ? from : nullptr);
    co_yield DoTransition(from, to, action);
}

// Transitions

void UIStackController::SetupTransition(const Node& from, const Node& to) {
    if (FrontContainer && StackNode::IsValid(to)) {
        to->Controller->SetParent(&FrontContainer->GetTransform());
    }
    if (BackContainer && StackNode::IsValid(from)) {
        from->Controller->SetParent(&BackContainer->GetTransform());
    }
}

Coroutine UIStackController::DoTransition(Node from, Node to, ActionType action) {
    if (Holds(from) && Holds(to) && from->Controller == to->Controller) {
        co_return;
    }
    SetupTransition(from, to);
    m_incoming = to;
    if (Holds(to)) {
        to->SceneObject->SetActive(false);
    }
    co_yield {};
    if (Holds(to)) {
        to->SceneObject->SetActive(true);
    } else if (IsPushAction(action)) {
        co_return;
    }
    co_yield SimultaneousAnimations ? TransitionAtOnce(from, to, action) : TransitionInSequence(from, to);
}

Coroutine UIStackController::TransitionInSequence(Node from, Node to) {
    if (Holds(from)) {
        Dismiss(from);
        co_yield WaitForTransitions(from->Controller, nullptr);
    } else if (Holds(to)) {
        CancelHide(*this);
        co_yield ShowCoroutine();
    }
    if (Holds(to)) {
        co_yield to->Controller->ShowCoroutine();
    } else if (from && m_stack.empty()) {
        co_yield HideCoroutine();
    }
}

Coroutine UIStackController::TransitionAtOnce(Node from, Node to, ActionType action) {
    if (Holds(from) && Holds(to)) {
        if (IsReplaceAction(action) || IsPopAction(action)) {
            Dismiss(from);
        }
        UpdateStackVisibility(action);
        co_yield WaitForTransitions(from->Controller, to->Controller);
    } else if (Holds(to)) {
        to->Controller->Show();
        co_yield WaitForTransitions(to->Controller, this);
    } else if (Holds(from)) {
        Dismiss(from);
        co_yield WaitForTransitions(from->Controller, this);
    }
}

Coroutine UIStackController::WaitForTransitions(Host::Ref<UIViewController> first, Host::Ref<UIViewController> second) {
    while ((first && first->IsInTransition()) || (second && second->IsInTransition())) {
        co_yield {};
    }
}

void UIStackController::Dismiss(const Node& node) {
    UIViewController& controller = *node->Controller;
    if (node != m_outgoing) {
        controller.Hide();
    } else if (IsOffScreen(controller)) {
        controller.HideImmediate(true);
    } else {
        // It has forgotten this if it finished appearing while the transition waited.
        controller.DestroyOnHide = true;
        controller.Hide();
    }
}

// Visibility

std::vector<Node> UIStackController::CheckStackVisibility() {
    std::vector<Node> views;
    if (!StackNode::IsValid(Top())) {
        return views;
    }
    bool hideBelow = false;
    bool metFullScreen = false;
    for (const Node& node : m_stack | std::views::reverse) {
        const auto isTwin = [&](const Node& upper) { return upper->Controller == node->Controller; };
        if (!StackNode::IsValid(node) || std::ranges::any_of(views, isTwin)) {
            continue;
        }
        views.push_back(node);
        node->IsDesiredToShow = !metFullScreen && (node->Controller->IsFullScreen || !hideBelow);
        metFullScreen = metFullScreen || node->Controller->IsFullScreen;
        hideBelow = hideBelow || node->HideControllersBelow;
    }
    return views;
}

void UIStackController::UpdateStackVisibility(ActionType action) {
    // Showing and hiding run callbacks that may change the stack, and start a pass of their own.
    const std::vector<Node> views = CheckStackVisibility();
    for (const Node& node : views | std::views::reverse) {
        if (!Holds(node)) {
            continue;
        }
        UIViewController& controller = *node->Controller;
        if (!node->IsDesiredToShow) {
            if (controller.State() != ViewState::Hidden) {
                controller.HideImmediate(node == m_outgoing);
            }
        } else if (controller.State() != ViewState::Shown && !IsLeaving(node)) {
            CancelHide(controller);
            if (node == Top() && !IsImmediateAction(action) && Owner().ActiveInHierarchy()) {
                controller.Show();
            } else {
                controller.ShowImmediate();
            }
        }
    }
}

void UIStackController::OnChildViewStateChanged(UIViewController& child, ViewState state) {
    if (state == ViewState::Destroyed) {
        UpdateStackVisibility(m_action);
    } else if (state == ViewState::Destroying) {
        if (RemoveEntriesOf(child)) {
            ActionEvent.Raise(child, m_action, Count());
        }
    } else if (state == ViewState::Disappearing && m_action == ActionType::None && m_isEnabled) {
        // The top is closing itself.
        if (const Node top = Top(); top && top->Controller == &child) {
            child.DestroyOnHide = true;
        }
    }
}

} // namespace Orvane::GUIControl
