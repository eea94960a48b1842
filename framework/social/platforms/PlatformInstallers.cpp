/*
 * Connects the social accounts and their login links to the dependency container, as the
 * installers' settings direct. For Facebook and Google, InstallBindings chooses between the empty
 * account and one made on demand, which itself falls back to the empty account when the platform
 * library is absent. The link bindings resolve the account through the container, so they work
 * with whichever was chosen. Google has a second phase: its installer registers itself, and
 * Initialize later joins the account to the event tracker.
 */
#include "framework/social/platforms/PlatformInstallers.h"

#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/dependency/Binding.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/IDownloader.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/http/IHttpClient.h"
#include "framework/social/links/FacebookLink.h"
#include "framework/social/links/GameCenterLink.h"
#include "framework/social/links/GooglePlayLink.h"
#include "framework/social/platforms/HostFacebook.h"
#include "framework/social/platforms/HostGoogle.h"
#include "framework/social/platforms/IGameCenter.h"
#include "host/assets/Fields.h"

namespace Orvane::Social {

using Dependency::IResolutionContainer;

// The quoted names identify the settings to whatever reads or writes the fields, so renaming one
// has to go together with the data that uses it.
void FacebookInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("loginLink", LoginLink);
    fields("loginLinkMode", LoginLinkMode);
    fields("loginWithUi", LoginWithUi);
}

void FacebookInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void FacebookInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<IFacebook>().ToSingle<EmptyFacebook>();
    } else {
        // The choice is made when the account is resolved, not now, because only the resolver can
        // tell whether there is an SDK.
        container.Bind<IFacebook>().ToMethod([](IResolutionContainer& resolver) -> std::shared_ptr<IFacebook> {
            // Without the SDK on this platform, the account stays empty.
            const auto sdk = resolver.Resolve<IFacebookSdk>();
            if (!sdk) {
                return std::make_shared<EmptyFacebook>();
            }
            return std::make_shared<HostFacebook>(sdk, resolver.Resolve<Utils::ICoroutineRunner>(),
                                                  resolver.Resolve<Utils::IDownloader>());
        });
    }
    if (Settings.LoginLink) {
        // The lambda holds the installer by raw pointer and reads Settings when the link is made,
        // so the installer has to live as long as this binding can be resolved.
        container.Bind<Login::FacebookLink>().ToMethod([this](IResolutionContainer& resolver) {
            return std::make_shared<Login::FacebookLink>(resolver.Resolve<IFacebook>(), Settings.LoginLinkMode,
                                                         Settings.LoginWithUi);
        });
        // Resolving the general interface leads to the FacebookLink binding above instead of
        // describing a second link.
        container.Bind<Login::ILink>().ToLookup<Login::FacebookLink>();
    }
}

void GoogleInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("loginLink", LoginLink);
    fields("loginLinkMode", LoginLinkMode);
    fields("loginWithUi", LoginWithUi);
    fields("managementUrl", ManagementUrl);
}

void GoogleInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void GoogleInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.UseEmpty) {
        container.Bind<IGoogle>().ToSingle<EmptyGoogle>();
    } else {
        // Puts the installer among the objects to initialise, which is how Initialize gets its
        // turn. The UseEmpty branch does not register it.
        container.Bind<IInitializable>().ToInstance(this);
        // Takes two functions: the first creates the account, the second receives the created
        // object and supplies its remaining dependencies.
        container.Bind<IGoogle>().ToMethod(
            [](IResolutionContainer& resolver) -> std::shared_ptr<IGoogle> {
                // Without the library on this platform, the account is the stand-by one.
                const auto library = resolver.Resolve<IGooglePlayGames>();
                if (!library) {
                    return std::make_shared<EmptyGoogle>();
                }
                return std::make_shared<HostGoogle>(library);
            },
            [this](IResolutionContainer& resolver, IGoogle& google) {
                // The fallback EmptyGoogle fails this cast, so the scheduler and HTTP client are
                // resolved only for a HostGoogle.
                if (auto* host = dynamic_cast<HostGoogle*>(&google)) {
                    host->SetScheduler(resolver.Resolve<Utils::IUpdateScheduler>());
                    host->SetManagementService(Settings.ManagementUrl, resolver.Resolve<Network::IHttpClient>());
                }
            });
    }
    if (Settings.LoginLink) {
        container.Bind<Login::GooglePlayLink>()
            .ToMethod([this](IResolutionContainer& resolver) {
                // This link takes a silent flag, the reverse of the setting: LoginWithUi true, the
                // default, passes false. FacebookLink takes its setting unreversed.
                return std::make_shared<Login::GooglePlayLink>(resolver.Resolve<IGoogle>(), Settings.LoginLinkMode,
                                                               !Settings.LoginWithUi);
            })
            .As<Login::ILink, Support::IDisposable>();
    }
}

// Does nothing unless both the account and the tracker resolve, so a game without a tracker still
// runs with the account.
void GoogleInstaller::Initialize(IResolutionContainer& container) {
    const auto google = container.Resolve<IGoogle>();
    const auto tracker = container.Resolve<ServerEvents::IEventTracker>();
    if (google && tracker) {
        // The handler owns a share of the tracker, which therefore lives at least as long as the
        // account keeps the handler.
        google->SetTrackEvent([tracker](const std::string& name, const Attributes::AttrDic& data, Base::ErrorDelegate) {
            tracker->TrackSystemEvent(name, data);
        });
    }
}

void GameCenterInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("loginLink", LoginLink);
    fields("loginLinkMode", LoginLinkMode);
    fields("loadAchievements", LoadAchievements);
}

void GameCenterInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void GameCenterInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IGameCenter>().ToMethod([] { return std::make_shared<EmptyGameCenter>("test"); });
}

// Makes a new link at each call, over the account that the container resolves.
std::shared_ptr<Login::ILink> GameCenterInstaller::CreateLink(IResolutionContainer& container) const {
    return std::make_shared<Login::GameCenterLink>(container.Resolve<IGameCenter>(), Settings.LoginLinkMode);
}

} // namespace Orvane::Social
