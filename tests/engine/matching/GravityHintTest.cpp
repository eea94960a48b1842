/*
 * Checks the moving markers that show players which way pieces will fall. Path finding is tested
 * alone first, then the paths that run from generators along gravity, and last the markers that
 * follow them over time. Paths are compared as text, and an extension that notes each arrival
 * gives the order in which markers reach their cells. Time passes in two ways here: RunSeconds()
 * moves the markers, while Update() counts the steps until the hints repeat.
 */
#include "engine/matching/hints/GravityHint.h"

#include "engine/data/BoardData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/matching/Astar.h"
#include "engine/matching/hints/ExpansiveExtension.h"
#include "engine/view/IBoardView.h"
#include "tests/engine/matching/FakeModifiers.h"
#include "tests/fixtures/engine/BoardTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Vesk::GravityHints {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Writes each cell as x and y without a separator, so (1, 2) is "12"; this is clear only while
// coordinates have one digit.
std::string Text(const Astar::Path& cells) {
    std::string text;
    for (const Vector2Int& cell : cells) {
        text += fmt::format("{}{}{}", text.empty() ? "" : " ", cell.x, cell.y);
    }
    return text;
}

// Branches follow in brackets and may nest. Each begins with the cell of the fork, as in "02 01
// (01 11 10) (01 00)".
std::string Text(const HintPath& path) {
    std::string text = Text(path.MainPath);
    for (const HintPath& branch : path.DelayedPaths) {
        text += " (" + Text(branch) + ")";
    }
    return text;
}

TEST(AstarTest, BreaksTiesByTheOrderOfDiscovery) {
    const auto inside = [](const Astar::Path&, Vector2Int, Vector2Int cell, Vector2Int) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < 3 && cell.y < 3;
    };
    // Six paths of four steps join these corners, so the expected one rests on the order in which
    // cells are found. A change of that order would change the hints drawn.
    EXPECT_EQ(Text(Astar::FindPath(3, 3, {0, 0}, {2, 2}, inside)), "00 10 20 21 22");
    EXPECT_EQ(Text(Astar::FindPath(3, 3, {2, 2}, {0, 0}, inside)), "22 21 20 10 00");
    EXPECT_EQ(Text(Astar::FindPath(3, 3, {1, 1}, {1, 1}, inside)), "11");
    EXPECT_EQ(Text(Astar::FindPath(3, 3, {0, 0}, {5, 5}, inside)), "");
    const auto inTopRow = [](const Astar::Path&, Vector2Int cell, int) { return cell.y == 2; };
    // With a test for the goal, the given target no longer counts: it equals the start here, yet
    // the search goes on up to the first cell of the top row.
    EXPECT_EQ(Text(Astar::FindPath(3, 3, {0, 0}, {0, 0}, inside, inTopRow)), "00 01 02");
}

/// Writes down where markers arrive.
class Trace final : public FollowPathAnimationExtension {
public:
    void OnReachedNextTarget(GravityHintPaths&, FollowPathAnimation&, Board&, BoardModel&,
                             Vector2Int coords) const override {
        cells.push_back(coords);
    }

    // Mutable because the callback that fills it is const.
    mutable Astar::Path cells;
};

class GravityHintTest : public BoardTest {
protected:
    GravityHintTest() {
        AddModifier('G', IdleKind<Data::Modifiers::GeneratorData>::Place());
        AddModifier('Q', IdleKind<Data::Modifiers::SequenceGeneratorData>::Place());
        look->SetDifficulty(Data::Difficulty::Normal);
        look->SetGravityHintAnimation(NodeTemplate());
        look->SetGravityHintSpeed(10);
        look->SetGravityHintAnimationLinger(0.5f);
        look->SetGravityHintFrequency(1);
        look->SetGravityHintExtensions({trace});
    }

    std::vector<std::string> Paths(const Rows& rows) {
        Load(rows);
        GravityHintPaths paths(GetBoard().GetBoardModel());
        paths.BuildPaths(GetBoard().GetLevelData().Stages());
        std::vector<std::string> texts;
        for (const HintPath& path : paths.GetPathsForStage(0)) {
            texts.push_back(Text(path));
        }
        return texts;
    }

    // The board's children are counted before the hint exists, so that Markers() can subtract them
    // and give only what the hint added.
    void Show(const Rows& rows) {
        Load(rows);
        m_otherViews = GetBoard().View()->GetBoard()->ChildCount();
        Data::BoardData data;
        data.SetLabelingData({look});
        hint.emplace(GetBoard(), GetBoard().GetBoardModel(), data, GetBoard().GetLevelData().Stages());
        hint->ShowHints(0);
    }

