/*
 * Sends named and typed events through one processor and collects in a list what handlers and a
 * bridge hear. A named event is first offered to the parsers: if one turns it into an action,
 * handlers hear it without a name and the action goes on to the bridge's typed handler. Typed
 * events take the opposite way and get their names from serializers or converters. The remaining
 * tests parse nested actions and conditions, and check which malformed records are refused.
 */
#include "framework/core/scripting/AppScriptEvents.h"
#include "framework/core/scripting/ScriptActions.h"
#include "framework/core/scripting/ScriptConditions.h"
#include "framework/core/scripting/ScriptEventProcessor.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

namespace Orvane::ScriptEvents {
namespace {

using Attributes::AttrDic;
using Attributes::SerializationException;
using testing::ElementsAre;
using Testing::Json;

struct ScriptEventsTest : testing::Test, Support::Object {
    /// Registers the parsers of the actions, and handles server commands.
    struct Bridge : IScriptEventsBridge {
        explicit Bridge(std::vector<std::string>& heard) : heard(heard) {}

        void Load(IScriptEventProcessor& scripts, Lifecycle::IEventProcessor<>& processor) override {
            // Kept so that tests can send typed events straight in, past the parsers. It points
            // into the processor and is valid as long as that lives.
            typed = &processor;
            // The alert and wait parsers take the processor because their records contain further
            // events that it has to parse.
            scripts.RegisterParser(std::make_shared<AlertActionParser>(scripts));
            scripts.RegisterParser(std::make_shared<WaitActionParser>(scripts));
            scripts.RegisterParser(std::make_shared<LogActionParser>());
            scripts.RegisterParser(std::make_shared<ServerCommandActionParser>());
            scripts.RegisterParser(std::make_shared<ServerTrackActionParser>());
            processor.RegisterHandler<ServerCommandAction>(this, &Bridge::OnCommand);
        }
        void OnCommand(const ServerCommandAction& action) { heard.push_back("bridge " + action.Name); }
        void Dispose() override { heard.push_back("disposed"); }

        std::vector<std::string>& heard;
        Lifecycle::IEventProcessor<>* typed = nullptr;
    };

    // The bridge loads here, after all fields are built, so every test starts with the parsers in
    // place.
    ScriptEventsTest() { processor.RegisterBridge(bridge); }

    void OnNamed(const Attr& arguments) { heard.push_back("named " + arguments.ToString()); }
    void OnAny(const std::string& name, const Attr& arguments) { heard.push_back(name + ':' + arguments.ToString()); }

