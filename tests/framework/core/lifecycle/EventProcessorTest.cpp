/*
 * Checks a dispatcher that runs an event's validators in order up to the first refusal, then calls
 * the handlers that want that outcome, passing them the state given to Process and the result the
 * validators left. Process returns whether a handler is registered for the event, not whether the
 * event was accepted. Listeners can be callables, interface objects or a receiver with a member
 * function, and the tests also cover their removal, their death and changes made during a call.
 * The fixture's log records the order in which handlers ran.
 */
#include "framework/core/lifecycle/EventProcessor.h"

#include <gmock/gmock.h>

#include <string>

namespace Orvane::Lifecycle {
namespace {

using Support::Delegate;
using Support::Object;
using testing::ElementsAre;

struct Move : Object {};
// Deriving from Move lets the tests tell an event's own listeners from those of its base.
struct Jump : Move {};

class EventProcessorTest : public testing::Test {
protected:
    // Gives a Delegate and not a bare lambda, so that a test can keep it and pass the same
    // listener to both RegisterHandler and UnregisterHandler.
    auto Note(std::string text) {
        return Delegate([this, text](const Move&) { log.push_back(text); });
    }

    // The result is written on a refusal too, so a test can tell from the number which validator
    // had the last word.
    auto Verdict(bool valid, int value) {
        return [=](const Move&, int& result) {
            result = value;
            return valid;
        };
    }

