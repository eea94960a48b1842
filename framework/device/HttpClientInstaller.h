#pragma once

#include "framework/core/dependency/Installer.h"

#include <string>

namespace Orvane::Hardware {
class INetworkInfo;
}

namespace Orvane::Network {

class CurlHttpClient;
class CurlHttpStreamClient;
class HttpRequest;
class WebRequestHttpClient;

/// Binds `IHttpClient` and `IHttpStreamClient`, and gives the device's proxy to requests that have none.
class HttpClientInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        std::string Config = "basegame";
        /// Whether the streaming client gets `Config` too.
        bool EnableHttpStreamPinning = false;
        bool EnableRetryHttpClient = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    /// An alternative to the client that is bound.
    [[nodiscard]] std::shared_ptr<WebRequestHttpClient>
    CreateWebRequestClient(Dependency::IResolutionContainer& container);

private:
    std::shared_ptr<CurlHttpClient> CreateClient(Dependency::IResolutionContainer& container);
    std::shared_ptr<CurlHttpStreamClient> CreateStreamClient(Dependency::IResolutionContainer& container);
    void SetupRequest(HttpRequest& request);

    Support::Ref<Hardware::INetworkInfo> m_networkInfo;
};

} // namespace Orvane::Network
