/*
 * Lists the component types of the landing screen, the map and its camera with the registry that
 * the caller passes in.
 */
#include "game/Types.h"

#include "game/meta/MetaManagers.h"
#include "game/meta/map/CameraModel.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/map/Line.h"
#include "game/meta/map/MapLocation.h"
#include "game/meta/map/MovingLocations.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

void RegisterMetaTypes(Host::TypeRegistry& types) {
    types.Add<HUDTileMap, Meta::LandingScreen>();
    types.Add<Meta::MapListConfig, Meta::MapLocation, LevelButton, Line>();
    // AdaptCameraSize is the one Host::Component declared in CameraModel.h; the model, parser and
    // helpers there are plain code and need no entry.
    types.Add<AdaptCameraSize, cm_moving_locations>();
}

} // namespace M3Core
