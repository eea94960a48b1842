/*
 * Runs the tutorial manager against tutorials written as JSON by the tests and checks which step
 * is current, what is kept as progress and when saving is switched. Configure writes a
 * configuration as content, then Build loads it and puts a new manager over the saved list, so
 * Configure has to come first. Building again over the same list stands for another load of the
 * game, and Reload passes the list through JSON in between. The queue is shared by all the
 * managers of a test, so its log runs on across loads until a test clears it.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/level/Level.h"
#include "framework/backend/commands/CommandQueue.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/level/LevelManager.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/tutorial/TutorialTriggers.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"
#include "support/Exceptions.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using namespace Tutorial;

/// Remembers when automatic snapshots were switched and when a send was asked for.
class RecordingQueue : public Orvane::ServerSync::EmptyCommandQueue {
public:
    // Switches and sends go into one list because their order matters: a send counts as a save
    // only while automatic snapshots are on.
    std::vector<std::string> log;

    bool AutoSyncEnabled() const override { return m_enabled; }
    void SetAutoSyncEnabled(bool enabled) override {
        m_enabled = enabled;
        log.emplace_back(enabled ? "on" : "off");
    }
    // The callback is dropped without being called, so no test here can wait for a send to
    // complete.
    void Send(std::function<void()>) override { log.emplace_back(m_enabled ? "send" : "send without snapshot"); }

private:
    bool m_enabled = true;
};

/// A JSON text as a string inside JSON.
std::string Quoted(std::string_view json) {
    std::string quoted = "\"";
    for (const char c : json) {
        // Turns {"a": 1} into "{\"a\": 1}". Only quotes and backslashes are escaped, so the text
        // must hold no line breaks or other control characters.
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Actions and the exit condition are stored as strings that contain JSON, hence the quoting. The
// id goes in as it is and must not need escaping. The default exit becomes an empty string, which
// means that the step has no exit condition.
std::string Step(std::string_view id, std::string_view exit = "", bool canBeSaved = false,
                 std::vector<std::string_view> actions = {}) {
    std::string list;
    for (const std::string_view action : actions) {
        list += (list.empty() ? "" : ", ") + Quoted(action);
    }
    return fmt::format(R"({{"_stepId": "{}", "_canBeSaved": {}, "_actions": [{}], "_exitCondition": {}}})", id,
                       canBeSaved, list, Quoted(exit));
}

// The triggers are inserted as raw JSON, so the caller passes a complete array.
std::string TutorialWithTriggers(std::string_view id, const std::vector<std::string>& steps,
                                 std::string_view triggers) {
    std::string list;
    for (const std::string& step : steps) {
        list += (list.empty() ? "" : ", ") + step;
    }
    return fmt::format(R"({{"_id": "{}", "_enabled": true, "_triggers": {}, "_steps": {{"array": [{}]}}}})", id,
                       triggers, list);
}

// Conditions are inserted without quoting, so they have to arrive already as quoted JSON strings,
// as the default does.
std::string Tutorial(std::string_view id, const std::vector<std::string>& steps,
                     std::string_view conditions = R"("{\"type\": \"max_level\", \"level\": 99}")") {
    return TutorialWithTriggers(id, steps, fmt::format(R"([{{"_conditions": [{}]}}])", conditions));
}

/// The manager over tutorials written for the test, with the game's own kinds of steps.
class TutorialManagerTest : public GameTest {
protected:
    TutorialManagerTest() {
        LoadPlayer();
        m_saved = std::make_shared<TutorialListModel>();
    }

    // The default name is the one that Build passes to the manager.
    void Configure(const std::vector<std::string>& tutorials, std::string_view test = "baseline") {
        std::string list;
        for (const std::string& tutorial : tutorials) {
            list += (list.empty() ? "" : ", ") + tutorial;
        }
        // Each under a path of its own, since a loaded asset stays.
        m_configPath = "Test/Tutorials" + std::to_string(++m_configs);
        // Both containers carry the same id and the second is disabled, so a manager that took the
        // second would be seen to have its tutorials switched off.
        WriteContent(m_configPath, fmt::format(R"({{"$type": "TutorialListConfig", "_tutorialsContainer": {{"array": [
            {{"_idConfig": "{}", "_tutorials": {{"_enabled": true, "_tutorials": {{"array": [{}]}}}}}},
            {{"_idConfig": "{}", "_tutorials": {{"_enabled": false}}}}]}}}})",
                                               test, list, test));
    }

    // The returned reference is to the manager held by m_manager, so do not use it after the next
    // Build, which replaces that manager.
    TutorialManager& Build(bool clean = false) {
        const auto config = Host::GetResources().Require<TutorialListConfig>(m_configPath);
        TutorialServices services;
        services.Game = &Game();
        services.ScriptEvents = Resolve<Orvane::ScriptEvents::IScriptEventProcessor>();
        services.TutorialRoot = &InstantiateTutorialRoot();
        StepActionsConfigFactory actionConfigs;
        StepActionsModelFactory actionModels;
        StepConditionsConfigFactory conditionConfigs;
        StepConditionsModelFactory conditionModels;
        TriggerConditionsConfigFactory triggerConfigs;
        TriggerConditionsModelFactory triggerModels;
        TutorialStepFactoryHelper::InitStepActionsConfig(actionConfigs);
        TutorialStepFactoryHelper::InitStepActionsModel(actionModels, services);
        TutorialStepFactoryHelper::InitStepConditionsConfig(conditionConfigs);
        TutorialStepFactoryHelper::InitStepConditionsModel(conditionModels, services);
        TutorialTriggerConditionFactoryHelper::InitTriggerConditionsConfig(triggerConfigs);
        TutorialTriggerConditionFactoryHelper::InitTriggerConditionsModel(triggerModels, services);
        // The new manager is complete before the assignment releases the old one, so both exist
        // for a moment. If the constructor throws, m_manager still holds the previous manager.
        m_manager = std::make_shared<TutorialManager>(m_saved, *config, triggerConfigs, triggerModels, actionConfigs,
                                                      actionModels, conditionConfigs, conditionModels, m_queue,
                                                      "baseline", clean);
        return *m_manager;
    }

    [[nodiscard]] std::vector<std::string> SavedIds() const {
        std::vector<std::string> ids;
        for (const auto& tutorial : m_saved->Tutorials()) {
            ids.push_back(tutorial->TutorialId());
        }
        return ids;
    }

    [[nodiscard]] std::string CurrentStep() const {
        const TutorialModel* tutorial = m_saved->CurrentTutorial();
        return tutorial != nullptr ? tutorial->CurrentStepId() : "none";
    }

    /// The saved progress as a later load finds it.
    void Reload() {
        // The JSON must be taken before m_saved is replaced. Models obtained from the old list do
        // not belong to the new one, and a Build has to follow to put a manager over it.
        const std::string json = Host::ToFieldJson(*m_saved);
        m_saved = std::make_shared<TutorialListModel>();
        Host::OverwriteFromFieldJson(*m_saved, json);
    }

    std::string m_configPath;
    int m_configs = 0;
    std::shared_ptr<RecordingQueue> m_queue = std::make_shared<RecordingQueue>();
    std::shared_ptr<TutorialListModel> m_saved;
    std::shared_ptr<TutorialManager> m_manager;
};

TEST_F(TutorialManagerTest, StepsRunInOrderAndSaveOnlyWhereAllowed) {
    Configure({Tutorial("intro", {Step("a", R"({"type": "wait_time", "time_to_wait": 1})"),
                                  Step("b", "", /*canBeSaved=*/true), Step("c", R"({"type": "or"})")})});
    TutorialManager& manager = Build();
    manager.Start();
    ASSERT_TRUE(manager.TryStartTutorial("intro"));
    EXPECT_EQ(CurrentStep(), "a");
    EXPECT_THAT(m_queue->log, ElementsAre("off"));

    // The wait of 1 s is not over at 0.6 s but is at 1.2 s.
    manager.Update(0.6f);
    EXPECT_EQ(CurrentStep(), "a");
    manager.Update(0.6f);
    EXPECT_EQ(CurrentStep(), "b");
    // Step "b" may be saved, so snapshots come on just for its send and go off again, since the
    // tutorial is still running. Step "a" may not be saved and added only the first "off".
    EXPECT_THAT(m_queue->log, ElementsAre("off", "on", "send", "off"));

    // Without an exit condition a step ends at its first update, and the next starts at once.
    manager.Update(0);
    EXPECT_EQ(CurrentStep(), "c");
    for (int frame = 0; frame < 100; ++frame) {
        manager.Update(1);
    }
    EXPECT_EQ(CurrentStep(), "c") << "an empty \"or\" never ends";
    EXPECT_TRUE(manager.IsTutorialActive());
}

