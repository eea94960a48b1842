/*
 * Registers the social managers with the container and creates the enabled ones at start-up.
 * SocialManager and PlayersManager are bound whatever the settings say, while chat, alliances,
 * messages, donations and friends each depend on a switch. Most managers are built in two steps: a
 * constructor that takes the connection or other managers, then a setup step that resolves the
 * remaining collaborators. InstallBindings and Initialize test the same switches, so these must
 * not change between the two calls, or Initialize would ask for a manager that was never bound.
 */
#include "framework/social/SocialFrameworkInstaller.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/dependency/Binding.h"
#include "framework/device/locale/Localization.h"
#include "framework/social/alliances/AlliancesManager.h"
#include "framework/social/chat/ChatManager.h"
#include "framework/social/donations/DonationsManager.h"
#include "framework/social/friends/FriendsManager.h"
#include "framework/social/mailbox/MessagingSystemManager.h"
#include "framework/social/players/PlayersManager.h"
#include "host/assets/Fields.h"

namespace Orvane::Social {

using Connection::IConnectionManager;
using Dependency::IResolutionContainer;

void SocialFrameworkInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("enableAlliances", EnableAlliances);
    fields("enableChat", EnableChat);
    fields("enableMessageSystem", EnableMessageSystem);
    fields("enableDonations", EnableDonations);
    fields("enableFriends", EnableFriends);
}

void SocialFrameworkInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

// Nothing is created here; the lambdas run when a type is resolved, so a factory may resolve types
// that are bound further down. PlayersManager, for example, asks for PlayersDataFactory, which is
// bound after it.
void SocialFrameworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<SocialManager>().ToMethod([] { return std::make_shared<SocialManager>(); });
    // A lookup and not a second factory, so that code asking for the interface goes through the
    // SocialManager binding instead of building a separate manager.
    container.Bind<ISocialManager>().ToLookup<SocialManager>();
    container.Bind<PlayersManager>().ToMethod(
        [](IResolutionContainer& resolver) {
            return std::make_shared<PlayersManager>(resolver.Resolve<IConnectionManager>(),
                                                    resolver.Resolve<SocialManager>());
        },
        [](IResolutionContainer& resolver, PlayersManager& players) {
            players.SetFactory(resolver.Resolve<PlayersDataFactory>());
        });
    container.Bind<PlayersDataFactory>().ToMethod([] { return std::make_shared<PlayersDataFactory>(); });
    if (Settings.EnableChat) {
        BindChat(container);
    }
    if (Settings.EnableAlliances) {
        BindAlliances(container);
    }
    BindFeatures(container);
    container.Bind<IInitializable>().ToInstance(this);
}

// Links chat and its rooms in both directions: the manager registers the rooms that are bound, and
// each room, when the listener sees it, is given the manager and the localisation.
void SocialFrameworkInstaller::BindChat(Dependency::IBindingContainer& container) const {
    container.Bind<ChatManager>()
        .ToMethod(
            [](IResolutionContainer& resolver) {
                // The rooms are left to the setup step because their listener asks for ChatManager
                // in turn. Resolved here, they would need a manager that has not been constructed
                // yet.
                return std::make_shared<ChatManager>(resolver.Resolve<IConnectionManager>(),
                                                     resolver.Resolve<SocialManager>());
            },
            [](IResolutionContainer& resolver, ChatManager& chat) { chat.Register(resolver.ResolveList<IChatRoom>()); })
        .As<Support::IDisposable>();
    container.Listen<IChatRoom>().Then([](IResolutionContainer& resolver, IChatRoom& room) {
        room.SetChatManager(resolver.Resolve<ChatManager>().get());
        room.SetLocalization(resolver.Resolve<Locale::Localization>());
    });
}

