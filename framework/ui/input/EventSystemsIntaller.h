#pragma once

#include "framework/core/dependency/Installer.h"

#include <memory>

namespace Host {
class EventSystem;
class SceneObject;
} // namespace Host

namespace Orvane::GUIControl {

class QZStandaloneInputModule;

/// Binds the event system, which it makes from a template, and that system's input module.
class EventSystemsIntaller : public Dependency::Installer,
                             public Dependency::IInitializable,
                             public virtual Support::IDisposable {
public:
    struct SettingsData {
        /// At start-up, rather than when the event system is first resolved.
        bool CreateAlways = false;
        Host::Ref<Host::SceneObject> EventSystemTemplate;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
    void Dispose() override;

private:
    std::shared_ptr<Host::EventSystem> CreateEventSystem(Dependency::IResolutionContainer& container);
    /// Null while there is no event system.
    std::shared_ptr<QZStandaloneInputModule> GetInputModule(Dependency::IResolutionContainer& container);

    Host::Ref<Host::EventSystem> m_eventSystem;
};

} // namespace Orvane::GUIControl