TEST_F(TutorialManagerTest, ATutorialWithoutStepsFinishesAsItStarts) {
    Configure({Tutorial("empty", {})});
    TutorialManager& manager = Build();
    ASSERT_TRUE(manager.TryStartTutorial("empty"));
    EXPECT_FALSE(manager.IsTutorialActive());
    EXPECT_TRUE(m_saved->GetTutorial("empty")->IsCompleted());
    // The start switches saving off as usual, and the finish in the same call switches it back on
    // before sending.
    EXPECT_THAT(m_queue->log, ElementsAre("off", "on", "send"));
}

TEST_F(TutorialManagerTest, ALoadResumesTheSavedStepOrFinishesACompletedTutorial) {
    Configure({Tutorial("intro", {Step("a", "", true), Step("b", R"({"type": "or"})")})});
    // Build returns the manager that m_manager holds, so the next lines drive the same one. Step
    // "a" has no exit condition and gives way to "b" at the first update.
    Build().TryStartTutorial("intro");
    m_manager->Start();
    m_manager->Update(0);
    EXPECT_EQ(CurrentStep(), "b");

    Reload();
    EXPECT_EQ(m_saved->CurrentTutorial()->CurrentStepId(), "b") << "the test saves what the manager holds";
    // The queue outlives the first manager, so its entries are cleared to leave only those of the
    // second load.
    m_queue->log.clear();
    Build().Start();
    EXPECT_EQ(CurrentStep(), "b");
    EXPECT_THAT(m_queue->log, ElementsAre("off")) << "a resumed step is not a save point";

    // The tutorial is completed but still the current one. Start has to finish it off instead of
    // resuming its step, and leave saving on.
    m_saved->CurrentTutorial()->SetIsCompleted(true);
    Reload();
    m_queue->log.clear();
    Build().Start();
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);
    EXPECT_THAT(m_queue->log, ElementsAre("off", "on", "send"));
}

