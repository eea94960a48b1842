#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::AppEvents {

/// Binds `IAppEvents`.
class AppEventsInstaller : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::AppEvents
