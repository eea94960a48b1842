/*
 * Holds the parts of the modifier kinds that need the board or its blockers, together with the
 * lists of the kinds' stored fields. Teleports and spreads adjust CreateInstance before the
 * family's common path casts the placement and calls Build.
 */
#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/data/modifiers/RevealData.h"
#include "engine/data/modifiers/SpreadData.h"
#include "engine/data/modifiers/TransportData.h"
#include "host/assets/Fields.h"
#include "host/render/Sprite.h"

// Apart from the placements, so that a program which only reads those need not link the running modifiers.
namespace Vesk::Data::Modifiers {

ModifierPtr TeleportTypeData::CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                             Board& board) const {
    // The target is the slot's own coordinates plus the offset: from (2, 3) an offset of (0, -3)
    // looks up (2, 0). AsPlacement runs first, so a null or foreign placement throws, while a
    // missing target cell gives null.
    const bool leadsToCell = board.GetSlot(slot.Coords() + AsPlacement(data).DestinationOffset()) != nullptr;
    return leadsToCell ? ModifierFamily::CreateInstance(data, level, slot, board) : nullptr;
}

void TeleportTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_destinationAnimations", m_destinationAnimations);
}

void MovingPanelPlatformTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_platformAssetTile", m_platformAssetTile);
    fields("m_easing", m_easing);
    fields("m_gapBlocker", m_gapBlocker);
}

void DynamicRevealTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_spriteShrinkSpeed", m_spriteShrinkSpeed);
}

void GeneratorTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    // The flag belongs to the kind, so all generators of one kind share it.
    fields("m_groupFalling", m_groupFalling);
}

void SequenceGeneratorTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_groupFalling", m_groupFalling);
}

// A cell without blockers passes, since all_of is true for an empty list. A single blocker of a
// kind that is not listed is enough to refuse.
bool SpreadTypeData::IsSpreadAllowed(const BlockerList& blockers) const {
    return std::ranges::all_of(blockers,
                               [&](const auto& blocker) { return Holds(m_allowedBlockers, &blocker->Type()); });
}

ModifierPtr SpreadTypeData::CreateInstance(const ModifierData*, const LevelData* level, ISlot& slot,
                                           Board& board) const {
    // The family's cast would throw on null, so a default placement stands in and the argument is
    // ignored. It lives only until this call returns, so the modifier built must not keep a
    // reference to it.
    const SpreadData plain;
    return ModifierFamily::CreateInstance(&plain, level, slot, board);
}

void SpreadTypeData::Describe(Host::Fields& fields) {
    ModifierTypeData::Describe(fields);
    fields("m_allowedBlockers", m_allowedBlockers);
}

} // namespace Vesk::Data::Modifiers
