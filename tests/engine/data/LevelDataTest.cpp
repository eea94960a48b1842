/*
 * Checks how a level written as a drawn grid with a legend turns into slots, pieces and stages,
 * and how mistakes in it are reported. The fixture registers the kinds and a base level that holds
 * the shared legend. Load writes a small level on top of it and reads it back through the
 * resources. Expected coordinates count from the lower left, although the grid is drawn from the
 * top.
 */
#include "engine/data/LevelData.h"

#include "engine/data/modifiers/GeneratorData.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace Vesk::Data {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Cell = Vector2Int;

// Stands in for a generator kind so that the legend can name one. The tests read only the
// placement data, so no instance is built.
class InertGeneratorKind final : public Modifiers::ModifierFamily<Modifiers::GeneratorData> {
    Modifiers::ModifierPtr Build(const Modifiers::GeneratorData&, const LevelData*, ISlot&, Board&) const override {
        return nullptr;
    }
};

class LevelDataTest : public Testing::EngineTest {
protected:
    LevelDataTest() {
        AddBlockerKind('I').SetSize({2, 1});
        PieceType& big = AddPieceKind('B');
        big.SetBigPiece(true);
        big.SetSize({2, 2});
        Host::GetResources().Add("Modifiers/Generator", std::make_shared<InertGeneratorKind>());
        WriteContent("Levels/_Base", R"({
            "$type": "LevelData",
            "everyCell": {"piece": "Pieces/?"},
            "legend": {
                "r": {"color": 0}, "1": {"colorSet": 1}, "e": {"empty": true}, "B": {"piece": "Pieces/B"},
                "i": {"blockers": ["Blockers/I"]}, "←": {"gravity": "Left"}, "g": {"group": 0},
                "G": {"modifiers": ["Modifiers/Generator"]}
            }})");
    }

    // A fresh number gives each call a path of its own, so several levels can be loaded in one
    // test. The members follow a comma and must not be empty. Legend entries among them add to
    // those of the base level.
    std::shared_ptr<LevelData> Load(const std::string& members) {
        const std::string path = "Levels/" + std::to_string(++m_levels);
        WriteContent(path, R"({"$extends": "Levels/_Base", )" + members + "}");
        return Host::GetResources().Require<LevelData>(path);
    }

    static std::vector<Cell> CellsOf(const StageData& stage) {
        std::vector<Cell> cells;
        std::ranges::transform(stage.Slots(), std::back_inserter(cells), &SlotData::Coords);
        return cells;
    }

private:
    int m_levels = 0;
};

TEST_F(LevelDataTest, TheLettersOfACellAddUpAndTheTopRowIsTheHighest) {
    const auto level = Load(R"("maxMoves": 7, "colors": [2, {"color": 4, "weight": 3}], "stages": [{}],
                               "grid": ["-  ri←  1",
                                        "1  e    r1"])");

    EXPECT_EQ(level->MaxMoves(), 7);
    // A colour given as a bare number gets the weight 1.
    EXPECT_EQ(level->AvailablePieces().at(0).Weight(), 1);
    EXPECT_EQ(level->AvailablePieces().at(1).Color(), 4);
    EXPECT_FALSE(level->GetSlot(0, 1)->IsEnabled());
    EXPECT_EQ(level->GetSlot(1, 0)->GetPiece(), nullptr);
    EXPECT_EQ(level->GetSlot(3, 0), nullptr);

    const SlotData& iced = *level->GetSlot(1, 1);
    EXPECT_EQ(iced.GetPiece()->Type(), &Plain());
    EXPECT_EQ(iced.GetPiece()->Color(), 0);
    EXPECT_EQ(iced.Blockers().at(0).Size(), Cell(2, 1));
    EXPECT_EQ(iced.Gravities(), Direction::Left);

    // The cell reads r1: the colour set leaves no fixed colour, although r alone would have given
    // 0.
    EXPECT_EQ(level->GetSlot(2, 0)->GetPiece()->Color(), kNoColor);
    EXPECT_THAT(level->GetCoordsWithColorSet(1), ElementsAre(Cell(0, 0), Cell(2, 0), Cell(2, 1)));
    // Cells without a group answer to -1. Of the six, only the disabled one is left out; the empty
    // one counts.
    EXPECT_EQ(level->GetCoordsWithGroup(-1).size(), 5u);
}

