/*
 * Picks a sprite by name from an atlas and puts it on a UI image or a sprite renderer when the
 * component starts. The atlas comes straight from the resources or through a coroutine that waits
 * for a bundle; either way a setter receives it and does the lookup. The setters hold copies of
 * the target reference and the name, not the component, because a bundle can arrive later.
 */
#include "game/widgets/AtlasImage.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/SpriteRenderer.h"
#include "host/ui/Graphic.h"

#include <functional>

namespace M3Core {
namespace {

constexpr const char* kAtlasSuffix = "_spriteatlas";

using SpriteSetter = std::function<void(const SpriteAtlas&)>;

/// Waits for the atlas in its bundle, then hands it on. A bundle without it leaves the picture as it is.
Support::Coroutine LoadFromBundle(std::string bundle, std::string asset, SpriteSetter set) {
    const auto bundles = Orvane::Dependency::Services::Resolve<Orvane::AssetBundlesClient::AssetBundleManager>();
    if (!bundles) {
        co_return;
    }
    std::shared_ptr<SpriteAtlas> atlas;
    // The callback fills a local of this coroutine, which stays alive across the yield; the test
    // below finds it null if the load gave no atlas.
    co_yield bundles->LoadAssetAsyncRequest(std::move(bundle), std::move(asset),
                                            [&](Orvane::AssetBundlesClient::AssetBundleLoadAssetOperation& operation) {
                                                atlas = operation.GetAsset<SpriteAtlas>();
                                            });
    if (atlas) {
        set(*atlas);
    }
}

} // namespace

Host::AssetPtr<Host::Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    const auto* sprite = m_sprites.Find(name);
    return sprite != nullptr ? *sprite : nullptr;
}

void SpriteAtlas::Describe(Host::Fields& fields) {
    fields("sprites", m_sprites);
}

void AtlasImage::Start() {
    const std::string atlasName = AtlasBaseName + StaticSuffix;
    const std::string spriteName = SpriteName + StaticSuffix;
    // The target is tested when the setter runs, not when it is made. An atlas without the name
    // gives a null sprite, which replaces the picture, while a missing atlas leaves it.
    const auto set = [image = m_image, spriteName](const SpriteAtlas& atlas) {
        if (image) {
            image->SetSprite(atlas.GetSprite(spriteName));
        }
    };
    if constexpr (StaticUseBundles) {
        StartCoroutine(LoadFromBundle(atlasName + kAtlasSuffix, atlasName, set));
    } else if (const auto atlas = Host::GetResources().Load<SpriteAtlas>(atlasName + kAtlasSuffix)) {
        set(*atlas);
    }
}

void AtlasImage::Describe(Host::Fields& fields) {
    fields("atlasBaseName", AtlasBaseName);
    fields("spriteName", SpriteName);
    fields("image", m_image);
}

void AtlasSpriteRenderer::Start() {
    // Bundle and asset differ in case: "atlas1_spriteatlas" is asked for "Atlas1". The sprite name
    // gets the suffix too, so "logo" is looked up as "logo1".
    StartCoroutine(
        LoadFromBundle(std::string("atlas") + StaticSuffix + kAtlasSuffix, std::string("Atlas") + StaticSuffix,
                       [renderer = m_spriteRenderer, spriteName = SpriteName + StaticSuffix](const SpriteAtlas& atlas) {
                           if (renderer) {
                               renderer->sprite = atlas.GetSprite(spriteName);
                           }
                       }));
}

void AtlasSpriteRenderer::Describe(Host::Fields& fields) {
    fields("spriteName", SpriteName);
    fields("spriteRenderer", m_spriteRenderer);
}

} // namespace M3Core
