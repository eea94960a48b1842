/*
 * Fetches sprites by name out of one asset bundle and shares each one among the images that ask
 * for it. A request first looks in the map: a finished entry answers at once, an unfinished one
 * takes the image onto its waiting list, and a missing one is created and starts a coroutine. When
 * the bundle manager answers, the coroutine stores the sprite through Deliver, which fades in the
 * waiting images, and then reports by a text message. The entry's state, not the coroutine, tells
 * later requests that a fetch is under way.
 */
#include "game/core/assets/AssetManager.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "game/core/GameManager.h"
#include "host/animation/Tween.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"

namespace M3Core {

using Orvane::AssetBundlesClient::AssetBundleLoadAssetOperation;

AssetManager& AssetManager::Instance() {
    // Inactive objects are searched too, so a switched-off manager is found again and not doubled.
    if (auto* existing = Host::GetWorld().FindFirst<AssetManager>(Host::Inactive::Include)) {
        return *existing;
    }
    Host::SceneObject& object = Host::SceneObject::Create("Asset Manager");
    Host::KeepAcrossScenes(object);
    auto& manager = object.AddComponent<AssetManager>();
    // The bundle manager is copied once, when the component is made. Without a GameManager it
    // stays null here, and a download then ends with an error message.
    if (const auto game = Orvane::Dependency::Services::Resolve<GameManager>()) {
        manager.BundleManager = game->AssetBundleManager;
    }
    return manager;
}

void AssetManager::DownloadThumbnail(Host::Image* image, const std::string& name, MessageCallback callback) {
    if (CheckExistingDownload(image, name, callback)) {
        return;
    }
    // Indexing creates the entry in the downloading state, so a second request for the name joins
    // it and starts no second fetch. The image is added before the fetch starts because Deliver
    // serves just the images on the list at that moment.
    TextureAssetInfo& entry = m_textureAssets[name];
    Add(entry, image);
    Download(name, std::move(callback), true);
}

// True means that no new fetch is needed, not that the picture is there: a name still on its way
// also gives true.
bool AssetManager::CheckExistingDownload(Host::Image* image, const std::string& name, const MessageCallback& callback) {
    TextureAssetInfo* entry = m_textureAssets.Find(name);
    if (entry == nullptr) {
        return false;
    }
    if (entry->State == TextureAssetInfo::kDownloading) {
        Add(*entry, image);
    } else {
        if (image != nullptr) {
            image->SetSprite(entry->texture);
        }
        if (callback) {
            callback(name);
        }
    }
    return true;
}

void AssetManager::PreDownloadThumbnail(const std::string& name, MessageCallback callback, MessageCallback error) {
    if (const TextureAssetInfo* entry = m_textureAssets.Find(name)) {
        if (entry->State == TextureAssetInfo::kDownloaded && callback) {
            callback(name);
        }
        return;
    }
    // Fetched with caching off, so no entry is made and the name still counts as not cached
    // afterwards. Both callbacks get the plain name, not the message.
    Download(
        name,
        [name, callback = std::move(callback), error = std::move(error)](const std::string& message) {
            const auto& answer = message.find("Error") == std::string::npos ? callback : error;
            if (answer) {
                answer(name);
            }
        },
        false);
}

void AssetManager::DownloadTexture(const std::string& name, SpriteCallback callback) {
    if (const TextureAssetInfo* entry = m_textureAssets.Find(name)) {
        if (entry->State == TextureAssetInfo::kDownloaded && callback) {
            callback(entry->texture);
        }
        return;
    }
    // Makes the entry with no image waiting, which marks the name as on its way for later
    // requests.
    m_textureAssets[name];
    Download(
        name,
        [this, name, callback = std::move(callback)](const std::string& message) {
            if (message.find("Error") == std::string::npos && callback) {
                // Caching is on, so the sprite was stored before this message came and can be read
                // back from the map.
                callback(GetDownloadedTexture(name));
            }
        },
        true);
}

bool AssetManager::IsThumbnailCached(const std::string& name) const {
    const TextureAssetInfo* entry = m_textureAssets.Find(name);
    return entry != nullptr && entry->State == TextureAssetInfo::kDownloaded;
}

std::shared_ptr<const Host::Sprite> AssetManager::GetDownloadedTexture(const std::string& name) const {
    const TextureAssetInfo* entry = m_textureAssets.Find(name);
    // Also null while the picture is still coming, since the entry then exists without a sprite.
    return entry != nullptr ? entry->texture : nullptr;
}

void AssetManager::RemoveImage(const Host::Image& image) {
    for (auto& [name, entry] : m_textureAssets) {
        if (std::erase_if(entry.sprites, [&](const auto& held) { return held == &image; }) > 0) {
            return;
        }
    }
}

void AssetManager::DownloadAssetList(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // With no image the fetch only fills the cache.
        DownloadThumbnail(nullptr, name);
    }
}

void AssetManager::UnloadTexture(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // An entry that is still coming is left alone, as removing it would lose the images that
        // wait on it.
        if (IsThumbnailCached(name)) {
            m_textureAssets.Remove(name);
        }
    }
}

void AssetManager::Add(TextureAssetInfo& entry, Host::Image* image) {
    if (image != nullptr) {
        image->color.a = 0;
        entry.sprites.emplace_back(image);
    }
}

void AssetManager::Download(const std::string& name, MessageCallback callback, bool cache) {
    StartCoroutine(DownloadRoutine(name, std::move(callback), cache));
}

// Name and callback are taken by value because the coroutine goes on after its caller has
// returned.
Support::Coroutine AssetManager::DownloadRoutine(std::string name, MessageCallback callback, bool cache) {
    std::shared_ptr<const Host::Sprite> sprite;
    // Starts out filled so that a missing bundle manager counts as a failure; the answer below
    // overwrites it, with an empty text on success.
    std::string error = "no asset bundles";
    if (BundleManager) {
        co_yield BundleManager->LoadAssetAsyncRequest(ThumbnailsBundle, name,
                                                      [&](AssetBundleLoadAssetOperation& operation) {
                                                          sprite = operation.GetAsset<Host::Sprite>();
                                                          error = operation.Error();
                                                      });
    }
    // An answer without an error but also without a sprite is a failure too.
    if (!error.empty() || !sprite) {
        if (callback) {
            callback("Error: Asset " + error + " Name: " + name);
        }
        co_return;
    }
    if (cache) {
        Deliver(name, sprite);
    }
    if (callback) {
        callback("Downloaded " + name);
    }
}

void AssetManager::Deliver(const std::string& name, std::shared_ptr<const Host::Sprite> sprite) {
    TextureAssetInfo& entry = m_textureAssets[name];
    entry.State = TextureAssetInfo::kDownloaded;
    entry.texture = std::move(sprite);
    for (const auto& image : entry.sprites) {
        if (image) {
            image->SetSprite(entry.texture);
            // Transparent again before the fade, so it runs from 0 to 1 over the full 0.25 seconds
            // whatever the alpha was meanwhile.
            image->color.a = 0;
            Host::TweenFade(*image, 1, kFadeSeconds);
        }
    }
}

} // namespace M3Core
