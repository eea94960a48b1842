/*
 * Turns downloads, bundle loads and scene loads into routines that check a done flag once a frame
 * and then report through a callback. Downloads report either a result or an error, while scene
 * loads hand over the operation itself. The public functions only build such a routine and start
 * it on the given runner.
 */
#include "framework/core/scheduling/HostCoroutineRunnerExtensions.h"

#include "host/render/Sprite.h"
#include "support/Algorithms.h"
#include "support/Format.h"

namespace Orvane::Utils {
namespace {

using Base::Error;

// The parameters are taken by value because the routine outlives the call that made it, and
// references would dangle by its first resumption.
Support::Coroutine TextureRoutine(std::shared_ptr<IDownloader> downloader, std::string url, TextureCallback callback) {
    const auto download = downloader->Download(url);
    while (!download->isDone) {
        co_yield {};
    }
    // Without a callback the transfer is still awaited to its end, and only the result is dropped.
    if (!callback) {
        co_return;
    }
    if (!download->error.empty()) {
        callback(nullptr, Error(download->error));
    } else if (auto texture = Host::Texture::FromEncoded(download->bytes)) {
        callback(std::move(texture), Error());
    } else {
        callback(nullptr, Error("Could not load texture."));
    }
}

std::shared_ptr<AssetLoad> StartLoad(IAssetBundle& bundle, const AssetBundleDef& definition) {
    // An empty name loads the whole bundle even when `All` is false; `BundleRoutine` then cuts the
    // result down to one asset.
    if (definition.Name.empty()) {
        return bundle.LoadAllAssetsAsync();
    }
    return definition.All ? bundle.LoadAssetWithSubAssetsAsync(definition.Name)
                          : bundle.LoadAssetAsync(definition.Name);
}

Support::Coroutine BundleRoutine(std::shared_ptr<IDownloader> downloader, AssetBundleDef definition,
                                 AssetsCallback<Support::Object> callback) {
    while (!downloader->IsBundleCacheReady()) {
        co_yield {};
    }
    auto download = downloader->LoadFromCacheOrDownload(definition.Url, definition.Version);
    while (!download->isDone) {
        co_yield {};
    }
    if (!callback) {
        co_return;
    }
    // A download can end with no error text and still have no bundle, which is reported with a
    // fixed message.
    if (!download->error.empty() || !download->bundle) {
        callback({}, Error(!download->error.empty() ? download->error : "Could not load bundle."));
        co_return;
    }

    // Lets go of the download as soon as its bundle is taken, so that it is not held while the
    // assets load. The old pointer lives until the end of this statement, long enough for the
    // bundle to be copied out of it.
    const auto bundle = std::exchange(download, nullptr)->bundle;
    const auto load = StartLoad(*bundle, definition);
    while (!load->isDone) {
        co_yield {};
    }
    // Must come after the wait above, since the load still takes its assets out of the bundle
    // until it is done.
    bundle->Unload();
    auto assets = load->assets;
    if (!definition.All) {
        // Makes the list exactly one entry long: three loaded assets become the first one, and an
        // empty result becomes a single null. The callback can thus read the first entry without
        // checking the size, but must check it for null.
        assets.resize(1);
    }
    callback(assets, Error());
}

Support::Coroutine WatchOperation(std::shared_ptr<Host::AsyncOperation> operation, bool reportProgress,
                                  SceneLoadCallback callback) {
    // An operation that is already done at the first step skips the progress calls, and the
    // callback hears of it once, below.
    while (!operation->isDone) {
        if (reportProgress && callback) {
            callback(*operation);
        }
        co_yield {};
    }
    if (callback) {
        callback(*operation);
    }
}

std::shared_ptr<Host::AsyncOperation> LoadScene(ICoroutineRunner& runner, const SceneId& scene, bool reportProgress,
                                                Host::LoadSceneMode mode, SceneLoadCallback callback) {
    // The name is worked out first, so a bad index throws before any load or routine has started.
    auto operation = Host::GetWorld().LoadSceneAsync(SceneName(scene), mode);
    runner.StartCoroutine(WatchOperation(operation, reportProgress, std::move(callback)));
    return operation;
}

} // namespace

Support::Coroutine DownloadTexture(ICoroutineRunner& runner, std::shared_ptr<IDownloader> downloader, std::string url,
                                   TextureCallback callback) {
    return runner.StartCoroutine(TextureRoutine(std::move(downloader), std::move(url), std::move(callback)));
}

Support::Coroutine DownloadBundle(ICoroutineRunner& runner, std::shared_ptr<IDownloader> downloader,
                                  AssetBundleDef definition, AssetsCallback<Support::Object> callback) {
    return runner.StartCoroutine(BundleRoutine(std::move(downloader), std::move(definition), std::move(callback)));
}

std::string SceneName(const SceneId& scene) {
    // A name is passed on unchecked; only an index is compared with the known scenes.
    if (const auto* name = std::get_if<std::string>(&scene)) {
        return *name;
    }
    const int index = std::get<int>(scene);
    const std::vector<std::string> names = Host::GetWorld().SceneNames();
    if (index < 0 || index >= Support::Count(names)) {
        throw Support::ArgumentOutOfRangeException(Support::Format("There is no scene with the index {0}.", index));
    }
    return names[static_cast<std::size_t>(index)];
}

std::shared_ptr<Host::AsyncOperation> LoadSceneAsync(ICoroutineRunner& runner, const SceneId& scene,
                                                     SceneLoadCallback callback, Host::LoadSceneMode mode) {
    return LoadScene(runner, scene, false, mode, std::move(callback));
}

std::shared_ptr<Host::AsyncOperation> LoadSceneAsyncProgress(ICoroutineRunner& runner, const SceneId& scene,
                                                             SceneLoadCallback callback, Host::LoadSceneMode mode) {
    return LoadScene(runner, scene, true, mode, std::move(callback));
}

} // namespace Orvane::Utils
