#pragma once

#include "game/core/Forward.h"
#include "support/Coroutine.h"

#include <functional>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
}

namespace Orvane::AssetBundlesClient {
class AssetBundleManager;
}

namespace Orvane::Utils {
class ICoroutineRunner;
}

namespace AssetsManager {

/// Fetches templates out of asset bundles: those of the in-game boosters ahead of time, others when asked. The bundle
/// of an asset "X" is "X_template".
class PreloadManager {
public:
    static constexpr const char* kBundleSuffix = "_template";

    using AssetCallback = std::function<void(Host::SceneObject*)>;

    PreloadManager(std::shared_ptr<Orvane::AssetBundlesClient::AssetBundleManager> bundles,
                   std::shared_ptr<M3Core::BoostersManager> boosters,
                   std::shared_ptr<Orvane::Utils::ICoroutineRunner> runner);

    void PreloadBundles();
    /// With null when the bundle has no such template; never when there is no bundle manager.
    void GetAsset(const std::string& name, AssetCallback callback);

private:
    void StartDownload(const std::string& asset, AssetCallback callback);
    static Support::Coroutine Download(std::shared_ptr<Orvane::AssetBundlesClient::AssetBundleManager> bundles,
                                       std::string bundle, std::string asset, AssetCallback callback);

    std::shared_ptr<Orvane::AssetBundlesClient::AssetBundleManager> m_bundles;
    std::shared_ptr<M3Core::BoostersManager> m_boosters;
    std::shared_ptr<Orvane::Utils::ICoroutineRunner> m_runner;
};

} // namespace AssetsManager
