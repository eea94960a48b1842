/*
 * Builds tutorial conditions and actions from short JSON texts and checks when the conditions hold
 * and what values the actions end up with. A text is parsed by Read and turned into a config; a
 * condition goes on to become an initialised model, while an action is checked as a config and
 * never run. Tests then feed the models time through Update and clicks through script events, and
 * read Success after an update. The factories and services live in the fixture, so one test can
 * hold several conditions that hear the same clicks.
 */
#include "framework/core/attributes/Json.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/tutorial/StepConditions.h"
#include "game/tutorial/actions/StepActions.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Tutorial;
using Orvane::Attributes::AttrDic;

AttrDic Read(std::string_view json) {
    return Orvane::Attributes::JsonAttrParser().ParseString(json).value().AsDic();
}

/// Kinds of steps and exit conditions as the game registers them, without a scene.
class StepKindsTest : public GameTest {
protected:
    // The player is loaded before the game's services are taken, and the services are filled in
    // before the model factory receives them. No tutorial root is set here, which the dialog
    // conditions further down depend on.
    StepKindsTest() {
        LoadPlayer();
        m_services.Game = &Game();
        m_services.ScriptEvents = Resolve<Orvane::ScriptEvents::IScriptEventProcessor>();
        TutorialStepFactoryHelper::InitStepActionsConfig(m_actionConfigs);
        TutorialStepFactoryHelper::InitStepConditionsConfig(m_conditionConfigs);
        TutorialStepFactoryHelper::InitStepConditionsModel(m_conditionModels, m_services);
    }

    // Init runs before the model is handed out, so a click sent after this call can reach it. A
    // click sent earlier is not replayed.
    std::shared_ptr<StepConditionModel> Condition(std::string_view json) {
        auto model = m_conditionModels.Create(*m_conditionConfigs.Create(Read(json)));
        model->Init();
        return model;
    }

    // The cast is to a reference, so a text that yields another kind of config throws
    // std::bad_cast instead of giving a null to check.
    template <class Config>
    const Config& Action(std::string_view json) {
        // Keeping the config in m_actions is what makes the returned reference valid after this
        // call. Later calls may grow the vector, but that moves only the shared pointers, so
        // references taken earlier still hold.
        m_actions.push_back(m_actionConfigs.Create(Read(json)));
        return dynamic_cast<const Config&>(*m_actions.back());
    }

    /// Frames of the time given until the condition holds, or -1.
    static int FramesUntil(StepConditionModel& condition, float dt, int limit = 100) {
        // Frames count from 1 and Success is asked after the update, so a condition that holds at
        // once gives 1, never 0. A result of -1 only says that it did not hold within the limit.
        for (int frame = 1; frame <= limit; ++frame) {
            condition.Update(dt);
            if (condition.Success()) {
                return frame;
            }
        }
        return -1;
    }

    // Sends the script event directly, with no button or pointer involved. The event name and the
    // button id are separate, so a test can get one right and the other wrong.
    void Click(const std::string& event, const std::string& button) {
        m_services.ScriptEvents->Process(event, AttrDic{{"button_id", button}});
    }

    TutorialServices m_services;
    StepActionsConfigFactory m_actionConfigs;
    StepConditionsConfigFactory m_conditionConfigs;
    StepConditionsModelFactory m_conditionModels;
    std::vector<std::shared_ptr<IStepActionConfig>> m_actions;
};

TEST_F(StepKindsTest, CompositesWaitInOrderOrForTheFirst) {
    // With frames of 0.25 s, the first wait of the "and" is over in frame 4. The second gets 0.25
    // s in that same frame and reaches 1 s in frame 7. The "or" needs only its shorter wait, 0.5
    // s, so 2 frames. An empty "and" has nothing left to wait for, an empty "or" has nothing that
    // could end it, and a wait without a time is over at its first update.
    const struct {
        const char* json;
        int frames;
    } cases[] = {
        // The second wait counts from the frame in which the first is over, that frame included.
        {R"({"type": "and", "conditions": [{"type": "wait_time", "time_to_wait": 1}, {"type": "wait_time", "time_to_wait": 1}]})",
         7},
        {R"({"type": "or", "conditions": [{"type": "wait_time", "time_to_wait": 2}, {"type": "wait_time", "time_to_wait": 0.5}]})",
         2},
        {R"({"type": "and"})", 1},
        {R"({"type": "or"})", -1},
        {R"({"type": "wait_time"})", 1},
        {R"({"type": "and", "conditions": [{"type": "or", "conditions": [{"type": "empty_condition"}]}]})", 1},
    };
    for (const auto& each : cases) {
        // A quarter second is exact in binary, so the sums reach the limits without rounding and
        // the frame counts are exact.
        EXPECT_EQ(FramesUntil(*Condition(each.json), 0.25f), each.frames) << each.json;
    }
}

