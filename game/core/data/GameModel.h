#pragma once

#include "game/core/Forward.h"
#include "host/assets/Stored.h"

#include <memory>
#include <optional>
#include <string>

namespace M3Core {

namespace Player {

/// How far the player has come.
struct PlayerModel {
    bool IsFirstLoading = false;
    /// Set for as long as a level runs, so that the next start knows when the game was killed in one.
    bool WasOnMatch3 = false;
    /// Whether lives were infinite when the level that runs started, so that leaving it costs none.
    bool InfiniteLivesAtLevelStart = false;
    /// The level that runs once its goals are met, and the coins that it had collected then: a level left during its
    /// closing sequence is won with those.
    std::optional<int> GoalsMetLevel;
    int GoalsMetCoins = 0;
    /// The index of the furthest unlocked level, which is the number of levels won.
    int Level = 0;
    int LevelAttempts = 0;
    /// Wins in a row, or losses in a row when negative.
    int StreakCount = 0;
    std::string UuidLevelPlayed;
    std::string LegalVersion;
    std::string PreviousABTestingLevels;
    /// Not stored.
    bool HasToShowMapAnimation = false;

    void Describe(Host::Fields& fields);
    /// The game never takes the level or the attempts below 0, and from below 0 no win would move the level on.
    void OnLoaded();

private:
    // Only carried along for the server.
    int m_levelToAttemp = 0;
    int m_previousLevelPlayed = 0;
};

} // namespace Player

struct SettingsModel {
    bool SfxEnabled = true;
    bool MusicEnabled = true;

    void Describe(Host::Fields& fields);
};

/// The player's document: all progress, as it is saved and sent to the server. A part that a text lacks stays null.
class GameModel : public Host::Asset {
public:
    /// The key of the record of purchases in the document.
    static constexpr char kStoreKey[] = "_store";

    std::shared_ptr<Boosters::BoosterListModel> Boosters;
    std::shared_ptr<Lives::LivesModel> Lives;
    std::shared_ptr<Player::PlayerModel> Player;
    std::shared_ptr<GameResources::ResourcesListModel> Resources;
    std::shared_ptr<Tutorial::TutorialListModel> TutorialList;
    std::shared_ptr<Store::StoreModel> Store;
    std::shared_ptr<Levels::LevelListModel> Levels;
    std::shared_ptr<SettingsModel> Settings;

    /// Throws for a text that is no such document.
    void LoadFromJson(std::string_view text);
    [[nodiscard]] std::string ToJson(bool prettyPrint = false) const;
    /// Takes over from `other` each part that is absent here.
    void FillAbsentParts(const GameModel& other);

    void Describe(Host::Fields& fields) override;

private:
    template <class Visit>
    static void ForEachPart(const Visit& visit);
};

/// Compact JSON laid out with indentation.
[[nodiscard]] std::string Indented(const std::string& json);

} // namespace M3Core
