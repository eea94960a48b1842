#pragma once

#include "framework/core/scheduling/IDownloader.h"

namespace Orvane::Network {
class IHttpClient;
}

namespace Orvane::AssetBundlesClient {

/// Downloads through the HTTP client, and keeps each version of a bundle unpacked in the cache folder.
class HttpDownloader : public Utils::IDownloader {
public:
    explicit HttpDownloader(std::shared_ptr<Network::IHttpClient> httpClient) : m_httpClient(std::move(httpClient)) {}

    std::shared_ptr<Utils::WebDownload> Download(const std::string& url) override { return Start(url, {}); }
    /// The cache is plain folders, with no index to read first.
    bool IsBundleCacheReady() const override { return true; }
    std::shared_ptr<Utils::WebDownload> LoadFromCacheOrDownload(const std::string& url, int version) override;

private:
    std::shared_ptr<Utils::WebDownload> Start(const std::string& url, const std::string& bundleKey);

    std::shared_ptr<Network::IHttpClient> m_httpClient;
};

} // namespace Orvane::AssetBundlesClient
