/*
 * Chooses the way by which a partly bare creature crawls off under its cover. FindPath starts from
 * the innermost covered segment at either end of the body, runs an A* search from it to each
 * possible new head and drops the ways that are too short for the body. The end whose ways reach
 * further wins with its whole set, and one way of that set is drawn at random.
 */
#include "engine/modifiers/reveal/DynamicRevealMovement.h"

#include "engine/board/Board.h"
#include "engine/matching/Astar.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {
namespace {

// Measures from end to end and not along the path: six cells that wind from (0,0) to (2,1) reach
// 3. An empty set counts as 0, so it loses to a set that gets anywhere.
int Reach(const DynamicRevealMovement::Paths& paths) {
    int reach = 0;
    for (const auto& path : paths) {
        reach = std::max(reach, DynamicReveal::ManhattanDistance(path.front(), path.back()));
    }
    return reach;
}

} // namespace

DynamicRevealMovement::Path DynamicRevealMovement::FindPath() {
    const SlotList candidates = FindCandidates();
    Paths paths;
    for (const ISlot* origin : SelectOriginSlots()) {
        paths = CompareResults(std::move(paths), FilterCandidates(*origin, candidates));
    }
    return paths.empty() ? Path() : SelectSolution(paths);
}

SlotList DynamicRevealMovement::SelectOriginSlots() const {
    const SlotList& body = m_owner.Slots();
    SlotList origins;
    const auto addLastCovered = [&](auto end, auto limit) {
        // Walks inwards to the first bare segment and keeps the one before it. If only index 2 of
        // a body of four is bare, the head's side gives 1 and the tail's side 3. An end that is
        // bare itself gives nothing.
        const auto bare =
            std::find_if_not(end, limit, [&](const ISlot* slot) { return m_owner.GetCover().Hides(*slot); });
        if (bare != end) {
            origins.push_back(*std::prev(bare));
        }
    };
    addLastCovered(body.begin(), body.end() - 1);
    addLastCovered(body.rbegin(), body.rend());
    return origins;
}

SlotList DynamicRevealMovement::FindCandidates() const {
    SlotList candidates;
    for (const auto& kind : m_owner.GetData().Blockers()) {
        for (ISlot* slot : kind ? m_board.GetSlotsWithBlocker(kind.get(), true) : SlotList()) {
            // A cell under two listed kinds would otherwise be searched twice and count double in
            // the draw.
            if (slot->GetModifier(&m_owner.Type()) == nullptr && !Support::Contains(candidates, slot)) {
                candidates.push_back(slot);
            }
        }
    }
    return candidates;
}

DynamicRevealMovement::Paths DynamicRevealMovement::FilterCandidates(const ISlot& origin,
                                                                     const SlotList& candidates) const {
    // Asking for other modifiers walks the board, so each cell is judged once for all searches.
    const BoardModel& model = m_board.GetBoardModel();
    std::vector<bool> isOpen(static_cast<std::size_t>(model.Width() * model.Height()));
    for (const ISlot* slot : model.Slots()) {
        isOpen[model.IndexOf(slot->Coords())] = FilterSlot(slot->Coords());
    }
    const Astar::IsValidSuccessor mayEnter = [&](const Path&, Vector2Int, Vector2Int successor, Vector2Int) {
        return model.IsInside(successor) && isOpen[model.IndexOf(successor)];
    };

    Paths paths;
    for (const ISlot* candidate : candidates) {
        Path path = Astar::FindPath(model.Width(), model.Height(), origin.Coords(), candidate->Coords(), mayEnter);
        // The path includes its origin, so a body of three needs three cells. Empty paths drop out
        // here too, which lets Reach read both ends of a path without a test.
        if (path.size() >= m_owner.Slots().size()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

bool DynamicRevealMovement::FilterSlot(Vector2Int successor) const {
    const ISlot* slot = m_board.GetSlot(successor);
    // The order matters: HasBlocker rules out null before the slot is dereferenced.
    return HasBlocker(slot) && !HasDifferentModifier(*slot);
}

bool DynamicRevealMovement::HasBlocker(const ISlot* slot) const {
    return slot != nullptr && slot->IsActive() && m_owner.GetCover().Hides(*slot);
}

bool DynamicRevealMovement::HasDifferentModifier(const ISlot& slot) const {
    // Its own cells do not count as taken, so it may crawl along its own body where that is
    // covered.
    return m_board.IsInAnyMultipleSlotsModifier(slot.Coords()) && !m_owner.BelongsToModifier(slot.Coords());
}

DynamicRevealMovement::Paths DynamicRevealMovement::CompareResults(Paths first, Paths second) {
    return Reach(first) >= Reach(second) ? std::move(first) : std::move(second);
}

// Needs at least one path; FindPath tests for that first.
DynamicRevealMovement::Path DynamicRevealMovement::SelectSolution(const Paths& solutions) {
    // The last of several is never drawn; seeded levels rely on this range.
    return solutions[m_board.GetRandomGenerator().Next(0, Support::Count(solutions) - 1)];
}

} // namespace Vesk::Modifiers
