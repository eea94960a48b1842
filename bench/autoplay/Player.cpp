/*
 * Picks boosters and moves for a simulated game by adding up scores and mixing in chance. For each
 * choice of a move, ChooseMove builds a fresh CellValues, which gives every cell a worth from
 * goals, blockers and indestructible pieces. PossibleMoves then supplies the candidates, ValueOf
 * sums the cells of each, and the highest sum after a random addition wins. The chance comes from
 * the player's own m_random, so the same calls on the same game with the same seed choose alike.
 * KnownMoves works apart from this: it follows board events and keeps the last announced list of
 * moves for a caller to pass in.
 */
#include "bench/autoplay/Player.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "engine/goals/IGoal.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/matching/ColorGroup.h"
#include "host/assets/Resources.h"
#include "support/Algorithms.h"

namespace Autoplay {

using namespace Vesk;

namespace {

// Tried once for each kind of booster, so 5 kinds give 0.3 boosters a game on average.
constexpr float kStartingBoosterChance = 0.06f;
constexpr float kBoosterChance = 0.01f;

// What a move is worth. A plain cell is 1.
constexpr float kGoalCell = 4;
constexpr float kBlockedCell = 2;
constexpr float kMakingSpecial = 10;
constexpr float kFiringSpecial = 12;
// Stands in place of the sum over the cells, so goals and blockers do not change it.
constexpr float kCombiningSpecials = 60;
// The upper end of the random addition. It is below kGoalCell, so a move worth 4 more than another
// cannot lose to it by chance.
constexpr float kWhim = 3;

bool IsSpecial(const ISlot* slot) {
    return slot->PieceType() != nullptr && !slot->PieceType()->Effects().empty();
}

/// What it is worth to match the piece in each cell.
class CellValues {
public:
    // Takes a snapshot: each cell starts at 1 and is only ever raised, so a changed board needs a
    // new object. The board must have at least one active slot, because AddGoal and Best each
    // start from one.
    explicit CellValues(Level& level)
        : m_board(*level.CurrentBoard()), m_slots(m_board.GetActiveSlots()),
          m_values(static_cast<std::size_t>(m_board.GetBoardModel().Width() * m_board.GetBoardModel().Height()), 1) {
        for (const auto& goal : level.Goals()->GetGoalsForStage(level.CurrentStageIndex())) {
            AddGoal(*goal);
        }
        for (ISlot* slot : m_slots) {
            if (IBlocker* blocker = slot->GetSlotInfoProvider().GetTopBlocker()) {
                AddBlocker(*slot, *blocker);
            }
            if (slot->PieceType() != nullptr && slot->PieceType()->Indestructible()) {
                AddWayDown(*slot);
            }
        }
    }

    [[nodiscard]] float Of(const ISlot& slot) const { return m_values[m_board.GetBoardModel().IndexOf(slot.Coords())]; }

    [[nodiscard]] const ISlot& Best() const {
        return **std::ranges::max_element(m_slots, {}, [this](const ISlot* slot) { return Of(*slot); });
    }

private:
    void Add(const ISlot* slot, float value) {
        if (slot != nullptr) {
            m_values[m_board.GetBoardModel().IndexOf(slot->Coords())] += value;
        }
    }

    /// A blocker is often hit from beside it.
    void AddTarget(const ISlot& slot, float value) {
        Add(&slot, value);
        // For a goal's blocker that nearby matches destroy, its own cell and the cells beside it
        // each gain 4. AddBlocker adds 2 to the same cells, so each of them comes to 1 + 4 + 2 = 7
        // if nothing else counts there. Add skips a neighbour that is null.
        const IBlocker* blocker = slot.GetSlotInfoProvider().GetTopBlocker();
        if (blocker != nullptr && blocker->Type().DestroyByNearbyMatch()) {
            for (const Direction direction : kStraightDirections) {
                Add(slot.GetSlotInDirection(direction), value);
            }
        }
    }

    /// A goal offers one target after another for as long as they are turned down.
    void AddGoal(Goals::IGoal& goal) {
        if (goal.IsCompleted()) {
            return;
        }
        // Some goals draw numbers for this, which a replay would not.
        const RandomGenerator random = m_board.GetRandomGenerator();
        // Answering false turns each target down, which makes the goal go on to its next one. A
        // slot that is offered twice gains twice.
        goal.GetTargetSlot(m_slots.front()->Coords(), 0, [this](ISlot& slot) {
            AddTarget(slot, kGoalCell);
            return false;
        });
        m_board.GetRandomGenerator() = random;
    }

    void AddBlocker(const ISlot& slot, IBlocker& blocker) {
        AddTarget(slot, kBlockedCell);
        // The constructor meets a blocker once for each slot where it is on top. Only its first
        // slot adds the goal, or a blocker over 4 slots would count the goal's targets four times.
        if (blocker.CurrentGoal() != nullptr && blocker.Slots().front() == &slot) {
            AddGoal(*blocker.CurrentGoal());
        }
    }

    // Walks from the piece along gravity and raises each cell on the way, the first included. The
    // board's height limits the steps, so the walk ends even where gravity leads in a circle.
    void AddWayDown(const ISlot& start) {
        const ISlot* slot = &start;
        for (int steps = m_board.GetBoardModel().Height(); steps > 0 && slot != nullptr; --steps) {
            AddTarget(*slot, kGoalCell);
            slot = slot->GetNeighbor(At(Intersection(slot->Gravities(), Direction::Straight), 0));
        }
    }

