#pragma once

#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/ui/controllers/UIViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::GUIControl {

/// One entry of a stack. Running actions share it, since it can leave the stack while they wait.
struct StackNode {
    Host::Ref<UIViewController> Controller;
    Host::Ref<Host::SceneObject> SceneObject;
    bool HideControllersBelow = true;
    /// The result of the last visibility pass.
    bool IsDesiredToShow = true;

    [[nodiscard]] static bool IsValid(const std::shared_ptr<StackNode>& node) {
        return node && node->Controller && node->SceneObject;
    }
};

/// A stack of screens or popups. It decides which of them are visible, and destroys what it pops.
/// One animated action runs at a time, behind the blocker, and the next one cuts it short; immediate ones run beside
/// it.
class UIStackController : public UIParentController {
public:
    using Node = std::shared_ptr<StackNode>;
    using PopCondition = std::function<bool(const UIViewController&)>;

    /// Active while the stack itself is shown.
    Host::Ref<Host::SceneObject> Background;
    /// The new parents of a transition's incoming and outgoing controller.
    Host::Ref<Host::SceneObject> FrontContainer, BackContainer;
    /// Active during an animated action.
    Host::Ref<Host::SceneObject> Blocker;
    bool SimultaneousAnimations = true;
    /// Runs the actions in place of this component.
    Host::Ref<Utils::ICoroutineRunner> CoroutineRunner;
    /// Run when there is nothing to pop.
    std::function<void()> CloseAppShow;

    /// With the number of entries after the change.
    Support::Event<UIViewController&, ActionType, int> ActionEvent;

    [[nodiscard]] static bool IsPushAction(ActionType action);
    [[nodiscard]] static bool IsReplaceAction(ActionType action);
    [[nodiscard]] static bool IsPopAction(ActionType action);
    [[nodiscard]] static bool IsImmediateAction(ActionType action);
    /// Null for null.
    [[nodiscard]] static Node NewStackNode(UIViewController* controller, bool hideControllersBelow);

    /// What to put on the stack: a controller, an object that has one, or a type to make one of.
    class Subject {
    public:
        Subject(UIViewController& controller) : m_source(&controller) {}
        Subject(const Host::SceneObject& object) : m_source(&Of(object)) {}
        Subject(const ControllerType& type) : m_source(type) {}

        [[nodiscard]] UIViewController& Resolve(UIParentController& parent) const;

    private:
        std::variant<UIViewController*, ControllerType> m_source;
    };

    UIViewController& Push(const Subject& subject, bool hideControllersBelow = true);
    UIViewController& PushImmediate(const Subject& subject, bool hideControllersBelow = true);
    /// These two do nothing on an empty stack, and give null. The immediate one does not destroy what it replaces.
    UIViewController* Replace(const Subject& subject, bool hideControllersBelow = true);
    UIViewController* ReplaceImmediate(const Subject& subject, bool hideControllersBelow = true);

    // The same by type. Null when the factory has made something else.
    template <class T>
    T* Push(bool hideControllersBelow = true) {
        return dynamic_cast<T*>(&Push(ControllerType::Of<T>(), hideControllersBelow));
    }
    template <class T>
    T* PushImmediate(bool hideControllersBelow = true) {
        return dynamic_cast<T*>(&PushImmediate(ControllerType::Of<T>(), hideControllersBelow));
    }
    template <class T>
    T* Replace(bool hideControllersBelow = true) {
        return dynamic_cast<T*>(Replace(ControllerType::Of<T>(), hideControllersBelow));
    }
    template <class T>
    T* ReplaceImmediate(bool hideControllersBelow = true) {
        return dynamic_cast<T*>(ReplaceImmediate(ControllerType::Of<T>(), hideControllersBelow));
    }

    void Pop();
    void PopImmediate();
    /// Pops every entry above the index.
    void PopUntil(int index);
    /// Pops down to the nearest controller of exactly that type; everything, when there is none.
    void PopUntil(const ControllerType& type);
    template <class T>
    void PopUntil() {
        PopUntil(ControllerType::Of<T>());
    }
    void Clear() { PopUntil(-1); }

    void SetCheckPoint(const std::string& name);
    [[nodiscard]] bool CheckPointExists(const std::string& name) const { return m_checkpoints.contains(name); }
    void PopUntilCheckPoint(std::string name);

    /// Without animation, wherever it is. False when it is not stacked.
    bool RemoveScreen(UIViewController& controller);
    void Restart();
    /// The back button.
    void OnSpecialButtonClickedEvent();
    void ExecuteCloseAppCallback();

