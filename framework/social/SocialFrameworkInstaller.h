#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Social {

class AlliancesManager;
class ChatManager;
class DonationsManager;
class FriendsManager;
class MessagingSystemManager;
class PlayersManager;

/// Binds the social features and, when the container initialises, creates those that are switched on, so that they
/// hear the real-time connection from its first join.
class SocialFrameworkInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        bool EnableAlliances = true;
        bool EnableChat = true;
        bool EnableMessageSystem = true;
        bool EnableDonations = true;
        bool EnableFriends = true;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    void Describe(Host::Fields& fields) override;

private:
    void BindChat(Dependency::IBindingContainer& container) const;
    void BindAlliances(Dependency::IBindingContainer& container) const;
    void BindFeatures(Dependency::IBindingContainer& container) const;
};

} // namespace Orvane::Social
