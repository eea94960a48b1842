/*
 * Runs the scrolling level map: a camera moves along a column of locations, and only those near
 * the view exist. Drags, glides and the wheel all go through Move, which stops at the ends of the
 * map, shifts the camera and lets each location vanish or call for a neighbour. Locations are
 * spawned through Spawn and leave through OnDestroyLocation, so that m_activeLocations, the
 * waypoints and the line stay in step. Load has to follow construction, as it places the first
 * location and may start the unlock animation that ends in a popup.
 */
#include "game/meta/map/SagaMapController.h"

#include "game/core/GameManager.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameModel.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/FinalLevelPopup.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/map/Line.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/PopupCreationUtils.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/World.h"
#include "host/ui/Raycaster.h"

namespace Meta {
namespace {

using Host::GetScreen;

/// The share of the longer side of the screen within which locations are kept.
constexpr float baseSpawnOffset = 0.5f;
/// The pixels a frame that a glide loses each second.
constexpr float kFriction = 10;
/// The frames a second in which the glide and its friction are counted, as a display's refresh would give them: a glide
/// covers the same ground however many frames it gets.
constexpr float kNormalFrameRate = 60;
constexpr float kDefaultThickness = 0.25f;
constexpr float kWorldWidth = SagaMapLocationManager::MapSize / 100;
constexpr float kWheelStepsPerScreen = 10;

} // namespace

// The camera and the collider must both exist before UpdateCameraParameters sizes them. The line
// is optional, and without it UpdateLine does nothing.
SagaMapController::SagaMapController(M3Core::GameManager& game, Orvane::Utils::IUpdateScheduler& scheduler,
                                     SagaMapLocationManager locations)
    : m_gameManager(game), m_updateScheduler(scheduler), m_locationManager(std::move(locations)) {
    scheduler.Add(this);
    const Host::SceneObject* path = Host::GetWorld().Find("MapLine");
    m_line = path != nullptr ? path->GetComponent<M3Core::Line>() : nullptr;
    if (m_line) {
        m_line->SetThickness(kDefaultThickness);
    }
    CreateCamera();
    CreateContents();
    UpdateCameraParameters();
}

void SagaMapController::CreateCamera() {
    Host::SceneObject& object = Host::SceneObject::Create("MapCamera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -10});
    m_mapCamera = object.AddComponent<Host::Camera>();
    m_mapCamera->backgroundColor = {0, 0, 0, 1};
    m_mapCamera->cullingMask = 1u << Host::LayerNamed("Map");
    // From z -10 these planes take in everything between z -10 and 10.
    m_mapCamera->nearClipPlane = 0;
    m_mapCamera->farClipPlane = 20;
    object.AddComponent<Host::PhysicsRaycaster>();
}

// The collider gives the camera's raycaster something to hit anywhere in the view, and its object
// is the parent of all spawned locations.
void SagaMapController::CreateContents() {
    Host::SceneObject& object = Host::SceneObject::Create("MapContents");
    object.SetLayer(Host::LayerNamed("Map"));
    object.AddComponent<SagaMapContents>().Controller = this;
    m_mapCollider = object.AddComponent<Host::BoxCollider>();
}

void SagaMapController::UpdateCameraParameters() {
    m_screenSize = GetScreen().Size();
    // The orthographic size is half the view's height. With a width of 12 units and an aspect of
    // 0.5 it is 12, a view 24 units high, so the map fills the width on any screen.
    const float camSizeMax = kWorldWidth / m_mapCamera->Aspect() / 2;
    m_mapCamera->orthographicSize = camSizeMax;
    m_mapCollider->size = {kWorldWidth, 2 * m_mapCamera->orthographicSize, 0};
}

void SagaMapController::Load() {
    MapLocation& location =
        Spawn(m_locationManager.CreateLocationByLevelIndex(CharacterLevel() + 1, m_mapCollider->GetTransform()));
    location.CreateButtons();
    location.SetPositionCharacter(CharacterLevel());
    if (const Host::Transform* slot = location.GetLevelButton(CharacterLevel())) {
        // Centres the view on the level; the moves below pull it back if that shows space beyond
        // an end of the map.
        m_mapCamera->GetTransform().SetPosition({0, slot->Position().y, -10});
    }
    // Twice, since the first move may spawn a location at which the map ends.
    Move(0);
    Move(0);
    // Spawning a neighbour refreshes these as well, but when none was needed this is the only
    // refresh the first location gets.
    UpdateWaypoints();
    UpdateLine();
    TryToOpenAutomaticallyPreLevelPopup(location);
}

void SagaMapController::Cleanup() {
    // Destroying a location erases it from m_activeLocations through its event, so the loop runs
    // over a copy.
    for (const Host::Ref<MapLocation>& location : ActiveLocations()) {
        Host::DestroyImmediate(location ? &location->Owner() : nullptr);
    }
    if (m_updateScheduler) {
        m_updateScheduler->Remove(this);
    }
}

void SagaMapController::UpdateLocationButtons() {
    for (const Host::Ref<MapLocation>& location : ActiveLocations()) {
        if (location) {
            location->CreateButtons();
        }
    }
}

void SagaMapController::Update(float elapsed) {
    if (!m_mapCamera) {
        return;
    }
    // A new size changes the scale and the limits, so both are worked out again, and Move(0)
    // applies them without scrolling.
    if (m_screenSize != GetScreen().Size()) {
        UpdateCameraParameters();
        Move(0);
    }
    // m_inertia is in pixels per sixtieth of a second. At 20, a frame of 1/60 second moves 20
    // pixels and takes off 10/60, so the glide lasts about two seconds.
    if (!m_drag && m_inertia != Host::Vector2()) {
        // The time before the release was the drag's.
        const float seconds = std::min(elapsed, static_cast<float>(Host::GetClock().RealTime() - m_releasedAt));
        Move(m_inertia.y * seconds * kNormalFrameRate);
        m_inertia = Host::MoveTowards({m_inertia, 0}, {}, seconds * kFriction);
        // Asks for another frame at once, so that the glide goes on without any input.
        Host::GetClock().AskForFrameWithin(0);
    }
}

void SagaMapController::OnBeginDrag() {
    // A new touch stops a glide that is still running.
    m_inertia = {};
    m_drag = true;
    m_dragged = {};
    m_dragVelocity.Begin(Host::GetClock().RealTime(), m_dragged);
}

void SagaMapController::OnDrag(Host::Vector2 pointerDelta) {
    m_dragged += pointerDelta;
    m_dragVelocity.Move(Host::GetClock().RealTime(), m_dragged);
    Move(pointerDelta.y);
}

void SagaMapController::OnEndDrag() {
    m_drag = false;
    m_releasedAt = Host::GetClock().RealTime();
    // The velocity is per second: 1200 pixels a second becomes an inertia of 20.
    m_inertia = m_dragVelocity.At(m_releasedAt) / kNormalFrameRate;
}

// Positive pixels push the scenery up the screen and so move the camera down. Move(0) is useful
// too: it enforces the limits and has the locations check themselves.
void SagaMapController::Move(float pixels) {
    const float height = GetScreen().Size().y;
    // One step at most, or the view could jump past every location that exists.
    const float wanted = pixels = std::clamp(pixels, -height / 2, height / 2);
    if (const auto first = m_activeLocations.find(0); first != m_activeLocations.end()) {
        // The map's bottom may not rise above the lower edge: if it lies at -30, at most 30 pixels
        // are allowed.
        pixels = std::min(pixels, -ScreenY(*first->second->previousLocationConnector));
    }
    if (const auto last = m_activeLocations.find(m_locationManager.LocationCount() - 1);
        last != m_activeLocations.end()) {
        // The map's top may not sink below the upper edge: with a height of 1000 and the top at
        // 1040, at least -40. It is applied last, so it wins if the two limits conflict.
        pixels = std::max(pixels, height - ScreenY(*last->second->nextLocationConnector));
    }
    if (pixels != wanted) {
        m_inertia = {};
    }

    Host::Transform& camera = m_mapCamera->GetTransform();
    camera.SetPosition(camera.Position() - ScreenToWorldDelta(0, pixels));
    // The collider follows the camera, or pointer events would miss it after some scrolling.
    m_mapCollider->center.y = camera.Position().y;
    // A location may destroy itself or spawn others during this call, which changes
    // m_activeLocations; hence the copy, and the test for those already gone.
    for (const Host::Ref<MapLocation>& location : ActiveLocations()) {
        if (location) {
            location->OnPositionChanged();
        }
    }
}

ConnectorVisibility SagaMapController::GetVisibility(const Host::Transform& transform) const {
    // On a screen of 1080 by 1920 the margin is 960 pixels, so heights from -960 up to just below
    // 2880 count as inside.
    const float spawnOffset = baseSpawnOffset * std::max(m_screenSize.x, m_screenSize.y);
    const float y = ScreenY(transform);
    if (y < -spawnOffset) {
        return ConnectorVisibility::OutsideBot;
    }
    return y >= m_screenSize.y + spawnOffset ? ConnectorVisibility::OutsideTop : ConnectorVisibility::Inside;
}

// Returns the neighbour, spawning it only if it is not there yet, so it can be called on every
// move. Null means the map ends on that side.
MapLocation* SagaMapController::ShowNeighbourLocation(const MapLocation& reference, LocationNeighbour side) {
    const bool above = side == LocationNeighbour::Next;
    const int index = reference.order + (above ? 1 : -1);
    if (index < 0 || index >= m_locationManager.LocationCount()) {
        return nullptr;
    }
    if (m_activeLocations.contains(index)) {
        return m_activeLocations[index].Get();
    }
    MapLocation& location = Spawn(m_locationManager.CreateLocationAt(index, m_mapCollider->GetTransform()));
    const Host::Vector3 joint =
        (above ? reference.nextLocationConnector : reference.previousLocationConnector)->Position();
    const Host::Vector3 end = (above ? location.previousLocationConnector : location.nextLocationConnector)->Position();
    // Shifts the new location so that the connectors meet: with the joint at y 20 and its own end
    // at -8, it moves up by 28.
    location.GetTransform().SetPosition(location.GetTransform().Position() + joint - end);
    location.CreateButtons();
    // Needs the stand points that CreateButtons has just gathered, and does nothing unless the
    // character's level is here.
    location.SetPositionCharacter(CharacterLevel());
    UpdateWaypoints();
    // Reads the slots' world positions, so it has to come after the location has been moved into
    // place.
    UpdateLine();
    return &location;
}

bool SagaMapController::ExistsLevel(int level) const {
    return m_gameManager->LevelManager->GetLevelData(level) != nullptr;
}

bool SagaMapController::SkipsLevel(int level) const {
    return m_gameManager->LevelManager->IsSkipped(level);
}

// Level is the index of the next level to play, so that one is open as well: at 5, indices 0 to 5
// are open. Index 0 is not locked whatever the progress.
bool SagaMapController::IsLocked(int level) const {
    return level >= 1 && m_gameManager->PlayerModel->Level < level;
}

bool SagaMapController::IsLastLevel(int level) const {
    return level == m_gameManager->PlayerModel->Level;
}

Host::Vector3 SagaMapController::ScreenToWorldDelta(float dx, float dy) const {
    // With a half height of 12 and 1920 pixels, a pixel is 0.0125 units, so 80 pixels make one
    // unit.
    const float worldPerPixel = 2 * m_mapCamera->orthographicSize / GetScreen().Size().y;
    return {dx * worldPerPixel, dy * worldPerPixel, 0};
}

float SagaMapController::ScreenY(const Host::Transform& transform) const {
    return m_mapCamera->WorldToScreenPoint(transform.Position()).y;
}

// Once all levels are won, the player's index lies past the last level. With a highest number of
// 100 the character stays at index 99.
int SagaMapController::CharacterLevel() const {
    return std::min(m_gameManager->PlayerModel->Level, m_gameManager->LevelManager->GetHighestLevelNumber() - 1);
}

std::vector<Host::Ref<MapLocation>> SagaMapController::ActiveLocations() const {
    std::vector<Host::Ref<MapLocation>> locations;
    for (const auto& [index, location] : m_activeLocations) {
        locations.push_back(location);
    }
    return locations;
}

// The controller is set before anything else, since a location's buttons and first level are
// worked out through it. The order must already be set, as it is the key.
MapLocation& SagaMapController::Spawn(MapLocation& location) {
    location.Initialize(*this);
    location.onDestroy.Add(this, &SagaMapController::OnDestroyLocation);
    m_activeLocations[location.order] = location;
    return location;
}

void SagaMapController::OnDestroyLocation(int index) {
    // Erased first, because UpdateWaypoints dereferences each location that is left.
    m_activeLocations.erase(index);
    UpdateWaypoints();
    UpdateLine();
}

void SagaMapController::UpdateWaypoints() {
    m_waypoints.clear();
    for (const auto& [index, location] : m_activeLocations) {
        m_waypoints.insert(m_waypoints.end(), location->waypoints.begin(), location->waypoints.end());
    }
}

void SagaMapController::UpdateLine() {
    if (!m_line) {
        return;
    }
    // These calls only mark the line as changed; the mesh is rebuilt in its LateUpdate, so several
    // spawns in one frame cost one rebuild.
    m_line->Clear();
    for (const Host::Ref<Host::Transform>& waypoint : m_waypoints) {
        m_line->AddPoint(waypoint->Position());
    }
}

void SagaMapController::TryToOpenAutomaticallyPreLevelPopup(MapLocation& location) {
    const M3Core::Player::PlayerModel& player = *m_gameManager->PlayerModel;
    if (!player.HasToShowMapAnimation ||
        player.Level + 1 < m_gameManager->GlobalsManager->GetInt("FIRST_LEVEL_OPEN_PRELEVEL_POPUP_AUTOMATICALLY")) {
        return;
    }
    // The touch blocker is handed from step to step until OnShowPreLevelPopup destroys it.
    ShowUnlockAnimation(location, M3Core::PopupCreationUtils::CreateBlockTouches());
}

void SagaMapController::ShowUnlockAnimation(MapLocation& location, Host::Ref<Host::SceneObject> blocker) {
    location.MoveCharacter(m_gameManager->PlayerModel->Level,
                           Support::Weakly(this, [this, blocker, walked = Host::Ref<MapLocation>(location)] {
                               OnOpenPopupPlay(blocker, *walked);
                           }));
}

void SagaMapController::OnOpenPopupPlay(Host::Ref<Host::SceneObject> blocker, MapLocation& location) {
    location.ShowUnlockedButton();
    m_mapCamera->StartCoroutine(OnShowPreLevelPopup(std::move(blocker)));
}

Support::Coroutine SagaMapController::OnShowPreLevelPopup(Host::Ref<Host::SceneObject> blocker) {
    // Leaves the unlock burst its one second before a popup covers the map.
    co_yield Support::WaitForSeconds{1};
    Host::Destroy(blocker.Get());
    // Cleared only when the animation has run, so a map that is closed earlier plays it again at
    // the next Load.
    m_gameManager->PlayerModel->HasToShowMapAnimation = false;
    if (m_gameManager->LevelManager->IsAllLevelsCompleted()) {
        M3Core::Match3PopupUtils::CreateFinalLevelPopup(M3Core::Popups())
            .Init(M3Core::Translate(M3Core::LocalizationKeys::kMoreLevelsComingSoon));
    } else {
        M3Core::Match3MapUtils::OpenLevel(m_gameManager->PlayerModel->Level);
    }
}

void SagaMapContents::OnScroll(Host::PointerEventData& data) {
    // A step of 1 on a screen 1000 pixels high gives Move(-100), which takes the view up by a
    // tenth of its height.
    Controller->Move(-data.scrollDelta.y * GetScreen().Size().y / kWheelStepsPerScreen);
}

} // namespace Meta