TEST_F(StepKindsTest, ClicksCountForTheirButtonAndEvent) {
    const auto button =
        Condition(R"({"type": "click_button", "handle_name": "event_condition_click", "button_id": "Play"})");
    const auto anywhere = Condition(R"({"type": "click_anywhere"})");
    const auto either = Condition(R"({"type": "or", "conditions": [
        {"type": "click_button", "handle_name": "event_condition_click", "button_id": "A"},
        {"type": "click_button", "handle_name": "event_condition_click", "button_id": "B"}]})");

    // The first click has the right event but the wrong button, the second the right button but
    // the wrong event. Only the second one satisfies the condition for a tap anywhere.
    Click("event_condition_click", "Close");
    Click("button_clicked", "Play");
    for (const auto& condition : {button, anywhere, either}) {
        // A step of zero time shows that the clicks alone decide the outcome.
        condition->Update(0);
    }
    EXPECT_FALSE(button->Success()) << "another button, or another event";
    EXPECT_TRUE(anywhere->Success()) << "a level button on the map";
    EXPECT_FALSE(either->Success());

    Click("event_condition_click", "Play");
    // The "or" has heard no click on A, so B alone must be enough for it.
    Click("event_condition_click", "B");
    button->Update(0);
    either->Update(0);
    EXPECT_TRUE(button->Success());
    EXPECT_TRUE(either->Success());

    // A new condition is needed because the earlier one has already succeeded and could not show
    // whether this click counts.
    const auto framework = Condition(R"({"type": "click_anywhere"})");
    Click("event_condition_click", "Play");
    framework->Update(0);
    EXPECT_FALSE(framework->Success()) << "a framework button is no tap anywhere";
}

// Composites used to leave their children listening after the step.
TEST_F(StepKindsTest, ACompositeStopsItsChildrenListening) {
    for (const char* kind : {"and", "or"}) {
        const auto condition = Condition(fmt::format(
            R"({{"type": "{}", "conditions": [{{"type": "click_button", "handle_name": "event_condition_click", "button_id": "Play"}}]}})",
            kind));
        // Disposing comes before the click. The one child would be enough to make either composite
        // succeed, so a child still listening would show up in Success below.
        condition->Dispose();
        Click("event_condition_click", "Play");
        condition->Update(0);
        EXPECT_FALSE(condition->Success()) << kind;
    }
}

TEST_F(StepKindsTest, ConditionsOnScenesThatAreNotUpWaitForThem) {
    for (const char* json : {R"({"type": "hide_goals_match3"})", R"({"type": "in_match3"})", R"({"type": "in_map"})",
                             R"({"type": "wait_open_level_popup"})", R"({"type": "finish_match_movement"})"}) {
        // The limit of ten frames keeps the loop short, and -1 is the expected result: a missing
        // scene must not be taken for a condition that is met.
        EXPECT_EQ(FramesUntil(*Condition(json), 0.1f, 10), -1) << json;
    }
    // No guide under a tutorial root means nothing to wait for.
    EXPECT_EQ(FramesUntil(*Condition(R"({"type": "mentor_dialog_end"})"), 0.1f), 1);
    EXPECT_EQ(FramesUntil(*Condition(R"({"type": "narrative_dialog_end"})"), 0.1f), 1);
}