// A tutorial that could not go on used to keep automatic snapshots off for good.
TEST_F(TutorialManagerTest, NoTutorialLeavesSavingSwitchedOff) {
    // Looking up the next step by its id would find the first "same" again and never get further.
    // Each step ends at its first update, so four updates must see all four through.
    Configure({Tutorial("repeats", {Step("same"), Step("same"), Step(""), Step("")}),
               Tutorial("other", {Step("x", R"({"type": "or"})")})});
    TutorialManager& manager = Build();
    manager.Start();
    ASSERT_TRUE(manager.TryStartTutorial("repeats"));
    for (int frame = 0; frame < 4; ++frame) {
        manager.Update(0);
    }
    EXPECT_TRUE(m_saved->GetTutorial("repeats")->IsCompleted()) << "steps of one id, or of none, all run";
    EXPECT_TRUE(m_queue->AutoSyncEnabled());

    ASSERT_TRUE(manager.TryStartTutorial("other"));
    // The failed start still takes the running tutorial away: "other" is no longer current
    // afterwards, and the saving that it had switched off is on again.
    EXPECT_FALSE(manager.TryStartTutorial("unknown"));
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);
    EXPECT_TRUE(m_queue->AutoSyncEnabled());
}

TEST_F(TutorialManagerTest, AStepThatIsNoLongerConfiguredStartsTheTutorialOver) {
    Configure({Tutorial("intro", {Step("a", R"({"type": "or"})"), Step("b")})});
    Build().TryStartTutorial("intro");
    Reload();
    // The saved step "a" is missing from this configuration, so there is no position to resume.
    // The manager goes to the first step, although the saved "b" still exists.
    Configure({Tutorial("intro", {Step("renamed", R"({"type": "or"})"), Step("b")})});
    Build().Start();
    EXPECT_EQ(CurrentStep(), "renamed");
    EXPECT_FALSE(m_queue->AutoSyncEnabled());
    m_manager->Update(0);
    EXPECT_EQ(CurrentStep(), "renamed");
}