TEST_F(LevelDataTest, ABigPieceClearsTheCellsThatItCovers) {
    const auto level = Load(R"("grid": ["B . .", ". . ."], "stages": [{}])");

    EXPECT_EQ(level->GetSlot(0, 1)->GetPiece()->Size(), Cell(2, 2));
    // The base level gives every cell a piece, so those under the big piece have to be emptied;
    // {2, 1} lies outside and keeps its own.
    for (const Cell& covered : {Cell(1, 1), Cell(0, 0), Cell(1, 0)}) {
        EXPECT_EQ(level->GetSlot(covered.x, covered.y)->GetPiece(), nullptr);
    }
    EXPECT_NE(level->GetSlot(2, 1)->GetPiece(), nullptr);
}

TEST_F(LevelDataTest, AModifierStartsFromTheDefaultsOfItsKind) {
    const auto level = Load(R"("grid": ["G H"], "stages": [{}], "legend": {
        "H": {"modifiers": [{"type": "Modifiers/Generator", "pieces": [{"type": "Pieces/S", "concurrentAmount": 2}]}]}})");
    const auto entriesAt = [&](int x) {
        return dynamic_cast<const Modifiers::GeneratorData&>(*level->GetSlot(x, 0)->Modifiers().at(0))
            .GetGenerationListCopy();
    };

    // Named by its path alone, the generator has one entry for the plain kind. A written list
    // takes the place of that entry instead of adding to it.
    EXPECT_EQ(entriesAt(0).at(0).Type(), &Plain());
    ASSERT_EQ(entriesAt(1).size(), 1u);
    const Modifiers::PieceGenerationData written = entriesAt(1)[0];
    EXPECT_EQ(written.Type(), &Special());
    EXPECT_EQ(std::tuple(written.Color(), written.Weight(), written.FixedCount(), written.MaxCount()),
              std::tuple(kNoColor, 1, -1, 2));
}

TEST_F(LevelDataTest, AStageIsTheWholeBoardAnAreaADrawingOrAList) {
    const auto level = Load(R"("grid": [". . -", ". . ."], "stages": [
        {}, {"area": [[2, 1], [1, 0]]}, {"grid": ["x . -", ". . x"]}, {"cells": [[1, 1]], "goals": [{"followCamera": true}]}])");
    const std::vector<StageData>& stages = level->Stages();

    EXPECT_EQ(CellsOf(stages.at(0)).size(), 5u);
    // The corners may come in either order. The area spans four cells, but {2, 1} is disabled in
    // the grid and is passed over quietly.
    EXPECT_THAT(CellsOf(stages.at(1)), ElementsAre(Cell(1, 0), Cell(1, 1), Cell(2, 0)));
    EXPECT_THAT(CellsOf(stages.at(2)), ElementsAre(Cell(0, 1), Cell(2, 0)));
    EXPECT_THAT(CellsOf(stages.at(3)), ElementsAre(Cell(1, 1)));
    EXPECT_FALSE(stages[0].IsFollowCamera());
    EXPECT_TRUE(stages[3].IsFollowCamera());
}

