#pragma once

#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"
#include "game/core/data/HostObjectReference.h"

#include <memory>
#include <string>
#include <vector>

namespace Vesk {
class Level;
namespace Data {
class LevelData;
}
} // namespace Vesk

namespace M3Core::Levels {

using LevelDataReference = CachedHostObjectReference<Vesk::Data::LevelData>;

/// The levels of one A/B variant, in playing order.
struct LevelDataList {
    std::string Id;
    std::vector<LevelDataReference> List;

    void Describe(Host::Fields& fields);
};

class LevelListConfig : public GameData::Config::BaseConfig {
public:
    std::vector<LevelDataList> LevelLists;

    /// Every list must hold a level, and there must be one.
    void Check() const override;
    void Describe(Host::Fields& fields) override;
};

/// The document's part that remembers which list the player is on.
struct LevelListModel {
    LevelDataList LevelsList;
    std::string ForcedLevelListId;

    void Describe(Host::Fields& fields);

    /// The section that the list was chosen from. It is the configuration's, not the player's, so it is not stored.
    [[nodiscard]] const std::shared_ptr<const LevelListConfig>& Config() const { return m_config; }
    void SetConfig(std::shared_ptr<const LevelListConfig> config) { m_config = std::move(config); }

private:
    std::shared_ptr<const LevelListConfig> m_config;
};

/// Picks the player's level list, and owns the one engine level, which it rebuilds for whatever is shown or played.
/// Indices count from 0; the player sees them from 1.
class LevelManager {
public:
    /// A stored list of the current variant stays as it is, even when the configuration has changed since.
    LevelManager(const Testing::ABTestingConfig& testing, std::shared_ptr<Player::PlayerModel> player,
                 std::shared_ptr<const LevelListConfig> config, std::shared_ptr<LevelListModel> model);

    /// The level being opened or played.
    int CurrentLevelIndex = 0;
    bool PlayingLevel = false;
    Host::AssetPtr<Vesk::Data::LevelData> AdminLevelData;

    /// The list of that name, else the first, else an empty one.
    [[nodiscard]] static LevelDataList GetDataListByTestingName(const LevelListConfig& config, std::string_view name);
    void SetMainList(LevelDataList list) { m_model->LevelsList = std::move(list); }

    /// The next level to win.
    [[nodiscard]] int LastLevelIndex() const;
    void SetLastLevelIndex(int index);
    [[nodiscard]] int TargetLevel() const { return LastLevelIndex() + 1; }
    [[nodiscard]] int TotalLevels() const { return static_cast<int>(m_model->LevelsList.List.size()); }
    [[nodiscard]] int GetHighestLevelNumber() const { return TotalLevels(); }
    [[nodiscard]] bool IsAllLevelsCompleted() const { return LastLevelIndex() >= TotalLevels(); }

    /// A level that the game lacks, and has no level of its own list in its place, with one after it that it has:
    /// the map leaves its place empty, and the player passes over it. One with none after it ends the levels as the
    /// end of the list does.
    [[nodiscard]] bool IsSkipped(int index) const;
    /// Moves the next level to win past those that are skipped, so that a player who reaches one can go on.
    void PassLevelsThatTheContentLacks();

    /// Null when there is no such level. Where the list names a level that the game lacks, or a name that is no
    /// level's, the level of the game's own list at that place stands in: what a list from elsewhere cannot name is
    /// the device's, and the player neither loses that place nor is moved past it.
    [[nodiscard]] Host::AssetPtr<Vesk::Data::LevelData> GetLevelData(int index) const;
    [[nodiscard]] Host::AssetPtr<Vesk::Data::LevelData> GetLevelData() const { return GetLevelData(CurrentLevelIndex); }

    /// Null until the first `CreateLevel`.
    [[nodiscard]] const std::shared_ptr<Vesk::Level>& CurrentLevel() const { return m_currentLevel; }
    /// Without a scene object the board has no view. Throws when there is no such level.
    Vesk::Level& CreateLevel(Host::AssetPtr<Vesk::Data::LevelData> data, Host::SceneObject* sceneObject = nullptr);
    Vesk::Level& CreateLevel(int index, Host::SceneObject* sceneObject = nullptr) {
        return CreateLevel(GetLevelData(index), sceneObject);
    }

private:
    /// The level at that place of the list, else of the game's own, else nothing.
    [[nodiscard]] const LevelDataReference* LevelAt(int index) const;

    std::shared_ptr<Player::PlayerModel> m_playerModel;
    std::shared_ptr<const LevelListConfig> m_config;
    std::shared_ptr<LevelListModel> m_model;
    /// The configuration's list of the same name, whose levels stand in for those that the stored list cannot give.
    LevelDataList m_own;
    std::shared_ptr<Vesk::Level> m_currentLevel;
};

} // namespace M3Core::Levels