    // Declared before the processor and the bridge and so destroyed after them; the bridge keeps a
    // reference to it and writes there when disposed.
    std::vector<std::string> heard;
    ScriptEventProcessor processor;
    std::shared_ptr<Bridge> bridge = std::make_shared<Bridge>(heard);
    IScriptEventProcessor::ArgumentsHandler named{this, &ScriptEventsTest::OnNamed};
    // Held as a field so that a test can register and later unregister the same handler.
    IScriptEventProcessor::EventHandler any{this, &ScriptEventsTest::OnAny};
};

TEST_F(ScriptEventsTest, HandlersHearTheirEventsInOrder) {
    processor.RegisterHandler("click", named);
    // Repeats a handler that is already registered, which changes nothing: the event with 2 below
    // reaches any but not named.
    processor.RegisterHandler("other", named);
    processor.RegisterHandler(std::make_shared<NameCondition>("c*"),
                              [&](const auto&, const auto&) { heard.push_back("matched"); });
    processor.RegisterHandler(any);
    processor.Process("click", 1);
    processor.Process("other", 2);
    EXPECT_TRUE(processor.UnregisterHandler(any));
    // The second attempt finds nothing to remove and says so by returning false.
    EXPECT_FALSE(processor.UnregisterHandler(any));
    processor.Process("other", 3);
    EXPECT_THAT(heard, ElementsAre("named 1", "matched", "click:1", "other:2"));
}

TEST_F(ScriptEventsTest, AnActionIsNamelessToHandlersAndThenReachesItsBridge) {
    processor.RegisterHandler("action.server.command", named);
    processor.RegisterHandler(any);
    processor.Process("action.server.command", Json("{'name': 'buy', 'args': {}}"));
    // A list where a record is expected fails during parsing, before any handler is called, so the
    // list of heard events does not grow.
    EXPECT_THROW(processor.Process("action.server.command", Json("{'name': 'buy', 'args': []}")),
                 Support::InvalidCastException);
    // The bare colon is any hearing an empty name and empty arguments. The handler registered for
    // the action's name is not called at all.
    EXPECT_THAT(heard, ElementsAre(":", "bridge buy"));
}

TEST_F(ScriptEventsTest, TypedEventsGetTheirNames) {
    RegisterAppEventSerializers(processor);
    processor.RegisterHandler(any);
    bridge->typed->Process(AppGameWillRestartEvent(7));
    bridge->typed->Process(AppLevelWasLoadedEvent(2));
    bridge->typed->Process(AppOpenedFromSourceEvent(AppEvents::AppSource("game://open?a=1")));
    bridge->typed->Process(AppWasCoveredEvent());
    bridge->typed->Process(AppAfterGameWasLoadedEvent(1));
    // Numbers become the arguments, and a source is spread into its link, scheme and parameters.
    // The last event gets no name from the serializers and is heard as a bare colon.
    EXPECT_THAT(heard,
                ElementsAre("event.app.game_will_restart:7", "event.app.level_was_loaded:2",
                            "event.app.opened_from_source:{uri = game://open?a=1, scheme = game, params = {a = 1}}",
                            "event.app.was_covered:", ":"));
}

TEST_F(ScriptEventsTest, TheLastParserDecidesAndMayLeaveAnEventNamed) {
    // Registered after the bridge's own parser for the same name, so it takes over. It leaves the
    // incoming event named, and it also gives a typed LogAction its name on the way out.
    processor.RegisterConverter(std::make_shared<ScriptEventConverter<LogAction>>("action.log"));
    processor.RegisterHandler(any);
    processor.Process("action.log", "hello");
    bridge->typed->Process(LogAction());
    EXPECT_THAT(heard, ElementsAre("action.log:hello", "action.log:"));
}

TEST_F(ScriptEventsTest, NestedEventsParseInThreeForms) {
    // An event may be a list of name and arguments, a record with name and args, or a plain
    // string. The wait holds a further event, so parsing has to repeat inside its arguments.
    const TypedEvent ev =
        processor.Parse("action.alert", Json(R"({'title': 'T', 'buttons': ['a', 2], 'input': true, 'actions': [
        ['action.log', 'hi'],
        {'name': 'action.wait', 'args': {'secs': 1.5, 'action': {'name': 'action.log', 'args': {'type': 'warn', 'msg': 'late'}}}},
        ['action.server.track', {'name': 'seen', 'args': [1]}],
        'plain']})"));
    const auto& alert = dynamic_cast<const AlertAction&>(*ev);
    // The number 2 among the buttons is read as text.
    EXPECT_THAT(std::tie(alert.Title, alert.Buttons, alert.Input),
                testing::FieldsAre("T", ElementsAre("a", "2"), true));
    ASSERT_EQ(alert.Actions.size(), 4U);
    EXPECT_EQ(dynamic_cast<const LogAction&>(*alert.Actions[0]).Message, "hi");
    const auto& wait = dynamic_cast<const WaitAction&>(*alert.Actions[1]);
    EXPECT_EQ(wait.Seconds, 1.5f);
    EXPECT_EQ(dynamic_cast<const LogAction&>(*wait.Action).Type, Base::Log::Level::Warning);
    // A list given for the arguments, here [1], is not refused but ends up as an empty record.
    EXPECT_EQ(dynamic_cast<const ServerTrackAction&>(*alert.Actions[2]).Arguments, AttrDic());
    // No parser knows this name, so it stays a general event that carries the name.
    EXPECT_EQ(dynamic_cast<const ScriptEvent&>(*alert.Actions[3]).Name, "plain");
}

TEST_F(ScriptEventsTest, DisposalEndsBridgesAndHandlersOnce) {
    // The constructor has registered this bridge already; even so it reports its disposal once,
    // and the second Dispose adds nothing.
    processor.RegisterBridge(bridge);
    processor.RegisterHandler(any);
    processor.Dispose();
    processor.Dispose();
    // Does not throw after disposal, and the handler hears nothing.
    processor.Process("click");
    EXPECT_THAT(heard, ElementsAre("disposed"));
}

TEST_F(ScriptEventsTest, EndlessNestingIsRefused) {
    Attr action = "plain";
    Attr condition = Json("{'type': 'all'}");
    // Each round wraps both values once more. At 300 levels the parsers have to stop with an
    // exception before recursion can use up the stack.
    for (int i = 0; i < 300; ++i) {
        action = AttrDic{{"name", "action.wait"}, {"args", AttrDic{{"action", action}}}};
        condition = AttrDic{{"type", "not"}, {"value", condition}};
    }
    EXPECT_THROW((void)processor.Parse(action), SerializationException);
    EXPECT_THROW((void)ScriptConditions::BaseParser()->Parse(condition), SerializationException);
}

TEST(ScriptConditionsTest, SelectEvents) {
    // Each condition is tried on the event "event.app.quit" with a equal to 1. Name patterns
    // ignore case. An args condition needs all its pairs in the event, so the missing b fails it.
    // An empty and holds, while an empty or does not.
    const std::pair<const char*, bool> cases[] = {
        {"{'type': 'fixed', 'value': 1}", true},
        {"{'type': 'name', 'value': 'EVENT.APP.*'}", true},
        {"{'type': 'name', 'value': 'event.gui.*'}", false},
        {"{'type': 'args', 'value': {'a': 1}}", true},
        {"{'type': 'args', 'value': {'a': 1, 'b': 2}}", false},
        {"{'type': 'and', 'value': []}", true},
        {"{'type': 'or', 'value': []}", false},
        {"{'type': 'and', 'value': [{'type': 'all'}, {'type': 'none'}]}", false},
        {"{'type': 'or', 'value': [{'type': 'none'}, {'type': 'not', 'value': {'type': 'none'}}]}", true},
    };
    const auto parser = ScriptConditions::BaseParser();
    for (const auto& [condition, matches] : cases) {
        EXPECT_EQ(parser->Parse(Json(condition))->Matches("event.app.quit", Json("{'a': 1}")), matches) << condition;
    }
    // Index -1 from the end is the last row. Its text shows that none is built as a fixed
    // condition with the value false.
    EXPECT_EQ(parser->Parse(Json(std::end(cases)[-1].first))->ToString(),
              "[OrCondition:[FixedCondition:False], [NotCondition:[FixedCondition:False]]]");
    // Even the widest pattern refuses an empty name, so events without one are not selected by
    // name.
    EXPECT_FALSE(NameCondition("*").Matches("", {}));
}

TEST(ScriptConditionsTest, MalformedRecordsFailOnParsing) {
    const auto parser = ScriptConditions::BaseParser();
    // No record at all means no condition and gives null, whereas a null inside a list, below, is
    // an error.
    EXPECT_EQ(parser->Parse({}), nullptr);
    EXPECT_THROW((void)parser->Parse(Json("{'type': 'not'}")), SerializationException);
    EXPECT_THROW((void)parser->Parse(Json("{'type': 'or', 'value': [null]}")), SerializationException);
    EXPECT_THAT(
        [&] { (void)parser->Parse(Json("{'type': 'xor'}")); },
        testing::ThrowsMessage<Support::InvalidOperationException>(testing::StrEq("No parser for type 'xor' found.")));
}

} // namespace
} // namespace Orvane::ScriptEvents