// Binds the alliances manager with what it needs to read and judge alliance data. It also takes
// the ChatManager, which is bound under the separate EnableChat switch.
void SocialFrameworkInstaller::BindAlliances(Dependency::IBindingContainer& container) const {
    container.Bind<AlliancesManager>()
        .ToMethod(
            [](IResolutionContainer& resolver) {
                return std::make_shared<AlliancesManager>(resolver.Resolve<IConnectionManager>(),
                                                          resolver.Resolve<SocialManager>(),
                                                          resolver.Resolve<ChatManager>());
            },
            [](IResolutionContainer& resolver, AlliancesManager& alliances) {
                alliances.SetFactory(resolver.Resolve<AllianceDataFactory>());
                alliances.LoginData = resolver.Resolve<Login::ILoginData>();
                alliances.Ranks = resolver.Resolve<IRankManager>();
                alliances.AccessTypes = resolver.Resolve<IAccessTypeManager>();
            })
        .As<Support::IDisposable>();
    container.Bind<IRankManager>().ToMethod([] { return std::make_shared<DefaultRankManager>(); });
    container.Bind<IAccessTypeManager>().ToMethod([] { return std::make_shared<DefaultAccessTypeManager>(); });
    container.Bind<AllianceDataFactory>().ToMethod([] { return std::make_shared<AllianceDataFactory>(); },
                                                   [](IResolutionContainer& resolver, AllianceDataFactory& factory) {
                                                       // The factory needs the rank manager while parsing,
                                                       // as candidates are given its default rank.
                                                       factory.Ranks = resolver.Resolve<IRankManager>();
                                                   });
}

// Binds the features that no other manager bound here depends on. Each is also bound as
// IDisposable, so that it can be released along with the other disposable services.
void SocialFrameworkInstaller::BindFeatures(Dependency::IBindingContainer& container) const {
    if (Settings.EnableMessageSystem) {
        container.Bind<MessagingSystemManager>()
            .ToMethod(
                [](IResolutionContainer& resolver) {
                    return std::make_shared<MessagingSystemManager>(resolver.Resolve<IConnectionManager>());
                },
                [alliances = Settings.EnableAlliances](IResolutionContainer& resolver,
                                                       MessagingSystemManager& mailbox) {
                    // The alliances switch was copied into this lambda when the binding was made,
                    // so the lambda does not depend on the installer. AlliancesManager is resolved
                    // only with the switch on, since otherwise it has no binding here.
                    mailbox.SetSocialManager(resolver.Resolve<SocialManager>());
                    if (alliances) {
                        mailbox.SetAlliancesManager(resolver.Resolve<AlliancesManager>());
                    }
                })
            .As<Support::IDisposable>();
    }
    if (Settings.EnableDonations) {
        container.Bind<DonationsManager>()
            .ToMethod([] { return std::make_shared<DonationsManager>(); },
                      [](IResolutionContainer& resolver, DonationsManager& donations) {
                          // The manager is constructed empty and gets its connection here, so it
                          // must not be used before Setup has run.
                          donations.Setup(resolver.Resolve<IConnectionManager>());
                      })
            .As<Support::IDisposable>();
    }
    if (Settings.EnableFriends) {
        container.Bind<FriendsManager>()
            .ToMethod([] { return std::make_shared<FriendsManager>(); },
                      [](IResolutionContainer& resolver, FriendsManager& friends) {
                          friends.Setup(resolver.Resolve<IConnectionManager>(), resolver.Resolve<SocialManager>());
                      })
            .As<Support::IDisposable>();
    }
}

// Resolving is done for its effect, which is to create the managers now and not at their first
// use; std::ignore marks the dropped results as intended. PlayersManager comes first and has no
// switch. With only EnableChat and EnableFriends on, for example, this asks for PlayersManager,
// ChatManager and FriendsManager and leaves the other three alone.
void SocialFrameworkInstaller::Initialize(IResolutionContainer& container) {
    std::ignore = container.Resolve<PlayersManager>();
    if (Settings.EnableChat) {
        std::ignore = container.Resolve<ChatManager>();
    }
    if (Settings.EnableAlliances) {
        std::ignore = container.Resolve<AlliancesManager>();
    }
    if (Settings.EnableMessageSystem) {
        std::ignore = container.Resolve<MessagingSystemManager>();
    }
    if (Settings.EnableDonations) {
        std::ignore = container.Resolve<DonationsManager>();
    }
    if (Settings.EnableFriends) {
        std::ignore = container.Resolve<FriendsManager>();
    }
}

} // namespace Orvane::Social
