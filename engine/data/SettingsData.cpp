/*
 * Converts the sorting groups between the map that callers use and the two parallel string lists
 * that are stored, names the stored fields for `Host::Fields`, and checks and clamps them in
 * `OnLoaded`. Position i in one list belongs to position i in the other. `SetSortingGroups`
 * rewrites both lists together and so keeps that pairing, while loaded content can break it, which
 * is why `OnLoaded` compares the sizes.
 */
#include "engine/data/SettingsData.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Data {

Support::OrderedMap<std::string, std::string> SettingsData::SortingGroups() const {
    Support::OrderedMap<std::string, std::string> groups;
    // The bound comes from the keys alone, so this loop relies on the lists having equal lengths.
    for (std::size_t index = 0; index < m_sortingGroupsKeys.size(); ++index) {
        groups.Set(m_sortingGroupsKeys[index], m_sortingGroupsValues[index]);
    }
    return groups;
}

void SettingsData::SetSortingGroups(const Support::OrderedMap<std::string, std::string>& groups) {
    // Both lists are emptied first, so the map replaces the old groups instead of adding to them.
    m_sortingGroupsKeys.clear();
    m_sortingGroupsValues.clear();
    for (const auto& [key, value] : groups) {
        m_sortingGroupsKeys.push_back(key);
        m_sortingGroupsValues.push_back(value);
    }
}

// Each string is the name under which its field is stored, so a renamed member must keep its old
// string for existing content to match.
void SettingsData::Describe(Host::Fields& fields) {
    fields("m_gameType", m_gameType);
    fields("m_defaultGravity", m_defaultGravity);
    fields("m_defaultPiece", m_defaultPiece);
    fields("m_pieceColors", m_pieceColors);
    fields("m_originTargetId", m_originTargetId);
    fields("m_levelEndSpecialPieces", m_levelEndSpecialPieces);
    fields("m_activateRemainingSpecialsDelay", m_activateRemainingSpecialsDelay);
    fields("m_createSpecialsDelay", m_createSpecialsDelay);
    fields("m_createSpecialsInterval", m_createSpecialsInterval);
    fields("m_activateSpecialsDelay", m_activateSpecialsDelay);
    fields("m_activateSpecialsInterval", m_activateSpecialsInterval);
    fields("m_endLevelDelay", m_endLevelDelay);
    fields("m_trailParticlesOrigin", m_trailParticlesOrigin);
    fields("m_spawnCoords", m_spawnCoords);
    fields("m_animations", m_animations);
    fields("m_defaultWidth", m_defaultWidth);
    fields("m_defaultHeight", m_defaultHeight);
    fields("m_diagonalFalling", m_diagonalFalling);
    fields("m_initialSpeed", m_initialSpeed);
    fields("m_acceleration", m_acceleration);
    fields("m_maxSpeed", m_maxSpeed);
    fields("m_bounceEasing", m_bounceEasing);
    fields("m_bounceDuration", m_bounceDuration);
    fields("m_swapEasing", m_swapEasing);
    fields("m_swapDuration", m_swapDuration);
    fields("m_cameraEasing", m_cameraEasing);
    fields("m_cameraEasingDuration", m_cameraEasingDuration);
    fields("m_followCameraStageDuration", m_followCameraStageDuration);
    fields("m_swapOnEmptySlots", m_swapOnEmptySlots);
    fields("m_simultaneousMatches", m_simultaneousMatches);
    fields("m_defaultBackground", m_defaultBackground);
    fields("m_sortingGroupsKeys", m_sortingGroupsKeys);
    fields("m_sortingGroupsValues", m_sortingGroupsValues);
    fields("m_renderOrder", m_renderOrder);
}

void SettingsData::OnLoaded() {
    if (m_sortingGroupsKeys.size() != m_sortingGroupsValues.size()) {
        throw Host::ContentError("sortingGroupsValues", "expected one value for each key");
    }
    // `Describe` hands out the fields themselves, past the setters, so each speed goes through its
    // own setter once more to get the lower bound: a stored -2 becomes 0, and 20 stays 20.
    SetInitialSpeed(m_initialSpeed);
    SetAcceleration(m_acceleration);
    SetMaxSpeed(m_maxSpeed);
}

} // namespace Vesk::Data