    int Markers() const { return GetBoard().View()->GetBoard()->ChildCount() - m_otherViews; }

    std::shared_ptr<Data::BoardLabelingData> look = std::make_shared<Data::BoardLabelingData>();
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    std::optional<GravityHint> hint;

private:
    int m_otherViews = 0;
};

TEST_F(GravityHintTest, PathsFollowGravityFromTheGeneratorsLongestFirst) {
    // The sequence generator at (2, 2) starts no path, and the left path ends at (0, 1) because
    // the cell below is missing.
    EXPECT_THAT(Paths({".G .G .Q", ". . .", "_ . ."}), ElementsAre("12 11 10", "02 01"));
    EXPECT_THAT(Paths({".G _", ".v> .", ". ."}), ElementsAre("02 01 (01 11 10) (01 00)"));
    // The arrows form a ring; the path stops before it would enter its first cell again.
    EXPECT_THAT(Paths({".G> .v", ".^ .<"}), ElementsAre("01 11 10 00"));
}

TEST_F(GravityHintTest, ForksThatLeadIntoEachOtherEnd) {
    EXPECT_THAT(Paths({".G _", ".>v .<v"}), ElementsAre("01 00 (00 10 (10) (10)) (00)"));
    Rows field(9, ".^>v< .^>v< .^>v< .^>v< .^>v< .^>v< .^>v< .^>v< .^>v<");
    // Five characters are the whole first cell, which becomes a generator. Every other cell forks
    // four ways, so following forks back into visited cells would never finish.
    field[0].replace(0, 5, ".G");
    EXPECT_EQ(Paths(field).size(), 1u);
}

TEST_F(GravityHintTest, AMarkerSplitsAtForksSpreadsIntoSideChannelsAndLingers) {
    Show({".G _ _", ".v> . _", ". . ."});
    EXPECT_EQ(Markers(), 1);
    ASSERT_TRUE(RunUntil([&] { return trace->cells.size() == 8; }));
    // Both branches start at 01 again, hence its three entries. Cell 20 lies on no path from the
    // generator; the marker at 10 spreads into it from the side.
    EXPECT_EQ(Text(trace->cells), "02 01 01 01 11 00 10 20");
    EXPECT_EQ(Markers(), 4);
    // Just longer than the linger time of 0.5, so the markers must be gone.
    RunSeconds(0.6f);
    EXPECT_EQ(Markers(), 0);
}

TEST_F(GravityHintTest, HintsRepeatAfterEnoughStepsAndStopTheOldMarkers) {
    Show({".G", ".", "."});
    RunSeconds(0.15f);
    for (int step = 0; step < 55; ++step) {
        hint->Update();
    }
    RunSeconds(0.1f);
    // After 55 steps there is no new round yet, and the first marker has reached two of three
    // cells.
    EXPECT_EQ(Text(trace->cells), "02 01");
    for (int step = 0; step < 10; ++step) {
        hint->Update();
    }
    // By 65 steps the hints have started again. One marker, not two, means that the old one was
    // removed, and 00 never appears in the trace.
    EXPECT_EQ(Markers(), 1);
    RunSeconds(0.15f);
    hint->Dispose();
    EXPECT_EQ(Markers(), 0);
    RunSeconds(1);
    EXPECT_EQ(Text(trace->cells), "02 01 02");
}

TEST_F(GravityHintTest, TheExpansiveExtensionRepeatsAShortPathBesideALongOne) {
    const Rows rows{".G _", ". _", ". _", ". .G", ". _", ". _"};
    Show(rows);
    RunSeconds(2);
    // The path at (1, 2) is one cell long beside a column of six. Update() is never called here,
    // so the second visit below comes from the extension and not from a new round.
    EXPECT_EQ(std::ranges::count(trace->cells, Vector2Int(1, 2)), 1);

    trace->cells.clear();
    look->SetGravityHintAnimationLinger(0);
    look->SetGravityHintExtensions({trace, std::make_shared<ExpansiveExtension>()});
    Show(rows);
    RunSeconds(2);
    EXPECT_EQ(std::ranges::count(trace->cells, Vector2Int(1, 2)), 2);
}

} // namespace
} // namespace Vesk::GravityHints
