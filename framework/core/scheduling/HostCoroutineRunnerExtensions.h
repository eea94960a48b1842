#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/IDownloader.h"

#include <functional>
#include <variant>

namespace Host {
class Texture;
}

// Routines that download and load. They only yield frames, so any runner can run them.
namespace Orvane::Utils {

using TextureCallback = std::function<void(std::shared_ptr<Host::Texture>, const Base::Error&)>;

Support::Coroutine DownloadTexture(ICoroutineRunner& runner, std::shared_ptr<IDownloader> downloader, std::string url,
                                   TextureCallback callback);

/// Says what to take from which bundle.
struct AssetBundleDef {
    std::string Url;
    int Version = 0;
    /// Empty for the whole bundle.
    std::string Name;
    /// Whether to pass on everything that was loaded, sub-assets included, rather than the first asset.
    bool All = false;
};

template <class T>
using AssetsCallback = std::function<void(const std::vector<std::shared_ptr<T>>&, const Base::Error&)>;

Support::Coroutine DownloadBundle(ICoroutineRunner& runner, std::shared_ptr<IDownloader> downloader,
                                  AssetBundleDef definition, AssetsCallback<Support::Object> callback);

/// An asset that is no `T` arrives as null.
template <class T>
Support::Coroutine DownloadBundle(ICoroutineRunner& runner, std::shared_ptr<IDownloader> downloader,
                                  AssetBundleDef definition, std::type_identity_t<AssetsCallback<T>> callback) {
    AssetsCallback<Support::Object> untyped;
    if (callback) {
        untyped = [callback = std::move(callback)](const auto& assets, const Base::Error& error) {
            std::vector<std::shared_ptr<T>> typed;
            for (const auto& asset : assets) {
                typed.push_back(std::dynamic_pointer_cast<T>(asset));
            }
            callback(typed, error);
        };
    }
    return DownloadBundle(runner, std::move(downloader), std::move(definition), std::move(untyped));
}

/// A scene's name, or its index among `World::SceneNames`.
using SceneId = std::variant<std::string, int>;
using SceneLoadCallback = std::function<void(Host::AsyncOperation&)>;

/// Throws for an index without a scene.
[[nodiscard]] std::string SceneName(const SceneId& scene);

/// The callback hears when the load is done.
std::shared_ptr<Host::AsyncOperation> LoadSceneAsync(ICoroutineRunner& runner, const SceneId& scene,
                                                     SceneLoadCallback callback,
                                                     Host::LoadSceneMode mode = Host::LoadSceneMode::Single);
/// The callback also hears every frame until then, starting at once.
std::shared_ptr<Host::AsyncOperation> LoadSceneAsyncProgress(ICoroutineRunner& runner, const SceneId& scene,
                                                             SceneLoadCallback callback,
                                                             Host::LoadSceneMode mode = Host::LoadSceneMode::Single);

} // namespace Orvane::Utils
