#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Network {

/// The network module's place among the sub-installers. The contracts need no bindings: each transport brings its own.
class NetworkInstaller : public Dependency::SubInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer&) override {}
};

} // namespace Orvane::Network
