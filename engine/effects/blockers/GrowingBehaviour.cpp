/*
 * Gathers a report from each blocker after a move, so that the assets of a family can grow their
 * blockers together. OnStartedIdling and OnMoveDone feed Growing, which waits until the asset's
 * list is full. It then offers the list to the other assets through LinkGrowing, and grows it here
 * only if none accepts. A loss seen by OnBlockerViewDispose locks the growth beforehand. What
 * changes lies in a State reached through the board, since the methods are const.
 */
#include "engine/effects/blockers/GrowingBehaviour.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <algorithm>

namespace Vesk::Data::Blocker {

namespace {

std::vector<const GrowingBehaviour*> GrowingAssetsOf(const BlockerSet& kinds) {
    std::vector<const GrowingBehaviour*> assets;
    for (const BlockerTypeData* kind : kinds) {
        for (const auto& behaviour : kind->Behaviours()) {
            if (const auto* growing = dynamic_cast<const GrowingBehaviour*>(behaviour.get())) {
                assets.push_back(growing);
            }
        }
    }
    return assets;
}

} // namespace

struct GrowingBehaviour::State {
    /// The kind of the blocker that was made last.
    const BlockerTypeData* type = nullptr;
    /// The family's other assets.
    std::vector<const GrowingBehaviour*> linkedGrowing;

    /// Those that have reported this move, `linkedCount` of them to other assets.
    BlockerList blockers;
    // Raises the number that Growing waits for: with 3 blockers of its own and 2 handed over, the
    // asset is full at 5.
    int linkedCount = 0;
    bool shouldGrow = true;
    bool finishedGrowing = false;
    // The next disposal uses it up, so it must be set right before the one blocker that it is
    // meant for.
    bool willDestroy = false;

    // What the last hand-over brought. It lasts until the next.
    bool linkedProbability = false;
    const GrowingBehaviour* linkedGrowingProbability = nullptr;
    bool linkedAdjacent = false;
    bool linkedLayer = false;

    void Reset() {
        shouldGrow = true;
        linkedCount = 0;
        blockers.clear();
    }
};

GrowingBehaviour::State& GrowingBehaviour::StateOn(Board& board) const {
    return board.StateOf<State>(*this);
}

bool GrowingBehaviour::HasProbability(Board& board) const {
    return m_growingMode == GrowingModes::Probability || StateOn(board).linkedProbability;
}

bool GrowingBehaviour::HasAdjacent(Board& board) const {
    return m_adjacentGrow || StateOn(board).linkedAdjacent;
}

bool GrowingBehaviour::HasLayer(Board& board) const {
    return m_layerGrow || StateOn(board).linkedLayer;
}

const GrowingBehaviour& GrowingBehaviour::ProbabilitySource(Board& board) const {
    const GrowingBehaviour* linked = StateOn(board).linkedGrowingProbability;
    return linked != nullptr ? *linked : *this;
}

void GrowingBehaviour::LockLinked(Board& board) const {
    StateOn(board).shouldGrow = false;
}

void GrowingBehaviour::UnLockLinked(Board& board) const {
    StateOn(board).shouldGrow = true;
}

void GrowingBehaviour::WillDestroy(Board& board) const {
    StateOn(board).willDestroy = true;
}

// Reporting

void GrowingBehaviour::Enable(Board& board, IBlocker& blocker) const {
    State& state = StateOn(board);
    state.type = &blocker.Type();
    const BlockerSet* family = board.GetBlockerSetForType(blocker.Type());
    // A kind without a family leaves the list empty, and its asset grows alone. The asset takes
    // itself out, or it would offer its blockers to itself.
    if (state.linkedGrowing.empty() && family != nullptr) {
        state.linkedGrowing = GrowingAssetsOf(*family);
        std::erase(state.linkedGrowing, this);
    }
}

void GrowingBehaviour::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    State& state = StateOn(board);
    if (std::exchange(state.willDestroy, false)) {
        return;
    }
    if (!m_independentGrow) {
        LockLinked(board);
        for (const GrowingBehaviour* linked : state.linkedGrowing) {
            linked->LockLinked(board);
        }
    }
    // With no blocker left, none would report and so release the lock.
    if (board.TypeCount(blocker.Type()) == 0) {
        state.Reset();
    }
}

