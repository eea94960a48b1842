#pragma once

#include "host/assets/Stored.h"
#include "host/scene/Component.h"
#include "support/OrderedMap.h"

#include <string>

namespace Host {
class Image;
class Sprite;
class SpriteRenderer;
} // namespace Host

namespace M3Core {

/// Pictures that are packed together and picked by name.
class SpriteAtlas : public Host::Asset {
public:
    /// Null when it holds no picture of that name.
    [[nodiscard]] Host::AssetPtr<Host::Sprite> GetSprite(const std::string& name) const;

    void Describe(Host::Fields& fields) override;

private:
    Support::OrderedMap<std::string, Host::AssetPtr<Host::Sprite>> m_sprites;
};

/// Shows one picture of an atlas on a UI image. The atlas "X" is the resource "X_spriteatlas", or the bundle of that
/// name.
class AtlasImage : public Host::Component {
public:
    static constexpr bool StaticUseBundles = false;
    static constexpr const char* StaticSuffix = "";

    std::string AtlasBaseName = "UIAtlas";
    std::string SpriteName = "bg-popup";

    void Start() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Image> m_image;
};

/// Shows one picture of the atlas bundle "atlas1_spriteatlas" on a sprite renderer.
class AtlasSpriteRenderer : public Host::Component {
public:
    static constexpr const char* StaticSuffix = "1";

    std::string SpriteName = "logo";

    void Start() override;
    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SpriteRenderer> m_spriteRenderer;
};

} // namespace M3Core