// A tutorial is done once the player has been through it, so the end of the play that it ran in puts it back, and
// each of its steps waits again when it starts over in the same load.
TEST_F(TutorialManagerTest, APlayThatEndsPutsTheRunningTutorialBackToStartOver) {
    constexpr std::string_view kTwoWaits =
        R"({"type": "and", "conditions": [{"type": "wait_time", "time_to_wait": 1}, {"type": "wait_time", "time_to_wait": 1}]})";
    Configure(
        {Tutorial("intro", {Step("a", R"({"type": "wait_time", "time_to_wait": 1})", true), Step("b", kTwoWaits)})});
    TutorialManager& manager = Build();
    manager.Start();
    manager.LevelPlayEnded();
    EXPECT_TRUE(m_queue->log.empty()) << "with nothing running there is nothing to put back";

    ASSERT_TRUE(manager.TryStartTutorial("intro"));
    // This ends "a" at 1.1 s, and "b" gets none of that time. The two updates after it bring the
    // first wait of "b" to 1.2 s. The second wait then has 0.6 s, so "b" is one update short of
    // its end.
    manager.Update(1.1f);
    manager.Update(0.6f);
    manager.Update(0.6f);
    EXPECT_EQ(CurrentStep(), "b") << "its first wait is over";
    // Cleared so that the log shows only what the end of the play does.
    m_queue->log.clear();
    manager.LevelPlayEnded();
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);
    EXPECT_FALSE(m_saved->GetTutorial("intro")->IsCompleted());
    EXPECT_THAT(m_queue->log, ElementsAre("on", "send")) << "the document keeps it as not done";

    ASSERT_TRUE(manager.TryStartTutorial("intro"));
    // Had "a" kept its earlier 1.1 s, this update would have ended it.
    manager.Update(0.5f);
    EXPECT_EQ(CurrentStep(), "a") << "a step that ended before waits again";
    // Brings "a" to 1.1 s and starts "b". The next two updates end only the first wait of "b". Had
    // the old times been kept, the first of those two would already have finished the tutorial.
    manager.Update(0.6f);
    manager.Update(0.6f);
    manager.Update(0.6f);
    EXPECT_EQ(CurrentStep(), "b") << "both waits of a composite count again";
    manager.Update(0.6f);
    EXPECT_TRUE(m_saved->GetTutorial("intro")->IsCompleted());

    // A load that finds the play left by a kill puts the tutorial back before anything of it starts.
    m_saved->GetTutorial("intro")->SetIsCompleted(false);
    // Sets up by hand what a document holds when the game stopped in the middle of a play: a
    // current tutorial that is not completed.
    m_saved->SetCurrentTutorial(m_saved->GetTutorial("intro"));
    Reload();
    m_queue->log.clear();
    // Start is deliberately not called. This manager has switched nothing off, so putting the
    // tutorial back must not log an "on" or a send.
    Build().LevelPlayEnded();
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);
    EXPECT_FALSE(m_saved->GetTutorial("intro")->IsCompleted());
    EXPECT_TRUE(m_queue->log.empty()) << "nothing had switched saving off";
}