TEST_F(StepKindsTest, ArrowsReadTheirOrientationAndOffset) {
    // Words are matched whatever their case, numbers are taken as the enum's value, and an unknown
    // word falls back to DOWN. An offset needs at least two numbers: [12] gives (0, 0) rather than
    // (12, 0), while the third number of [12, -4, 9] is dropped.
    const struct {
        const char* json;
        OrientationType orientation;
        Host::Vector2 offset;
    } cases[] = {
        {R"({"type": "show_arrow", "orientation": "left"})", OrientationType::LEFT, {0, 0}},
        {R"({"type": "show_arrow", "orientation": "sideways", "offset": [12]})", OrientationType::DOWN, {0, 0}},
        {R"({"type": "show_arrow", "orientation": 2, "offset": [12, -4, 9]})", OrientationType::LEFT, {12, -4}},
        {R"({"type": "show_arrow", "orientation": "Up"})", OrientationType::UP, {0, 0}},
    };
    for (const auto& each : cases) {
        const auto& config = Action<ShowArrowStepActionConfig>(each.json);
        EXPECT_EQ(config.Orientation, each.orientation) << each.json;
        EXPECT_EQ(config.Offset, each.offset) << each.json;
    }
}

TEST_F(StepKindsTest, ReadersFillWhatIsMissingWithTheEmptyValue) {
    const auto& narrative = Action<NarrativeDialogStepActionConfig>(
        R"({"type": "narrative_dialog", "characters": ["mirel", "dorun"],
            "script": [{"char": 1, "tid": "A"}, {"char": 2, "tid": "B"}, {"char": -1, "tid": "C"}, {"char": 0, "tid": "D"}]})");
    // "char" is an index into the two characters, so 0 and 1 are valid while 2 and -1 lose their
    // lines. A and D remain in script order. The assertion stops the test before the lines are
    // indexed.
    ASSERT_EQ(narrative.Lines().size(), 2u);
    EXPECT_EQ(narrative.Lines()[0].Tid, "A");
    EXPECT_EQ(narrative.Lines()[1].Tid, "D");
    EXPECT_TRUE(Action<NarrativeDialogStepActionConfig>(
                    R"({"type": "narrative_dialog", "characters": [], "script": [{"char": 0, "tid": "A"}]})")
                    .Lines()
                    .empty());

    // The default differs by kind: hiding the HUD is on when "value" is missing, but the
    // suggestion below is off when its flag is missing.
    EXPECT_TRUE(Action<HideMapHudStepActionConfig>(R"({"type": "hide_map_hud"})").Hide);
    EXPECT_FALSE(Action<HideMapHudStepActionConfig>(R"({"type": "hide_map_hud", "value": false})").Hide);
    EXPECT_FALSE(
        Action<ActivateSuggestionMatch3StepActionConfig>(R"({"type": "activate_suggestion_match3"})").EnableSuggestion);
    // Unlike an arrow's offset, a short pair keeps what it has: [3] becomes (3, 0). The bare 7
    // becomes (0, 0) and still takes a place, so the list keeps its three entries.
    EXPECT_THAT(Action<ForceBunnyPositionMatchStepActionConfig>(
                    R"({"type": "force_jump_positions", "jump_coords": [[2, 5], [3], 7]})")
                    .Jumps,
                testing::ElementsAre(Coords{2, 5}, Coords{3, 0}, Coords{0, 0}));
    EXPECT_TRUE(Action<ForceBunnyPositionMatchStepActionConfig>(R"({"type": "force_jump_positions"})").Jumps.empty());

    const auto& automatic =
        Action<ShowHighlightMatchStepActionConfig>(R"({"type": "show_highlight_match", "destination": [4, 4]})");
    // A destination alone does not count as choosing the slots by hand. The origin decides that,
    // and with an origin alone the destination is (0, 0).
    EXPECT_FALSE(automatic.IsSlotsManuallySpecified);
    EXPECT_FALSE(automatic.SlotsFromMatch.has_value());
    const auto& manual =
        Action<ShowHighlightMatchStepActionConfig>(R"({"type": "show_highlight_match", "origin": [3, 4]})");
    EXPECT_TRUE(manual.IsSlotsManuallySpecified);
    EXPECT_EQ(manual.SlotCoordsDestination, (Coords{0, 0}));
    const auto& reward =
        Action<GiveRewardStepActionConfig>(R"({"type": "give_reward", "typeReward": "Hammer", "amount": "3"})");
    EXPECT_EQ(reward.RewardType, "Hammer");
    // The amount is written as the text "3" and still has to arrive as a number.
    EXPECT_EQ(reward.RewardAmount, 3);
}

} // namespace
} // namespace Testing