    Board& m_board;
    SlotList m_slots;
    std::vector<float> m_values;
};

/// The swap board's own list where it is current, and else one made into `made`. The tap variant's finder knows
/// whether there is a move, but lists none.
const std::vector<Matches::AvailableMatch>& PossibleMoves(Board& board,
                                                          const std::vector<Matches::AvailableMatch>* known,
                                                          std::vector<Matches::AvailableMatch>& made) {
    // The returned reference leads to `known` or to `made`, so the caller must keep both alive
    // while it reads the moves.
    if (board.GetSettingsData().GetGameType() == GameType::Match3) {
        if (known != nullptr) {
            return *known;
        }
        made = board.AvailableMatchFinder().GetAvailableMatches();
        return made;
    }
    // Moves here are taps, so only Origin and Slots are set. A group can be listed from each of
    // its slots, and each entry later draws its own whim, which favours large groups a little.
    for (ISlot* slot : board.GetActiveSlots()) {
        if (IsSpecial(slot)) {
            made.push_back({.Origin = slot, .Slots = {slot}});
        } else if (const auto group = Matches::ColorGroupFinder::FindGroupAt(slot); group.Size() > 1) {
            made.push_back({.Origin = slot, .Slots = {group.begin(), group.end()}});
        }
    }
    return made;
}

float ValueOf(const Matches::AvailableMatch& match, const CellValues& cells) {
    const auto specials = std::ranges::count_if(match.Slots, IsSpecial);
    if (specials > 1) {
        return kCombiningSpecials;
    }
    float value = (specials > 0 ? kFiringSpecial : 0) + (match.ReplacementPiece.empty() ? 0 : kMakingSpecial);
    // Where a match touches a spread slot, every slot of it that is not spread yet counts 4 more.
    // Three plain cells with one of them spread give 3 + 2 * 4 = 11.
    const bool spreads = std::ranges::any_of(match.Slots, &ISlot::IsSpread);
    for (const ISlot* slot : match.Slots) {
        value += cells.Of(*slot) + (spreads && !slot->IsSpread() ? kGoalCell : 0);
    }
    return value;
}

} // namespace

std::vector<std::string> Player::ChooseBoosters() {
    std::vector<std::string> names;
    for (const auto& kind : Host::GetResources().LoadAll<Data::Boosters::BoosterTypeData>("Boosters")) {
        // A kind with InGame set is passed over before a number is drawn, so it does not shift the
        // numbers that the later kinds and moves get.
        if (!kind->InGame() && m_random.Value() < kStartingBoosterChance) {
            names.push_back(kind->Name());
        }
    }
    return names;
}

std::optional<Movement> Player::ChooseMove(Level& level, const std::vector<Matches::AvailableMatch>* knownMoves) {
    const CellValues cells(level);
    const auto& boosters = level.GetBoostersManager()->Boosters();
    // Without boosters no number is drawn here. A booster goes to the single most valuable cell,
    // whatever the possible moves are.
    if (!boosters.empty() && m_random.Value() < kBoosterChance) {
        return Movement{.origin = cells.Best().Coords(),
                        .booster = boosters[m_random.Range(0, Support::Count(boosters))]->Type().Name()};
    }

    std::optional<Movement> best;
    // Zero is low enough to start from, since a move's cells are worth at least 1 each. The result
    // stays empty only when no listed move has an origin that can be swapped.
    float bestValue = 0;
    std::vector<Matches::AvailableMatch> made;
    for (const Matches::AvailableMatch& match : PossibleMoves(*level.CurrentBoard(), knownMoves, made)) {
        // The whim is drawn before the origin is checked, so a move that is passed over still uses
        // up a number.
        const float value = ValueOf(match, cells) + m_random.Range(0.0f, kWhim);
        if (value > bestValue && match.Origin->CanBeSwapped()) {
            best = {.origin = match.Origin->Coords(), .direction = match.Direction};
            bestValue = value;
        }
    }
    return best;
}

// The handlers hold `this`, so the object must stay at its address for as long as the
// subscriptions live.
KnownMoves::KnownMoves(Events::MatchEvents& events) {
    m_subscriptions.push_back(events.Board.AvailableMatches.Subscribe([this](const auto& moves) {
        m_moves = moves;
        m_isCurrent = true;
    }));
    // Only the flag is dropped. The old list stays in m_moves with slot pointers that may no
    // longer hold, so it must be read through Get alone.
    const auto forget = [this](auto&&...) { m_isCurrent = false; };
    m_subscriptions.push_back(events.Board.Destabilized.Subscribe(forget));
    m_subscriptions.push_back(events.Board.PiecesInitialized.Subscribe(forget));
    m_subscriptions.push_back(events.Board.Destroyed.Subscribe(forget));
    m_subscriptions.push_back(events.Slot.Stabilized.Subscribe(forget));
    m_subscriptions.push_back(events.Slot.Destabilized.Subscribe(forget));
    m_subscriptions.push_back(events.Slot.Selected.Subscribe(forget));
    m_subscriptions.push_back(events.Piece.EnteredSlot.Subscribe(forget));
    m_subscriptions.push_back(events.Blocker.Created.Subscribe(forget));
    m_subscriptions.push_back(events.Blocker.Destroyed.Subscribe(forget));
    m_subscriptions.push_back(events.Level.Reshuffled.Subscribe(forget));
}

} // namespace Autoplay
