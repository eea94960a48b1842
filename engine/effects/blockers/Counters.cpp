/*
 * Writes the remaining turns, or the rest of a blocker's own goal, into text nodes of its view.
 * The turn label is rewritten from the blocker by each hook. The goal count has a life of its own:
 * Enable subscribes to the goal, adding the view places the goal's picture and first number, and
 * goal updates change the number until completion, activation or disposal ends the counting. The
 * subscriptions and pictures are kept in board state.
 */
#include "engine/effects/blockers/Counters.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "engine/goals/IGoal.h"
#include "engine/view/ITransform.h"
#include "host/assets/Fields.h"

#include <map>

namespace Vesk::Data::Blocker {

using Vesk::Goals::IGoal;

namespace {

constexpr int kTextSortingOffset = 3;

struct Pools {
    // Kept as a pair so that erasing one entry lets go of both.
    struct Following {
        Support::Subscription updates, completion;
    };

    // Both are only looked up.
    std::map<const IBlocker*, Following> goals;
    /// By the node that it hangs under, since it goes back to the pool with that node and comes out with it again.
    std::map<const View::ITransform*, ViewRef> goalViews;
};

} // namespace

void TurnsDisplayBehaviour::UpdateCount(const IBlocker& blocker) const {
    const ViewRef label = ChildOf(ChildOf(blocker.View(), m_containerIndex), m_textIndex);
    // A true result means that the label exists, so it can be used without another test. With a
    // weight of 10 its sorting order becomes 13.
    if (ShowNumber(label, blocker.RemainingTurns())) {
        label->SetSortingOrder(blocker.Type().Weight() + kTextSortingOffset);
    }
}

void TurnsDisplayBehaviour::Describe(Host::Fields& fields) {
    fields("m_containerIndex", m_containerIndex);
    fields("m_textIndex", m_textIndex);
}

void PoolBehaviour::Enable(Board& board, IBlocker& blocker) const {
    IGoal* goal = blocker.CurrentGoal();
    if (goal == nullptr) {
        return;
    }
    // The count comes from the goal, because the blocker copies it into its hits only after this.
    const auto update = [this, &blocker](IGoal& changed) { UpdateCount(blocker, changed.Remaining()); };
    const auto complete = [this, &blocker](IGoal&) { StopCounting(blocker); };
    // The callbacks refer to the blocker without owning it, hence the weak wrapping. Enabling the
    // same blocker again replaces its pair and does not add a second one.
    board.StateOf<Pools>(*this).goals[&blocker] = {
        goal->OnGoalUpdated.Subscribe(Support::Weakly(&blocker, update)),
        goal->OnGoalCompleted.Subscribe(Support::Weakly(&blocker, complete))};
}

void PoolBehaviour::OnBlockerViewAddedToSlot(ISlot&, Board&, IBlocker& blocker) const {
    if (blocker.CurrentGoal() != nullptr) {
        AddGoalView(blocker);
        UpdateCount(blocker, blocker.Hits());
    }
}

float PoolBehaviour::Activate(ISlot&, IBlocker& blocker, Board&) const {
    StopCounting(blocker);
    return 0.0f;
}

void PoolBehaviour::OnBlockerViewDispose(IBlocker& blocker, Board&) const {
    StopCounting(blocker);
}

void PoolBehaviour::AddGoalView(const IBlocker& blocker) const {
    const ViewRef floater = ChildOf(blocker.View(), m_floaterIndex);
    if (!floater) {
        return;
    }
    ViewRef& goalView = blocker.GetBoard().StateOf<Pools>(*this).goalViews[floater.Get()];
    // A node from the pool may still carry the picture of the blocker that used it before, which
    // would otherwise show beneath the new one.
    if (goalView) {
        goalView->Dispose();
    }
    const Host::SceneObject* picture = blocker.CurrentGoal()->Template();
    // A goal without a picture resets the entry to null, so the view disposed above is not
    // disposed a second time later.
    goalView = picture != nullptr ? floater->AddChild(picture) : nullptr;
}

void PoolBehaviour::UpdateCount(const IBlocker& blocker, int count) const {
    ShowNumber(ChildOf(ChildOf(blocker.View(), m_floaterIndex), m_textIndex), count);
}

void PoolBehaviour::StopCounting(const IBlocker& blocker) const {
    // Erasing a missing key does nothing, so completion, activation and disposal may all come for
    // the same blocker.
    blocker.GetBoard().StateOf<Pools>(*this).goals.erase(&blocker);
}

void PoolBehaviour::Describe(Host::Fields& fields) {
    fields("m_floaterIndex", m_floaterIndex);
    fields("m_textIndex", m_textIndex);
}

} // namespace Vesk::Data::Blocker
