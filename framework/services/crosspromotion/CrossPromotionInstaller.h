#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::CrossPromotion {

/// Connects every cross-promotion manager that the container makes to the event tracker and the app events. The game
/// that promotes other games binds the manager itself.
class CrossPromotionInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        void Describe(Host::Fields&) {}
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::CrossPromotion
