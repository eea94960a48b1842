/*
 * Binds an event system cloned from the template in the settings, together with the input module
 * on the same object. InstallBindings only registers methods; the clone is made when the event
 * system is resolved, which Initialize does at start-up if CreateAlways is set. m_eventSystem
 * remembers the clone for GetInputModule and for Dispose.
 */
#include "framework/ui/input/EventSystemsIntaller.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/ui/input/QZStandaloneInputModule.h"
#include "host/assets/Fields.h"

namespace Orvane::GUIControl {

using Dependency::IResolutionContainer;

void EventSystemsIntaller::SettingsData::Describe(Host::Fields& fields) {
    fields("createAlways", CreateAlways);
    fields("eventSystemTemplate", EventSystemTemplate);
}

void EventSystemsIntaller::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("settings", Settings);
}

void EventSystemsIntaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.CreateAlways) {
        container.Bind<IInitializable>().ToInstance(this);
    }
    container.Bind<IDisposable>().ToInstance(this);
    container.Bind<Host::EventSystem>().ToMethod(this, &EventSystemsIntaller::CreateEventSystem);
    container.Bind<QZStandaloneInputModule>().ToMethod(this, &EventSystemsIntaller::GetInputModule);
}

void EventSystemsIntaller::Initialize(IResolutionContainer& container) {
    // The result is dropped, since resolving serves only to have the event system made.
    container.Resolve<Host::EventSystem>();
}

void EventSystemsIntaller::Dispose() {
    // Emptying the member first means that a second Dispose finds nothing to destroy.
    if (const auto eventSystem = std::exchange(m_eventSystem, {})) {
        Host::Destroy(&eventSystem->Owner());
    }
}

std::shared_ptr<Host::EventSystem> EventSystemsIntaller::CreateEventSystem(IResolutionContainer& container) {
    Host::SceneObject& object = Base::Copy(*Settings.EventSystemTemplate);
    // Without a parent transform to hold it, the object has to be kept across scene changes
    // explicitly.
    if (const auto parent = container.Resolve<Host::Transform>()) {
        object.GetTransform().SetParent(parent.get());
    } else {
        Host::KeepAcrossScenes(object);
    }
    m_eventSystem = object.RequireComponent<Host::EventSystem>();
    return Support::Shared(m_eventSystem.Get());
}

std::shared_ptr<QZStandaloneInputModule> EventSystemsIntaller::GetInputModule(IResolutionContainer&) {
    // Resolving the module does not create the event system, so that must have been resolved
    // before.
    return m_eventSystem ? Support::Shared(m_eventSystem->Owner().GetComponent<QZStandaloneInputModule>()) : nullptr;
}

} // namespace Orvane::GUIControl
