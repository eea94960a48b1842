/*
 * Dresses scene objects by a level's difficulty: one component colours a text from a shared asset,
 * the other swaps an image's sprite. Both resolve the game manager at each update and read the
 * level through its level manager, so they show the state of that moment. Nothing here listens for
 * a change of level; after one, `UpdateSprite` has to run again.
 */
#include "game/widgets/Difficulty.h"

#include "engine/data/LevelData.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/render/Sprite.h"
#include "host/ui/Graphic.h"

namespace M3Core {

using Orvane::Dependency::Services;

void DifficultyConfig::DifficultyData::Describe(Host::Fields& fields) {
    fields("difficultyLevel", DifficultyLevel);
    fields("difficultyColor", DifficultyColor);
}

Host::Color DifficultyConfig::GetColor(int difficultyLevel) const {
    Host::Color color{0, 0, 0, 0};
    for (const DifficultyData& entry : m_difficultiesData) {
        color = entry.DifficultyLevel == difficultyLevel ? entry.DifficultyColor : color;
    }
    return color;
}

void DifficultyConfig::Describe(Host::Fields& fields) {
    fields("difficultiesData", m_difficultiesData);
}

void TextColorBasedOnDifficulty::UpdateSprite() {
    const auto game = Services::Resolve<GameManager>();
    // Without a manager or a loaded level the text keeps the colour it has.
    if (const auto level = game && game->LevelManager ? game->LevelManager->GetLevelData() : nullptr) {
        Owner().RequireComponent<Host::Text>().color =
            m_difficultyConfig->GetColor(static_cast<int>(level->GetDifficulty()));
    }
}

void TextColorBasedOnDifficulty::Describe(Host::Fields& fields) {
    fields("difficultyConfig", m_difficultyConfig);
}

namespace UI {

void SpriteBasedOnDifficulty::UpdateSprite(std::optional<int> levelIndex) {
    const auto game = Services::Resolve<GameManager>();
    // `SpriteFor` makes the same test, but `value_or` below evaluates its argument even when an
    // index is given, so the manager is needed before that call.
    if (!game || !game->LevelManager) {
        Host::LogError(game ? "Error loading levelManager" : "Error loading gameManager");
        return;
    }
    if (const auto sprite = SpriteFor(levelIndex.value_or(game->LevelManager->CurrentLevelIndex))) {
        Owner().RequireComponent<Host::Image>().SetSprite(*sprite);
    }
}

std::optional<Host::AssetPtr<Host::Sprite>> SpriteBasedOnDifficulty::SpriteFor(int levelIndex) const {
    const auto game = Services::Resolve<GameManager>();
    const auto level = game && game->LevelManager ? game->LevelManager->GetLevelData(levelIndex) : nullptr;
    // Difficulties start at -1, so one is added: -1 takes slot 0 and 2 takes slot 3. A missing
    // level gives -1, which as `std::size_t` is the largest value and fails the bounds test, as
    // does a difficulty above 2.
    const auto index = static_cast<std::size_t>(level ? static_cast<int>(level->GetDifficulty()) + 1 : -1);
    return index < m_sprites.size() ? std::optional(m_sprites[index]) : std::nullopt;
}

void SpriteBasedOnDifficulty::Describe(Host::Fields& fields) {
    fields("autoLoad", m_autoLoad);
    // The slots must stay in the order of the difficulty values, because `SpriteFor` computes the
    // index from them.
    fields("spriteEasyLevel", m_sprites[0]);
    fields("spriteNormalLevel", m_sprites[1]);
    fields("spriteHardLevel", m_sprites[2]);
    fields("spriteSuperHardLevel", m_sprites[3]);
}

void SpriteBasedOnDifficulty::OnEnable() {
    if (m_autoLoad) {
        UpdateSprite();
    }
}

} // namespace UI
} // namespace M3Core
