/*
 * Describes the ads settings to the host and binds the ads manager with its network. The manager
 * is built by a factory that runs when it is resolved and copies the settings into it.
 * `Initialize` resolves it once, so that it is there from start-up.
 */
#include "framework/services/ads/AdsInstaller.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/backend/login/UserAgreementService.h"
#include "framework/core/dependency/Binding.h"
#include "framework/services/ads/AdsManager.h"
#include "host/assets/Fields.h"

namespace Orvane::Ads {

void AdsInstaller::FyberEnvironmentSegmentsConfigData::Describe(Host::Fields& fields) {
    fields("parameter", Parameter);
    fields("defaultSegment", DefaultSegment);
    fields("segments", Segments);
}

void AdsInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("appID", AppID);
    fields("securityToken", SecurityToken);
    fields("videoAdsSegments", VideoAdsSegments);
    fields("interstitialSegments", InterstitialSegments);
}

void AdsInstaller::ExtraSettingsData::Describe(Host::Fields& fields) {
    fields("usersAreAnonymousByDefault", UsersAreAnonymousByDefault);
}

void AdsInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("iOSSettings", iOSSettings);
    fields("androidSettings", AndroidSettings);
    fields("extraSettings", ExtraSettings);
}

void AdsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Registers the installer itself, so that the container can call `Initialize` below.
    container.Bind<IInitializable>().ToInstance(this);
    // No ads network reaches this program; a build that has one binds its client.
    container.BindDefault<IAdsNetwork>().ToSingle<NoAdsNetwork>();
    container.Bind<IAdsManager>()
        .ToMethod([this](Dependency::IResolutionContainer& resolver) {
            const auto manager = std::make_shared<OrvaneAdsManager>(resolver.Resolve<IAdsNetwork>());
            manager->LoginData = resolver.Resolve<Login::ILoginData>();
            // Without Android settings the manager is still returned, with no app ID, token or
            // segments from here, so that resolving `IAdsManager` yields an object either way.
            if (!AndroidSettings) {
                return manager;
            }
            manager->SetAppId(AndroidSettings->AppID);
            manager->SetSecurityToken(AndroidSettings->SecurityToken);
            // The configured default counts only where no user agreement service is bound. With
            // one, the manager keeps its own initial value.
            if (!resolver.Resolve<Login::IUserAgreementService>()) {
                manager->UsersAreAnonymousByDefault = ExtraSettings.UsersAreAnonymousByDefault;
            }
            const auto copy = [](const FyberEnvironmentSegmentsConfigData& settings) {
                // Mind the order: the manager's type starts with the segment list, while the
                // settings start with the parameter.
                return FyberSegmentData{settings.Segments, settings.Parameter, settings.DefaultSegment};
            };
            manager->VideoAdsSegmentData = copy(AndroidSettings->VideoAdsSegments);
            manager->InterstitialSegmentData = copy(AndroidSettings->InterstitialSegments);
            return manager;
        })
        .As<Support::IDisposable>();
}

// Called for its effect alone: resolving runs the factory above.
void AdsInstaller::Initialize(Dependency::IResolutionContainer& container) {
    (void)container.Resolve<IAdsManager>();
}

} // namespace Orvane::Ads
