/*
 * Gives the collecting area its size: one cell at first, then carried along when the area is
 * cloned or stored.
 */
#include "engine/data/modifiers/CollectorData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Modifiers {

void AreaCollectorData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    // Set after the base has run, so a new area covers one cell.
    m_size = {1, 1};
}

std::shared_ptr<ModifierData> AreaCollectorData::Clone() const {
    const auto clone = CloneSettings<AreaCollectorData>();
    // The size belongs to this class, so it is copied here in addition to what `CloneSettings`
    // does.
    clone->m_size = m_size;
    return clone;
}

void AreaCollectorData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_size", m_size);
}

} // namespace Vesk::Data::Modifiers
