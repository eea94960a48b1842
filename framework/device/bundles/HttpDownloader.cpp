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

    /// A bundle is done once it is unpacked, which the writer of the game's files does off the frame's thread.
    static void Receive(const std::shared_ptr<Transfer>& transfer, const HttpResponse& response,
                        const std::string& bundleKey) {
        try {
            if (response.HasError()) {
                transfer->error = response.GetError().HasError() ? response.GetError().ToString()
                                                                 : "HTTP " + std::to_string(response.StatusCode());
            } else if (bundleKey.empty()) {
                transfer->bytes = response.BodyText();
            } else {
                ContentBundle::Unpack(response.BodyText(), bundleKey,
                                      [weak = std::weak_ptr(transfer)](std::shared_ptr<ContentBundle> bundle,
                                                                       const std::string& failure) {
                                          if (const auto wanted = weak.lock()) {
                                              wanted->bundle = std::move(bundle);
                                              wanted->error = failure;
                                              wanted->Finish();
                                          }
                                      });
                return;
            }
        } catch (const Support::Exception& exception) {
            transfer->error = exception.what();
        }
        transfer->Finish();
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
        Transfer::Receive(transfer, HttpResponse::Failure(HttpResponse::ConnectionFailedError, "No server to ask."),
                          bundleKey);
        return transfer;
    }
    transfer->connection = m_httpClient->Send(
        Network::HttpRequest(url), [weak = std::weak_ptr(transfer), bundleKey](const HttpResponse& response) {
            if (const auto wanted = weak.lock()) {
                Transfer::Receive(wanted, response, bundleKey);
            }
        });
    return transfer;
}

} // namespace Orvane::AssetBundlesClient
