#pragma once

#include "framework/core/dependency/Installer.h"

#include <vector>

namespace Orvane::Ads {

/// Binds the ads manager, which exists from start-up but shows nothing until enabled. Where there is no ads network,
/// it binds one that never has an ad.
class AdsInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct FyberEnvironmentSegmentsConfigData {
        std::string Parameter;
        std::string DefaultSegment;
        std::vector<std::string> Segments;

        void Describe(Host::Fields& fields);
    };

    struct SettingsData {
        std::string AppID;
        std::string SecurityToken;
        FyberEnvironmentSegmentsConfigData VideoAdsSegments, InterstitialSegments;

        void Describe(Host::Fields& fields);
    };

    struct ExtraSettingsData {
        bool UsersAreAnonymousByDefault = false;

        void Describe(Host::Fields& fields);
    };

    std::optional<SettingsData> iOSSettings, AndroidSettings;
    ExtraSettingsData ExtraSettings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::Ads
