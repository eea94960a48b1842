/*
 * Copies a grid place together with its piece, modifiers and blockers, and names its stored fields
 * for `Host::Fields`.
 */
#include "engine/data/SlotData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data {

SlotData SlotData::Clone() const {
    // Starting from the coordinates alone leaves `m_filledByBigPiece` false. The other fields are
    // copied one by one, so a new field must be added here or clones lose it.
    SlotData clone(m_coords);
    clone.m_isEnabled = m_isEnabled;
    clone.m_forceNoMatch = m_forceNoMatch;
    clone.m_disablePreGameBoosters = m_disablePreGameBoosters;
    clone.m_group = m_group;
    clone.m_gravities = m_gravities;
    if (m_piece) {
        clone.m_piece = m_piece->Clone();
    }
    for (const auto& modifier : m_modifiers) {
        // Entries are pointers and may be null, so the pointer is tested before its kind is asked
        // for.
        if (modifier && modifier->Type() != nullptr) {
            clone.AddModifier(modifier->Clone());
        }
    }
    for (const Blocker::BlockerData& blocker : m_blockers) {
        // Blockers are held by value, so only their kind needs a test.
        if (blocker.Type() != nullptr) {
            clone.AddBlocker(blocker.Clone());
        }
    }
    return clone;
}

void SlotData::Describe(Host::Fields& fields) {
    fields("m_filledByBigPiece", m_filledByBigPiece);
    fields("m_isEnabled", m_isEnabled);
    fields("m_forceNoMatch", m_forceNoMatch);
    fields("m_disablePreGameBoosters", m_disablePreGameBoosters);
    fields("m_group", m_group);
    fields("m_piece", m_piece);
    fields("m_blockers", m_blockers);
    fields("m_modifiers", m_modifiers);
    fields("m_gravities", m_gravities);
    fields("m_coords", m_coords);
}

} // namespace Vesk::Data
