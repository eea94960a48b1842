/*
 * Builds the game's UI root from a template, keeps it across scenes and binds the controllers
 * found in it, so that other code can resolve them. The work comes in two steps: `InstallBindings`
 * makes the root and fills the container, then `Initialize` hands resolved services to the stacks
 * and the tooltips under that root. The dialog about closing the game is opened through a stack's
 * `CloseAppShow` and is held until it is answered or the installer is disposed of. A second
 * installer resolves a `UIStackController` and pushes a scene's first screen onto it.
 */
#include "game/core/scenes/GUIInstaller.h"

#include "framework/core/dependency/Binding.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/alerts/IAlertView.h"
#include "framework/ui/controllers/GUIControlBridge.h"
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/tooltips/UITooltipController.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"
#include "support/Text.h"

namespace M3Core {

using namespace Orvane::Dependency;
using namespace Orvane::GUIControl;

namespace {

constexpr char kRootTemplate[] = "GUI_Root";

/// The texts of the dialog that asks whether to close the game, with what they say untranslated.
constexpr std::pair<const char*, const char*> kCloseAppTitle{"LID_CLOSE_APP_TITLE", "CLOSE APP"};
constexpr std::pair<const char*, const char*> kCloseAppMessage{"LID_CLOSE_APP_MESSAGE",
                                                               "Do you want to close this app?"};
constexpr std::pair<const char*, const char*> kCloseAppYes{"LID_CLOSE_APP_YES", "YES"};
constexpr std::pair<const char*, const char*> kCloseAppNo{"LID_CLOSE_APP_NO", "NO"};

// Without a localization the untranslated text itself is the result; with one, that text goes
// along as the second argument of `Get`.
std::string Translate(const Orvane::Locale::Localization* locale, const std::pair<const char*, const char*>& text) {
    return locale != nullptr ? locale->Get(text.first, text.second) : text.second;
}

} // namespace

// Only what follows the last dot or colon counts, so "M3Core::HostPausePopupController" is first
// cut to "HostPausePopupController". "Host" and "Controller" are then taken out wherever they
// stand, not just at the ends, so types that differ only in these words or in their namespace
// share one template.
std::string GUIInstaller::GetControllerFactoryTemplateName(std::string_view typeName) {
    if (const auto end = typeName.find_last_of(".:"); end != std::string_view::npos) {
        typeName.remove_prefix(end + 1);
    }
    return "GUI_" + Support::ReplaceAll(Support::ReplaceAll(typeName, "Host", ""), "Controller", "");
}

// Binds nothing and returns null when the root has no such component, so callers that go on to set
// the controller up test the result first. `m_root` has to be made before this is called.
template <class T>
T* GUIInstaller::BindFromRoot(IBindingContainer& container) const {
    T* controller = m_root->GetComponentInChildren<T>();
    if (controller != nullptr) {
        container.Bind<T>().ToInstance(Support::Shared(controller));
    }
    return controller;
}

void GUIInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IDisposable>().ToInstance(this);
    // The factory is reached through a static call and does not belong to this installer, so the
    // naming rule set here stays in force until `Dispose` puts the default one back.
    UIViewController::Factory().Define(UIViewControllerFactory::DefaultTemplateDelegate(
        [](const ControllerType& type) { return GetControllerFactoryTemplateName(type.Name()); }));
    container.Bind<float>("popup_animation_time").ToInstance(m_popupAnimationTime);
    container.Bind<float>("tooltip_animation_time").ToInstance(m_tooltipAnimationTime);

    m_root = InstantiateTemplate(kRootTemplate);
    m_root->SetName(kRootTemplate);
    Host::KeepAcrossScenes(*m_root);

    if (auto* stack = BindFromRoot<UIStackController>(container)) {
        // The callback holds a bare `this`, so the installer must exist for as long as the stack
        // can call it.
        stack->CloseAppShow = [this] { ShowCloseAppAlertView(); };
    }
    if (auto* tooltips = BindFromRoot<UITooltipController>(container)) {
        tooltips->ScreenBoundsDelta = m_tooltipScreenBoundsDelta;
    }
    if (auto* layers = BindFromRoot<UILayersController>(container)) {
        UIViewController::SetDefaultLayersController(layers);
    }
    BindFromRoot<HUDNotificationsController>(container);
    container.Bind<Orvane::ScriptEvents::IScriptEventsBridge>().ToInstance(
        std::make_shared<Orvane::ScriptEvents::GUIControlBridge>());
}

