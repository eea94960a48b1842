/*
 * Looks over a board at rest and describes what should not be so on it. FindBrokenInvariants asks
 * ProblemOf about each active slot, then looks for a piece held by two cells, and last compares
 * the goals of the current stage with what the board still holds. It must be called once the board
 * has settled, since marks and falling pieces that are normal during a move would be reported.
 * ProblemOf tells the first problem of a cell, so one cell adds at most one line.
 */
#include "bench/autoplay/Invariants.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/GoalData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/goals/IGoal.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "engine/matching/AvailableMatch3Finder.h"
#include "engine/view/ITransform.h"
#include "host/render/SpriteRenderer.h"

#include <fmt/format.h>

namespace Autoplay {

using namespace Vesk;

namespace {

bool CanFall(const ISlot& slot) {
    const IPiece* piece = slot.GetPiece();
    if (piece == nullptr || piece->IsBigPiece() || !slot.CanApplyGravity()) {
        return false;
    }
    // Only straight directions that are not blocked count: a slot whose one gravity is Down, with
    // Down blocked, leaves none, and its piece may rest above a hole.
    const Direction open = Minus(Intersection(slot.Gravities(), Direction::Straight), slot.BlockedGravities());
    return std::ranges::any_of(AsCollection(open), [&](Direction direction) {
        const ISlot* next = slot.GetNeighbor(direction);
        return next != nullptr && next->GetPiece() == nullptr && !next->IsGenerator() && next->CanHavePiece(piece);
    });
}

/// A view may still be growing or fading in.
bool IsVisible(const ViewRef& view) {
    // Both limits are exclusive: a scale of 0.2 is too small, while 0.5 passes if the alpha does
    // too. A view without a sprite is judged by its scale and by whether it is active.
    constexpr float kLeast = 0.2f;
    const auto* picture = view ? view->GetComponent<Host::SpriteRenderer>() : nullptr;
    return view && view->IsActive() && view->Scale().x > kLeast && (picture == nullptr || picture->color.a > kLeast);
}

/// Whether a cell of the board may hold a match that is ready: the full search at each cell is for where one may.
bool MayHoldReadyMatch(Board& board) {
    if (board.GetSettingsData().GetGameType() != GameType::Match3) {
        return false;
    }
    // A finder of another kind cannot rule a match out, so the answer is yes and each cell gets
    // the full search.
    auto* finder = dynamic_cast<Matches::AvailableMatch3Finder*>(&board.AvailableMatchFinder());
    return finder == nullptr || finder->MayHoldReadyMatch();
}

/// Empty for a cell that is in order.
std::string_view ProblemOf(Board& board, ISlot& slot, bool mayMatch) {
    const IPiece* piece = slot.GetPiece();
    if (slot.IsTargeted() || slot.IsMatched()) {
        return "a cell that is still marked";
    }
    // Has to come before the checks below, which use the piece. An empty cell is in order unless
    // it is a generator that passes CanHavePiece.
    if (piece == nullptr) {
        return slot.IsGenerator() && slot.CanHavePiece(nullptr) ? "a generator that left a hole" : "";
    }
    if (CanFall(slot)) {
        return "a piece above a hole";
    }
    if (!piece->IsBigPiece() && !IsVisible(piece->View())) {
        return "an invisible piece";
    }
    // The flag is tested first, which spares the search at each cell when no match can be ready.
    return mayMatch && !board.MatchResolver().FindMatchFromSlot(board, slot).empty() ? "a ready match" : "";
}

bool HasPieceInTwoCells(const Board& board) {
    std::vector<const IPiece*> pieces;
    for (const ISlot* slot : board.GetBoardModel().Slots()) {
        if (slot->GetPiece() != nullptr) {
            pieces.push_back(slot->GetPiece());
        }
    }
    // Sorting brings equal pointers together, so that A, B, A becomes A, A, B and the pair is
    // found. All slots of the board are looked at, not just the active ones.
    std::ranges::sort(pieces);
    return std::ranges::adjacent_find(pieces) != pieces.end();
}

/// Whether the layer is of one of the kinds, or will be once it has been worn down.
bool LeadsTo(const IBlocker& layer, const Data::Goals::DestroyBlockerTypeData& objective) {
    // Begins with the layer's own kind. If X wears down to Y and Y to Z, a layer of X counts for
    // an objective of Z. The chain has to end in a kind without a replacement for the loop to
    // stop.
    for (const auto* kind = &layer.Type(); kind != nullptr; kind = kind->ReplacementBlocker()) {
        if (Data::Holds(objective.BlockerTypes(), kind)) {
            return true;
        }
    }
    return false;
}

/// Nothing for an objective that the board cannot tell.
std::optional<int> CountLeftOnBoard(const Data::ObjectiveTypeData& objective, const SlotList& slots) {
    if (dynamic_cast<const Data::Goals::SpreadObjectiveTypeData*>(&objective) != nullptr) {
        // With 60 slots of which 45 are spread, 15 are left.
        return std::ranges::count(slots, false, &ISlot::IsSpread);
    }
    const auto* destroy = dynamic_cast<const Data::Goals::DestroyBlockerTypeData*>(&objective);
    // An objective that does not ask for all blockers can be met while some remain, so the board
    // cannot tell its count.
    if (destroy == nullptr || !destroy->DestroyAll()) {
        return std::nullopt;
    }
    const auto counts = [&](const auto& layer) { return LeadsTo(*layer, *destroy); };
    int left = 0;
    for (const ISlot* slot : slots) {
        // Layers are counted and not cells: a slot with one blocker and two piece blockers that
        // qualify adds 3.
        left += std::ranges::count_if(slot->Blockers(), counts) + std::ranges::count_if(slot->PieceBlockers(), counts);
    }
    return left;
}

bool AgreesWithBoard(const Goals::IGoal& goal, const SlotList& slots) {
    const auto& objectives = goal.Type().Objectives();
    // A goal with several objectives has a single remaining count, which is not compared with the
    // board; for it, as for an objective that the board cannot tell, only the completed flag is
    // checked. With one objective, 2 layers on the board against 3 remaining is a disagreement.
    const std::optional<int> left = objectives.size() == 1 ? CountLeftOnBoard(*objectives[0], slots) : std::nullopt;
    return left.value_or(goal.Remaining()) == goal.Remaining() && goal.IsCompleted() == (goal.Remaining() <= 0);
}

} // namespace

std::vector<std::string> FindBrokenInvariants(Level& level) {
    Board& board = *level.CurrentBoard();
    const SlotList slots = board.GetActiveSlots();
    std::vector<std::string> broken;
    // Asked once, as the answer is for the whole board.
    const bool mayMatch = MayHoldReadyMatch(board);
    for (ISlot* slot : slots) {
        if (const std::string_view problem = ProblemOf(board, *slot, mayMatch); !problem.empty()) {
            broken.push_back(fmt::format("{} at [{}, {}]", problem, slot->Coords().x, slot->Coords().y));
        }
    }
    if (HasPieceInTwoCells(board)) {
        broken.emplace_back("a piece in two cells");
    }
    for (const auto& goal : level.Goals()->GetGoalsForStage(level.CurrentStageIndex())) {
        if (!AgreesWithBoard(*goal, slots)) {
            broken.push_back(
                fmt::format("goal {} disagrees with the board at {} to go", goal->Type().Name(), goal->Remaining()));
        }
    }
    return broken;
}

} // namespace Autoplay
