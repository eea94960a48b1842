/*
 * Decides which blockers a spread may lie under and builds its modifiers from default settings,
 * whatever placement the caller hands in.
 */
#include "engine/data/modifiers/SpreadData.h"

#include "engine/board/IBlocker.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Modifiers {

// An empty list passes, since all_of holds for no elements; one blocker whose type is not listed
// refuses the cell.
bool SpreadTypeData::IsSpreadAllowed(const BlockerList& blockers) const {
    return std::ranges::all_of(blockers,
                               [&](const auto& blocker) { return Holds(m_allowedBlockers, &blocker->Type()); });
}

ModifierPtr SpreadTypeData::CreateInstance(const ModifierData*, const LevelData* level, ISlot& slot,
                                           Board& board) const {
    const SpreadData plain;
    return ModifierFamily::CreateInstance(&plain, level, slot, board);
}

void SpreadTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_allowedBlockers", m_allowedBlockers);
}

} // namespace Vesk::Data::Modifiers