TEST_F(LevelDataTest, AMistakeIsRefusedWithItsFileAndReason) {
    // Messages count rows and cells from 1, starting at the top, while bracketed pairs are board
    // coordinates from 0. A cell that a stage names or draws must exist, so even a disabled one is
    // refused as off the board. The last case places the oversized stage second, to show that the
    // reported index is that of the faulty stage and not simply 0.
    const std::pair<const char*, const char*> mistakes[] = {
        {R"("grid": [". .", "."], "stages": [{}])", "ragged: row 2 has 1 cells"},
        {R"("grid": [". .", ". rq"], "stages": [{}])", "'q' in row 2, cell 2 is not in the legend"},
        {R"("stages": [{}])", "the grid is empty"},
        {R"("grid": [". ."])", "no stage"},
        {R"("grid": ["- -"], "stages": [{}])", "the stage has no cell"},
        {R"("grid": [". ."], "stages": [{"cells": [[2, 0]]}])", "[2, 0] is off the board"},
        {R"("grid": [". -"], "stages": [{"grid": ["x x"]}])", "[1, 0] is off the board"},
        {R"("grid": [". ."], "stages": [{"area": [[0, 0], [1, 1]]}])", "[1, 1] is off the board"},
        {R"("grid": [". ."], "stages": [{"grid": ["x"]}])", "expected 1 rows of 2 cells"},
        {R"("grid": ["B .", ". -"], "stages": [{}])", "no room for the big piece in row 1, cell 1"},
        {R"("grid": ["g"], "stages": [{}])", "no group 0"},
        {R"("grid": ["."], "stages": [{}], "legend": {"z": {"modifiers": [{}]}})", "legend.z.modifiers.0"},
        {R"("grid": [". . . . . . . . . . . ."], "stages": [{}])", "stages.0: the stage spans 12 columns and 1 rows"},
        {R"("grid": [".", ".", ".", ".", ".", ".", ".", ".", ".", "."], "stages": [{}])",
         "stages.0: the stage spans 1 columns and 10 rows"},
        {R"("grid": [". . . . . . . . . . . ."], "stages": [{"area": [[0, 0], [5, 0]]}, {}])",
         "stages.1: the stage spans 12 columns"},
    };
    for (const auto& [members, reason] : mistakes) {
        try {
            Load(members);
            // Reached only if Load accepted the level; without this line a missing error would
            // pass unnoticed.
            ADD_FAILURE() << "Accepted: " << members;
        } catch (const Host::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(reason));
            EXPECT_THAT(error.File(), HasSubstr("Levels/"));
        }
    }
}

// The view shows a stage whole, or frames the piece that it follows: a board larger than the view is played in stages.
TEST_F(LevelDataTest, ABoardLargerThanTheViewIsPlayedInStagesThatFitOrFollowAPiece) {
    const char* wide = R"("grid": [". . . . . . . . . . . ."], "stages": )";
    EXPECT_NO_THROW(Load(std::string(wide) + R"([{"area": [[0, 0], [5, 0]]}, {"area": [[6, 0], [11, 0]]}])"));
    // With no area given, the stage covers twelve columns, which is refused elsewhere. Here the
    // goal that follows a piece makes it acceptable.
    EXPECT_NO_THROW(Load(std::string(wide) + R"([{"goals": [{"followCamera": true}]}])"));
}

TEST_F(LevelDataTest, ADrawnLevelSurvivesItsStoredForm) {
    const std::string stored =
        Host::ToFieldJson(*Load(R"("grid": ["G ri", "- 1"], "colors": [1], "stages": [{"cells": [[1, 0]]}])"));

    // The stored text uses the plain fields instead of the grid and legend. Reading it and writing
    // it again must give the same text, or levels would change each time they are saved.
    const auto reread = Host::FromContentJson<LevelData>(stored);

    EXPECT_EQ(Host::ToFieldJson(reread), stored);
    EXPECT_EQ(reread.GetSlot(1, 1)->Blockers().size(), 1u);
    // A board of 2 by 1 needs two slots, and a list with one is refused.
    EXPECT_THROW((void)Host::FromContentJson<LevelData>(R"({"m_width": 2, "m_height": 1, "m_slots": [{}]})"),
                 Host::ContentError);
}

TEST(StageDataTest, CountsItsCellsInADirectionAndKnowsItsBounds) {
    const StageData stage({{2, 3}, {3, 3}, {4, 3}, {6, 3}, {3, 1}});

    // The start is not counted: {3, 3} and {4, 3} make 2, and the gap at x = 5 ends the count
    // before {6, 3}.
    EXPECT_EQ(stage.CountSlotsInDirection({2, 3}, Direction::Right), 2);
    // The third argument is the count to start from, so with no neighbour to the right it comes
    // back unchanged.
    EXPECT_EQ(stage.CountSlotsInDirection({4, 3}, Direction::Right, 5), 5);
    // Without a direction the walk would stay on its own cell forever, so the answer has to be 0
    // at once.
    EXPECT_EQ(stage.CountSlotsInDirection({3, 3}, Direction::None), 0);
    // The bounds run from the lowest to the highest x, then y, with both ends included: 2 to 6 and
    // 1 to 3.
    EXPECT_EQ(stage.GetBoundaries(), (StageData::Boundary{2, 6, 1, 3}));
}

} // namespace
} // namespace Vesk::Data
