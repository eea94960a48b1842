/*
 * Puts into the container the login that a setting chooses, and hands it what it works with. For
 * the backend's login, `CreateConfig` gives the constructor its addresses and retry counts, and
 * `Setup` then fills in services, storage and account links. A login from a configuration needs a
 * `ConfigLoginEnvironment` instead, which the second installer makes out of its own settings. The
 * bindings hold bare `this` pointers, so both installers have to live for as long as a login or an
 * environment may still be made.
 */
#include "framework/backend/login/LoginInstaller.h"

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/AccountlessLogins.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/backend/login/UserAgreementService.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/base/BackendEnvironment.h"
#include "framework/core/events/Restarter.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "host/assets/Fields.h"

namespace Orvane::Login {
namespace {

using Dependency::IResolutionContainer;

std::shared_ptr<OrvaneLogin> CreateBackendLogin(IResolutionContainer& container) {
    return std::make_shared<OrvaneLogin>(container.Resolve<Network::IHttpClient>(), container.Resolve<LoginConfig>());
}

std::shared_ptr<ConfigLogin> CreateConfigLogin(IResolutionContainer& container) {
    const auto environment = container.Resolve<ConfigLoginEnvironment>();
    // `PrototypeInstaller` binds the environment. Without that binding there would be a null to
    // call `Endpoint` on, so the missing configuration is named instead.
    if (!environment) {
        throw Support::InvalidOperationException("ConfigLogin configuration is required for ConfigLogin");
    }
    return std::make_shared<ConfigLogin>(container.Resolve<Network::IHttpClient>(), environment->Endpoint());
}

} // namespace

// The keys are literals of their own: renaming a member leaves them as they are, while changing a
// literal changes the key that its field is described under.
void LoginInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("typeLogin", TypeLogin);
    fields("timeout", Timeout);
    fields("activityTimeout", ActivityTimeout);
    fields("autoupdateFriends", AutoupdateFriends);
    fields("autoupdateFriendsPhotoSize", AutoupdateFriendsPhotoSize);
    fields("maxSecurityTokenErrorRetries", MaxSecurityTokenErrorRetries);
    fields("maxConnectivityErrorRetries", MaxConnectivityErrorRetries);
    fields("enableLinkConfirmRetries", EnableLinkConfirmRetries);
    fields("userMappingsBlock", UserMappingsBlock);
}

void LoginInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    switch (Settings.TypeLogin) {
    case TypeLogin::Backend:
        container.Bind<LoginConfig>().ToMethod(this, &LoginInstaller::CreateConfig);
        container.Bind<ILogin>().ToMethod(CreateBackendLogin, std::bind_front(&LoginInstaller::Setup, this));
        break;
    case TypeLogin::Config: container.Bind<ILogin>().ToMethod(CreateConfigLogin); break;
    case TypeLogin::Empty: container.Bind<ILogin>().ToSingle<EmptyLogin>(); break;
    default: throw Support::ArgumentOutOfRangeException("Unknown type of login.");
    }
    // Both interfaces lead to the binding of `ILogin`, whichever case made it, so a new type of
    // login needs no lines here.
    container.Bind<ILoginData>().ToLookup<ILogin>();
    container.Bind<Support::IDisposable>().ToLookup<ILogin>();
}

LoginConfig LoginInstaller::CreateConfig(IResolutionContainer& container) const {
    LoginConfig config;
    // Signed, since the login counts down past zero and stops below it: 5 retries allow six
    // requests, the sixth refusal taking the count from 0 to -1.
    config.SecurityTokenErrors = static_cast<int>(Settings.MaxSecurityTokenErrorRetries);
    config.ConnectivityErrors = static_cast<int>(Settings.MaxConnectivityErrorRetries);
    config.EnableOnLinkConfirm = Settings.EnableLinkConfirmRetries;
    if (const auto backend = container.Resolve<Base::IBackendEnvironment>()) {
        config.BaseUrl = backend->GetUrl();
        // These are the servers that a launch link may switch the login to; the login adds its own
        // first address to them.
        for (const auto environments : {backend->Environments(), backend->DynEnvironments()}) {
            std::ranges::transform(environments, std::back_inserter(config.TrustedUrls), &Base::Environment::Url);
        }
    }
    return config;
}

void LoginInstaller::Setup(IResolutionContainer& container, OrvaneLogin& login) const {
    login.DeviceInfo = container.Resolve<Hardware::IDeviceInfo>();
    login.AppEvents = container.Resolve<AppEvents::IAppEvents>();
    login.Restarter = container.Resolve<Restart::IRestarter>();
    if (auto* tracker = container.Resolve<ServerEvents::IEventTracker>().get()) {
        login.TrackEvent =
            Support::Weakly(tracker, std::bind_front(&ServerEvents::IEventTracker::TrackSystemEvent, tracker));
    }
    // Has to be set before the user id is asked for. An identity without storage makes up an id in
    // memory, and would keep that one over the stored id even if the storage came later.
    login.Identity().Storage = container.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::PersistentTag);
    login.Localization = container.Resolve<Locale::ILocalizationManager>();
    login.Timeout = Settings.Timeout;
    login.ActivityTimeout = Settings.ActivityTimeout;
    login.AutoUpdateFriends = Settings.AutoupdateFriends;
    login.AutoUpdateFriendsPhotosSize = Settings.AutoupdateFriendsPhotoSize;
    login.UserMappingsBlock = Settings.UserMappingsBlock;
    // The login gets a bare pointer, so something else has to own the queue for as long as the
    // login may use it.
    login.CommandQueue = container.Resolve<ServerSync::ICommandQueue>().get();
    if (const auto agreement = container.Resolve<IUserAgreementService>()) {
        login.OnLoadUserData = {agreement.get(), &IUserAgreementService::LoadUserData};
    }
    for (const auto& link : container.ResolveList<ILink>()) {
        login.AddLink(link);
    }
}

void PrototypeInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("entryScene", EntryScene);
    fields("gameId", GameId);
    fields("environment", Environment);
    fields("server", Server);
}

void PrototypeInstaller::Describe(Host::Fields& fields) {
    Installer::Describe(fields);
    fields("settings", Settings);
}

void PrototypeInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<ConfigLoginEnvironment>().ToMethod([this] {
        const auto environment = std::make_shared<ConfigLoginEnvironment>();
        environment->EntryScene = Settings.EntryScene;
        environment->GameId = Settings.GameId;
        environment->Environment = Settings.Environment;
        // An empty setting leaves in place the server that the environment starts with.
        if (!Settings.Server.empty()) {
            environment->Server = Settings.Server;
        }
        return environment;
    });
}

} // namespace Orvane::Login
