#pragma once

#include "game/meta/map/MapListConfig.h"
#include "support/Event.h"

#include <functional>
#include <map>

namespace Meta {

class SagaMapController;

/// Knows which levels each location of the map holds, and spawns locations and buttons.
class SagaMapLocationManager {
public:
    /// The map's width, at 100 pixels to a world unit.
    static constexpr float MapSize = 1200;

    struct MapLocationInfo {
        std::shared_ptr<const MapLocation> Template;
        int levelCount;
        int firstLevel;
        /// The first level of the next location.
        int lastLevel;
    };

    /// Throws for a missing location, or a button state that is listed twice.
    explicit SagaMapLocationManager(const MapListConfig& config);

    [[nodiscard]] int LocationCount() const { return static_cast<int>(m_infos.size()); }
    [[nodiscard]] const MapLocationInfo& GetLocationInfoAt(int index) const { return m_infos.at(index); }
    /// The index of the location with that level number, counted from 1; else the nearest one.
    [[nodiscard]] int FindLocationByLevel(int levelNumber) const;

    /// Spawns the location that holds the level of that number, counted from 1, or else the nearest one.
    MapLocation& CreateLocationByLevelIndex(int levelNumber, Host::Transform& parent) const;
    MapLocation& CreateLocationAt(int index, Host::Transform& parent) const;
    /// Null when the state has no template. A locked button cannot be tapped.
    M3Core::LevelButton* CreateButtonForLevel(LevelButtonState state, int level, Host::Transform& slot) const;
    /// The stand-in for a level's button while the character walks to it.
    M3Core::LevelButton* CreateLockedButtonForAnimation(int level, Host::Transform& parent) const;

private:
    static MapLocation& SpawnLocation(const MapLocation& locationTemplate, int index, Host::Transform& parent);

    std::vector<MapLocationInfo> m_infos;
    std::map<LevelButtonState, std::shared_ptr<const M3Core::LevelButton>> m_buttons;
};

/// A piece of scenery with a slot for each of its levels. The slots are the children of "ButtonsCanvas", and the first
/// child of each is where the character stands.
class MapLocation : public Host::Component {
public:
    static constexpr const char* kButtonsRootTransform = "ButtonsCanvas";

    /// Where the neighbours above and below attach.
    Host::Ref<Host::Transform> nextLocationConnector, previousLocationConnector;
    /// Its index in the map.
    int order = 0;
    /// The slots that are on the path.
    std::vector<Host::Ref<Host::Transform>> waypoints;
    Support::Event<int> onDestroy;

    void Initialize(SagaMapController& controller);
    [[nodiscard]] int GetLevelCount() const;
    void CreateButtons();
    /// The slot of a level index, or null when that lies in another location.
    [[nodiscard]] Host::Transform* GetLevelButton(int level) const;

    /// Does nothing for a level of another location.
    void SetPositionCharacter(int level);
    /// Walks to where it stands from the level before, while that level's button still looks locked.
    void MoveCharacter(int level, std::function<void()> completed);
    void ShowUnlockedButton();

    /// Destroys it when it is out of view, and asks for the neighbours that come into view.
    void OnPositionChanged();

    void Describe(Host::Fields& fields) override;
    void Start() override;
    void OnDestroy() override { onDestroy.Raise(order); }

private:
    [[nodiscard]] Host::Transform* ButtonsRoot() const { return GetTransform().Find(kButtonsRootTransform); }
    /// Destroys at once everything under the transform.
    static void ClearChildren(Host::Transform& transform);
    [[nodiscard]] int FirstLevel() const;
    [[nodiscard]] Host::Transform* StandPoint(int level) const;
    void AttachDummyPointsToDummyRoot();
    [[nodiscard]] bool CreateButton(int level, Host::Transform& slot) const;

    Host::Ref<Host::SceneObject> m_character;
    Host::Ref<Host::Transform> m_dummyPointsRoot;
    Host::Ref<SagaMapController> m_mapController;
    Host::Ref<M3Core::LevelButton> m_buttonAnimated;
    Host::Ref<Host::Transform> m_buttonAnimatedHide;
};

} // namespace Meta
