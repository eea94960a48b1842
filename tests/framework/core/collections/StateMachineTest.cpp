/*
 * Follows a ClassStateMachine through changes, delays, transitions and disposal. Each state writes
 * its callbacks into one string, and a subscription adds "changed", so a single comparison covers
 * which calls were made and in what order. Requests load a state at once, while entering it is
 * left to Update.
 */
#include "framework/core/collections/StateMachine.h"

#include <gtest/gtest.h>

namespace Orvane::Utils {
namespace {

// The machine tells states apart by class, so the letter as a template argument makes each one a
// type of its own.
template <char Name>
struct Noting : IState {
    explicit Noting(std::string& to) : log(to) {}

    void OnStateLoad() override { Note("load"); }
    void OnStateUnload() override { Note("unload"); }
    void OnStateEnter() override { Note("enter"); }
    void OnStateExit() override { Note("exit"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
    std::shared_ptr<IState> Clone() const override { return std::make_shared<Noting>(log); }
    // The parentheses matter: a char plus a string literal would be pointer arithmetic, not text.
    void Note(const std::string& step) { log += Name + ("." + step + " "); }

    std::string& log;
};
using A = Noting<'a'>;
using B = Noting<'b'>;
using C = Noting<'c'>;

enum class Trigger { Next, Unknown };

class StateMachineTest : public testing::Test {
protected:
    StateMachineTest() {
        machine.DefineState(std::make_shared<A>(log));
        machine.DefineState<B>(std::make_shared<B>(log));
    }

    std::string TakeLog() { return std::exchange(log, {}); }

    // The states and the subscription refer to this string, so it is declared first and destroyed
    // last.
    std::string log;
    ClassStateMachine<Trigger> machine;
    Support::Subscription watching = machine.StateChanged.Subscribe([this](const auto&) { log += "changed "; });
};

TEST_F(StateMachineTest, AChangeLoadsAtOnceAndSwitchesAfterItsDelay) {
    // C was never defined, so the request fails and logs nothing.
    EXPECT_FALSE(machine.ChangeToState<C>());
    EXPECT_TRUE(machine.ChangeToState<A>());
    machine.Update(0);
    EXPECT_EQ(TakeLog(), "a.load a.enter changed a.update ");
    EXPECT_FALSE(machine.LastStateType());

    machine.ChangeToState(std::make_shared<C>(log));
    // Replaces the pending change to C, which therefore never enters. A stays current until the
    // delay is over: after 0.6 it is still updated, and 0.6 + 0.6 passes 1.
    machine.ChangeToState<B>(1);
    machine.Update(0.6f);
    machine.FixedUpdate();
    EXPECT_EQ(TakeLog(), "a.unload c.load a.unload b.load a.update a.fixed ");
    machine.Update(0.6f);
    EXPECT_EQ(TakeLog(), "a.exit b.enter changed b.update ");
    EXPECT_TRUE(machine.LastStateType() == typeid(A));

    machine.Dispose();
    // A disposed machine ignores updates.
    machine.Update(1);
    EXPECT_EQ(TakeLog(), "b.unload b.exit ");
}

TEST_F(StateMachineTest, ATransitionFromTheCurrentStateBeatsOneFromAnyState) {
    machine.DefineTransition<A, B>(Trigger::Next);
    machine.DefineTransition<A>(Trigger::Next);
    EXPECT_FALSE(machine.ChangeToStateWithTransition(Trigger::Unknown));

    // Holding the pointers keeps the first A alive, so the second can't get the same address by
    // chance.
    std::vector<std::shared_ptr<IState>> visited;
    // With no state yet, the transition from any state leads to A. From A both apply, and the
    // specific one leads to B; from B the general one leads back to A.
    for (const std::type_index expected : {std::type_index(typeid(A)), {typeid(B)}, {typeid(A)}}) {
        EXPECT_TRUE(machine.ChangeToStateWithTransition(Trigger::Next));
        machine.Update(0);
        EXPECT_EQ(machine.CurrentStateType(), expected);
        visited.push_back(machine.CurrentState());
    }
    // Coming back to A gives a new object, not the one used before.
    EXPECT_NE(visited.front(), visited.back());
}

} // namespace
} // namespace Orvane::Utils
