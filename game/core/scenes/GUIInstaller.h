#pragma once

#include "framework/core/dependency/InitializableManager.h"
#include "framework/core/dependency/Installer.h"
#include "host/scene/SceneObject.h"

#include <string>

namespace Orvane::Alert {
class IAlertView;
}

namespace M3Core {

/// Creates the root of all UI, which outlives the scenes, and binds the controllers in it.
class GUIInstaller : public Orvane::Dependency::Installer,
                     public Orvane::Dependency::IInitializable,
                     public Support::IDisposable {
public:
    /// "HostPausePopupController" has the template "GUI_PausePopup".
    [[nodiscard]] static std::string GetControllerFactoryTemplateName(std::string_view typeName);

    void InstallBindings(Orvane::Dependency::IBindingContainer& container) override;
    void Initialize(Orvane::Dependency::IResolutionContainer& container) override;
    void Dispose() override;

    void Describe(Host::Fields& fields) override;

    /// What the back button does when nothing is left to close: asks whether to end the game. The back button answers
    /// the question "NO".
    void ShowCloseAppAlertView();

private:
    template <class T>
    T* BindFromRoot(Orvane::Dependency::IBindingContainer& container) const;

    float m_popupAnimationTime = 1;
    float m_tooltipAnimationTime = 1;
    Host::Vector2 m_tooltipScreenBoundsDelta;
    Host::Ref<Host::SceneObject> m_root;
    /// The dialog on screen, until it is answered.
    std::shared_ptr<Orvane::Alert::IAlertView> m_closeAppAlert;
};

/// Pushes its scene's first screen.
class GUISceneInstaller : public Orvane::Dependency::Installer, public Orvane::Dependency::IInitializable {
public:
    void InstallBindings(Orvane::Dependency::IBindingContainer& container) override;
    void Initialize(Orvane::Dependency::IResolutionContainer& container) override;

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_initialScreenTemplate;
    bool m_initialScreenAnimation = false;
};

} // namespace M3Core
