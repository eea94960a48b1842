/*
 * Picks target cells one at a time around an origin and marks each as targeted, so that the filter
 * refuses it for the next pick. A pick draws strategies by weight until one yields a cell, first
 * within the preferred area, then on the whole board, and at last falls back to a random eligible
 * cell. The strategies share one filter, which judges area, bans and the present state of the
 * cell. The marks outlive the run, so ResetSelected has to be called to free the cells again.
 */
#include "engine/effects/selectors/TargetedSelector.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <array>

namespace Vesk::Data::Piece {

namespace {

/// Blockers whose goals point at each other would pass a target round for ever.
constexpr int kMaxRedirections = 10;

// Pairs a strategy with its chance of being drawn. The weight can change because a strategy that
// found nothing is set to 0 for the rest of the search.
class TargetedSelectorStrategyWeight {
public:
    TargetedSelectorStrategyWeight(TargetedSelectorStrategies strategy, int weight)
        : m_strategy(strategy), m_weight(weight) {}

    [[nodiscard]] TargetedSelectorStrategies Strategy() const { return m_strategy; }
    [[nodiscard]] int Weight() const { return m_weight; }
    void SetWeight(int value) { m_weight = value; }

private:
    TargetedSelectorStrategies m_strategy;
    int m_weight;
};

IBlocker* TopBlockerOf(const ISlot& slot) {
    return slot.GetSlotInfoProvider().GetTopBlocker();
}

// The empty case is settled before the draw, as there would be no valid index to draw. Null tells
// the caller that the strategy failed.
ISlot* AnyOf(const SlotList& slots, Board& board) {
    return slots.empty() ? nullptr : slots[board.GetRandomGenerator().Next(0, Support::Count(slots))];
}

/// Nothing that weighs less than 0 counts.
SlotList Heaviest(SlotList slots, int (*weightOf)(const ISlot*)) {
    // Starting from 0 is what drops negative weights: a list of only -1 comes back empty. Weights
    // 3, 7 and 7 leave both sevens, and the caller picks between them at random.
    int heaviest = 0;
    for (const ISlot* slot : slots) {
        heaviest = std::max(heaviest, weightOf(slot));
    }
    std::erase_if(slots, [&](const ISlot* slot) { return weightOf(slot) < heaviest; });
    return slots;
}

int BlockerWeightOf(const ISlot* slot) {
    return slot->GetSlotInfoProvider().GetTopBlockerWeight();
}

// The cell must have a piece type, which is read here without a test. The lists weighed with this
// come from GetSlotsWithPiece.
int PieceWeightOf(const ISlot* slot) {
    return slot->PieceType()->Weight();
}

/// The unfinished goal by which the cell's top blocker is destroyed, or null.
Vesk::Goals::IGoal* OpenGoalIn(const ISlot& slot) {
    const IBlocker* top = TopBlockerOf(slot);
    Vesk::Goals::IGoal* goal = top != nullptr ? top->CurrentGoal() : nullptr;
    return goal != nullptr && !goal->IsCompleted() ? goal : nullptr;
}

ISlot* FindGoalTarget(const TargetedSelectorFilter& filter, Board& board) {
    // A board without a level or without goals makes this strategy fail like any other, and
    // another one is drawn.
    Vesk::Goals::IGoalGroup* goals = board.HasLevel() ? board.GetLevel().Goals() : nullptr;
    if (goals == nullptr) {
        return nullptr;
    }
    RandomGenerator& random = board.GetRandomGenerator();
    ISlot* target =
        goals->GetTargetSlot(filter.origin, random.Next(), [&](ISlot& slot) { return filter.RunOnOneSlot(&slot); });
    // Hitting a blocker that has a goal of its own is no use: what helps is what that goal wants hit.
    for (int redirections = 0; target != nullptr && redirections <= kMaxRedirections; ++redirections) {
        Vesk::Goals::IGoal* goal = OpenGoalIn(*target);
        if (goal == nullptr) {
            break;
        }
        // The filter applies to the first target only; here any cell that the goal names is
        // accepted. If the goal names none, target becomes null, the loop ends and the strategy
        // has failed.
        target = goal->GetTargetSlot(filter.origin, random.Next(), [](ISlot&) { return true; });
    }
    return target;
}

} // namespace

// The null test must stay first, since the other checks dereference the slot.
bool TargetedSelectorFilter::RunOnOneSlot(const ISlot* slot) const {
    return slot != nullptr && IsInArea(*slot) && !IsForbidden(*slot) && CanBeTargeted(*slot);
}

SlotList TargetedSelectorFilter::Run(SlotList slots) const {
    std::erase_if(slots, [this](const ISlot* slot) { return !RunOnOneSlot(slot); });
    return slots;
}

bool TargetedSelectorFilter::IsInArea(const ISlot& slot) const {
    // A cell exactly at the radius counts as inside. From origin (2,2) the cell (4,3) lies 2 and 1
    // away: that is 2 by the normal measure and 3 by manhattan. With radius 2 it is inside by the
    // former and outside by the latter.
    const Vector2Int distance = glm::abs(slot.Coords() - origin);
    const bool isFar =
        (radiusType == RadiusType::manhattan ? distance.x + distance.y : std::max(distance.x, distance.y)) > radius;
    return area == PreferredArea::allBoard || isFar == (area == PreferredArea::outsideRadius);
}

// Whichever of top blocker and piece weighs more decides which list applies. A blocker of 6 over a
// piece of 5 is judged by the blocker list, a blocker of 4 by the piece list; at equal weight
// neither list bans the cell. The forbidden colour counts even under a heavier blocker.
bool TargetedSelectorFilter::IsForbidden(const ISlot& slot) const {
    const IBlocker* top = TopBlockerOf(slot);
    const PieceTypeData* piece = slot.PieceType();
    if (top != nullptr && Holds(forbiddenBlockers, &top->Type()) &&
        (piece == nullptr || top->Type().Weight() > piece->Weight())) {
        return true;
    }
    if (piece == nullptr) {
        return false;
    }
    const bool isCovered = top != nullptr && top->Type().Weight() >= piece->Weight();
    // Colored() keeps colourless pieces out of the colour test, where a forbidden colour left at
    // kNoColor could otherwise match them.
    return (piece->Colored() && slot.Color() == forbiddenColor) || (!isCovered && Holds(forbiddenPieces, piece));
}

bool TargetedSelectorFilter::CanBeTargeted(const ISlot& slot) const {
    const IPiece* piece = slot.GetPiece();
    // A piece that is already due to be destroyed or activated would waste the pick. When the
    // piece is to be replaced, an empty cell or a moving piece is refused too.
    if (slot.IsTargeted() || !slot.IsActive() ||
        (piece != nullptr && (piece->WillBeDestroyed() || piece->WillBeActivated())) ||
        (willReplacePiece && (piece == nullptr || piece->IsMoving()))) {
        return false;
    }
    IBlocker* top = TopBlockerOf(slot);
    // A blocker rules the cell out only when three things hold together: specials do not destroy
    // it, it can activate, and no piece in the cell can be activated.
    return top == nullptr || top->Type().DestroyBySpecial() || !top->CanActivate(slot, nullptr) ||
           (piece != nullptr && piece->CanBeActivated(&slot));
}

void TargetedSelector::Run(const IPiece*, Vector2Int coords, Board& board, Selection& selection, int, int) const {
    const ISlot* origin = board.GetSlot(coords);
    AddTargetsFrom(coords, m_targetsCount, origin != nullptr ? origin->SpreadModifier() : nullptr, board, selection);
}

void TargetedSelector::Run(const IPiece*, std::span<const Vector2Int> cells, Board& board, Selection& selection) const {
    AddTargets(m_targetsCount, cells, board, selection);
}

void TargetedSelector::AddTargets(int count, std::span<const Vector2Int> cells, Board& board,
                                  Selection& selection) const {
    // All cells share one spread, found before any target is picked. The count applies to each
    // cell, so 3 cells with a count of 2 make up to 6 picks.
    const Modifiers::ModifierTypeData* spread = LastSpreadIn(cells, board);
    for (const Vector2Int& origin : cells) {
        AddTargetsFrom(origin, count, spread, board, selection);
    }
}

void TargetedSelector::AddTargetsFrom(Vector2Int origin, int count, const Modifiers::ModifierTypeData* spread,
                                      Board& board, Selection& selection) const {
    for (int pick = 0; pick < count; ++pick) {
        if (ISlot* target = FindTarget(origin, board)) {
            // This has to happen before the next pick, because CanBeTargeted refuses a cell by
            // this mark.
            target->Target();
            target->SetIsSelected(m_blockSlot);
            target->TryToCacheSpreadModifier(spread);
            selection.AddAlone(*target);
        }
    }
    // The test looks at the whole selection, not at the picks of this origin. When several cells
    // fire and none finds a target, only the first adds itself, since the selection is no longer
    // empty for the others. The origin is not marked as targeted.
    if (ISlot* own = board.GetSlot(origin); own != nullptr && selection.selected.empty()) {
        selection.AddAlone(*own);
    }
}

ISlot* TargetedSelector::FindTarget(Vector2Int origin, Board& board) const {
    // The values are matched to the filter's fields by position, so their order must follow the
    // struct.
    TargetedSelectorFilter filter{m_forbiddenPieces,  m_forbiddenBlockers, m_forbiddenColor,
                                  m_willReplacePiece, m_preferredArea,     origin,
                                  m_preferredRadius,  m_radiusType};
    if (ISlot* preferred = TryStrategies(filter, board)) {
        return preferred;
    }
    // Only the area is relaxed; bans, colour and the replacement rule still hold. TryStrategies
    // builds its weights afresh, so strategies that failed nearby get another chance.
    filter.area = PreferredArea::allBoard;
    ISlot* anywhere = TryStrategies(filter, board);
    return anywhere != nullptr ? anywhere : RunStrategy(TargetedSelectorStrategies::None, filter, board);
}

ISlot* TargetedSelector::TryStrategies(const TargetedSelectorFilter& filter, Board& board) const {
    using enum TargetedSelectorStrategies;
    std::array<TargetedSelectorStrategyWeight, 5> weights{{{Goal, m_goalAssistProbability},
                                                           {BestBlocker, m_bestBlockerAssistProbability},
                                                           {BestPiece, m_bestPieceAssistProbability},
                                                           {RandomBlocker, m_randomBlockerAssistProbability},
                                                           {RandomPiece, m_randomPieceAssistProbability}}};
    // A negative index means that nothing is left to draw. With weights 60, 0, 0, 30 and 10, Goal
    // has 60 chances in 100; if it fails, RandomBlocker has 30 in 40. Without the reset to 0 a
    // failing strategy could be drawn again and again.
    for (int drawn; (drawn = Utils::Extensions::Next(weights, board.GetRandomGenerator())) >= 0;) {
        if (ISlot* target = RunStrategy(weights[drawn].Strategy(), filter, board)) {
            return target;
        }
        weights[drawn].SetWeight(0);
    }
    return nullptr;
}

ISlot* TargetedSelector::RunStrategy(TargetedSelectorStrategies strategy, const TargetedSelectorFilter& filter,
                                     Board& board) const {
    // These are lambdas so that the board is scanned only for the strategy that was drawn.
    // Filtering comes before weighing, so a heavy but forbidden blocker cannot crowd out a lighter
    // one that is allowed.
    const auto withBlocker = [&] { return filter.Run(board.GetSlotsWithBlocker(nullptr, false)); };
    const auto withPiece = [&] { return filter.Run(board.GetSlotsWithPiece(nullptr, kNoColor, false, false, false)); };
    switch (strategy) {
        using enum TargetedSelectorStrategies;
    case Goal: return FindGoalTarget(filter, board);
    case BestBlocker: return AnyOf(Heaviest(withBlocker(), BlockerWeightOf), board);
    case BestPiece: return AnyOf(Heaviest(withPiece(), PieceWeightOf), board);
    case RandomBlocker: return AnyOf(withBlocker(), board);
    case RandomPiece: return AnyOf(withPiece(), board);
    case None: break;
    }
    // Reached through None, the last resort. Even with empty cells among the candidates, the
    // filter drops those without a piece when m_willReplacePiece is set.
    const SlotList candidates = m_selectEmptySlots
                                    ? board.GetActiveSlots()
                                    : board.GetSlotsWithPieceOrBlocker(nullptr, nullptr, kNoColor, false);
    return AnyOf(filter.Run(candidates), board);
}

void TargetedSelector::ResetSelected(const SlotList& selected) const {
    SelectorData::ResetSelected(selected);
    for (ISlot* slot : selected) {
        // Undoes the mark set by Target() in AddTargetsFrom; without this the filter would go on
        // refusing the cell.
        slot->StopTarget();
    }
}

void TargetedSelector::Describe(Host::Fields& fields) {
    fields("m_targetsCount", m_targetsCount);
    fields("m_preferredRadius", m_preferredRadius);
    fields("m_preferredArea", m_preferredArea);
    fields("m_radiusType", m_radiusType);
    fields("m_goalAssistProbability", m_goalAssistProbability);
    fields("m_bestBlockerAssistProbability", m_bestBlockerAssistProbability);
    fields("m_bestPieceAssistProbability", m_bestPieceAssistProbability);
    fields("m_randomBlockerAssistProbability", m_randomBlockerAssistProbability);
    fields("m_randomPieceAssistProbability", m_randomPieceAssistProbability);
    fields("m_willReplacePiece", m_willReplacePiece);
    fields("m_blockSlot", m_blockSlot);
    fields("m_selectEmptySlots", m_selectEmptySlots);
    fields("m_forbiddenPieces", m_forbiddenPieces);
    fields("m_forbiddenBlockers", m_forbiddenBlockers);
    fields("m_forbiddenColor", m_forbiddenColor);
}

} // namespace Vesk::Data::Piece
