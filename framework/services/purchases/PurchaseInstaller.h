#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Purchase {

/// Binds the validated store: over Android's billing service where there is one, and over the mock elsewhere.
class PurchaseInstaller : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Purchase
