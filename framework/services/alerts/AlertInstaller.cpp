/*
 * Decides which kind of dialog the container hands out and how the framework's own dialogs get
 * onto the screen. InstallBindings sets the hooks that HostAlertView calls, and Initialize later
 * supplies the UI stack that those hooks prefer. Until then a dialog shows and closes by itself.
 */
#include "framework/services/alerts/AlertInstaller.h"

#include "framework/core/dependency/Binding.h"
#include "framework/services/alerts/HostAlertView.h"
#include "framework/services/alerts/NativeAlertViews.h"
#include "framework/ui/alerts/AlertBridge.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"

namespace Orvane::Alert {

bool AlertInstaller::IsNativeViewAvailable() {
    return Host::GetPlatform().kind == Host::PlatformKind::Android ||
           Host::GetPlatform().kind == Host::PlatformKind::IOS;
}

void AlertInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // The hooks are shared by the HostAlertViews of the runtime rather than held by each view, so
    // clones of the bound prototype follow them too.
    HostAlertView::GetHooks().ShowDelegate =
        Support::Weakly(this, std::bind_front(&AlertInstaller::ShowHostAlert, this));
    HostAlertView::GetHooks().HideDelegate =
        Support::Weakly(this, std::bind_front(&AlertInstaller::HideHostAlert, this));
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IAlertView>().ToMethod(this, &AlertInstaller::CreateAlertView).As<Support::IDisposable>();
    container.Bind<ScriptEvents::AlertBridge>()
        .ToSingle<ScriptEvents::AlertBridge, IAlertView>()
        .As<ScriptEvents::IScriptEventsBridge>();
}

void AlertInstaller::Initialize(Dependency::IResolutionContainer& container) {
    // A controller that is already set is kept, and nothing is resolved.
    if (!m_stackController) {
        m_stackController = container.Resolve<GUIControl::UIStackController>().get();
    }
}

void AlertInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("useNativeAlert", UseNativeAlert);
    fields("hostAlertViewTemplate", HostAlertViewTemplate);
}

std::shared_ptr<IAlertView> AlertInstaller::CreateAlertView(Dependency::IResolutionContainer&) const {
    // Both conditions must hold for a native view: with UseNativeAlert set on a desktop, the
    // result is still a HostAlertView. An unset template is passed on as null, which makes that
    // view load its default one.
    if (!UseNativeAlert || !IsNativeViewAvailable()) {
        return std::make_shared<HostAlertView>(HostAlertViewTemplate.Get());
    }
    if (Host::GetPlatform().kind == Host::PlatformKind::IOS) {
        return std::make_shared<IosAlertView>();
    }
    // The check at the top has left Android as the one remaining platform.
    return std::make_shared<AndroidAlertView>();
}

void AlertInstaller::ShowHostAlert(BaseHostAlertViewController& dialog) const {
    dialog.IsFullScreen = false;
    if (m_stackController) {
        m_stackController->Push(dialog);
    } else {
        dialog.Show();
    }
}

void AlertInstaller::HideHostAlert(BaseHostAlertViewController& dialog) const {
    // RemoveScreen returns false when it did not take the dialog off the stack, for instance
    // because the dialog was shown before there was one. The dialog then has to close itself, and
    // DestroyOnHide must be set before that.
    if (!m_stackController || !m_stackController->RemoveScreen(dialog)) {
        dialog.DestroyOnHide = true;
        dialog.Close();
    }
}

} // namespace Orvane::Alert
