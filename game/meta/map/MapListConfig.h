#pragma once

#include "game/core/data/BaseConfig.h"
#include "game/core/data/HostObjectReference.h"

namespace M3Core {
class LevelButton;
}

namespace Meta {

class MapLocation;

/// The next level to play, one that is won, one beyond the player's progress, and the place after the last one.
enum class LevelButtonState { Current, Unlocked, Locked, NoMoreLevels };

inline std::string_view EnumNames(LevelButtonState) {
    return "Current Unlocked Locked NoMoreLevels";
}

using MapLocationReference = M3Core::CachedHostObjectReference<MapLocation>;
using LevelButtonReference = M3Core::CachedHostObjectReference<M3Core::LevelButton>;

struct LevelButtonMapping {
    LevelButtonState ButtonState = LevelButtonState::Current;
    LevelButtonReference ButtonTemplate;

    void Describe(Host::Fields& fields);
};

/// One map: its locations from the bottom up, and its buttons.
struct MapLocationList {
    std::string Id;
    std::vector<MapLocationReference> List;
    std::vector<LevelButtonMapping> ButtonMappings;

    void Describe(Host::Fields& fields);
};

class MapListConfig : public GameData::Config::BaseConfig {
public:
    std::vector<MapLocationList> MapLists;

    /// These are null when there is no such list.
    [[nodiscard]] const MapLocationList* GetDefaultList() const { return GetListAt(0); }
    [[nodiscard]] const MapLocationList* GetListAt(int index) const;
    [[nodiscard]] const MapLocationList* GetListById(std::string_view id) const;

    /// There must be a map, every list must hold a location, and every location and button must be one that the game
    /// has: the map is laid out of them all, and a level after a location that is missing would have no place. A list
    /// names each button state once.
    void Check() const override;

    void Describe(Host::Fields& fields) override;
};

} // namespace Meta
