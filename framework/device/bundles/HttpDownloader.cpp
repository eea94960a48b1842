#include "framework/device/bundles/HttpDownloader.h"

#include "framework/device/bundles/ContentBundle.h"
#include "framework/http/IHttpClient.h"
#include "framework/http/Url.h"

namespace Orvane::AssetBundlesClient {
namespace {

using Network::HttpResponse;

struct Transfer : Utils::WebDownload {
    std::shared_ptr<Network::IHttpConnection> connection;

    ~Transfer() {
        if (connection && !isDone) {
            connection->Cancel();
        }
    }

    void Receive(const HttpResponse& response, const std::string& bundleKey) {
        try {
            if (response.HasError()) {
                error = response.GetError().HasError() ? response.GetError().ToString()
                                                       : "HTTP " + std::to_string(response.StatusCode());
            } else if (bundleKey.empty()) {
                bytes = response.BodyText();
            } else {
                bundle = ContentBundle::Unpack(response.BodyText(), bundleKey);
            }
        } catch (const Support::Exception& exception) {
            error = exception.what();
        }
        Finish();
    }

    void Finish() {
        progress = 1;
        isDone = true;
        Completed.Raise();
    }
};

} // namespace

std::shared_ptr<Utils::WebDownload> HttpDownloader::LoadFromCacheOrDownload(const std::string& url, int version) {
    const std::string key = url + " " + std::to_string(version);
    auto cached = ContentBundle::FromCache(key);
    if (!cached) {
        return Start(url, key);
    }
    const auto transfer = std::make_shared<Transfer>();
    transfer->bundle = std::move(cached);
    transfer->Finish();
    return transfer;
}

std::shared_ptr<Utils::WebDownload> HttpDownloader::Start(const std::string& url, const std::string& bundleKey) {
    const auto transfer = std::make_shared<Transfer>();
    if (!m_httpClient || !Network::UrlParts(url).IsAbsolute()) {
        transfer->Receive(HttpResponse::Failure(HttpResponse::ConnectionFailedError, "No server to ask."), bundleKey);
        return transfer;
    }
    transfer->connection = m_httpClient->Send(
        Network::HttpRequest(url), [weak = std::weak_ptr(transfer), bundleKey](const HttpResponse& response) {
            if (const auto wanted = weak.lock()) {
                wanted->Receive(response, bundleKey);
            }
        });
    return transfer;
}

} // namespace Orvane::AssetBundlesClient
