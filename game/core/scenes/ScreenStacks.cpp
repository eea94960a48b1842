#include "game/core/scenes/ScreenStacks.h"

#include "framework/core/dependency/Services.h"
#include "framework/services/alerts/HostAlertView.h"
#include "host/assets/Resources.h"
#include "host/input/Input.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Controls.h"
#include "host/ui/EventSystem.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace M3Core {

namespace {

/// Whether a touch at the middle of the object would reach it: nothing lies over it, such as the tutorial's blocker
/// while a step lets no touch through.
bool IsUncovered(const Host::SceneObject& object) {
    const Host::EventSystem* events = Host::EventSystem::Current();
    const Host::RectTransform* rect = Host::RectTransform::Of(object);
    if (events == nullptr || rect == nullptr) {
        return true;
    }
    const auto* canvas = object.GetComponentInParent<Host::Canvas>();
    const Host::Vector2 point =
        Host::WorldToScreenPoint(canvas != nullptr ? canvas->EventCamera() : Host::Camera::Main(), rect->WorldCenter());
    const Host::SceneObject* hit = events->RaycastAt(point).object.Get();
    return hit != nullptr && hit->GetTransform().IsChildOf(object.GetTransform());
}

/// Whether something else lies over the top entry of the stack where it takes touches, such as the tutorial's blocker
/// while a step waits for a button of it. An entry that takes no touch at its middle is taken to be uncovered.
bool IsTopCovered(const Orvane::GUIControl::UIStackController& stack) {
    const Host::EventSystem* events = Host::EventSystem::Current();
    const auto top = stack.Top();
    if (events == nullptr || !Orvane::GUIControl::StackNode::IsValid(top)) {
        return false;
    }
    const Host::SceneObject& object = top->Controller->Owner();
    const Host::RectTransform* rect = Host::RectTransform::Of(object);
    if (rect == nullptr) {
        return false;
    }
    const auto* canvas = object.GetComponentInParent<Host::Canvas>();
    std::vector<Host::RaycastResult> hits;
    events->RaycastAll({.position = Host::WorldToScreenPoint(
                            canvas != nullptr ? canvas->EventCamera() : Host::Camera::Main(), rect->WorldCenter())},
                       hits);
    const auto isPart = [&object](const Host::RaycastResult& hit) {
        return hit.object && hit.object->GetTransform().IsChildOf(object.GetTransform());
    };
    return !hits.empty() && !isPart(hits.front()) && std::ranges::any_of(hits, isPart);
}

/// Whether the top entry of the stack has yet to show: one that a step of the game has just opened, as the next level's
/// popup at the end of the walk on the map. No touch reaches it before it shows.
bool IsTopStillToShow(const Orvane::GUIControl::UIStackController& stack) {
    const auto top = stack.Top();
    if (!Orvane::GUIControl::StackNode::IsValid(top)) {
        return false;
    }
    const Orvane::GUIControl::ViewState state = top->Controller->State();
    return state == Orvane::GUIControl::ViewState::Initial || state == Orvane::GUIControl::ViewState::Appearing;
}

} // namespace

void ScreensController::ReleaseButtonSetAsPressed(const Host::Component& button) {
    if (IsThisThePressedButton(button)) {
        m_pressedButton = nullptr;
    }
}

void PopupsController::OnLoad() {
    FadeSpeed = Orvane::Dependency::Services::Resolve<float>("popup_fade_speed", DefaultFadeSpeed);
    UIStackController::OnLoad();
}

void BackKeyInput::Update() {
    if (!Host::GetInput().WasPressed(Host::Key::Escape) || AnswerDialog() ||
        Host::GetWorld().FindFirst<BackKeyHold>() != nullptr) {
        return;
    }
    auto* popups = Owner().GetComponentInChildren<PopupsController>();
    auto* screens = Owner().GetComponentInChildren<ScreensController>();
    if (popups != nullptr && popups->Count() > 0) {
        // The key closes what a touch could close, and a covered popup or screen, or one yet to show, cannot be
        // touched.
        if (!IsTopCovered(*popups) && !IsTopStillToShow(*popups)) {
            popups->OnSpecialButtonClickedEvent();
        }
        return;
    }
    if (screens != nullptr && screens->Count() > 0 && (IsTopCovered(*screens) || IsTopStillToShow(*screens))) {
        return;
    }
    if (screens == nullptr || screens->Count() == 0) {
        if (auto* marked = Host::GetWorld().FindFirst<BackKeyButton>()) {
            // A button that is shown stands for the scene's way out even while it cannot be pressed, as the pause
            // button during the closing show of a level: then, as when it is covered, the key does what a touch on
            // it would do, which is nothing, and never asks to close the game.
            if (auto* button = marked->Owner().GetComponent<Host::Button>(); button != nullptr) {
                if (button->IsInteractable() && IsUncovered(button->Owner())) {
                    Host::PointerEventData press;
                    button->OnSubmit(press);
                }
                return;
            }
        }
    }
    if (screens != nullptr) {
        screens->OnSpecialButtonClickedEvent();
    }
}

bool BackKeyInput::AnswerDialog() {
    const auto dialogs = Host::GetWorld().FindAll<Orvane::Alert::BaseHostAlertViewController>();
    // Only the dialog on top is uncovered. When something else lies over them all, the key does what a touch would:
    // nothing.
    if (const auto top = std::ranges::find_if(dialogs, [](const auto* dialog) { return IsUncovered(dialog->Owner()); });
        top != dialogs.end()) {
        (*top)->Dismiss();
    }
    return !dialogs.empty();
}

Host::SceneObject& InstantiateTemplate(const std::string& path, Host::Transform* parent) {
    const Host::SceneObject* original = Host::GetResources().LoadTemplate(path);
    if (original == nullptr) {
        throw Support::InvalidOperationException("Could not load template." + path);
    }
    return Host::Instantiate(*original, parent);
}

} // namespace M3Core
