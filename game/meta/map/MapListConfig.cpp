#include "game/meta/map/MapListConfig.h"

#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

namespace Meta {

void LevelButtonMapping::Describe(Host::Fields& fields) {
    fields("ButtonState", ButtonState);
    fields("ButtonTemplate", ButtonTemplate);
}

void MapLocationList::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_list", List);
    fields("_buttonMappings", ButtonMappings);
}

const MapLocationList* MapListConfig::GetListAt(int index) const {
    return index >= 0 && index < Support::Count(MapLists) ? &MapLists[index] : nullptr;
}

const MapLocationList* MapListConfig::GetListById(std::string_view id) const {
    const auto list = std::ranges::find(MapLists, id, &MapLocationList::Id);
    return list != MapLists.end() ? &*list : nullptr;
}

void MapListConfig::Check() const {
    for (std::size_t i = 0; i < MapLists.size(); ++i) {
        const std::vector<MapLocationReference>& locations = MapLists[i].List;
        for (std::size_t j = 0; j < locations.size(); ++j) {
            if (!locations[j].NamesADocument()) {
                throw Host::ContentError(fmt::format("_mapLists.{}._list.{}", i, j),
                                         "expected a map location that the game has");
            }
        }
    }
}

void MapListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_mapLists", MapLists);
}

} // namespace Meta