void GrowingBehaviour::OnStartedIdling(Board& board, IBlocker& blocker, bool destabilizeStartedByMovement) const {
    if (destabilizeStartedByMovement) {
        Growing(board, blocker);
    } else {
        StateOn(board).Reset();
    }
}

void GrowingBehaviour::OnMoveDone(Board& board, IBlocker& blocker, bool, bool isBoardStable) const {
    // A flag left from the last move would make LinkGrowing refuse a hand-over until one of this
    // asset's own blockers reports.
    StateOn(board).finishedGrowing = false;
    if (!isBoardStable) {
        Growing(board, blocker);
    }
}

void GrowingBehaviour::Growing(Board& board, IBlocker& blocker) const {
    State& state = StateOn(board);
    state.finishedGrowing = false;
    state.blockers.push_back(Support::Shared(&blocker));
    if (Support::Count(state.blockers) != board.TypeCount(blocker.Type()) + state.linkedCount) {
        return;
    }
    const auto takesOver = [&](const GrowingBehaviour* linked) { return linked->LinkGrowing(board, *this); };
    // The search stops at the first asset that accepts, so the list goes to one taker. A locked
    // asset neither offers its list nor grows, unless it is independent.
    if ((state.shouldGrow || m_independentGrow) && std::ranges::none_of(state.linkedGrowing, takesOver)) {
        Grow(board, state.blockers);
        for (const GrowingBehaviour* linked : state.linkedGrowing) {
            linked->UnLockLinked(board);
        }
    }
    // Also reached when the asset was locked or has handed over. The lock thus costs one round,
    // and finishedGrowing keeps a later asset from handing the list back.
    state.Reset();
    state.finishedGrowing = true;
}

bool GrowingBehaviour::LinkGrowing(Board& board, const GrowingBehaviour& giver) const {
    State& state = StateOn(board);
    // An asset that was not enabled on this board, has no blockers or is done with the move would
    // not complete the list that it is given.
    if (state.type == nullptr || board.TypeCount(*state.type) == 0 || state.finishedGrowing) {
        return false;
    }
    const BlockerList& given = giver.StateOn(board).blockers;
    state.blockers.insert(state.blockers.end(), given.begin(), given.end());
    // What the giver received counts too: 2 blockers passed to an asset with 3 make 5, and a third
    // asset with 1 is then full at 6.
    state.linkedCount += Support::Count(given);
    state.linkedProbability = giver.HasProbability(board);
    if (state.linkedProbability) {
        state.linkedGrowingProbability = &giver.ProbabilitySource(board);
    }
    state.linkedLayer = giver.HasLayer(board);
    state.linkedAdjacent = giver.HasAdjacent(board);
    return true;
}

// Growing

void GrowingBehaviour::Grow(Board& board, BlockerList blockers) const {
    // Drawing needs both ways to grow. Otherwise each way that is there runs with its own limit,
    // neighbours first. The list is a copy, so shuffling leaves the state's own order alone.
    if (HasProbability(board) && HasAdjacent(board) && HasLayer(board)) {
        GrowByProbability(board, blockers);
        return;
    }
    if (HasAdjacent(board)) {
        GrowAction(board, blockers, &GrowingBehaviour::GrowAdjacent, m_adjacentActions);
    }
    if (HasLayer(board)) {
        GrowAction(board, blockers, &GrowingBehaviour::GrowLayer, m_layerActions);
    }
}

void GrowingBehaviour::GrowAction(Board& board, BlockerList& blockers, Growth action, int limit) const {
    Utils::Extensions::Shuffle(blockers, board.GetRandomGenerator());
    GrowEach(blockers, limit, std::bind_front(action, this));
}

void GrowingBehaviour::GrowByProbability(Board& board, BlockerList& blockers) const {
    Utils::Extensions::Shuffle(blockers, board.GetRandomGenerator());
    const int limit = ProbabilitySource(board).m_growingActions;

    // A drawn growth that fails is passed on to the next blocker, so that the weights hold.
    std::optional<Growth> owed;
    const int grown = GrowEach(blockers, limit, [&](const IBlocker& blocker) {
        if (!owed) {
            owed = ShouldGrowAdjacent(board) ? &GrowingBehaviour::GrowAdjacent : &GrowingBehaviour::GrowLayer;
        }
        const bool grew = std::invoke(*owed, this, blocker);
        if (grew) {
            owed.reset();
        }
        return grew;
    });

    // What is left grows in whichever way it can.
    GrowEach(blockers, limit - grown, [&](const IBlocker& blocker) {
        // Blockers that grew in the first round may be tried again. With a limit of 5 and 3 grown,
        // up to 2 more grow here. If a neighbour is drawn but fails, the layer is tried; if that
        // fails too, a neighbour once more.
        return (ShouldGrowAdjacent(board) && GrowAdjacent(blocker)) || GrowLayer(blocker) || GrowAdjacent(blocker);
    });
}

