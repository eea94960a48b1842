#pragma once

#include "engine/modifiers/reveal/DynamicReveal.h"

namespace Vesk::Modifiers {

/// Decides where a partly uncovered creature crawls to. It stays under its cover all the way.
class DynamicRevealMovement {
public:
    using Path = DynamicReveal::Path;
    using Paths = std::vector<Path>;

    DynamicRevealMovement(Board& board, const DynamicReveal& owner) : m_board(board), m_owner(owner) {}

    /// From one of its segments to its new head, and at least as long as it is. Empty when it is trapped.
    [[nodiscard]] Path FindPath();

    /// At each end that is covered, the innermost covered segment; the head's comes first.
    [[nodiscard]] SlotList SelectOriginSlots() const;
    /// The cells under a listed kind itself, as opposed to any layer of its set, that hold no creature's head.
    [[nodiscard]] SlotList FindCandidates() const;
    [[nodiscard]] Paths FilterCandidates(const ISlot& origin, const SlotList& candidates) const;

private:
    [[nodiscard]] bool FilterSlot(Vector2Int successor) const;
    [[nodiscard]] bool HasBlocker(const ISlot* slot) const;
    [[nodiscard]] bool HasDifferentModifier(const ISlot& slot) const;
    /// Those that reach further, or on a tie the first.
    [[nodiscard]] static Paths CompareResults(Paths first, Paths second);
    [[nodiscard]] Path SelectSolution(const Paths& solutions);

    Board& m_board;
    const DynamicReveal& m_owner;
};

} // namespace Vesk::Modifiers
