/*
 * Lists the columns of a moving map entity row, and the sheet names and rows of the asset that
 * holds them, for the host's field visitor, each under a key spelled like its member.
 */
#include "game/meta/map/MovingLocations.h"

#include "host/assets/Fields.h"

namespace M3Core {

void cm_moving_locationsData::Describe(Host::Fields& fields) {
    fields("map_entity_id", map_entity_id);
    fields("map_entity_name", map_entity_name);
    fields("map_entity_position", map_entity_position);
    fields("user_level_unlock", user_level_unlock);
    fields("patrol_area", patrol_area);
    fields("requirements", requirements);
    fields("fixed_rewards", fixed_rewards);
    fields("min_objects", min_objects);
    fields("max_objects", max_objects);
    fields("loot_table", loot_table);
}

void cm_moving_locations::Describe(Host::Fields& fields) {
    fields("SheetName", SheetName);
    fields("WorksheetName", WorksheetName);
    fields("dataArray", dataArray);
}

} // namespace M3Core
