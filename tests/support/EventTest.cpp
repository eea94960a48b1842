/*
 * Raises events whose handlers write one letter each to a shared log, so that a string shows who
 * was called and in which order. Handlers also change the event, destroy receivers or drop the
 * event itself during a raise.
 */
#include "support/Event.h"

#include <gtest/gtest.h>

namespace Support {
namespace {

struct Listener : Object {
    Listener(std::string& log, char name) : log(log), name(name) {}

    void Hear() {
        if (onHear) {
            onHear();
        }
        // This reads a member after onHear, which may have dropped the last owner of this
        // listener, so the raise has to keep the receiver until the handler returns.
        log += name;
    }
    void HearFrom(Listener&) { Hear(); }

    std::string& log;
    char name;
    std::function<void()> onHear;
};

struct EventTest : testing::Test {
    std::string Raise() {
        log.clear();
        event.Raise();
        return log;
    }

    Event<> event;
    std::string log;
    // The listeners hold a reference to log, so it is declared before them.
    Listener a{log, 'a'}, b{log, 'b'}, c{log, 'c'};
};

TEST_F(EventTest, DuplicatesRunTwiceAndRemovalTakesTheLast) {
    for (Listener* listener : {&a, &b, &a}) {
        event.Add(listener, &Listener::Hear);
    }
    EXPECT_EQ(Raise(), "aba");
    event.Remove(&a, &Listener::Hear);
    // Removing a handler that was not added changes nothing.
    event.Remove(&c, &Listener::Hear);
    EXPECT_EQ(Raise(), "ab");
}

TEST_F(EventTest, ChangesDuringARaiseApplyToTheNext) {
    event.Add(&a, &Listener::Hear);
    event.Add(&b, &Listener::Hear);
    // A raise works on a snapshot: b is still called and c not yet, and both changes show in the
    // second raise.
    a.onHear = [&] {
        event.Remove(&b, &Listener::Hear);
        event.Add(&c, &Listener::Hear);
    };
    EXPECT_EQ(Raise(), "ab");
    EXPECT_EQ(Raise(), "ac");
}

TEST_F(EventTest, DeadReceiversAndTokensAreSkippedEvenInASnapshot) {
    auto doomed = std::make_unique<Listener>(log, 'd');
    Subscription token;
    // Subscribed first, so it runs while the other two still wait in the snapshot.
    Subscription killer = event.Subscribe([&] {
        doomed.reset();
        token.Reset();
        killer.Reset();
    });
    event.Add(doomed.get(), &Listener::Hear);
    token = event.Subscribe([&] { log += 't'; });
    EXPECT_EQ(Raise(), "");
    EXPECT_FALSE(event.HasHandlers());
}

TEST_F(EventTest, AHandlerMayDropItsReceiverAndItsEvent) {
    auto shared = std::make_shared<Listener>(log, 's');
    auto owned = std::make_unique<Event<>>();
    owned->Add(shared.get(), &Listener::Hear);
    owned->Add(&a, &Listener::Hear);
    shared->onHear = [&] {
        shared.reset();
        owned.reset();
    };
    owned->Raise();
    EXPECT_EQ(log, "sa");
}

TEST_F(EventTest, AHandlerForOneSenderHearsOnlyItAndInItsPlace) {
    Event<Listener&> fromListener;
    fromListener.Add(&a, &Listener::HearFrom);
    fromListener.AddFor(b, &b, &Listener::HearFrom);
    fromListener.Add(&c, &Listener::HearFrom);
    fromListener.Raise(a);
    EXPECT_EQ(log, "ac");
    log.clear();
    fromListener.Raise(b);
    EXPECT_EQ(log, "abc");
    log.clear();
    // Remove needs no sender, even for a handler added for one.
    fromListener.Remove(&b, &Listener::HearFrom);
    fromListener.Raise(b);
    EXPECT_EQ(log, "ac");
}

TEST_F(EventTest, HandlesAndWeakCallbacksDoNotMistakeANewObjectForTheirs) {
    std::optional<Listener> listener(std::in_place, log, 'x');
    const Ref<Listener> handle = *listener;
    const std::function<void(char)> callback = Weakly(&*listener, [&](char mark) { log += mark; });
    callback('1');
    // The new listener lies at the same address, yet the old handle reads as null and the old
    // callback does nothing.
    listener.emplace(log, 'y');
    EXPECT_TRUE(Ref<Listener>(*listener));
    callback('2');
    EXPECT_EQ(log, "1");
    EXPECT_EQ(handle, nullptr);
    EXPECT_ANY_THROW(handle->Hear());
}

} // namespace
} // namespace Support
