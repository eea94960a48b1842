/*
 * Holds spreadsheet rows as plain values, with an asset that keeps them in one vector. The
 * accessors read and write the same public members that Describe passes to the host, so a change
 * made either way is seen by both. No setter checks its value or adjusts another column.
 */
#pragma once

#include "host/assets/Stored.h"

#include <string>
#include <vector>

namespace M3Core {

/// One row of the design sheet of map entities that move about the map. The text columns are design data that the
/// game does not interpret.
struct cm_moving_locationsData {
    // The numbers start at 0 so that a row which has not been filled in is still well defined.
    int map_entity_id = 0;
    std::string map_entity_name;
    std::vector<int> map_entity_position;
    int user_level_unlock = 0;
    std::string patrol_area;
    std::string requirements;
    std::string fixed_rewards;
    int min_objects = 0;
    int max_objects = 0;
    int loot_table = 0;

    [[nodiscard]] int Map_Entity_Id() const { return map_entity_id; }
    void SetMap_Entity_Id(int value) { map_entity_id = value; }
    [[nodiscard]] const std::string& Map_Entity_Name() const { return map_entity_name; }
    // The text is taken by value and moved in, so a caller that passes a temporary avoids a copy.
    void SetMap_Entity_Name(std::string value) { map_entity_name = std::move(value); }
    [[nodiscard]] const std::vector<int>& Map_Entity_Position() const { return map_entity_position; }
    // Replaces the whole list, which invalidates iterators and element pointers taken from the old
    // one.
    void SetMap_Entity_Position(std::vector<int> value) { map_entity_position = std::move(value); }
    [[nodiscard]] int User_Level_Unlock() const { return user_level_unlock; }
    void SetUser_Level_Unlock(int value) { user_level_unlock = value; }
    [[nodiscard]] const std::string& Patrol_Area() const { return patrol_area; }
    void SetPatrol_Area(std::string value) { patrol_area = std::move(value); }
    [[nodiscard]] const std::string& Requirements() const { return requirements; }
    void SetRequirements(std::string value) { requirements = std::move(value); }
    [[nodiscard]] const std::string& Fixed_Rewards() const { return fixed_rewards; }
    void SetFixed_Rewards(std::string value) { fixed_rewards = std::move(value); }
    [[nodiscard]] int Min_Objects() const { return min_objects; }
    // Not compared with max_objects, so the two can be set in either order.
    void SetMin_Objects(int value) { min_objects = value; }
    [[nodiscard]] int Max_Objects() const { return max_objects; }
    void SetMax_Objects(int value) { max_objects = value; }
    [[nodiscard]] int Loot_Table() const { return loot_table; }
    void SetLoot_Table(int value) { loot_table = value; }

    void Describe(Host::Fields& fields);
};

/// A worksheet of moving map entities, as generated from the design spreadsheet.
class cm_moving_locations : public Host::Asset {
public:
    std::string SheetName;
    std::string WorksheetName;
    // Adding rows may reallocate the vector, so a pointer to a row should not be kept across that.
    std::vector<cm_moving_locationsData> dataArray;

    void Describe(Host::Fields& fields) override;
};

} // namespace M3Core
