/*
 * Keeps a blocker's hits equal to what remains of its goal. CreateGoal takes the first value, and
 * goal updates refresh it while the blocker can activate at its anchor. Blockers created or
 * destroyed on the board re-test that condition, which switches both goal subscriptions together.
 * Completion activates the blocker and then ends them.
 */
#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/goals/Goal.h"
#include "host/Console.h"

// A blocker with a goal of its own shows what is left of it as its hits, and is hit when the goal completes.

namespace Vesk {

void Blocker::CreateGoal() {
    if (m_goalData->Goal() == nullptr) {
        Host::LogWarning("The goal of a blocker " + m_type.Name() + " has no kind.");
        return;
    }
    m_goal = std::make_shared<Goals::Goal>(
        m_board, *m_goalData, [self = Support::Ref<Blocker>(this)] { return self && self->CanActivateAtAnchor(); });
    m_hits = m_goal->Remaining();
}

void Blocker::DisposeGoal() {
    GoalSubscriptions(false);
    m_goal->Dispose();
}

void Blocker::FollowGoal() {
    Events::BlockerEvents& events = m_board.Events().Blocker;
    for (auto* event : {&events.Created, &events.Destroyed}) {
        // Removing first keeps a repeated FollowGoal from registering the handler twice.
        event->Remove(this, &Blocker::OnBlockerUpdated);
        event->Add(this, &Blocker::OnBlockerUpdated);
    }
    GoalSubscriptions(CanActivateAtAnchor());
}

void Blocker::OnBlockerUpdated(ISlot&, IBlocker&, bool) {
    GoalSubscriptions(CanActivateAtAnchor());
}

void Blocker::GoalSubscriptions(bool follow) {
    // The flag holds the last state, so handlers change only when it flips: true after true
    // returns at once.
    if (std::exchange(m_followsGoal, follow) == follow) {
        return;
    }
    if (follow) {
        m_goal->OnGoalUpdated.Add(this, &Blocker::HandlerUpdate);
        m_goal->OnGoalCompleted.Add(this, &Blocker::HandlerComplete);
    } else {
        m_goal->OnGoalUpdated.Remove(this, &Blocker::HandlerUpdate);
        m_goal->OnGoalCompleted.Remove(this, &Blocker::HandlerComplete);
    }
}

void Blocker::HandlerUpdate(Goals::IGoal& goal) {
    m_hits = goal.Remaining();
}

void Blocker::HandlerComplete(Goals::IGoal&) {
    Activate(*m_slots.front(), nullptr, kNoColor);
    GoalSubscriptions(false);
}

} // namespace Vesk
