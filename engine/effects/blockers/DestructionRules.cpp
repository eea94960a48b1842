/*
 * Holds rules for what else happens when a blocker is destroyed: its piece is collected, gravity
 * is held back, or damage spreads to linked blockers. No Activate here asks its caller to wait;
 * what takes time runs as a logic routine of the board. ChainDestroy reaches only the direct
 * neighbours, while the class derived from it walks the whole chain to decide whether a blocker
 * may go, and reuses the neighbour search and the damage for its timed explosion.
 */
#include "engine/effects/blockers/DestructionRules.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::Data::Blocker {

using Support::Coroutine;

namespace {

/// Seconds in which the player sees that a chain is complete.
constexpr float kExplosionDelay = 0.75f;

} // namespace

float AutoCollect::Activate(ISlot& slot, IBlocker&, Board&) const {
    // An empty cell, or a piece of a kind that is not listed, is left as it is.
    if (slot.PieceType() != nullptr && Holds(m_collectablePieces, slot.PieceType())) {
        slot.Collect();
    }
    return 0.0f;
}

void AutoCollect::Describe(Host::Fields& fields) {
    fields("m_collectablePieces", m_collectablePieces);
}

float BlockGravityAfterDestroy::Activate(ISlot& slot, IBlocker&, Board& board) const {
    board.RunLogicRoutine(BlockProperties(slot));
    return 0.0f;
}

Coroutine BlockGravityAfterDestroy::BlockProperties(ISlot& slot) const {
    // Must be read before all sides are shut, since the end of the wait restores the cell from it.
    const Direction before = slot.BlockedGravities();
    slot.SetBlockedGravities(Direction::All);
    co_yield Utils::WaitForLogicTime(m_duration);
    // A side that was opened meanwhile, such as that of a fallen wall, stays open.
    slot.SetBlockedGravities(Intersection(slot.BlockedGravities(), before));
}

void BlockGravityAfterDestroy::Describe(Host::Fields& fields) {
    fields("m_duration", m_duration);
}

void DelayedDestructionBehaviour::Describe(Host::Fields& fields) {
    fields("m_delay", m_delay);
}

float ChainDestroy::Activate(ISlot& slot, IBlocker&, Board&) const {
    // The list is complete before the first hit, because activating one neighbour may change what
    // the others hold, and each neighbour is handed the whole list.
    const SlotList selected = SelectAdjacent(slot);
    for (ISlot* neighbor : selected) {
        neighbor->ActivateByEffect(m_damage, &selected, nullptr);
    }
    return 0.0f;
}

SlotList ChainDestroy::SelectAdjacent(const ISlot& slot) const {
    SlotList linked;
    for (const Direction direction : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
        if (ISlot* neighbor = slot.GetNeighbor(direction); LinkedBlockerIn(neighbor) != nullptr) {
            linked.push_back(neighbor);
        }
    }
    return linked;
}

IBlocker* ChainDestroy::LinkedBlockerIn(const ISlot* slot) const {
    return Board::GetBlockerInSlot(slot, m_linkedTypes);
}

void ChainDestroy::Describe(Host::Fields& fields) {
    fields("m_linkedTypes", m_linkedTypes);
    fields("m_damage", m_damage);
}

void ChainDestroyIfAdjacentsCanDestroy::OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const {
    // Asked when a view is added, since this blocker may be the one that completes a chain of last
    // layers.
    if (m_destroyWhenLastBlockerIsLayerOne && CanActivate(slot, blocker, nullptr)) {
        board.RunLogicRoutine(ExplodeSlots(Support::Shared(&blocker)));
    }
}

// A blocker without a replacement is on its last layer. The whole chain, this blocker included,
// must be there: if one link out of three still has a replacement, the answer is no.
bool ChainDestroyIfAdjacentsCanDestroy::CanActivate(const ISlot& slot, IBlocker& blocker, const SlotList*) const {
    return std::ranges::all_of(GetLinkedBlockers(slot, blocker),
                               [](const IBlocker* link) { return link->Type().ReplacementBlocker() == nullptr; });
}

std::vector<const IBlocker*> ChainDestroyIfAdjacentsCanDestroy::GetLinkedBlockers(const ISlot& slot,
                                                                                  const IBlocker& blocker) const {
    std::vector<const IBlocker*> chain{&blocker};
    // The list grows while it is walked, so it is read by index; push_back would invalidate
    // iterators. With A, B and C in a row, A adds B, B adds C and finds A already listed, and C
    // adds nothing, which ends the walk.
    for (std::size_t index = 0; index < chain.size(); ++index) {
        // The first blocker is searched from the cell that was asked about, and each further link
        // from its own first cell.
        for (const ISlot* neighbor : SelectAdjacent(index == 0 ? slot : *chain[index]->Slots().front())) {
            // SelectAdjacent returns only cells with a linked blocker, so the link is never null
            // here. The test for known links also ends the walk when a chain closes into a ring.
            if (const IBlocker* link = LinkedBlockerIn(neighbor); !Support::Contains(chain, link)) {
                chain.push_back(link);
            }
        }
    }
    return chain;
}

// Shared ownership keeps the blocker readable after the wait, even if it was disposed in the
// meantime.
Coroutine ChainDestroyIfAdjacentsCanDestroy::ExplodeSlots(std::shared_ptr<IBlocker> blocker) const {
    co_yield Utils::WaitForLogicTime(kExplosionDelay);
    // Another link's explosion, or the player, may have got here first.
    if (blocker->HasBeenActivated() || blocker->IsDisposed()) {
        co_return;
    }
    ISlot& slot = *blocker->Slots().front();
    ChainDestroy::Activate(slot, *blocker, blocker->GetBoard());
    blocker->ForceActivate(slot, true, false);
}

void ChainDestroyIfAdjacentsCanDestroy::Describe(Host::Fields& fields) {
    // The base class must describe its own fields too, or the linked types and the damage would be
    // left out.
    ChainDestroy::Describe(fields);
    fields("m_destroyWhenLastBlockerIsLayerOne", m_destroyWhenLastBlockerIsLayerOne);
}

} // namespace Vesk::Data::Blocker
