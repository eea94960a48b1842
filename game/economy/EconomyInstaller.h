#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/dependency/Installer.h"

#include <functional>

namespace Orvane::Purchase {
class IGamePurchaseStore;
}

namespace M3Core {

/// Binds nothing, since the hub builds the economy's managers.
class EconomyInstaller : public Orvane::Dependency::SubInstaller {
public:
    /// Anything but a completed purchase ends with an error. `finished` may be empty.
    static void Purchase(const std::string& productId, std::function<void(const Orvane::Base::Error&)> finished,
                         Orvane::Purchase::IGamePurchaseStore& store);

    void InstallBindings(Orvane::Dependency::IBindingContainer&) override {}
};

} // namespace M3Core
