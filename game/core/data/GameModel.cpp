/*
 * Maps the player's document to and from JSON. One list of parts, in ForEachPart, drives both the
 * field description that loading and saving go through and the filling of parts that a document
 * lacks, while the player and the settings describe their own fields. Reading goes from
 * LoadFromJson through Describe into the parts, and ToJson takes the same way back.
 */
#include "game/core/data/GameModel.h"

#include "framework/core/attributes/Json.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/Counts.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "game/tutorial/TutorialData.h"
#include "host/assets/Fields.h"

namespace M3Core {

// The keys are what stored documents hold, so a member can be renamed freely, but a key,
// `_levelToAttemp` with its spelling included, cannot without losing the value in documents
// already written.
void Player::PlayerModel::Describe(Host::Fields& fields) {
    fields("_firstLoading", IsFirstLoading);
    fields("_wasOnMatch3", WasOnMatch3);
    fields("_infiniteLivesAtLevelStart", InfiniteLivesAtLevelStart);
    fields("_goalsMetLevel", GoalsMetLevel);
    fields("_goalsMetCoins", GoalsMetCoins);
    fields("_level", Level);
    fields("_levelAttempts", LevelAttempts);
    fields("_levelToAttemp", m_levelToAttemp);
    fields("_previousLevelPlayed", m_previousLevelPlayed);
    fields("_streakCount", StreakCount);
    fields("_uUidLevelPlayer", UuidLevelPlayed);
    fields("_legalVersion", LegalVersion);
    fields("_previousABTestingLevels", PreviousABTestingLevels);
}

void Player::PlayerModel::OnLoaded() {
    Level = CountRange().Clamp(Level);
    LevelAttempts = CountRange().Clamp(LevelAttempts);
}

void SettingsModel::Describe(Host::Fields& fields) {
    fields("SfxEnabled", SfxEnabled);
    fields("MusicEnabled", MusicEnabled);
}

// Hands the visitor a key and a pointer to member. The parts differ in type, so the visitor has to
// be generic, and a part added here is at once stored and filled in.
template <class Visit>
void GameModel::ForEachPart(const Visit& visit) {
    visit("_boosters", &GameModel::Boosters);
    visit("_lives", &GameModel::Lives);
    visit("_player", &GameModel::Player);
    visit("_resources", &GameModel::Resources);
    visit("_tutorialList", &GameModel::TutorialList);
    visit(kStoreKey, &GameModel::Store);
    visit("_levels", &GameModel::Levels);
    visit("_settings", &GameModel::Settings);
}

void GameModel::LoadFromJson(std::string_view text) {
    Host::OverwriteFromFieldJson(*this, text);
}

std::string GameModel::ToJson(bool prettyPrint) const {
    const std::string text = Host::ToFieldJson(*this);
    return prettyPrint ? Indented(text) : text;
}

void GameModel::FillAbsentParts(const GameModel& other) {
    ForEachPart([&](std::string_view, auto part) {
        // Only the pointer is copied, so both models then share the part, and a change made
        // through one shows in the other.
        if (!(this->*part)) {
            this->*part = other.*part;
        }
    });
}

void GameModel::Describe(Host::Fields& fields) {
    ForEachPart([&](std::string_view key, auto part) { fields(key, this->*part); });
}

std::string Indented(const std::string& json) {
    Orvane::Attributes::JsonAttrSerializer serializer;
    serializer.SetPrettyPrint(true);
    return serializer.SerializeString(Orvane::Attributes::JsonAttrParser().ParseString(json).value());
}

} // namespace M3Core