    /// The state is a text and the result a number.
    EventProcessor<Object, std::string, int> processor;
    std::vector<std::string> log;
    // No Verdict in these tests writes -1, so a result that was never set can be recognised.
    int result = -1;
};

TEST_F(EventProcessorTest, TheFirstRefusalEndsValidationAndReachesTheFailureHandlers) {
    processor.RegisterValidator<Move>(Verdict(true, 5));
    // The validator accepts and its 5 is passed out, but with no handler registered the answer is
    // still false.
    EXPECT_FALSE(processor.Process(Move(), result));
    EXPECT_EQ(result, 5);

    processor.RegisterValidator<Move>(Verdict(false, 7));
    processor.RegisterValidator<Move>(Verdict(true, 9));
    processor.RegisterHandler<Move>(Note("success"));
    // The validators give 5, then 7 with a refusal; the third never runs, or the result would be
    // 9. The answer is true because a handler is registered, even though it wants accepted events
    // and is not called.
    EXPECT_TRUE(processor.Process(Move(), result));
    EXPECT_EQ(result, 7);

    processor.RegisterFailureHandler<Move>(Note("failure"));
    processor.Process(Move());
    processor.UnregisterValidators<Move>();
    processor.Process(Move());
    EXPECT_THAT(log, ElementsAre("failure", "success"));
}

TEST_F(EventProcessorTest, AValidatorWithoutAResultResetsIt) {
    processor.RegisterValidator<Move>(Verdict(true, 5));
    // This validator has no result parameter, so the 5 left by the one before it is replaced by 0
    // and not carried on.
    processor.RegisterValidator<Move>([](const std::string& state, const Move&) { return state == "open"; });
    processor.RegisterHandler<Move>(Note("passed"));
    processor.Process("shut", Move(), result);
    processor.Process("open", Move(), result);
    EXPECT_EQ(result, 0);
    EXPECT_THAT(log, ElementsAre("passed"));
}

TEST_F(EventProcessorTest, EveryShapeOfCallableGetsItsArguments) {
    using Text = const std::string&;
    // A strict mock fails on any call not listed below, which also proves that a handler stays
    // silent for the outcome it does not want.
    testing::StrictMock<testing::MockFunction<void(std::string shape, std::string state, int value)>> heard;
    processor.RegisterValidator<Move>([](Text state, const Move&, int& length) {
        length = static_cast<int>(state.size());
        return state == "yes";
    });
    processor.RegisterResultHandler<Move>([&](const Move&, int value) { heard.Call("result", "", value); });
    // Taking a bool makes a handler hear both outcomes, whichever method registered it. Here yes
    // gives 3 and the refused no gives -2, while the result handler above hears only the 3.
    processor.RegisterResultHandler<Move>(
        [&](const Move&, bool ok, int value) { heard.Call("outcome", "", ok ? value : -value); });
    processor.RegisterFailureStateHandler<Move>([&](Text state, const Move&) { heard.Call("state", state, 0); });
    processor.RegisterFailureHandler<Move>(
        [&](Text state, const Move&, int value) { heard.Call("both", state, value); });
    processor.RegisterHandler<Move>([&](Text state, const Move&, bool ok, int) { heard.Call("all", state, ok); });

    // Handlers must be called in the order of their registration, across the success and failure
    // kinds alike.
    const testing::InSequence inOrder;
    EXPECT_CALL(heard, Call("result", "", 3));
    EXPECT_CALL(heard, Call("outcome", "", 3));
    EXPECT_CALL(heard, Call("all", "yes", 1));
    EXPECT_CALL(heard, Call("outcome", "", -2));
    EXPECT_CALL(heard, Call("state", "no", 0));
    EXPECT_CALL(heard, Call("both", "no", 2));
    EXPECT_CALL(heard, Call("all", "no", 0));
    processor.Process("yes", Move());
    processor.Process("no", Move());
}

TEST_F(EventProcessorTest, EveryListenerInterfaceGetsItsArguments) {
    using Text = const std::string&;
    struct Checks : IEventValidator<Move> {
        MOCK_METHOD(bool, Validate, (const Move&));
    } checks;
    struct Measures : IStateEventValidator<std::string, Move, int> {
        // Stores the length before testing it: abc gives 3 and passes, and the handlers below then
        // expect that 3.
        bool Validate(Text state, const Move&, int& length) override { return (length = state.size()) > 0; }
    };
    struct Result : IResultEventHandler<Move, int> {
        MOCK_METHOD(void, Handle, (const Move&, const int&));
    } withResult;
    struct Outcome : IValidatedEventHandler<Move, int> {
        MOCK_METHOD(void, Handle, (const Move&, bool, const int&));
    } withOutcome;
    struct Both : IStateResultEventHandler<std::string, Move, int> {
        MOCK_METHOD(void, Handle, (Text, const Move&, const int&));
    } withBoth;
    struct All : IStateValidatedEventHandler<std::string, Move, int> {
        MOCK_METHOD(void, Handle, (Text, const Move&, bool, const int&));
    } withAll;

    processor.RegisterValidator<Move>(&checks);
    // The test keeps no pointer of its own to this validator, so the processor has to keep it
    // alive until Process is called.
    processor.RegisterValidator<Move>(std::make_shared<Measures>());
    processor.RegisterHandler<Move>(&withResult);
    processor.RegisterHandler<Move>(&withOutcome);
    processor.RegisterHandler<Move>(&withBoth);
    processor.RegisterHandler<Move>(&withAll);
    // A null listener has to be tolerated both here and when the event is processed.
    processor.RegisterHandler<Move>(static_cast<All*>(nullptr));

    using testing::_;
    // The answer must be given explicitly, since a mocked bool method returns false by default and
    // would refuse the event.
    EXPECT_CALL(checks, Validate).WillOnce(testing::Return(true));
    EXPECT_CALL(withResult, Handle(_, 3));
    EXPECT_CALL(withOutcome, Handle(_, true, 3));
    EXPECT_CALL(withBoth, Handle("abc", _, 3));
    EXPECT_CALL(withAll, Handle("abc", _, true, 3));
    processor.Process("abc", Move());
    EXPECT_TRUE(processor.UnregisterValidator<Move>(&checks));
    // Checks was registered only as a validator, so there is no handler to remove and the answer
    // is false.
    EXPECT_FALSE(processor.UnregisterHandler<Move>(&checks));
}

TEST_F(EventProcessorTest, AResultHandlerHearsOnlyResultsOfItsType) {
    EventProcessor<> objects;
    std::shared_ptr<Object> yielded;
    objects.RegisterValidator<Move>([&](const Move&, std::shared_ptr<Object>& out) {
        out = yielded;
        return true;
    });
    // The handler asks for a Jump while the results are plain Objects. Of null, a Move and a Jump
    // only the last fits, so it is called once, although Process returns true all three times.
    objects.RegisterResultHandler<Move>([&](const Move&, std::shared_ptr<Jump>) { log.push_back("jump"); });
    for (const auto& next :
         std::vector<std::shared_ptr<Object>>{{}, std::make_shared<Move>(), std::make_shared<Jump>()}) {
        yielded = next;
        EXPECT_TRUE(objects.Process(Move()));
    }
    EXPECT_THAT(log, ElementsAre("jump"));
}

TEST_F(EventProcessorTest, AListenerKeepsItsFirstRegistrationUntilItDies) {
    struct Receiver : Object {
        void OnMove(const Move&) { ++calls; }
        int calls = 0;
    };
    auto receiver = std::make_unique<Receiver>();
    processor.RegisterFailureHandler<Move>(receiver.get(), &Receiver::OnMove);
    // The same receiver and method are already registered for failures, so this second
    // registration is ignored and the accepted event below leaves calls at 0.
    processor.RegisterHandler<Move>(receiver.get(), &Receiver::OnMove);
    processor.Process(Move());
    EXPECT_EQ(receiver->calls, 0);

    // Removes the failure registration, whatever kind it was made as; only then does registering
    // for success take effect.
    EXPECT_TRUE(processor.UnregisterHandler<Move>(receiver.get(), &Receiver::OnMove));
    processor.RegisterHandler<Move>(receiver.get(), &Receiver::OnMove);
    processor.Process(Move());
    EXPECT_EQ(receiver->calls, 1);

    // The processor has to notice that the receiver is gone: it must not call it, and with no
    // listener left it returns false.
    receiver.reset();
    EXPECT_FALSE(processor.Process(Move()));
}

TEST_F(EventProcessorTest, ChangesCountFromTheNextOutermostCall) {
    const auto old = Note("old");
    processor.RegisterHandler<Move>(old);
    // The changes made here wait until the outermost Process has ended, so the nested call still
    // reaches old. The exception then keeps the second Jump handler from running, but it does not
    // discard the waiting changes: the next Move reaches new.
    processor.RegisterHandler<Jump>([&](const Jump&) {
        processor.UnregisterHandler<Move>(old);
        processor.RegisterHandler<Move>(Note("new"));
        processor.Process(Move());
        throw std::runtime_error("stumbled");
    });
    processor.RegisterHandler<Jump>(Note("never"));

    EXPECT_THROW(processor.Process(Jump()), std::runtime_error);
    processor.Process(Move());
    processor.Dispose();
    EXPECT_FALSE(processor.Process(Move()));
    EXPECT_THAT(log, ElementsAre("old", "new"));
}

TEST_F(EventProcessorTest, DerivedEventsReachTheirBasesOnlyOnRequest) {
    processor.RegisterValidator<Move>(Verdict(true, 1));
    processor.RegisterValidator<Jump>(Verdict(false, 2));
    processor.RegisterFailureHandler<Move>(Note("move"));
    // Without the support only Jump's own validator counts, and Move's failure handler does not
    // make the answer true.
    EXPECT_FALSE(processor.Process(Jump()));

    processor.DerivedEventSupport = true;
    processor.RegisterFailureHandler<Jump>(Note("jump"));
    processor.RegisterHandler<Object>([&](const Object&) { log.push_back("any"); });
    // Now both validators run, 1 with a yes and then 2 with a no, so the failure handlers of both
    // types hear the Jump. The Object handler wants success and first hears the plain Move below,
    // which Jump's validator does not touch.
    EXPECT_TRUE(processor.Process(Jump(), result));
    EXPECT_EQ(result, 2);
    processor.Process(Move());
    EXPECT_THAT(log, ElementsAre("move", "jump", "any"));
}

TEST_F(EventProcessorTest, AProcessorListensToAnotherAndMayBeDestroyedByItsHandler) {
    auto inner = std::make_unique<StateEventProcessor<std::string>>();
    inner->RegisterStateHandler<Move>([&](const std::string& state, const Move&) {
        log.push_back(state);
        // Destroys the processor while its own call is still running, so the state is logged
        // first. The outer processor must survive this and skip the dead listener on the second
        // event.
        inner.reset();
    });
    processor.DerivedEventSupport = true;
    processor.RegisterHandler<Object>(static_cast<IStateEventHandler<std::string>*>(inner.get()));
    processor.Process("first", Move());
    processor.Process("second", Move());
    EXPECT_THAT(log, ElementsAre("first"));
}

} // namespace
} // namespace Orvane::Lifecycle
