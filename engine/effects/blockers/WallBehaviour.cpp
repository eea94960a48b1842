/*
 * Turns a two-cell blocker into a barrier on the edge between its cells. Placing it closes that
 * edge, and the diagonals it helps to shut, in the cells' direction sets for gravity and for
 * damage; disposing of it opens them again. Swaps, matches and effects are not read from those
 * sets but answered on request from the blocker's slots. CanStopEffect also records the wall in
 * the board's StoppedWalls state, which CanActivate reads later and disposal clears.
 */
#include "engine/effects/blockers/WallBehaviour.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <set>

namespace Vesk::Data::Blocker {

namespace {

/// The walls that have stopped an effect. Only looked up.
using StoppedWalls = std::set<const IBlocker*>;

/// One of the two sets of closed sides that every cell has.
struct ClosedSides {
    // Pointers to the getter and setter of one set, so that the same code serves gravity and
    // damage.
    Direction (ISlot::*get)() const;
    void (ISlot::*set)(Direction);

    /// Closes the side on both cells, and the diagonals that it shuts together with other walls.
    void AddWall(ISlot& slot, Direction side) const {
        BlockDirection(slot, side);
        if (ISlot* other = slot.GetNeighbor(side)) {
            BlockDirection(*other, Opposite(side));
        }
    }

    void RemoveWall(ISlot& slot, Direction side) const {
        UnblockDirection(slot, side);
        if (ISlot* other = slot.GetNeighbor(side)) {
            UnblockDirection(*other, Opposite(side));
        }
    }

private:
    bool Has(const ISlot& slot, Direction side) const { return HasAnyOf((slot.*get)(), side); }

    void Change(ISlot& slot, Direction side, bool closed) const {
        (slot.*set)(closed ? Plus((slot.*get)(), side) : Minus((slot.*get)(), side));
    }

    // A diagonal is stored in both cells that it joins, so both have to change together.
    void ChangeBothWays(ISlot& slot, Direction diagonal, bool closed) const {
        Change(slot, diagonal, closed);
        if (ISlot* other = slot.GetNeighbor(diagonal)) {
            Change(*other, Opposite(diagonal), closed);
        }
    }

    // Side Down shows the cases. If the cell's Right side is closed too, the two walls form a
    // corner and the diagonal down to the right shuts. The Left side does the same for the
    // diagonal down to the left. If Left is open but the left neighbour has its own Down side
    // closed, the two walls form one line, and both diagonals that cross at their joint shut.
    void BlockDirection(ISlot& slot, Direction side) const {
        Change(slot, side, true);
        if (Has(slot, PreviousStraight(side))) {
            ChangeBothWays(slot, Previous(side), true);
        }
        if (Has(slot, NextStraight(side))) {
            ChangeBothWays(slot, Next(side), true);
        } else if (ISlot* beside = slot.GetNeighbor(NextStraight(side)); beside != nullptr && Has(*beside, side)) {
            // The wall goes on straight. Its other end is seen to by the call for the cell across.
            ChangeBothWays(slot, Next(side), true);
            ChangeBothWays(*beside, Previous(side), true);
        }
    }

