/*
 * Runs scripts, which are lists of steps that each send an event, through the installed event
 * processor. A step with a forward condition waits until a matching event arrives, and a backward
 * condition sends the script a step back. The recorded names show both the events a script sent
 * and those that moved it, in the order they were heard. The last test checks when application
 * events are sent relative to their prioritised subscribers.
 */
#include "framework/core/scripting/Script.h"

#include "framework/core/scripting/ScriptEventsInstaller.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

namespace Orvane::ScriptEvents {
namespace {

using testing::ElementsAre;
using Testing::Json;

class ScriptTest : public Testing::FrameworkTest {
protected:
    ScriptTest() {
        Events();
        Container().Install<ScriptEventsInstaller>();
        Initialize();
        RunFrames(2);
        Processor().RegisterHandler([this](const std::string& name, const Attr& arguments) {
            // Typed actions and events without a name arrive here with an empty one; skipping them
            // keeps the expected lists to named events.
            if (!name.empty()) {
                m_heard.push_back(name + arguments.ToString());
            }
        });
    }

    IScriptEventProcessor& Processor() { return *Resolve<IScriptEventProcessor>(); }
    Script Parse(std::string_view steps) { return {Processor(), ScriptModelParser().Parse(Json(steps)).Steps}; }

    std::vector<std::string> m_heard;
};

TEST_F(ScriptTest, StepsWithoutAForwardConditionRunInOneGo) {
    // A backward condition alone does not hold a step up, so b is sent and the script finishes
    // inside Run.
    Script script = Parse("[{'name': 'a', 'args': 1}, {'name': 'b', 'backward': {'type': 'all'}}]");
    int finished = 0;
    script.Run([&] { ++finished; });
    EXPECT_THAT(m_heard, ElementsAre("a1", "b"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptTest, AVeryLongScriptDoesNotExhaustTheStack) {
    // None of the steps waits, so all 30,000 follow one another in a single Run; a nested call for
    // each would deepen the stack every time.
    Script script(Processor(), std::vector<ScriptStepModel>(30'000, {.Name = "a"}));
    script.Run();
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(m_heard.size(), 30'000u);
}

TEST_F(ScriptTest, ConditionsMoveItForwardAndBack) {
    const std::string conditions =
        "'forward': {'type': 'name', 'value': 'next'}, 'backward': {'type': 'name', 'value': 'back'}";
    Script script = Parse("[{'name': 'a', " + conditions + "}, {'name': 'b', " + conditions + "}]");
    script.Run();
    // The script is waiting at its first step, and running it again is refused.
    EXPECT_THROW(script.Run(), Support::InvalidOperationException);
    for (const char* name : {"back", "other", "next", "back", "next", "next", "next"}) {
        Processor().Process(name);
    }
    // On the first step, back sends a again and other does nothing. Then next leads to b, back to
    // a, next to b, and the sixth event ends the script. The last next is heard but moves nothing.
    // The step number ends at 2, one past the last index.
    EXPECT_THAT(m_heard, ElementsAre("a", "back", "a", "other", "next", "b", "back", "a", "next", "b", "next", "next"));
    EXPECT_EQ(script.CurrentStepNum(), 2);
}

TEST_F(ScriptTest, AFinishedStepDoesNotHearTheEventsThatFollowInTheSameDispatch) {
    Script script =
        Parse("[{'name': 'a', 'forward': {'type': 'all'}}, {'name': 'b', 'forward': {'type': 'none'}}, {'name': 'c'}]");
    script.Run();
    // The event a satisfies its own step, which sends b while a is still being dispatched. If the
    // finished step also heard b, the script would go on to c.
    EXPECT_THAT(m_heard, ElementsAre("a", "b"));
    EXPECT_EQ(script.CurrentStepNum(), 1);
}

TEST_F(ScriptTest, AScriptGivenAsAnActionLivesOnAndWaitsInGameTime) {
    // No variable here holds the script, so it has to be kept alive until the wait is over.
    Processor().Process("action.base.run_script",
                        Json("[{'name': 'action.wait', 'args': {'secs': 1, 'action': {'name': 'rang'}}, 'forward': "
                             "{'type': 'name', 'value': 'rang'}},"
                             " {'name': 'done'}]"));
    RunSeconds(0.9f);
    // The wait lasts one second: 0.9 is too short, and by 1.1 the action rings and releases the
    // last step in the same stretch.
    EXPECT_THAT(m_heard, ElementsAre());
    RunSeconds(0.2f);
    EXPECT_THAT(m_heard, ElementsAre("rang", "done"));
}

TEST_F(ScriptTest, AppEventsAreHeardBeforeEachPriorityLevel) {
    const auto high = Events().GameWillRestart().Subscribe(7, [this] { m_heard.push_back("high"); });
    const auto low = Events().GameWillRestart().Subscribe(-3, [this] { m_heard.push_back("low"); });
    Events().GameWillRestart().Run();
    Events().TriggerMemoryWarning();
    EXPECT_THAT(m_heard, testing::IsSupersetOf({"event.app.memory_warning"}));
    const auto first = std::ranges::find(m_heard, "event.app.game_will_restart7");
    // Guards the access to the entry after the found one.
    ASSERT_GE(m_heard.end() - first, 2);
    EXPECT_EQ(first[1], "high");
    // Name and priority are joined without a separator, so level -3 ends in "restart-3". It has to
    // stand directly before low.
    EXPECT_EQ(std::ranges::find(m_heard, "low")[-1], "event.app.game_will_restart-3");
}

} // namespace
} // namespace Orvane::ScriptEvents
