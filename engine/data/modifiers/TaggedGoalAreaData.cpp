/*
 * Sets up, copies and describes the settings of a goal area, on top of what the base class does
 * for every modifier.
 */
#include "engine/data/modifiers/TaggedGoalAreaData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Modifiers {

void TaggedGoalAreaData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    // A new area covers one cell until it is resized.
    m_size = {1, 1};
}

std::shared_ptr<ModifierData> TaggedGoalAreaData::Clone() const {
    const auto clone = CloneSettingsAndName<TaggedGoalAreaData>();
    // The area's own fields are copied by hand, so a new one needs a line here and in Describe.
    clone->m_size = m_size;
    clone->m_tag = m_tag;
    clone->m_viewColour = m_viewColour;
    clone->m_internalGoal = m_internalGoal;
    clone->m_counter = m_counter;
    return clone;
}

void TaggedGoalAreaData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_size", m_size);
    fields("m_tag", m_tag);
    fields("m_viewColour", m_viewColour);
    fields("m_internalGoal", m_internalGoal);
    fields("m_counter", m_counter);
}

} // namespace Vesk::Data::Modifiers