int GrowingBehaviour::GrowEach(const BlockerList& blockers, int limit,
                               const std::function<bool(const IBlocker&)>& attempt) const {
    int grown = 0;
    for (const auto& blocker : blockers) {
        // The limit counts successes and not attempts, so a blocker that cannot grow leaves its
        // turn to the next. A limit of 0 grows none.
        if (grown < limit && CanGrowOnSlot(*blocker->Slots().front()) && attempt(*blocker)) {
            ++grown;
        }
    }
    return grown;
}

bool GrowingBehaviour::ShouldGrowAdjacent(Board& board) const {
    const GrowingBehaviour& source = ProbabilitySource(board);
    // With weights 3 and 1 the sum is 4: a draw of 2 is below 3 and picks a neighbour, a draw of 3
    // picks the layer. A negative sum, as from an overflow, becomes 0.
    const int sum = std::max(Support::WrappingAdd(source.m_adjacentWeight, source.m_layerWeight), 0);
    return board.GetRandomGenerator().Next(sum) < source.m_adjacentWeight;
}

bool GrowingBehaviour::CanGrowOnSlot(const ISlot& slot) const {
    return Board::GetBlockerInSlot(&slot, m_noGrowBlockers) == nullptr;
}

bool GrowingBehaviour::GrowAdjacent(const IBlocker& blocker) const {
    const ISlot& slot = *blocker.Slots().front();
    ISlot* target = m_adjacentGrow && slot.IsActive() ? GetTargetSlot(blocker.GetBoard(), slot) : nullptr;
    if (target != nullptr) {
        blocker.GetBoard().ReplacePieceWithBlocker(*target, *m_adjacentGrow);
    }
    return target != nullptr;
}

ISlot* GrowingBehaviour::GetTargetSlot(Board& board, const ISlot& slot) const {
    // Each direction leaves the set once it is drawn, so none is tried twice and the loop ends
    // when all have failed.
    for (Direction untried = Direction::Straight; untried != Direction::None;) {
        const Direction direction = At(untried, board.GetRandomGenerator().Next(0, Length(untried)));
        untried = Minus(untried, direction);
        ISlot* neighbor = slot.GetNeighbor(direction);
        if (neighbor != nullptr && neighbor->CanHaveBlockerOfType(*m_adjacentGrow) &&
            FindOfFamily(board, neighbor, *m_adjacentGrow) == nullptr) {
            return neighbor;
        }
    }
    return nullptr;
}

bool GrowingBehaviour::GrowLayer(const IBlocker& blocker) const {
    ISlot& slot = *blocker.Slots().front();
    // One that has thickened already is gone. Its successor would be replaced by its own kind, and count as a loss.
    if (!slot.IsActive() || blocker.IsDisposed()) {
        return false;
    }
    // The blocker may have been handed over by another asset, so its next layer is looked up from
    // its own kind.
    for (const GrowingBehaviour* own : GrowingAssetsOf({&blocker.Type()})) {
        if (own->m_layerGrow) {
            // Must come before the replacement, or the disposal of the old blocker would pass for
            // a loss and lock the growth.
            own->WillDestroy(blocker.GetBoard());
            blocker.GetBoard().ReplacePieceWithBlocker(slot, *own->m_layerGrow);
            return true;
        }
    }
    return false;
}

void GrowingBehaviour::Describe(Host::Fields& fields) {
    fields("m_growingMode", m_growingMode);
    fields("m_adjacentWeight", m_adjacentWeight);
    fields("m_layerWeight", m_layerWeight);
    fields("m_growingActions", m_growingActions);
    fields("m_adjacentGrow", m_adjacentGrow);
    fields("m_adjacentActions", m_adjacentActions);
    fields("m_layerGrow", m_layerGrow);
    fields("m_layerActions", m_layerActions);
    fields("m_independentGrow", m_independentGrow);
    fields("m_noGrowBlockers", m_noGrowBlockers);
}

} // namespace Vesk::Data::Blocker
