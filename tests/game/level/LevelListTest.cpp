#include "engine/data/LevelData.h"
#include "engine/level/Level.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/data/GameModel.h"
#include "game/level/LevelManager.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using M3Core::Levels::LevelListConfig;
using M3Core::Levels::LevelListModel;
using M3Core::Levels::LevelManager;

class LevelListTest : public GameTest {
protected:
    /// A player of that level-test variant, with two lists configured: "baseline" of three levels and "B" of one.
    void Configure(const std::string& variant, const std::string& lists = R"([
        {"_id": "baseline", "_list": ["Levels/001", "Levels/002", "Levels/003"]},
        {"_id": "B", "_list": ["Levels/010"]}])") {
        // The resources keep what they have loaded, so every configuration has a path of its own.
        const std::string variantPath = "Tests/Variant" + std::to_string(m_configured);
        const std::string listsPath = "Tests/Lists" + std::to_string(m_configured++);
        WriteContent(variantPath, R"({"$type": "ABTestingConfig", "_bundleLevels": "levels",
            "_testingBundles": {"_keys": ["levels"], "_values": [")" +
                                      variant + R"("]}})");
        WriteContent(listsPath, R"({"$type": "LevelListConfig", "_levelLists": )" + lists + "}");
        m_variant = Host::GetResources().Require<ABTestingConfig>(variantPath);
        m_lists = Host::GetResources().Require<LevelListConfig>(listsPath);
    }

    /// A new manager over the same stored list, as at the next start.
    LevelManager& Start() {
        m_manager.emplace(*m_variant, m_player, m_lists, m_model);
        return *m_manager;
    }

    std::shared_ptr<M3Core::Player::PlayerModel> m_player = std::make_shared<M3Core::Player::PlayerModel>();
    std::shared_ptr<LevelListModel> m_model = std::make_shared<LevelListModel>();
    std::shared_ptr<ABTestingConfig> m_variant;
    std::shared_ptr<LevelListConfig> m_lists;
    std::optional<LevelManager> m_manager;
    int m_configured = 0;
};

TEST_F(LevelListTest, TheListOfTheVariantIsChosenAndKeptUntilTheVariantChanges) {
    Configure("baseline");
    EXPECT_EQ(Start().TotalLevels(), 3);
    EXPECT_EQ(m_model->LevelsList.Id, "baseline");
    EXPECT_EQ(m_model->Config(), m_lists);
    ASSERT_NE(m_manager->CurrentLevel(), nullptr);
    EXPECT_EQ(m_manager->CurrentLevel()->ID(), 1);

    // A stored list of the current variant wins over a changed configuration.
    Configure("baseline", R"([{"_id": "baseline", "_list": ["Levels/004"]}, {"_id": "B", "_list": ["Levels/010"]}])");
    EXPECT_EQ(Start().TotalLevels(), 3);

    Configure("B");
    EXPECT_EQ(Start().TotalLevels(), 1);
    EXPECT_EQ(m_model->LevelsList.Id, "B");
    EXPECT_EQ(m_manager->CurrentLevel()->ID(), 10);

    // An unknown variant gets the first list, and asks again at every start.
    Configure("C");
    EXPECT_EQ(Start().TotalLevels(), 3);
    EXPECT_EQ(m_model->LevelsList.Id, "baseline");
    Configure("C", R"([{"_id": "B", "_list": ["Levels/010"]}])");
    EXPECT_EQ(Start().TotalLevels(), 1);

    // A stored list of the variant that holds no level is chosen again.
    m_model->LevelsList.List.clear();
    Configure("B");
    EXPECT_EQ(Start().TotalLevels(), 1);
}

