#include "framework/device/HttpClientInstaller.h"

#include "framework/core/events/IAppEvents.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/http/CurlHttpClient.h"
#include "framework/http/CurlHttpStreamClient.h"
#include "framework/http/RetryHttpClient.h"
#include "framework/http/WebRequestHttpClient.h"
#include "host/assets/Fields.h"

namespace Orvane::Network {

using Dependency::IResolutionContainer;

void HttpClientInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
    fields("enableHttpStreamPinning", EnableHttpStreamPinning);
    fields("enableRetryHttpClient", EnableRetryHttpClient);
}

void HttpClientInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void HttpClientInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IHttpClient>().ToMethod(this, &HttpClientInstaller::CreateClient).As<Support::IDisposable>();
    if (Settings.EnableRetryHttpClient) {
        container.Decorate<IHttpClient>().WithMethod([](IResolutionContainer&, std::shared_ptr<IHttpClient> client) {
            return std::make_shared<RetryHttpClient>(std::move(client));
        });
    }
    container.Bind<CurlHttpStreamClient>()
        .ToMethod(this, &HttpClientInstaller::CreateStreamClient)
        .As<IHttpStreamClient, Support::IDisposable>();
}

void HttpClientInstaller::Initialize(IResolutionContainer& container) {
    m_networkInfo = container.Resolve<Hardware::INetworkInfo>().get();
}

std::shared_ptr<CurlHttpClient> HttpClientInstaller::CreateClient(IResolutionContainer& container) {
    const auto client = std::make_shared<CurlHttpClient>(container.Resolve<Utils::ICoroutineRunner>());
    client->SetAppEvents(container.Resolve<AppEvents::IAppEvents>().get());
    client->RequestSetup().Add(this, &HttpClientInstaller::SetupRequest);
    client->SetConfig(Settings.Config);
    return client;
}

std::shared_ptr<CurlHttpStreamClient> HttpClientInstaller::CreateStreamClient(IResolutionContainer& container) {
    const auto client = std::make_shared<CurlHttpStreamClient>(container.Resolve<Utils::ICoroutineRunner>());
    client->RequestSetup().Add(this, &HttpClientInstaller::SetupRequest);
    if (Settings.EnableHttpStreamPinning) {
        client->SetConfig(Settings.Config);
    }
    return client;
}

std::shared_ptr<WebRequestHttpClient> HttpClientInstaller::CreateWebRequestClient(IResolutionContainer& container) {
    const auto client = std::make_shared<WebRequestHttpClient>(container.Resolve<Utils::ICoroutineRunner>());
    client->RequestSetup().Add(this, &HttpClientInstaller::SetupRequest);
    client->SetConfig(Settings.Config);
    return client;
}

void HttpClientInstaller::SetupRequest(HttpRequest& request) {
    if (request.Proxy().empty() && m_networkInfo) {
        request.SetProxy(m_networkInfo->Proxy().value_or(""));
    }
}

} // namespace Orvane::Network
