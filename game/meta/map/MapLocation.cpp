/*
 * Divides the levels among the map's locations and runs each location while it is near the view.
 * The manager counts the slots of every template once, so that a location's order leads to its
 * first level, and slot positions to level indices. A spawned location must be given its
 * controller before CreateButtons, and that must run before the character is placed, since it is
 * what gathers the stand points. As the view moves, OnPositionChanged lets a location remove
 * itself or ask the controller for its neighbours.
 */
#include "game/meta/map/MapLocation.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/map/SagaMapController.h"
#include "host/Console.h"
#include "host/animation/Tween.h"
#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/scene/Messages.h"

namespace Meta {

using M3Core::LevelButton;

SagaMapLocationManager::SagaMapLocationManager(const MapListConfig& config) {
    const MapLocationList* list = config.GetDefaultList();
    if (list == nullptr || list->List.empty()) {
        throw Support::InvalidOperationException("The map has no locations.");
    }
    for (int levels = 0; const MapLocationReference& reference : list->List) {
        const auto location = reference.Get();
        if (!location) {
            throw Support::InvalidOperationException("There is no map location at \"" + reference.Path + "\".");
        }
        const int levelCount = location->GetLevelCount();
        // The ranges are half open and follow one another: locations of 10 and 15 slots get 0 to
        // 10 and 10 to 25.
        m_infos.push_back({location, levelCount, levels, levels + levelCount});
        levels = m_infos.back().lastLevel;
    }
    for (const LevelButtonMapping& mapping : list->ButtonMappings) {
        if (!m_buttons.try_emplace(mapping.ButtonState, mapping.ButtonTemplate.Get()).second) {
            throw Support::InvalidOperationException("The map lists a button state twice.");
        }
    }
}

// Finds the first location whose lastLevel is not below the number. With ranges ending at 10 and
// 25, number 10 gives location 0, 11 gives location 1, and 30 runs off the end and is brought back
// to 1.
int SagaMapLocationManager::FindLocationByLevel(int levelNumber) const {
    const auto info = std::ranges::lower_bound(m_infos, levelNumber, {}, &MapLocationInfo::lastLevel);
    return std::min(static_cast<int>(info - m_infos.begin()), LocationCount() - 1);
}

MapLocation& SagaMapLocationManager::CreateLocationByLevelIndex(int levelNumber, Host::Transform& parent) const {
    return CreateLocationAt(FindLocationByLevel(levelNumber), parent);
}

MapLocation& SagaMapLocationManager::CreateLocationAt(int index, Host::Transform& parent) const {
    return SpawnLocation(*GetLocationInfoAt(index).Template, index, parent);
}

MapLocation& SagaMapLocationManager::SpawnLocation(const MapLocation& locationTemplate, int index,
                                                   Host::Transform& parent) {
    MapLocation& location = Host::Instantiate(locationTemplate, &parent);
    // FirstLevel looks the location up by this order, and the controller files it under the same
    // number.
    location.order = index;
    location.Owner().SetName(locationTemplate.Name());
    return location;
}

LevelButton* SagaMapLocationManager::CreateButtonForLevel(LevelButtonState state, int level,
                                                          Host::Transform& slot) const {
    const auto original = m_buttons.find(state);
    if (original == m_buttons.end() || !original->second) {
        return nullptr;
    }
    LevelButton& button = Host::Instantiate(*original->second, &slot);
    button.Owner().SetName(original->second->Name());
    button.SetEnabled(state != LevelButtonState::Locked);
    button.Initialize(level, true);
    return &button;
}

LevelButton* SagaMapLocationManager::CreateLockedButtonForAnimation(int level, Host::Transform& parent) const {
    return CreateButtonForLevel(LevelButtonState::Locked, level, parent);
}

void MapLocation::Initialize(SagaMapController& controller) {
    m_mapController = controller;
}

// Works on a template as well as on a spawned location, as it needs only the slots. One without
// the buttons root counts as having no levels.
int MapLocation::GetLevelCount() const {
    return ButtonsRoot() != nullptr ? ButtonsRoot()->ChildCount() : 0;
}

// Can be run again to refresh the buttons after progress: each slot is emptied and filled anew,
// and the path is collected afresh.
void MapLocation::CreateButtons() {
    if (ButtonsRoot() == nullptr) {
        Host::LogError("I can't find Buttons folder");
        return;
    }
    waypoints.clear();
    // Must come before the slots are cleared, or the stand points would be destroyed with the old
    // buttons.
    AttachDummyPointsToDummyRoot();
    for (int level = FirstLevel(); Host::Transform * slot : ButtonsRoot()->Children()) {
        ClearChildren(*slot);
        // The level advances for skipped slots too, which keeps a slot's position equal to its
        // level less FirstLevel.
        if (CreateButton(level++, *slot)) {
            waypoints.emplace_back(slot);
        }
    }
}

void MapLocation::ClearChildren(Host::Transform& transform) {
    while (transform.ChildCount() > 0) {
        // The loop waits for the child count to fall, so a destruction put off until later would
        // keep it from ending.
        Host::DestroyImmediate(&transform.GetChild(0).Owner());
    }
}

// Returns whether the slot belongs to the path. With levels 0 to 9 existing and none skipped, slot
// 10 gets the NoMoreLevels button, as level 9 exists, and slot 11 stays empty.
bool MapLocation::CreateButton(int level, Host::Transform& slot) const {
    const SagaMapController& map = *m_mapController;
    if (map.SkipsLevel(level)) {
        return false;
    }
    if (!map.ExistsLevel(level)) {
        return map.ExistsLevel(level - 1) &&
               map.Locations().CreateButtonForLevel(LevelButtonState::NoMoreLevels, LevelButton::kNoMoreLevels, slot) !=
                   nullptr;
    }
    // For a player at level 5, slot 3 is Unlocked, 5 is Current and 6 is Locked. The lock test on
    // the next line takes precedence.
    const auto reached = map.IsLastLevel(level) ? LevelButtonState::Current : LevelButtonState::Unlocked;
    map.Locations().CreateButtonForLevel(map.IsLocked(level) ? LevelButtonState::Locked : reached, level, slot);
    return true;
}

// Takes the first child out of each slot, once: on later runs the root has children already, and
// the slots' first children are then buttons.
void MapLocation::AttachDummyPointsToDummyRoot() {
    if (m_dummyPointsRoot->ChildCount() == 0) {
        for (const Host::Transform* slot : ButtonsRoot()->Children()) {
            slot->GetChild(0).SetParent(m_dummyPointsRoot.Get());
        }
    }
}

int MapLocation::FirstLevel() const {
    return m_mapController->Locations().GetLocationInfoAt(order).firstLevel;
}

// The slot and its stand point share an index, so StandPoint does the range check for both. Until
// CreateButtons has gathered the points, this returns null.
Host::Transform* MapLocation::GetLevelButton(int level) const {
    return StandPoint(level) != nullptr ? &ButtonsRoot()->GetChild(level - FirstLevel()) : nullptr;
}

Host::Transform* MapLocation::StandPoint(int level) const {
    const int index = level - FirstLevel();
    return index >= 0 && index < m_dummyPointsRoot->ChildCount() ? &m_dummyPointsRoot->GetChild(index) : nullptr;
}

void MapLocation::SetPositionCharacter(int level) {
    if (const Host::Transform* point = StandPoint(level)) {
        m_character->SetActive(true);
        m_character->GetTransform().SetPosition(point->Position());
    }
}

// The character must already stand at the level, since its present position is taken as the goal.
// It is then put back to the level before and walks from there.
void MapLocation::MoveCharacter(int level, std::function<void()> completed) {
    Host::Transform& character = m_character->GetTransform();
    const Host::Vector3 target = character.Position();
    // The level before a location's first one lies in the location below, which is spawned if need
    // be. At the bottom of the map there is none, and the character starts at its goal.
    const MapLocation* origin = level > FirstLevel() ? this : m_mapController->ShowPreviousLocation(*this);
    if (const Host::Transform* start = origin != nullptr ? origin->StandPoint(level - 1) : nullptr) {
        character.SetPosition(start->Position());
    }
    Host::TweenPosition(character, target, 1).OnComplete(std::move(completed));

    m_buttonAnimatedHide = GetLevelButton(level);
    if (m_buttonAnimatedHide && m_mapController->ExistsLevel(level)) {
        // The real button is hidden by switching off its slot, so the locked copy goes under the
        // buttons root, where it remains visible.
        m_buttonAnimatedHide->Owner().SetActive(false);
        m_buttonAnimated = m_mapController->Locations().CreateLockedButtonForAnimation(level, *ButtonsRoot());
    }
    if (m_buttonAnimated) {
        m_buttonAnimated->GetTransform().SetPosition(m_buttonAnimatedHide->Position());
    }
}

// Ends what MoveCharacter set up: the locked copy goes, the real slot returns, and a burst plays
// on it.
void MapLocation::ShowUnlockedButton() {
    if (m_buttonAnimated) {
        Host::DestroyImmediate(&m_buttonAnimated->Owner());
    }
    if (m_buttonAnimatedHide) {
        m_buttonAnimatedHide->Owner().SetActive(true);
        Host::SceneObject& burst = M3Core::InstantiateTemplate("Particles/UnlockParticle", m_buttonAnimatedHide.Get());
        // The map camera draws a single layer, so the burst takes over the layer of the slot.
        Orvane::Base::SetLayerRecursively(burst, m_buttonAnimatedHide->Owner().Layer());
        Host::Destroy(&burst, 1);
    }
}

void MapLocation::OnPositionChanged() {
    if (IsDoomed() || !m_mapController) {
        return;
    }
    const ConnectorVisibility bottom = m_mapController->GetVisibility(*previousLocationConnector);
    const ConnectorVisibility top = m_mapController->GetVisibility(*nextLocationConnector);
    // Both ends beyond the same edge means nothing is near the view. One end beyond each edge
    // means the location spans the whole view, and it stays.
    if (bottom == top && top != ConnectorVisibility::Inside) {
        Host::DestroyImmediate(&Owner());
        // The object is gone after DestroyImmediate, so no member may be touched from here on.
        return;
    }
    if (top == ConnectorVisibility::Inside) {
        m_mapController->ShowNextLocation(*this);
    }
    if (bottom == ConnectorVisibility::Inside) {
        m_mapController->ShowPreviousLocation(*this);
    }
}

void MapLocation::Describe(Host::Fields& fields) {
    fields("nextLocationConnector", nextLocationConnector);
    fields("previousLocationConnector", previousLocationConnector);
    fields("character", m_character);
    fields("dummyPointsRoot", m_dummyPointsRoot);
}

void MapLocation::Start() {
    // A location spawned during a move is not among those being told of it, so it makes its first
    // check here, which may bring in the next neighbour.
    OnPositionChanged();
}

} // namespace Meta