TEST_F(TutorialManagerTest, TheSavedListFollowsTheConfiguration) {
    Configure({Tutorial("kept", {}), Tutorial("gone", {})});
    Build();
    m_saved->GetTutorial("kept")->SetIsCompleted(true);
    Configure({Tutorial("new", {}), Tutorial("kept", {}), Tutorial("new", {Step("ignored")})});
    Build();
    // "kept" stays in its place with its progress, "gone" is dropped, and "new" is appended once
    // although it is configured twice.
    EXPECT_THAT(SavedIds(), ElementsAre("kept", "new"));
    EXPECT_TRUE(m_saved->GetTutorial("kept")->IsCompleted());
    EXPECT_TRUE(m_saved->GetTutorial("new")->Steps().empty()) << "the first of an id is the one";

    // A clean build discards the progress and the old order, so the list now follows the
    // configuration.
    Build(/*clean=*/true);
    EXPECT_FALSE(m_saved->GetTutorial("kept")->IsCompleted());
    EXPECT_THAT(SavedIds(), ElementsAre("new", "kept"));

    // The models go with the load, the progress stays in the document.
    m_manager->Dispose();
    EXPECT_THAT(SavedIds(), ElementsAre("new", "kept"));
}

TEST_F(TutorialManagerTest, TextsThatAreNoObjectAreSkippedAndUnknownKindsFailTheLoad) {
    // Of the five texts only the last becomes an action: the empty text, the number, the string
    // and the empty object are passed over. The exit condition of blanks likewise counts as none.
    Configure(
        {Tutorial("intro", {Step("a", "  ", false, {"", "7", "\"text\"", "{}", R"({"type": "empty_action"})"})})});
    Build();
    EXPECT_EQ(m_saved->GetTutorial("intro")->Steps().front()->Actions().size(), 1u);
    EXPECT_EQ(m_saved->GetTutorial("intro")->Steps().front()->ExitCondition(), nullptr);

    // An array is not skipped like a number, and the type must match in case as well, so all three
    // texts reach the factories and are refused there.
    for (const char* action : {R"([1])", R"({"type": "Empty_Action"})", R"({"type": "hide_map_dogs"})"}) {
        Configure({Tutorial("intro", {Step("a", "", false, {action})})});
        EXPECT_THAT([this] { Build(); }, testing::ThrowsMessage<Support::InvalidOperationException>(
                                             HasSubstr("Could not find any factory that supports this model")))
            << action;
    }
    // The unknown kind sits inside a composite and still fails the build, so children are checked
    // at the load and not when their step starts.
    Configure({Tutorial("intro", {Step("a", R"({"type": "and", "conditions": [{"type": "nope"}]})")})});
    EXPECT_THROW(Build(), Support::InvalidOperationException);
}

// A step resumed at a load runs while the map is up: its level has no view and there is no level scene.
TEST_F(TutorialManagerTest, StepsOnTheLevelDoNothingBeforeItsSceneIsUp) {
    // The first step starts its level actions together and ends at the first update. Reaching
    // "waits" therefore shows that none of them failed or held the tutorial up without a level
    // scene.
    Configure({Tutorial(
        "board",
        {Step("all", R"({"type": "empty_condition"})", false,
              {R"({"type": "show_highlight_match", "origin": [3, 4], "destination": [3, 3]})",
               R"({"type": "show_highlight_match"})", R"({"type": "show_highlight_hammer", "coords": [4, 3]})",
               R"({"type": "hide_settings_button"})", R"({"type": "activate_suggestion_match3", "activate": true})",
               R"({"type": "force_jump_positions", "jump_coords": [[1, 1]]})", R"({"type": "go_to_map_after_level"})",
               R"({"type": "block_user_input_match3"})"}),
         Step("waits", R"({"type": "hide_goals_match3"})")})});
    // A highlight that an earlier load left behind is the one the swap highlight finds, and it goes with the step.
    Host::Instantiate(*Host::GetResources().LoadTemplate("Tutorial/TutorialHighlightPiece"),
                      &InstantiateTutorialRoot().GetTransform());
    TutorialManager& manager = Build();
    manager.Start();
    ASSERT_TRUE(manager.TryStartTutorial("board"));
    manager.Update(0);
    EXPECT_EQ(CurrentStep(), "waits");
    for (int frame = 0; frame < 10; ++frame) {
        manager.Update(0.1f);
    }
    EXPECT_EQ(CurrentStep(), "waits") << "the goals of a level that is not played are never hidden";
    // The frames let the engine run before the children are counted, which the manager's own
    // updates do not do.
    RunFrames(2);
    EXPECT_EQ(InstantiateTutorialRoot().GetTransform().ChildCount(), 0) << "the highlight went with its step";
}

