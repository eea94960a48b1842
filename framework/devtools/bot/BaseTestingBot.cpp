/*
 * Gives a derived bot the means to find clickable UI objects and to click them through the
 * testable input module. Awake builds the layer mask that GetUIClickableElements filters by, and
 * Update looks for the module until there is one and only then calls the derived hook. A click
 * turns the object's world position into a screen point and queues a simulated click there.
 */
#include "framework/devtools/bot/BaseTestingBot.h"

#include "framework/ui/controllers/UILayersController.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace Orvane::TestingBot {
namespace {

constexpr float kClickSeconds = 0.1f;

} // namespace

TestableActionStandaloneInputModule* BaseTestingBot::FindInputModule() {
    const Host::EventSystem* system = Host::EventSystem::Current();
    return system != nullptr ? system->Owner().GetComponent<TestableActionStandaloneInputModule>() : nullptr;
}

Host::Vector3 BaseTestingBot::GetUISceneObjectPosition(const Host::SceneObject& object) {
    const auto* rectangle = object.GetComponent<Host::RectTransform>();
    return rectangle != nullptr ? rectangle->WorldCenter() : object.GetTransform().Position();
}

std::optional<Host::Vector2> BaseTestingBot::GetScreenPoint(const Host::SceneObject& object) {
    const auto* canvas = object.GetComponentInParent<Host::Canvas>();
    if (canvas == nullptr) {
        return std::nullopt;
    }
    return Host::WorldToScreenPoint(canvas->EventCamera(), GetUISceneObjectPosition(object));
}

std::vector<Host::SceneObject*> BaseTestingBot::GetUIClickableElements() const {
    std::vector<Host::SceneObject*> elements;
    for (Host::Component* component : Host::GetWorld().FindAll<Host::Component>()) {
        // The shift binds tighter than the mask test: an object on layer 5 passes when bit 5 of
        // the mask, the value 32, is set.
        if (dynamic_cast<Host::IPointerClickHandler*>(component) != nullptr &&
            (m_guiMask & 1U << component->Owner().Layer()) != 0) {
            elements.push_back(&component->Owner());
        }
    }
    return elements;
}

void BaseTestingBot::ClickOnUISceneObject(const Host::SceneObject& object) {
    // An object on no canvas has no screen point and is skipped silently. The input module must be
    // present here, as it is during OnUpdate.
    if (const auto point = GetScreenPoint(object)) {
        m_inputModule->SimulateClick(*point, kClickSeconds);
    }
}

void BaseTestingBot::Awake() {
    RefreshInputModule();
    for (const std::string_view layer : GUIControl::UILayersController::LayerNames) {
        m_guiMask |= 1U << Host::LayerNamed(layer);
    }
    OnAwake();
}

void BaseTestingBot::Update() {
    RefreshInputModule();
    if (m_inputModule) {
        OnUpdate();
    }
}

void BaseTestingBot::RefreshInputModule() {
    // The event is raised only when an empty reference gets filled. A module that is still held is
    // kept, even if another event system has become current.
    if (!m_inputModule) {
        m_inputModule = FindInputModule();
        if (m_inputModule) {
            InputModuleChanged.Raise(*m_inputModule);
        }
    }
}

} // namespace Orvane::TestingBot