    // Each starts the action when it is run, and ends with it.
    Support::Coroutine PushCoroutine(Host::Ref<UIViewController> controller, bool hideControllersBelow = true);
    Support::Coroutine ReplaceCoroutine(Host::Ref<UIViewController> controller, bool hideControllersBelow = true);
    Support::Coroutine PopCoroutine();
    Support::Coroutine PopUntilCoroutine(int index);
    Support::Coroutine PopUntilCoroutine(const ControllerType& type);
    template <class T>
    Support::Coroutine PopUntilCoroutine() {
        return PopUntilCoroutine(ControllerType::Of<T>());
    }
    Support::Coroutine PopUntilCheckPointCoroutine(std::string name);

    [[nodiscard]] int Count() const { return static_cast<int>(m_stack.size()); }
    /// Null on an empty stack. An entry that is being popped stays until it is destroyed.
    [[nodiscard]] Node Top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    /// The bottom comes first.
    [[nodiscard]] const std::vector<Node>& Stack() const { return m_stack; }
    /// Derived classes count.
    [[nodiscard]] bool IsStacked(const ControllerType& type) const;
    template <class T>
    [[nodiscard]] bool IsStacked() const {
        return IsStacked(ControllerType::Of<T>());
    }
    [[nodiscard]] bool ContainsFullScreen() const;
    /// The animated action in progress.
    [[nodiscard]] ActionType Action() const { return m_action; }

    [[nodiscard]] bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool enabled) { m_isEnabled = enabled; }
    /// The stack empties itself when the game restarts.
    void SetAppEvents(AppEvents::IAppEvents* events);

    /// Returns the running action; an ended routine on an inactive stack, where nothing is started.
    Support::Coroutine StartActionCoroutine(Support::Coroutine routine, ActionType action);
    Support::Coroutine DoPushCoroutine(Host::Ref<UIViewController> controller, ActionType action,
                                       bool hideControllersBelow);
    Support::Coroutine DoReplaceCoroutine(Host::Ref<UIViewController> controller, ActionType action,
                                          bool hideControllersBelow);
    Support::Coroutine DoPopCoroutine();
    Support::Coroutine DoPopUntilCoroutine(ControllerType type);
    Support::Coroutine DoPopUntilCoroutine(int index, ActionType action = ActionType::PopUntilPos);
    Support::Coroutine DoPopUntilCheckPointCoroutine(std::string name);
    Support::Coroutine DoPopUntilCondition(PopCondition condition, ActionType action);
    Support::Coroutine DoTransition(Node from, Node to, ActionType action);

    void Describe(Host::Fields& fields) override;
    /// Adds "Pop" and "OnSpecialButtonClickedEvent".
    void DescribeMessages(Host::Messages& messages) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnStart() override { Load(); }
    void OnAppearing() override;
    void OnDisappeared() override;
    void OnChildViewStateChanged(UIViewController& child, ViewState state) override;

private:
    [[nodiscard]] bool Holds(const Node& node) const;
    [[nodiscard]] bool Holds(const UIViewController& controller) const;
    [[nodiscard]] bool IsLeaving(const Node& node) const;
    Node Append(UIViewController& controller, bool hideControllersBelow);
    bool RemoveEntriesOf(const UIViewController& controller);
    void DiscardEntriesBetween(const Node& lower, const Node& upper);

    Support::Coroutine RunAction(Support::Coroutine routine, ActionType action);
    Support::Coroutine DoActionCoroutine(Support::Coroutine routine, int actionId);
    void StopAction();
    void EndAction();
    void SettleTransition();
    void MarkOutgoing(const Node& node);

    void SetupTransition(const Node& from, const Node& to);
    Support::Coroutine TransitionInSequence(Node from, Node to);
    Support::Coroutine TransitionAtOnce(Node from, Node to, ActionType action);
    Support::Coroutine WaitForTransitions(Host::Ref<UIViewController> first, Host::Ref<UIViewController> second);
    void Dismiss(const Node& node);

    /// Sets `IsDesiredToShow`, and returns the entries from the top down.
    std::vector<Node> CheckStackVisibility();
    void UpdateStackVisibility(ActionType action);

    std::vector<Node> m_stack;
    std::map<std::string, int> m_checkpoints;
    Host::Ref<AppEvents::IAppEvents> m_appEvents;
    bool m_isEnabled = false;

    ActionType m_action = ActionType::None;
    Support::Coroutine m_actionCoroutine;
    /// Tells an action whether one of its own callbacks has started the next.
    int m_actionId = 0;
    /// The entry that the running action reveals, and the one that it pops or replaces.
    Node m_incoming, m_outgoing;
    /// Actions have overlapped, so the running one cannot be trusted to leave every entry as it should be.
    bool m_isDisturbed = false;
};

} // namespace Orvane::GUIControl