TEST_F(TutorialManagerTest, PlayStartingStartsTheFirstBoundTutorialThatMayStart) {
    // Already a quoted JSON string, ready to be placed in a "_conditions" array.
    constexpr std::string_view kInLevel = R"("{\"type\": \"in_match3\"}")";
    Configure({Tutorial("unbound", {Step("u", R"({"type": "or"})")}),
               TutorialWithTriggers("once", {Step("a", R"({"type": "wait_time", "time_to_wait": 1})")},
                                    fmt::format(R"([{{"_conditions": [{}]}},
                                                    {{"_canTriggerWhenTutorialCompleted": true, "_conditions": [{}]}}])",
                                                kInLevel, kInLevel)),
               Tutorial("next", {Step("b", R"({"type": "or"})")}, kInLevel)});
    TutorialManager& manager = Build();
    manager.Start();
    TutorialTriggerManager triggers(
        m_manager, TutorialTriggerEventHelper::InitTriggerEvents(Game().MetaManager, Game().LevelManager));
    M3Core::Levels::LevelManager& levels = *Game().LevelManager;
    levels.CurrentLevelIndex = 30; // past every level that the game's own tutorials teach on
    // The current level is looked up at each call, so the event is raised on the level that the
    // index names at that time.
    const auto playStarts = [&] { levels.CurrentLevel()->Events().Level.Started.Raise(); };

    playStarts();
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr) << "no level is being played";

    // The event alone was not enough: the condition also asks whether a level is being played, and
    // the same event now starts a tutorial.
    levels.PlayingLevel = true;
    playStarts();
    EXPECT_EQ(m_saved->CurrentTutorial()->TutorialId(), "once") << "a tutorial bound to no event never starts";
    // Together with the next update this makes 1.2 s, enough for the wait of 1 s. Had the second
    // event started the tutorial over, only 0.6 s would have counted and it would not be
    // completed.
    manager.Update(0.6f);
    playStarts();
    manager.Update(0.6f);
    EXPECT_TRUE(m_saved->GetTutorial("once")->IsCompleted()) << "the running tutorial was not started over";
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);

    // Its first trigger forbids a second run, so the later one that allows it is never looked at.
    playStarts();
    EXPECT_EQ(m_saved->CurrentTutorial()->TutorialId(), "next");

    // Clears the running "next" first, so the check after the last event shows that a disposed
    // trigger manager starts nothing.
    EXPECT_FALSE(manager.TryStartTutorial("unknown"));
    triggers.Dispose();
    playStarts();
    EXPECT_EQ(m_saved->CurrentTutorial(), nullptr);
    levels.PlayingLevel = false;
}

TEST_F(TutorialManagerTest, OnlyTheFirstContainerOfTheTestCounts) {
    Configure({Tutorial("intro", {})});
    Build();
    // The disabled second container would give false here.
    EXPECT_TRUE(m_manager->TutorialsGloballyEnabled());
    EXPECT_THAT(SavedIds(), ElementsAre("intro"));
}

} // namespace
} // namespace Testing