TEST_F(LevelListTest, LevelsPastTheEndOrBeforeTheStartAreAbsent) {
    Configure("baseline");
    m_player->Level = 3;
    LevelManager& manager = Start();
    EXPECT_TRUE(manager.IsAllLevelsCompleted());
    EXPECT_EQ(manager.TargetLevel(), 4);
    EXPECT_NE(manager.GetLevelData(2), nullptr);
    EXPECT_EQ(manager.GetLevelData(3), nullptr);
    EXPECT_EQ(manager.GetLevelData(-1), nullptr);

    Vesk::Level& first = manager.CreateLevel(2);
    EXPECT_EQ(&manager.CreateLevel(1), &first);
    EXPECT_EQ(first.ID(), 2);
}

// The player's progress is kept by place, so a level that the game lacks keeps its place, and the list is stored as it
// came, for a later version that has the level. A player who reaches it passes over it; one past it stays.
TEST_F(LevelListTest, ALevelThatTheGameDoesNotHaveKeepsItsPlaceAndIsPassedOver) {
    const std::string lists =
        R"([{"_id": "baseline", "_list": ["Levels/001", "Levels/of/a/later/version", "Levels/003", "Levels/004"]}])";
    struct Case {
        int reached, after;
    };
    for (const auto [reached, after] : {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(reached);
        m_model = std::make_shared<LevelListModel>();
        m_player->Level = reached;
        Configure("baseline", lists);
        LevelManager& manager = Start();
        EXPECT_EQ(manager.TotalLevels(), 4);
        EXPECT_EQ(m_player->Level, after);
        EXPECT_EQ(manager.GetLevelData(0)->Id(), 1);
        EXPECT_EQ(manager.GetLevelData(1), nullptr);
        EXPECT_EQ(manager.GetLevelData(3)->Id(), 4);
        EXPECT_EQ(m_model->LevelsList.List[1].Path, "Levels/of/a/later/version");
        EXPECT_THAT(manager.IsSkipped(1), testing::IsTrue());
        EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("Levels/of/a/later/version")));
    }

    // Levels that the game lacks at the end end the levels: nothing is passed over to no level.
    m_model = std::make_shared<LevelListModel>();
    m_player->Level = 1;
    Configure("baseline", R"([{"_id": "baseline", "_list": ["Levels/001", "Levels/gone", "Levels/gone/too"]}])");
    LevelManager& manager = Start();
    EXPECT_EQ(m_player->Level, 1);
    EXPECT_FALSE(manager.IsSkipped(1));
    EXPECT_FALSE(manager.IsAllLevelsCompleted());
    (void)TakeWarnings();

    // A stored list that holds nothing that the game has is chosen again.
    M3Core::Levels::LevelDataReference gone;
    gone.Path = "Levels/gone";
    m_model->LevelsList.List = {gone};
    Configure("baseline");
    EXPECT_EQ(Start().TotalLevels(), 3);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Levels/gone")));
}

// A list from elsewhere may hold as many places as a list is let hold, and the game may lack all but the last: the
// player still passes over the gap to that one, and the start does not walk the gap once for each place in it.
TEST_F(LevelListTest, AGapAsLongAsAListHoldsIsPassedOverInOneWalk) {
    Configure("baseline");
    M3Core::Levels::LevelDataReference level, gone;
    level.Path = "Levels/001";
    gone.Path = "Levels/gone";
    m_model->LevelsList.Id = "baseline";
    m_model->LevelsList.List.assign(10'000, gone);
    m_model->LevelsList.List.front() = level;
    m_model->LevelsList.List.back() = level;
    m_player->Level = 3;
    LevelManager& manager = Start();
    EXPECT_EQ(m_player->Level, 9'999);
    EXPECT_FALSE(manager.IsSkipped(9'999));
    EXPECT_TRUE(manager.IsSkipped(3));
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("passes over levels 4 to 9999")));
}

TEST_F(LevelListTest, WithoutAnyListNothingIsBuilt) {
    Configure("baseline", "[]");
    LevelManager& manager = Start();
    EXPECT_EQ(manager.TotalLevels(), 0);
    EXPECT_EQ(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.GetLevelData(), nullptr);
    EXPECT_TRUE(manager.IsAllLevelsCompleted());
}

} // namespace
} // namespace Testing
