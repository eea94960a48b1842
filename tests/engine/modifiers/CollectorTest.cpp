/*
 * Checks which pieces collectors take and how a spreading modifier grows and draws its outline.
 * For collectors, a level is built around a single collecting goal and run until idle, while a
 * subscription counts the collected pieces. The count lasts for the whole test, across loads. For
 * spreading, the tests read the child views of a cell's modifier, or ask the cells whether they
 * have been reached.
 */
#include "engine/modifiers/Collector.h"

#include "engine/data/ObjectiveTypeData.h"
#include "engine/modifiers/Spread.h"
#include "tests/engine/modifiers/ModifierTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

namespace Testing {
namespace {

using namespace Vesk;
using testing::ElementsAre;

class CollectorTest : public ModifierTest {
protected:
    void LoadCollecting(const PieceType& type, int color, const Rows& rows) {
        const auto objective = std::make_shared<Data::Goals::CollectTypeData>();
        objective->SetPieceType(&type);
        objective->SetColor(color);
        const auto goal = std::make_shared<Data::Goals::GoalTypeData>();
        goal->SetObjectives({objective});
        const auto level = Draw(rows);
        // The goal has to be part of the stage before loading, as pieces may fall onto a collector
        // as soon as the board runs.
        level->SetStages({Data::StageData(level->GetEnabledCoords(), {{}, {goal.get(), 1}})});
        LoadLevel(level);
        RunUntilIdle();
    }

    int m_collected = 0;
    // Declared after the counter it writes to, so it is destroyed first.
    Support::Subscription m_counting = Events().Piece.Collected.Subscribe([this](IPiece&) { ++m_collected; });
};

TEST_F(CollectorTest, TakesOnlyTheWantedPiecesThatRestOnIt) {
    Place('C', "Collector");
    // Column 0 brings a red piece to rest on a collector and is the one that counts. The g in
    // column 1 has the wrong colour, the r in column 2 falls on through to the cell below, and
    // column 3 has no collector.
    LoadCollecting(Plain(), 0, {"r g r r", "C C C .", "_ _ . _"});
    EXPECT_EQ(Picture(), (Rows{". . . .", ". g . r", "_ _ r _"}));
    EXPECT_EQ(m_collected, 1);
}

TEST_F(CollectorTest, CountsABigPieceOnceHoweverLongItTakesToLeave) {
    PieceType& big = AddPieceKind('B');
    big.SetBigPiece(true);
    big.SetSize({2, 1});
    // The piece covers two collectors and stays for half a second while its effect runs. Neither
    // may make it count twice.
    big.SetEffects({std::make_shared<TimedEffect>(0.5f)});
    Place('C', "Collector");
    LoadCollecting(big, kNoColor, {"B .", "C C"});
    EXPECT_EQ(Picture(), (Rows{". .", ". ."}));
    EXPECT_EQ(m_collected, 1);
}

TEST_F(CollectorTest, AnAreaTakesAPieceThatPassesThroughButNotOneThatTheHintTriesThere) {
    Place('A', "AreaCollector", R"("size": [2, 2])");
    LoadCollecting(Plain(), 0, {"_ r _ _", "A . _ _", "_ . _ _", "_ . _ _"});
    EXPECT_EQ(m_collected, 1);
    const auto& area = *ModifierAt<Modifiers::AreaCollector>({0, 2});
    // The area reaches right and down from its anchor at (0, 2). Of its four cells (0, 1) is a
    // hole, which leaves three. The view sits at the middle of the full square, hence the offset
    // of half a cell each way.
    EXPECT_EQ(area.Slots().size(), 3u);
    EXPECT_EQ(area.GetView(SlotAt({0, 2}))->LocalPosition(), Host::Vector3(0.5f, -0.5f, 0));

    // The suggested move would bring the upper r down into the area to complete "r r r". Trying it
    // must not collect, so the count stays at the 1 from the first load.
    LoadCollecting(Plain(), 0, {"_ _ r", "r r gA"});
    GetBoard().SuggestAvailableMatch();
    EXPECT_EQ(m_collected, 1);
}

class SpreadTest : public ModifierTest {
protected:
    // Lists the edges in child order as template index, angle and offset. The expectations depend
    // on that order.
    std::vector<std::string> EdgesAt(Vector2Int coords) const {
        const ViewRef view = ModifierAt(coords)->GetView(SlotAt(coords));
        std::vector<std::string> edges;
        for (int index = 0; index < view->ChildCount(); ++index) {
            const ViewRef edge = view->GetChild(index);
            edges.push_back(fmt::format("{} {},{}", Look(edge), edge->LocalPosition().x, edge->LocalPosition().y));
        }
        return edges;
    }
};

TEST_F(SpreadTest, EdgesOutlineTheRegionAsItGrows) {
    Place('J', "Spread");
    Load({"r g", "bJ y"});
    const auto* kind = SlotAt({0, 0}).SpreadModifier();
    // A lone cell has four edges of template 3, one for each quarter turn. When the diagonal cell
    // (1, 1) joins, 3@180 gives way to two pieces at the shared corner (0.5, 0.5). When (1, 0)
    // joins as well, one corner piece and 3@90 go and a piece of template 2 appears.
    EXPECT_THAT(EdgesAt({0, 0}), ElementsAre("3@180 0,0", "3@90 0,0", "3@270 0,0", "3@0 0,0"));
    SlotAt({1, 1}).TryToSpreadModifier(kind);
    EXPECT_THAT(EdgesAt({0, 0}), ElementsAre("1@0 0.5,0.5", "1@180 0.5,0.5", "3@90 0,0", "3@270 0,0", "3@0 0,0"));
    SlotAt({1, 0}).TryToSpreadModifier(kind);
    EXPECT_THAT(EdgesAt({0, 0}), ElementsAre("1@0 0.5,0.5", "2@180 0.25,-0.5", "3@270 0,0", "3@0 0,0"));
}

TEST_F(SpreadTest, AMatchPaintsItsCellsExceptUnderBlockersThatForbidIt) {
    AddBlockerKind('I');
    AddBlockerKind('X');
    Place('J', "Spread", "", R"("allowedBlockers": ["Blockers/I"])");
    Load({"g y r", "rJ rI bX"});
    ASSERT_TRUE(Swap({2, 1}, Direction::Down));
    RunUntilIdle();
    EXPECT_TRUE(SlotAt({1, 0}).IsSpread());
    EXPECT_FALSE(SlotAt({2, 0}).IsSpread());
    EXPECT_FALSE(SlotAt({1, 1}).IsSpread());
}

} // namespace
} // namespace Testing
