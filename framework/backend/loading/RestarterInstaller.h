#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/core/events/Restarter.h"

namespace Orvane::Restart {

/// Binds the `IRestarter` of a game that has none of its own.
class RestarterInstaller : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override {
        container.BindDefault<IRestarter>().ToSingle<DefaultRestarter, AppEvents::IAppEvents>();
    }
};

} // namespace Orvane::Restart
