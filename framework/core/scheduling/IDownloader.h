#pragma once

#include "host/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Utils {

/// Assets that are being taken out of a bundle.
struct AssetLoad : Host::AsyncOperation {
    std::vector<std::shared_ptr<Support::Object>> assets;
};

/// A downloaded package of assets.
class IAssetBundle : public virtual Support::Object {
public:
    virtual std::shared_ptr<AssetLoad> LoadAllAssetsAsync() = 0;
    virtual std::shared_ptr<AssetLoad> LoadAssetAsync(const std::string& name) = 0;
    /// The named asset comes first.
    virtual std::shared_ptr<AssetLoad> LoadAssetWithSubAssetsAsync(const std::string& name) = 0;
    /// The assets that were loaded stay.
    virtual void Unload() = 0;
};

/// A transfer and its result. Letting go of it abandons the transfer.
struct WebDownload : Host::AsyncOperation {
    /// Empty on success.
    std::string error;
    std::string bytes;
    std::shared_ptr<IAssetBundle> bundle;
};

/// Fetches files for routines. The transport lives in a higher layer.
class IDownloader : public virtual Support::Object {
public:
    virtual std::shared_ptr<WebDownload> Download(const std::string& url) = 0;
    [[nodiscard]] virtual bool IsBundleCacheReady() const = 0;
    /// Gives a bundle, from the cache when that version is there.
    virtual std::shared_ptr<WebDownload> LoadFromCacheOrDownload(const std::string& url, int version) = 0;
};

} // namespace Orvane::Utils
