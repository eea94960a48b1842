#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Base {

/// Binds `IUpdateScheduler` and `ICoroutineRunner`, and schedules every service that is bound as an updateable.
class BaseInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::Base
