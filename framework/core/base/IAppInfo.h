#pragma once

#include "support/Object.h"

#include <string>

namespace Orvane::Hardware {

/// Facts about the installed app.
class IAppInfo : public virtual Support::Object {
public:
    /// The package name on Android, the keychain's seed id on iOS.
    [[nodiscard]] virtual std::string SeedId() const = 0;
    /// The package name or bundle identifier.
    [[nodiscard]] virtual std::string Id() const = 0;
    /// The build number.
    [[nodiscard]] virtual std::string Version() const = 0;
    /// The version that players see.
    [[nodiscard]] virtual std::string ShortVersion() const = 0;
    [[nodiscard]] virtual std::string Language() const = 0;
    [[nodiscard]] virtual std::string Country() const = 0;
};

} // namespace Orvane::Hardware
