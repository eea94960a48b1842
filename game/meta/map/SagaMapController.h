#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "game/core/Forward.h"
#include "game/meta/map/MapLocation.h"
#include "host/ui/DragVelocity.h"
#include "host/ui/PointerEvents.h"

namespace Host {
class BoxCollider;
class Camera;
} // namespace Host

namespace M3Core {
class Line;
}

namespace Meta {

enum class LocationNeighbour { Next, Previous };
enum class ConnectorVisibility { OutsideTop = -1, Inside, OutsideBot };

/// The level map: a strip of locations that is dragged up and down. Only those near the view exist.
class SagaMapController : public Orvane::Utils::IDeltaUpdateable {
public:
    /// Creates the camera and the contents in the active scene.
    SagaMapController(M3Core::GameManager& game, Orvane::Utils::IUpdateScheduler& scheduler,
                      SagaMapLocationManager locations);

    /// Builds the map around the player's level, and walks the character there after a win.
    void Load();
    void Cleanup();
    void Update(float elapsed) override;

    void OnBeginDrag();
    void OnDrag(Host::Vector2 pointerDelta);
    /// The glide goes on at the pointer's speed before the release, and there is none after a finger stood still.
    void OnEndDrag();
    /// Moves the map up by so many pixels, as far as its ends allow.
    void Move(float pixels);

    [[nodiscard]] Host::Camera& GetCamera() const { return *m_mapCamera; }
    [[nodiscard]] const SagaMapLocationManager& Locations() const { return m_locationManager; }
    /// A band above and below the screen still counts as inside.
    [[nodiscard]] ConnectorVisibility GetVisibility(const Host::Transform& transform) const;
    /// Spawns it unless it exists. Null beyond the ends of the map.
    MapLocation* ShowNeighbourLocation(const MapLocation& reference, LocationNeighbour side);
    MapLocation* ShowNextLocation(const MapLocation& reference) {
        return ShowNeighbourLocation(reference, LocationNeighbour::Next);
    }
    MapLocation* ShowPreviousLocation(const MapLocation& reference) {
        return ShowNeighbourLocation(reference, LocationNeighbour::Previous);
    }
    /// Builds the level buttons of every spawned location again, as after a change of progress.
    void UpdateLocationButtons();

    [[nodiscard]] bool ExistsLevel(int level) const;
    /// A level of the list that the game lacks, which the map leaves out.
    [[nodiscard]] bool SkipsLevel(int level) const;
    [[nodiscard]] bool IsLocked(int level) const;
    /// Whether it is the next one to play.
    [[nodiscard]] bool IsLastLevel(int level) const;

private:
    void CreateCamera();
    void CreateContents();
    void UpdateCameraParameters();
    /// The world offset that a move by so many pixels on the screen makes.
    [[nodiscard]] Host::Vector3 ScreenToWorldDelta(float dx, float dy) const;
    [[nodiscard]] float ScreenY(const Host::Transform& transform) const;
    [[nodiscard]] int CharacterLevel() const;
    [[nodiscard]] std::vector<Host::Ref<MapLocation>> ActiveLocations() const;
    MapLocation& Spawn(MapLocation& location);
    void OnDestroyLocation(int index);
    void UpdateWaypoints();
    void UpdateLine();
    void TryToOpenAutomaticallyPreLevelPopup(MapLocation& location);
    void ShowUnlockAnimation(MapLocation& location, Host::Ref<Host::SceneObject> blocker);
    void OnOpenPopupPlay(Host::Ref<Host::SceneObject> blocker, MapLocation& location);
    Support::Coroutine OnShowPreLevelPopup(Host::Ref<Host::SceneObject> blocker);

    Host::Ref<M3Core::GameManager> m_gameManager;
    Host::Ref<Orvane::Utils::IUpdateScheduler> m_updateScheduler;
    SagaMapLocationManager m_locationManager;
    std::map<int, Host::Ref<MapLocation>> m_activeLocations;
    Host::Ref<Host::Camera> m_mapCamera;
    Host::Ref<Host::BoxCollider> m_mapCollider;
    Host::Ref<M3Core::Line> m_line;
    std::vector<Host::Ref<Host::Transform>> m_waypoints;
    Host::Vector2 m_screenSize;
    /// Pixels a frame at the normal frame rate, whatever the rate of the frames that move it.
    Host::Vector2 m_inertia;
    bool m_drag = false;
    /// Where the pointer has taken the map since the drag began, and when.
    Host::Vector2 m_dragged;
    Host::DragVelocity m_dragVelocity;
    double m_releasedAt = 0;
};

/// The root of the locations. It passes drags, and turns of the mouse wheel, to the controller.
class SagaMapContents : public Host::Component,
                        public Host::IBeginDragHandler,
                        public Host::IDragHandler,
                        public Host::IEndDragHandler,
                        public Host::IScrollHandler {
public:
    Host::Ref<SagaMapController> Controller;

    void OnBeginDrag(Host::PointerEventData&) override { Controller->OnBeginDrag(); }
    void OnDrag(Host::PointerEventData& data) override { Controller->OnDrag(data.delta); }
    void OnEndDrag(Host::PointerEventData&) override { Controller->OnEndDrag(); }
    void OnScroll(Host::PointerEventData& data) override;
};

} // namespace Meta
