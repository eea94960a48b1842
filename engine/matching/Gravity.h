#pragma once

#include "engine/board/Forward.h"

namespace Vesk {

/// Lets the pieces of a board fall. It makes no pieces; generators refill their own cells.
///
/// In each pass the roots, the cells whose content may move, subscribe to the cells that they could fall into. A target
/// takes straight sources if it has any, and diagonal ones only when nothing can reach it straight any more.
class Gravity {
public:
    Gravity(Board& board, BoardModel& boardModel, RandomGenerator& randomGenerator);

    /// Moves every piece that can fall by one cell, then lands those whose fall has ended. Once per logic step.
    void ProcessGravity();

private:
    /// What one pass knows about a cell.
    struct Cell {
        /// A root that has not had its turn yet.
        bool isRoot = false;
        bool isTarget = false;
        bool isVisited = false;
        /// The cell or its piece has layers, which only then may hold the piece or keep others out.
        bool hasLayers = false;
        /// The ways in which the sources of a target would fall into it. Kept as falls rather than as the sides
        /// where the sources lie, so that neither subscribing nor asking has to turn a direction round.
        Direction sourceFalls = Direction::None;
    };

    struct BlockVerdict {
        bool canMove;
        /// Nothing holds the block for good.
        bool futureMove;
    };

    [[nodiscard]] Cell& CellOf(const ISlot& slot);
    /// The cell of a grid position, by its place in column order; null where the grid has none.
    [[nodiscard]] ISlot* SlotAt(std::size_t index) const;
    [[nodiscard]] bool IsSubscribed(const ISlot* target, Direction fall);

    void FindRoots();
    [[nodiscard]] bool IsStuckBigPiece(const ISlot& slot);
    /// True when one of the targets is empty.
    bool AddSubscriptions(const ISlot& root);
    void ImproveSubscriptions();
    [[nodiscard]] bool MayBeReachedStraight(const ISlot& target);
    [[nodiscard]] ISlot* Feeder(const ISlot& slot, Direction side);

    /// True when the cell's content took its turn, if only by waiting.
    bool ApplyGravity(ISlot* slot);
    bool ApplyGravityInDirection(ISlot& slot, Direction mainDirection);
    bool ApplyGravityToBigPiece(ISlot& slot);
    [[nodiscard]] Direction GetFallDirections(const ISlot& slot, Direction directions);
    /// `target` is the neighbour in that direction.
    bool TryToMovePiece(ISlot& slot, ISlot& target, Direction direction);
    bool TryToMoveBigPiece(ISlot& slot, Direction direction);
    void Move(ISlot& fromSlot, Direction direction);
    void CheckStopPieces();

    /// The cells under the big piece of which this cell holds a part, with null where the board has none.
    [[nodiscard]] auto Footprint(const ISlot& slot) const;
    [[nodiscard]] Direction GetMostVotedDirections(const ISlot& slot) const;
    [[nodiscard]] BlockVerdict CanMoveBigPiece(const ISlot& from, Direction direction);
    [[nodiscard]] bool WillFallInFuture(ISlot& slot);

    void StartWalk();
    /// Queues the cell, unless this walk has met it before.
    void Visit(ISlot& slot);

    Board& m_board;
    BoardModel& m_boardModel;
    RandomGenerator& m_randomGenerator;
    // All kept between passes, so that a pass does not allocate.
    SlotList m_rootSlotsToMove;
    std::vector<Cell> m_cells;
    /// Some target of this pass is left with diagonal sources only.
    bool m_hasDiagonalSources = false;
    SlotList m_walk;
};

} // namespace Vesk
