#pragma once

#include "framework/backend/login/ILink.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::Social {

class IFacebook;
class IGoogle;
class IGameCenter;

/// Binds the Facebook account: over the SDK when the platform provides one and it is wanted, else the empty one.
class FacebookInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        bool LoginWithUi = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Describe(Host::Fields& fields) override;
};

/// Binds the Google Play Games account, and gives it the event tracker once the game starts.
class GoogleInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        /// False makes the link's sign-ins silent.
        bool LoginWithUi = true;
        /// The address of the game-services management API, which resets achievements.
        std::string ManagementUrl;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
    void Describe(Host::Fields& fields) override;
};

/// Binds the Game Center account, which is the empty one in this build whatever the settings say.
class GameCenterInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        bool UseEmpty = false;
        bool LoginLink = true;
        Login::LinkMode LoginLinkMode = Login::LinkMode::Auto;
        bool LoadAchievements = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Describe(Host::Fields& fields) override;
    /// The link's factory, which this installer does not bind.
    [[nodiscard]] std::shared_ptr<Login::ILink> CreateLink(Dependency::IResolutionContainer& container) const;
};

} // namespace Orvane::Social
