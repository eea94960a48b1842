/*
 * Stores an asset's identifier and a section's version, which `GameConfig::LoadFromJson` compares
 * to tell whether a sent section is newer.
 */
#include "game/core/data/BaseConfig.h"

#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace GameData {

void IdentifiedDataAsset::Describe(Host::Fields& fields) {
    fields("Identifier", Identifier);
}

void Config::BaseConfig::UpdateVersion() {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Rounding down to whole ticks first keeps the count an integer.
    m_version = (floor<Ticks>(Host::GetClock().WallTime()) - sys_days(1y / January / 1)).count();
}

void Config::BaseConfig::Describe(Host::Fields& fields) {
    IdentifiedDataAsset::Describe(fields);
    fields("_version", m_version);
}

} // namespace GameData
