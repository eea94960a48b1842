/*
 * Declares the settings and the installers that decide which login a game gets: one binds the
 * login of the chosen type, the other supplies the environment without which the `Config` type
 * cannot be made.
 */
#pragma once

#include "framework/core/dependency/Installer.h"

#include <cstdint>
#include <string>

namespace Orvane::Login {

class OrvaneLogin;
struct LoginConfig;

enum class TypeLogin { Backend, Config, Empty };

// The names stand in the order of the enumerators, so a new type goes in the same place in both.
[[nodiscard]] inline std::string_view EnumNames(TypeLogin) {
    return "Backend Config Empty";
}

/// Binds `ILogin` and `ILoginData`.
class LoginInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        Login::TypeLogin TypeLogin = Login::TypeLogin::Backend;
        // Given to requests whose own timeout is 0.
        float Timeout = 120;
        float ActivityTimeout = 15;
        bool AutoupdateFriends = true;
        std::uint32_t AutoupdateFriendsPhotoSize = 0;
        // Counts the tries after the first: 5 allow six requests in one login.
        std::uint32_t MaxSecurityTokenErrorRetries = 5;
        // With 0, the first recoverable failure ends the login.
        std::uint32_t MaxConnectivityErrorRetries = 0;
        bool EnableLinkConfirmRetries = false;
        std::uint32_t UserMappingsBlock = 50;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    [[nodiscard]] LoginConfig CreateConfig(Dependency::IResolutionContainer& container) const;
    void Setup(Dependency::IResolutionContainer& container, OrvaneLogin& login) const;
};

/// Binds the `ConfigLoginEnvironment` for a game that has a configuration but no backend.
class PrototypeInstaller : public Dependency::Installer {
public:
    struct SettingsData {
        std::string EntryScene, GameId, Environment;
        /// The configuration server's address.
        std::string Server;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Login
