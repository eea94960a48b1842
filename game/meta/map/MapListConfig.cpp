/*
 * Describes the configured maps to the host, looks them up by index or id, and checks that the map
 * can be laid out from them. Check stops at the first problem and throws a ContentError that
 * carries the path of the offending entry and what was expected there.
 */
#include "game/meta/map/MapListConfig.h"

#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>
#include <string_view>
#include <utility>

namespace Meta {

void LevelButtonMapping::Describe(Host::Fields& fields) {
    fields("ButtonState", ButtonState);
    fields("ButtonTemplate", ButtonTemplate);
}

// Check spells these keys out in its error paths, so a key renamed here has to be renamed there
// too.
void MapLocationList::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_list", List);
    fields("_buttonMappings", ButtonMappings);
}

const MapLocationList* MapListConfig::GetListAt(int index) const {
    return index >= 0 && index < Support::Count(MapLists) ? &MapLists[index] : nullptr;
}

// With a repeated id the first list wins. The pointer refers into MapLists and is valid only while
// that vector is left unchanged.
const MapLocationList* MapListConfig::GetListById(std::string_view id) const {
    const auto list = std::ranges::find(MapLists, id, &MapLocationList::Id);
    return list != MapLists.end() ? &*list : nullptr;
}

void MapListConfig::Check() const {
    if (MapLists.empty()) {
        throw Host::ContentError("_mapLists", "expected a map");
    }
    for (std::size_t i = 0; i < MapLists.size(); ++i) {
        const std::string at = fmt::format("_mapLists.{}", i);
        const std::vector<MapLocationReference>& locations = MapLists[i].List;
        if (locations.empty()) {
            throw Host::ContentError(at + "._list", "expected a map location");
        }
        for (std::size_t j = 0; j < locations.size(); ++j) {
            if (!locations[j].NamesADocument()) {
                // For the third location of the first map the path reads "_mapLists.0._list.2".
                throw Host::ContentError(fmt::format("{}._list.{}", at, j),
                                         "expected a map location that the game has");
            }
        }
        // The map lays its buttons out of these: a state named twice stops it, and one of no template shows none.
        const std::vector<LevelButtonMapping>& mappings = MapLists[i].ButtonMappings;
        for (std::size_t j = 0; j < mappings.size(); ++j) {
            const std::string mapping = fmt::format("{}._buttonMappings.{}", at, j);
            if (!mappings[j].ButtonTemplate.NamesADocument()) {
                throw Host::ContentError(mapping + ".ButtonTemplate", "expected a level button that the game has");
            }
            // Only the earlier mappings are compared, so an entry does not match itself and the
            // error names the second of two duplicates.
            if (std::ranges::any_of(
                    mappings.begin(), mappings.begin() + static_cast<std::ptrdiff_t>(j),
                    [&](const LevelButtonMapping& before) { return before.ButtonState == mappings[j].ButtonState; })) {
                throw Host::ContentError(mapping + ".ButtonState", "expected a button state named once");
            }
        }
        // Every level stands in one of the states before the place after the last one, which may stay empty.
        int index = 0;
        // The position of a word is taken as the enum's value, so EnumNames must list the states
        // in the order of their declaration. A state added to both is required here without
        // further change.
        for (const auto word : std::views::split(EnumNames(LevelButtonState{}), ' ')) {
            const auto state = static_cast<LevelButtonState>(index++);
            // Without a NoMoreLevels template, CreateButtonForLevel returns null and that slot
            // stays off the path.
            if (state != LevelButtonState::NoMoreLevels &&
                std::ranges::find(mappings, state, &LevelButtonMapping::ButtonState) == mappings.end()) {
                // The word is a range over the characters of the names, so a view of its first
                // character and length gives its text.
                throw Host::ContentError(at + "._buttonMappings",
                                         fmt::format("expected a button for the state {}",
                                                     std::string_view(&*word.begin(), std::ranges::distance(word))));
            }
        }
    }
}

void MapListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_mapLists", MapLists);
}

} // namespace Meta
