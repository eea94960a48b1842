/*
 * Numbers area and flag names and answers which flag bits belong to an area. `InitData` rebuilds
 * the three lookup tables from the two paired lists, both after construction and after reading,
 * and the export methods then only look things up. Codes depend on the order of the pairs, so
 * reordering them changes the numbers that areas and flags get.
 */
#include "multiplayer/pathfinding/tools/NavmeshAreaSettings.h"

#include "support/Exceptions.h"

#include <utility>

namespace Orvane::Pathfinding {

using Navigation::Area;

NavmeshAreaSettingsSerializer NavmeshAreaSettingsSerializer::Instance;
NavmeshAreaSettingsParser NavmeshAreaSettingsParser::Instance;

NavmeshAreaSettings::NavmeshAreaSettings(std::vector<std::string> mapAreas, std::vector<std::string> mapFlags)
    : m_mapAreas(std::move(mapAreas)), m_mapFlags(std::move(mapFlags)) {
    InitData();
}

void NavmeshAreaSettings::InitData() {
    m_uniqueAreas.clear();
    m_uniqueFlags.clear();
    m_flagsOfArea.clear();
    // Surplus flags are allowed and ignored, since the loop below stops with the areas.
    if (m_mapFlags.size() < m_mapAreas.size()) {
        throw Support::ArgumentOutOfRangeException("Every area of the NavMesh needs a flag to pair with");
    }
    for (std::size_t pair = 0; pair < m_mapAreas.size(); ++pair) {
        const Area area = RegisterArea(m_mapAreas[pair]);
        // An area named in several pairs collects their bits. If "road" is paired with "walk" and
        // then "drive", the flags are 2 and 4, and the area ends up with 6.
        m_flagsOfArea[area] |= RegisterFlag(m_mapFlags[pair]);
    }
}

Area NavmeshAreaSettings::RegisterArea(const std::string& name) {
    const Area next(static_cast<std::uint8_t>(BaseArea + 1 + m_uniqueAreas.size()));
    // `Area::Default` is never given to a name. A name that already has a code still passes here,
    // because it needs no new one.
    if (next == Area::Default && !m_uniqueAreas.contains(name)) {
        throw Support::InvalidOperationException("Too many different areas in NavMesh. Max amount: 255");
    }
    return m_uniqueAreas.try_emplace(name, next).first->second;
}

std::uint16_t NavmeshAreaSettings::RegisterFlag(const std::string& name) {
    // The first name gets 2, the second 4, and the fifteenth 32768. After that the shifted bit
    // falls outside 16 bits and the cast gives 0, which marks the flags as used up.
    const auto next = static_cast<std::uint16_t>(BaseFlag << m_uniqueFlags.size());
    if (next == 0 && !m_uniqueFlags.contains(name)) {
        throw Support::InvalidOperationException("Too many different flags for NavMesh. Max amount: 16");
    }
    // A known name keeps its first bit, as `try_emplace` does not replace an entry.
    return m_uniqueFlags.try_emplace(name, next).first->second;
}

Area NavmeshAreaSettings::ExportArea(const std::string& areaName) const {
    const auto found = m_uniqueAreas.find(areaName);
    if (found == m_uniqueAreas.end()) {
        throw Support::KeyNotFoundException("The NavMesh has no area named " + areaName);
    }
    return found->second;
}

std::uint16_t NavmeshAreaSettings::ExportFlags(Area area) const {
    // Answered before the lookup, because `RegisterArea` gives no name this code and the table has
    // no entry for it.
    if (area == Area::Default) {
        return DefaultFlag;
    }
    const auto found = m_flagsOfArea.find(area);
    if (found == m_flagsOfArea.end()) {
        throw Support::KeyNotFoundException("The NavMesh has no area with the code " + std::to_string(area.Id));
    }
    return found->second;
}

void NavmeshAreaSettings::Serialize(IO::IWriter& writer) const {
    IO::WriteStringList(writer, m_mapAreas);
    IO::WriteStringList(writer, m_mapFlags);
}

void NavmeshAreaSettings::Deserialize(IO::IReader& reader) {
    m_mapAreas = IO::ReadStringList(reader);
    m_mapFlags = IO::ReadStringList(reader);
    InitData();
}

} // namespace Orvane::Pathfinding
