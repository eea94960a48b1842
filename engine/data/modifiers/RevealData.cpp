/*
 * Sets the defaults of the two hidden-object placements, copies their settings and lists their
 * stored fields. Both classes take over kind and name when copying, so a clone made through
 * CloneSettings keeps its name.
 */
#include "engine/data/modifiers/RevealData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Modifiers {

// A placement that is only constructed has no direction; this gives it Up and a single cell. Flips
// and blockers stay as they are.
void RevealData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    m_direction = Direction::Up;
    m_size = {1, 1};
}

void RevealData::CopyFromData(const ModifierData* data) {
    // A null or foreign placement fails the cast and leaves everything here as it was, kind and
    // name included.
    if (const auto* source = dynamic_cast<const RevealData*>(data)) {
        m_direction = source->m_direction;
        m_size = source->m_size;
        m_flipX = source->m_flipX;
        m_flipY = source->m_flipY;
        m_blockers = source->m_blockers;
        SetType(source->Type());
        SetName(source->Name());
    }
}

void RevealData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_direction", m_direction);
    fields("m_size", m_size);
    fields("m_flipX", m_flipX);
    fields("m_flipY", m_flipY);
    fields("m_blockers", m_blockers);
}

void DynamicRevealData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    // None is a real choice here, not a gap: it leaves the direction to chance.
    m_direction = Direction::None;
    m_length = 2;
    m_turnDelay = 0;
    // Clears the covering kinds, so initialising a used placement again drops its old list.
    m_blockers = {};
}

void DynamicRevealData::CopyFromData(const ModifierData* data) {
    if (const auto* source = dynamic_cast<const DynamicRevealData*>(data)) {
        m_direction = source->m_direction;
        m_length = source->m_length;
        m_turnDelay = source->m_turnDelay;
        m_blockers = source->m_blockers;
        SetType(source->Type());
        SetName(source->Name());
    }
}

void DynamicRevealData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_direction", m_direction);
    fields("m_length", m_length);
    fields("m_turnDelay", m_turnDelay);
    fields("m_blockers", m_blockers);
}

} // namespace Vesk::Data::Modifiers
