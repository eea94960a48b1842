#include "game/core/scenes/ScreenStacks.h"

#include "framework/core/dependency/Services.h"
#include "host/assets/Resources.h"
#include "host/input/Input.h"
#include "host/scene/SceneObject.h"

namespace M3Core {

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
    if (!Host::GetInput().WasPressed(Host::Key::Escape)) {
        return;
    }
    auto* popups = Owner().GetComponentInChildren<PopupsController>();
    if (popups != nullptr && popups->Count() > 0) {
        popups->OnSpecialButtonClickedEvent();
    } else if (auto* screens = Owner().GetComponentInChildren<ScreensController>()) {
        screens->OnSpecialButtonClickedEvent();
    }
}

Host::SceneObject& InstantiateTemplate(const std::string& path, Host::Transform* parent) {
    const Host::SceneObject* original = Host::GetResources().LoadTemplate(path);
    if (original == nullptr) {
        throw Support::InvalidOperationException("Could not load template." + path);
    }
    return Host::Instantiate(*original, parent);
}

} // namespace M3Core