void GUIInstaller::Initialize(IResolutionContainer& container) {
    const auto appEvents = container.Resolve<Orvane::AppEvents::IAppEvents>();
    // All stacks under the root get the app events, while `CloseAppShow` is set only on the one
    // that `BindFromRoot` found. They get a bare pointer, which does not keep the service alive.
    for (auto* stack : m_root->GetComponentsInChildren<UIStackController>()) {
        stack->SetAppEvents(appEvents.get());
    }
    if (auto* tooltips = m_root->GetComponentInChildren<UITooltipController>()) {
        tooltips->DeviceInfo = container.Resolve<Orvane::Hardware::IDeviceInfo>().get();
    }
}

void GUIInstaller::ShowCloseAppAlertView() {
    // A dialog that cannot be prepared must not stop the back button, so any failure is dropped here.
    try {
        const auto prototype = Orvane::Dependency::Services::Resolve<Orvane::Alert::IAlertView>();
        // One dialog at a time: while one is up, another request does nothing.
        if (!prototype || m_closeAppAlert) {
            return;
        }
        const auto locale = Orvane::Dependency::Services::Resolve<Orvane::Locale::Localization>();
        // The texts and buttons below are set on a clone, not on the resolved view, which serves
        // as the pattern for each new dialog.
        m_closeAppAlert = prototype->Clone();
        m_closeAppAlert->SetTitle(Translate(locale.get(), kCloseAppTitle));
        m_closeAppAlert->SetMessage(Translate(locale.get(), kCloseAppMessage));
        m_closeAppAlert->SetInput(false);
        // The order fixes the answers: 0 is "YES" and 1 is "NO". The dismiss button below and the
        // test in the callback rely on these positions, so all three must change together.
        m_closeAppAlert->SetButtons({Translate(locale.get(), kCloseAppYes), Translate(locale.get(), kCloseAppNo)});
        m_closeAppAlert->SetDismissButton(1);
        m_closeAppAlert->Show([this, view = m_closeAppAlert](int answer) {
            // Runs however the callback is left, also when ending the game throws. The captured
            // `view` keeps the dialog alive until then, and the member is cleared only if it still
            // holds this same dialog.
            const Support::ScopeExit close([this, view] {
                view->Dispose();
                if (m_closeAppAlert == view) {
                    m_closeAppAlert.reset();
                }
            });
            if (answer == 0) {
                if (const auto appEvents = Orvane::Dependency::Services::Resolve<Orvane::AppEvents::IAppEvents>()) {
                    appEvents->KillGame();
                }
            }
        });
    } catch (const std::exception&) {
        // A dialog left here half prepared would make the check at the top turn down every later
        // request.
        m_closeAppAlert.reset();
    }
}

void GUIInstaller::Dispose() {
    // The member is emptied before the dialog is disposed of, so an answer that arrives during the
    // disposal finds nothing of its own to clear.
    if (const auto alert = std::move(m_closeAppAlert)) {
        alert->Dispose();
    }
    UIViewController::Factory().Define(UIViewControllerFactory::DefaultTemplateDelegate());
    Host::Destroy(m_root.Get());
}

void GUIInstaller::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("popupAnimationTime", m_popupAnimationTime);
    fields("tooltipAnimationTime", m_tooltipAnimationTime);
    fields("tooltipScreenBoundsDelta", m_tooltipScreenBoundsDelta);
}

void GUISceneInstaller::InstallBindings(IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
}

void GUISceneInstaller::Initialize(IResolutionContainer& container) {
    // A scene may go without a first screen; it then needs no stack either, since this test comes
    // before the stack is resolved.
    if (!m_initialScreenTemplate) {
        return;
    }
    const auto stack = container.Resolve<UIStackController>();
    if (!stack) {
        throw Support::InvalidOperationException("Could not find screens controller for initial screen");
    }
    // The template's own controller is only the pattern: what goes on the stack is a new instance
    // of it.
    const auto* original = m_initialScreenTemplate->GetComponent<UIViewController>();
    if (original == nullptr) {
        throw Support::InvalidOperationException("Initial Screen Template does not contain a UIViewController");
    }
    if (m_initialScreenAnimation) {
        stack->Push(Host::Instantiate(*original));
    } else {
        stack->PushImmediate(Host::Instantiate(*original));
    }
}

void GUISceneInstaller::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("initialScreenTemplate", m_initialScreenTemplate);
    fields("initialScreenAnimation", m_initialScreenAnimation);
}

} // namespace M3Core
