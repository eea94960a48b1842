/*
 * Drives TrackManager against a recording tracker and compares, as text, which funnel steps and
 * events get through. The manager is given the game's data loader, so a level set on the player
 * model shows up in the events sent afterwards. Each funnel or event test makes its calls first
 * and then reads the recorder's lists, which keep the order of the calls. The naming of resources
 * is a static function and is tested without a game.
 */
#include "framework/backend/tracking/IEventTracker.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/core/tracking/TrackManager.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace M3Core {
namespace {

using Orvane::Attributes::AttrDic;
using testing::ElementsAre;

/// Writes down what reaches it, after letting its listeners add to each event as a real tracker does.
struct EventRecorder : Orvane::ServerEvents::IEventTracker {
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    bool Send() override { return true; }
    void TrackSystemEvent(const std::string&, AttrDic, Orvane::Base::ErrorDelegate) override {}
    void TrackUrgentSystemEvent(const std::string&, AttrDic, Orvane::Base::ErrorDelegate) override {}
    void TrackEvent(const std::string& name, AttrDic data, Orvane::Base::ErrorDelegate) override {
        // Raised before the text is made; the other way round, the "game" section that the level
        // test expects would be missing from the record.
        DataSetup.Raise(data);
        Events.push_back(name + " " + Testing::ToJson(data));
    }
    // An empty type leaves a blank at the end, which is why one of the expected entries is "30000
    // ".
    void TrackFunnel(const Orvane::ServerEvents::FunnelOperation& operation) override {
        Funnels.push_back(operation.Step + " " + operation.Type);
    }
    // Goes into the same list as the events, so a test can see whether a level up came before or
    // after level.end.
    void TrackLevelUp(int level, AttrDic) override { Events.push_back("level up " + std::to_string(level)); }
    void TrackResource(const Orvane::ServerEvents::ResourceOperation&) override {}
    void Dispose() override {}

    std::vector<std::string> Events, Funnels;
};

struct AnalyticsTest : Testing::GameTest {
    AnalyticsTest() { LoadPlayer(); }

    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    // Members are initialised before the constructor's body, so the manager takes the loader
    // before LoadPlayer runs. It also has to be declared after recorder, from which it is built.
    TrackManager tracks{recorder, Game().GameDataLoader};
};

TEST_F(AnalyticsTest, AStepBeforeTheLastIsRefusedAndWonLevelsAreStepsOnlyLateInTheFunnel) {
    EXPECT_TRUE(tracks.TrackFunnel("00-10000", TrackManager::InitialFunnel));
    EXPECT_TRUE(tracks.TrackFunnel("11310", "node_click"));
    EXPECT_FALSE(tracks.TrackFunnel("11210", "node_click"));
    // The initial funnel passes although 11310 of another funnel has already been sent.
    EXPECT_TRUE(tracks.TrackFunnel("00-10500", TrackManager::InitialFunnel));
    tracks.LevelUp(4);
    // From this step on a won level is a step too: level 5 becomes 40005, while level 4 above left
    // only its event.
    EXPECT_TRUE(tracks.TrackFunnel("30000", ""));
    tracks.LevelUp(5);
    // Its step would be 40003, which lies before 40005, so the funnel gets nothing and only the
    // level up is recorded.
    tracks.LevelUp(3);
    tracks.LevelUp(6);
    // Repeating the last step is accepted, so 40006 stands twice in the list, once from the level
    // and once from this call.
    EXPECT_TRUE(tracks.TrackFunnel("40006", TrackManager::LevelsFunnel));
    EXPECT_FALSE(tracks.TrackFunnel("-1", ""));
    EXPECT_THAT(recorder->Funnels, ElementsAre("00-10000 initial", "11310 node_click", "00-10500 initial", "30000 ",
                                               "40005 levels", "40006 levels", "40006 levels"));
    EXPECT_THAT(recorder->Events, ElementsAre("level up 4", "level up 5", "level up 3", "level up 6"));
}

TEST_F(AnalyticsTest, LevelEventsCarryTheirObjectivesAndEveryEventThePlayersLevel) {
    Game().PlayerModel->Level = 7;
    // LevelStart counts levels from zero and sends id 3 for 2, whereas LevelEnd sends its Id
    // unchanged.
    tracks.LevelStart("u1", 2, 20, TrackStrings::kNormal, 3, -1, {{"collect_Red", 12}, {"collect_Box", 4}});
    // A success raises the level up first and level.end after it; the quit below raises no level
    // up.
    tracks.LevelEnd(
        {.Uuid = "u1", .Id = 3, .Result = TrackStrings::kSuccess, .MovesLeft = 5, .Objectives = {{"left_Red", 0}}});
    // Numbers left unset are sent as zeros, but without objectives there is no objective section.
    tracks.LevelEnd({.Uuid = "u2", .Id = 3, .Result = TrackStrings::kQuit});
    tracks.ClickButton("PlayButton");
    const std::string player = R"("game":{"basic":{"level":7}})";
    EXPECT_THAT(
        recorder->Events,
        ElementsAre(R"(level.start {"level":{"uid":"u1","id":3,"moves":20,"start_origin":"Normal","attempt_count":3,)"
                    R"("streak_count":-1},"objective1":{"name":"collect_Red","required":12},)"
                    R"("objective2":{"name":"collect_Box","required":4},)" +
                        player + "}",
                    "level up 3",
                    R"(level.end {"level":{"uid":"u1","id":3,"result":"Success","moves_left":5,"reshuffle_count":0,)"
                    R"("moves_purchase":0},"objective1":{"name":"left_Red","left":0},"airplanes":{"created":0},)"
                    R"("rockets":{"created":0},"bombs":{"created":0},"discoballs":{"created":0},)" +
                        player + "}",
                    R"(level.end {"level":{"uid":"u2","id":3,"result":"Quit","moves_left":0,"reshuffle_count":0,)"
                    R"("moves_purchase":0},"airplanes":{"created":0},"rockets":{"created":0},"bombs":{"created":0},)"
                    R"("discoballs":{"created":0},)" +
                        player + "}",
                    R"(game.user_click_button {"button":{"name":"PlayButton"},)" + player + "}"));
}

TEST(TrackResourceNameTest, LivesAndTheFourBoostersHaveNamesOfTheirOwnAndAllElseIsCoins) {
    // Names must match in case as well, so "lives" ends up as coins, like the empty and the
    // unknown name.
    for (const auto& [resource, tracked] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"Lives", "lives"},
                                                                              {"Hammer", "booster"},
                                                                              {"DoubleTargeted", "booster"},
                                                                              {"SwapMulticolor", "booster"},
                                                                              {"SwapLinearRadius", "booster"},
                                                                              {"Coins", "coins"},
                                                                              {"", "coins"},
                                                                              {"BigBombs", "coins"},
                                                                              {"lives", "coins"}}) {
        EXPECT_EQ(TrackManager::TrackResourceNameByResourcePoolName(resource), tracked) << resource;
    }
}

} // namespace
} // namespace M3Core