    void UnblockDirection(ISlot& slot, Direction side) const {
        Change(slot, side, false);
        const ISlot* across = slot.GetNeighbor(side);
        if (across == nullptr) {
            return;
        }
        // A diagonal stays shut while the cell across still has a wall beside it. For side Down,
        // the diagonal down to the right opens unless the lower cell's Right side is closed.
        if (Has(slot, Previous(side)) && !Has(*across, PreviousStraight(side))) {
            ChangeBothWays(slot, Previous(side), false);
        }
        if (Has(slot, Next(side)) && !Has(*across, NextStraight(side))) {
            ChangeBothWays(slot, Next(side), false);
        }
    }
};

constexpr ClosedSides kForGravity{&ISlot::BlockedGravities, &ISlot::SetBlockedGravities};
constexpr ClosedSides kForDamage{&ISlot::BlockedDirections, &ISlot::SetBlockedDirections};

/// From the first cell.
Direction GetWallDirection(const IBlocker& wall) {
    // A 1x2 blocker has an upper and a lower cell, so the wall is the upper one's Down side.
    return wall.Size().x < 2 ? Direction::Down : Direction::Right;
}

bool BlocksDirection(const ISlot& slot, Direction direction, const IBlocker& wall) {
    const Direction side = GetWallDirection(wall);
    // A 1x2 wall blocks Down when asked from its first cell and Up when asked from its second.
    return Contains(direction, IsFirstCell(slot, wall) ? side : Opposite(side));
}

bool ContainsBothSlots(const ISlot* origin, const ISlot* destination, const IBlocker& wall) {
    // A cell paired with itself crosses nothing, though both lookups would find it.
    return origin != destination && Support::Contains(wall.Slots(), origin) &&
           Support::Contains(wall.Slots(), destination);
}

/// Whether the step leaves its cell on a side on which it has a wall of this kind.
bool BlocksDiagonalMatches(const ISlot& origin, Vector2Int delta, const IBlocker& wall) {
    // With a Down wall, a step of (1, 1) goes up, so the origin must be the second cell of such a
    // wall. A step of (1, -1) goes down, so it must be the first.
    const bool goesBack = GetWallDirection(wall) == Direction::Down ? delta.y > 0 : delta.x < 0;
    return std::ranges::any_of(origin.Blockers(), [&](const auto& layer) {
        return &layer->Type() == &wall.Type() && Support::IndexOf(layer->Slots(), &origin) == (goesBack ? 1 : 0);
    });
}

} // namespace

void WallBehaviour::OnBlockerViewAddedToSlot(ISlot& slot, Board&, IBlocker& blocker) const {
    // The wall direction counts from the first cell, so `slot` has to be that one; disposal starts
    // from the front slot to match.
    if (m_blockGravityThroughWall) {
        kForGravity.AddWall(slot, GetWallDirection(blocker));
    }
    if (m_protectFromAdjacent) {
        kForDamage.AddWall(slot, GetWallDirection(blocker));
    }
}

void WallBehaviour::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    if (!blocker.Slots().empty()) {
        kForDamage.RemoveWall(*blocker.Slots().front(), GetWallDirection(blocker));
        kForGravity.RemoveWall(*blocker.Slots().front(), GetWallDirection(blocker));
    }
    // The set is keyed by address, so an entry left behind could match a later blocker at the same
    // address.
    board.StateOf<StoppedWalls>(*this).erase(&blocker);
}

bool WallBehaviour::CanSwap(const ISlot* origin, const ISlot& slot, IBlocker& blocker) const {
    return !m_blockSwappingThroughWall || !ContainsBothSlots(origin, &slot, blocker);
}

bool WallBehaviour::BlocksMatches(const ISlot& origin, const ISlot* destination, IBlocker& blocker) const {
    if (destination == nullptr || !m_blockMatchesThroughWall) {
        return false;
    }
    const Vector2Int delta = destination->Coords() - origin.Coords();
    return (delta.x != 0 && delta.y != 0 && BlocksDiagonalMatches(origin, delta, blocker)) ||
           ContainsBothSlots(&origin, destination, blocker);
}

bool WallBehaviour::CanStopEffect(ISlot& slot, Direction direction, IBlocker& blocker) const {
    const bool stops = m_stopEffectsThroughWall && BlocksDirection(slot, direction, blocker);
    if (stops) {
        // This query has a lasting effect: from now on CanActivate accepts the wall without
        // checking the crossing.
        blocker.GetBoard().StateOf<StoppedWalls>(*this).insert(&blocker);
    }
    return stops;
}

bool WallBehaviour::CanActivate(const ISlot& slot, IBlocker& blocker, const SlotList* slots) const {
    if (slots == nullptr || blocker.GetBoard().StateOf<StoppedWalls>(*this).contains(&blocker)) {
        return true;
    }
    const std::size_t other = IsFirstCell(slot, blocker) ? 1 : 0;
    // The effect must have selected the cell on the other side too, and its direction here must
    // lead across. For a 1x2 wall asked from the upper cell, that means the lower cell is in
    // `slots` and the direction contains Down.
    return other < blocker.Slots().size() && Support::Contains(*slots, blocker.Slots()[other]) &&
           BlocksDirection(slot, slot.EffectDirection(), blocker);
}

void WallBehaviour::Describe(Host::Fields& fields) {
    fields("m_blockGravityThroughWall", m_blockGravityThroughWall);
    fields("m_protectFromAdjacent", m_protectFromAdjacent);
    fields("m_blockMatchesThroughWall", m_blockMatchesThroughWall);
    fields("m_blockSwappingThroughWall", m_blockSwappingThroughWall);
    fields("m_stopEffectsThroughWall", m_stopEffectsThroughWall);
}

} // namespace Vesk::Data::Blocker
