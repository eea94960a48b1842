#pragma once

#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <vector>

namespace M3Core::UnlockFeatures {

enum class FeatureUnlockType { NONE, NEWS };

inline std::string_view EnumNames(FeatureUnlockType) {
    return "NONE NEWS";
}

/// How many levels must be won before each feature of the map opens.
class UnlockFeaturesConfig : public GameData::Config::BaseConfig {
public:
    struct FeatureUnlockLevel {
        FeatureUnlockType Type = FeatureUnlockType::NONE;
        int Level = 0;

        void Describe(Host::Fields& fields);
    };

    std::vector<FeatureUnlockLevel> FeatureUnlockLevelValues;

    /// The first such entry, or one of the type NONE.
    [[nodiscard]] FeatureUnlockLevel GetUnlockFeatureByType(FeatureUnlockType type) const;
    [[nodiscard]] FeatureUnlockLevel GetUnlockFeatureByLevel(int level) const;

    void Describe(Host::Fields& fields) override;
};

/// The features that are open. They are worked out anew after every start.
class UnlockFeaturesManager {
public:
    UnlockFeaturesManager(std::shared_ptr<const Player::PlayerModel> player,
                          Host::AssetPtr<UnlockFeaturesConfig> config)
        : m_player(std::move(player)), m_config(std::move(config)) {}

    Support::Event<FeatureUnlockType> OnUnlockFeature;
    Support::Event<> OnResetFeatures;

    /// Opens and announces what the player has reached.
    void UnlockFeaturesIfNeeded();
    void UnlockFeature(FeatureUnlockType type) { m_featuresUnlocked.Add(type); }
    [[nodiscard]] bool IsFeatureUnlocked(FeatureUnlockType type) const { return m_featuresUnlocked.Contains(type); }
    void Reset();

private:
    std::shared_ptr<const Player::PlayerModel> m_player;
    Host::AssetPtr<UnlockFeaturesConfig> m_config;
    Support::OrderedSet<FeatureUnlockType> m_featuresUnlocked;
};

} // namespace M3Core::UnlockFeatures
