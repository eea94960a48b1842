#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"

#include <array>
#include <optional>

namespace Host {
class Sprite;
}

namespace M3Core {

/// A colour for each difficulty.
class DifficultyConfig : public Host::Asset {
public:
    struct DifficultyData {
        int DifficultyLevel = 0;
        Host::Color DifficultyColor;

        void Describe(Host::Fields& fields);
    };

    /// The last entry of that difficulty; transparent without one.
    [[nodiscard]] Host::Color GetColor(int difficultyLevel) const;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<DifficultyData> m_difficultiesData;
};

/// Colours the text on its object by the difficulty of the current level.
class TextColorBasedOnDifficulty : public Host::Component {
public:
    void UpdateSprite();

    void Describe(Host::Fields& fields) override;
    void OnEnable() override { UpdateSprite(); }

private:
    Host::AssetPtr<DifficultyConfig> m_difficultyConfig;
};

namespace UI {

/// Gives the image on its object the sprite of a level's difficulty; on being enabled, the current level's.
class SpriteBasedOnDifficulty : public Host::Component {
public:
    /// Without an index, the current level. A level that does not exist changes nothing.
    void UpdateSprite(std::optional<int> levelIndex = std::nullopt);
    /// The sprite that `UpdateSprite` gives for that level; none for a level that does not exist.
    [[nodiscard]] std::optional<Host::AssetPtr<Host::Sprite>> SpriteFor(int levelIndex) const;

    void Describe(Host::Fields& fields) override;
    void OnEnable() override;

private:
    bool m_autoLoad = true;
    /// From easy to super hard.
    std::array<Host::AssetPtr<Host::Sprite>, 4> m_sprites;
};

} // namespace UI
} // namespace M3Core
