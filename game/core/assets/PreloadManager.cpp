/*
 * Loads templates out of asset bundles whose names are derived from the asset, such as
 * "Hammer_template" for "Hammer". Preloading and single requests both go through StartDownload,
 * which runs one coroutine for each request. This class keeps no result: the answer goes to the
 * callback, or to nobody when preloading.
 */
#include "game/core/assets/PreloadManager.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "game/economy/BoostersManager.h"
#include "host/Console.h"

namespace AssetsManager {

using Orvane::AssetBundlesClient::AssetBundleLoadAssetOperation;
using Orvane::AssetBundlesClient::AssetBundleManager;

PreloadManager::PreloadManager(std::shared_ptr<AssetBundleManager> bundles,
                               std::shared_ptr<M3Core::BoostersManager> boosters,
                               std::shared_ptr<Orvane::Utils::ICoroutineRunner> runner)
    : m_bundles(std::move(bundles)), m_boosters(std::move(boosters)), m_runner(std::move(runner)) {}

void PreloadManager::PreloadBundles() {
    if (!m_boosters) {
        return;
    }
    for (const M3Core::BoosterConfig& booster : m_boosters->GetInGameBoosters()) {
        // A booster whose configuration yields no type has no name to build a bundle from, so it
        // is passed over.
        if (const auto kind = booster.Type()) {
            StartDownload(kind->Name(), nullptr);
        }
    }
}

// A loaded bundle answers its request within a frame, so both cases take the same road.
void PreloadManager::GetAsset(const std::string& name, AssetCallback callback) {
    StartDownload(name, std::move(callback));
}

void PreloadManager::StartDownload(const std::string& asset, AssetCallback callback) {
    // Without a bundle manager or a runner the request is dropped, and the callback is never
    // called.
    if (m_bundles && m_runner) {
        m_runner->StartCoroutine(Download(m_bundles, asset + kBundleSuffix, asset, std::move(callback)));
    }
}

// Static, with everything passed by value: the coroutine holds its own share of the bundle manager
// and needs nothing of the PreloadManager that started it.
Support::Coroutine PreloadManager::Download(std::shared_ptr<AssetBundleManager> bundles, std::string bundle,
                                            std::string asset, AssetCallback callback) {
    co_yield bundles->LoadAssetAsyncRequest(
        bundle, asset, [asset, callback = std::move(callback)](AssetBundleLoadAssetOperation& operation) {
            const auto loaded = operation.GetAsset<Host::SceneObject>();
            if (!operation.Error().empty()) {
                Host::LogError(operation.Error());
            } else if (!loaded) {
                // The request gave no error, yet the bundle held no such template.
                Host::LogError("Error request " + asset);
            }
            // Called after a failure as well, then with null if nothing was loaded, so a waiting
            // caller still gets its answer.
            if (callback) {
                callback(loaded.get());
            }
        });
}

} // namespace AssetsManager
