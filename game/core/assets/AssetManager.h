#pragma once

#include "host/scene/Component.h"
#include "support/OrderedMap.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Image;
class Sprite;
} // namespace Host

namespace Orvane::AssetBundlesClient {
class AssetBundleManager;
}

namespace M3Core {

/// A cache of pictures fetched out of asset bundles by name. Images that ask for one stay transparent until it comes,
/// then show it and fade in.
class AssetManager : public Host::Component {
public:
    struct TextureAssetInfo {
        static constexpr int kDownloading = 1;
        static constexpr int kDownloaded = 2;

        int State = kDownloading;
        std::shared_ptr<const Host::Sprite> texture;
        std::vector<Host::Ref<Host::Image>> sprites;
    };

    using MessageCallback = std::function<void(const std::string&)>;
    using SpriteCallback = std::function<void(std::shared_ptr<const Host::Sprite>)>;

    static constexpr float kFadeSeconds = 0.25f;

    /// The one instance, made on first use on an object that outlives the scenes.
    [[nodiscard]] static AssetManager& Instance();

    /// The callback gets "Downloaded <name>", or a text with "Error" in it.
    void DownloadThumbnail(Host::Image* image, const std::string& name, MessageCallback callback = nullptr);
    /// False when the name is not cached yet.
    bool CheckExistingDownload(Host::Image* image, const std::string& name, const MessageCallback& callback);
    /// Fetches without keeping the picture, unless it is cached already.
    void PreDownloadThumbnail(const std::string& name, MessageCallback callback, MessageCallback error);
    /// Calls back only on success, and not at all while the name is still coming.
    void DownloadTexture(const std::string& name, SpriteCallback callback);
    [[nodiscard]] bool IsThumbnailCached(const std::string& name) const;
    /// Null when the name was never asked for.
    [[nodiscard]] std::shared_ptr<const Host::Sprite> GetDownloadedTexture(const std::string& name) const;
    void RemoveImage(const Host::Image& image);
    void DownloadAssetList(const std::vector<std::string>& names);
    void UnloadTexture(const std::vector<std::string>& names);
    void StopDownloadThumbnail() { StopAllCoroutines(); }
    void Dispose() { m_textureAssets.Clear(); }

    std::shared_ptr<Orvane::AssetBundlesClient::AssetBundleManager> BundleManager;
    /// The bundle in which the pictures are looked for.
    std::string ThumbnailsBundle = "thumbnails.tar";

private:
    void Download(const std::string& name, MessageCallback callback, bool cache);
    Support::Coroutine DownloadRoutine(std::string name, MessageCallback callback, bool cache);
    void Deliver(const std::string& name, std::shared_ptr<const Host::Sprite> sprite);
    static void Add(TextureAssetInfo& entry, Host::Image* image);

    Support::OrderedMap<std::string, TextureAssetInfo> m_textureAssets;
};

} // namespace M3Core
