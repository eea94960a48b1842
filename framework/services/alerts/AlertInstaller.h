#pragma once

#include "framework/core/dependency/InitializableManager.h"
#include "framework/core/dependency/Installer.h"
#include "framework/ui/controllers/UIStackController.h"

namespace Orvane::Alert {

class BaseHostAlertViewController;
class IAlertView;

/// Binds the prototype of all dialogs: the phone's own if that is wanted and there is one, else the framework's.
class AlertInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    bool UseNativeAlert = false;
    Host::Ref<Host::SceneObject> HostAlertViewTemplate;

    [[nodiscard]] static bool IsNativeViewAvailable();

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    void Describe(Host::Fields& fields) override;

private:
    std::shared_ptr<IAlertView> CreateAlertView(Dependency::IResolutionContainer&) const;
    void ShowHostAlert(BaseHostAlertViewController& dialog) const;
    void HideHostAlert(BaseHostAlertViewController& dialog) const;

    Host::Ref<GUIControl::UIStackController> m_stackController;
};

} // namespace Orvane::Alert
