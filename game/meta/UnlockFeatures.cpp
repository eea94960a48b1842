/*
 * Decides which features are open by comparing the player's level with a configured list of type
 * and level pairs. The config only answers lookups, while the manager holds the set of open
 * features. UnlockFeaturesIfNeeded adds to that set and Reset empties it, each raising an event
 * that views listen to.
 */
#include "game/meta/UnlockFeatures.h"

#include "game/core/data/GameModel.h"
#include "host/assets/Fields.h"

namespace M3Core::UnlockFeatures {

using FeatureUnlockLevel = UnlockFeaturesConfig::FeatureUnlockLevel;

void FeatureUnlockLevel::Describe(Host::Fields& fields) {
    fields("FeatureUnlockType", Type);
    fields("Level", Level);
}

FeatureUnlockLevel UnlockFeaturesConfig::GetUnlockFeatureByType(FeatureUnlockType type) const {
    const auto entry = std::ranges::find(FeatureUnlockLevelValues, type, &FeatureUnlockLevel::Type);
    // A miss has Level 0, which any level reaches, so check Type before using Level.
    return entry != FeatureUnlockLevelValues.end() ? *entry : FeatureUnlockLevel();
}

FeatureUnlockLevel UnlockFeaturesConfig::GetUnlockFeatureByLevel(int level) const {
    const auto entry = std::ranges::find(FeatureUnlockLevelValues, level, &FeatureUnlockLevel::Level);
    return entry != FeatureUnlockLevelValues.end() ? *entry : FeatureUnlockLevel();
}

void UnlockFeaturesConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_featureUnlockLevelValues", FeatureUnlockLevelValues);
}

void UnlockFeaturesManager::UnlockFeaturesIfNeeded() {
    for (const FeatureUnlockLevel& entry : m_config->FeatureUnlockLevelValues) {
        // An entry of Level 5 opens at level 5 or above. The second test keeps repeated calls from
        // announcing a feature again.
        if (entry.Level <= m_player->Level && !IsFeatureUnlocked(entry.Type)) {
            UnlockFeature(entry.Type);
            OnUnlockFeature.Raise(entry.Type);
        }
    }
}

void UnlockFeaturesManager::Reset() {
    // Cleared before the event, because listeners such as HUDNewsButton read the set again when it
    // is raised.
    m_featuresUnlocked.Clear();
    OnResetFeatures.Raise();
}

} // namespace M3Core::UnlockFeatures
