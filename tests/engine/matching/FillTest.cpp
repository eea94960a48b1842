/*
 * Checks how a level's open cells are filled on loading: random colours, colour sets, repairs of a
 * board without a move, and things scattered over a group. A level is drawn as text, given weights
 * or a group, loaded, and compared with its picture and its logged warnings. Rows run from top to
 * bottom, so y is 0 in the last one. Since filling is random, many tests reload one level with a
 * range of seeds and expect a rule to hold for each.
 */
#include "engine/data/modifiers/RevealData.h"
#include "tests/engine/matching/FakeModifiers.h"
#include "tests/fixtures/engine/BoardTest.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using Data::Modifiers::ModifierData;
using testing::ElementsAre;
using testing::IsEmpty;

class FillTest : public BoardTest {
protected:
    FillTest() {
        // These marks extend the drawings: "?#!" is a cell of random colour in group 0 that must
        // make no move, and the digits 0 and 1 are plain pieces whose colour comes from that
        // colour set.
        Legend('!', [](SlotData& slot) { slot.SetForceNoMatch(true); });
        Legend('#', [](SlotData& slot) { slot.SetGroup(0); });
        for (const int set : {0, 1}) {
            Legend("01"[set], [this, set](SlotData& slot) {
                Data::Piece::PieceData piece(&Plain());
                piece.SetColorSet(set);
                slot.SetPiece(piece);
            });
        }
    }

    // The seed has to be set before the load, because the colours are drawn during it. The level
    // is changed in place and keeps seed 24 afterwards, so a later LoadLevel() in the same test
    // uses that one.
    template <class Check>
    void ForSeeds(const std::shared_ptr<Data::LevelData>& level, Check check) {
        for (int seed = 0; seed < 25; ++seed) {
            SCOPED_TRACE(seed);
            level->SetSeed(seed);
            LoadLevel(level, false);
            check();
        }
    }

    bool HasMove() const { return GetBoard().AvailableMatchFinder().HasAvailableMatches(false); }

    // Counts letters in the drawn board, so it serves for pieces and blockers alike, and with '.'
    // for bare cells. A piece of 2 by 2 cells counts four times.
    int CountOf(char letter) const {
        int count = 0;
        for (const std::string& row : Picture()) {
            count += static_cast<int>(std::ranges::count(row, letter));
        }
        return count;
    }

    // The single group gets index 0, the one that the '#' mark assigns to cells.
    std::shared_ptr<Data::LevelData> DrawGroup(const Rows& rows, Data::GroupTypeDataList entries) const {
        const auto level = Draw(rows);
        level->SetGroups({Data::GroupData(std::move(entries))});
        return level;
    }

    template <class Entry, class Kind>
    static std::shared_ptr<Entry> Scatter(int count, const Kind& kind, Vector2Int size = {}) {
        const auto entry = std::make_shared<Entry>();
        entry->SetCount(count);
        entry->SetType(&kind);
        entry->SetSize(size);
        return entry;
    }

    static std::shared_ptr<Data::GroupModifierData> Scatter(int count, const std::shared_ptr<ModifierData>& placement) {
        const auto entry = std::make_shared<Data::GroupModifierData>();
        entry->SetCount(count);
        entry->SetModifierData(placement.get());
        return entry;
    }
};

TEST_F(FillTest, ColourSetsGetDifferentColoursThatMakeNoMatch) {
    const auto level = Draw({"r r 0 1 0 1"});
    level->SetAvailablePieces({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    ForSeeds(level, [&] {
        // Red is 0 and would complete r r r, so the first set must get a higher colour.
        EXPECT_GT(SlotAt({2, 0}).Color(), 0);
        EXPECT_EQ(SlotAt({2, 0}).Color(), SlotAt({4, 0}).Color());
        EXPECT_EQ(SlotAt({3, 0}).Color(), SlotAt({5, 0}).Color());
        EXPECT_NE(SlotAt({2, 0}).Color(), SlotAt({3, 0}).Color());
    });
    // One set on three neighbouring cells makes a match in whatever colour it gets, so the cells
    // stay uncoloured.
    Load({"0 0 0"});
    EXPECT_THAT(Picture(), ElementsAre("? ? ?"));
}

TEST_F(FillTest, ADeadBoardIsRecolouredOrElsePaintedUntilItHasAMove) {
    // In the first board a red in the open cell is enough, as swapping it with g makes three reds.
    // In the other two the drawn pieces all differ, so no colour of the open cell gives three
    // alike and drawn pieces must change as well.
    for (const Rows& rows : {Rows{"r r g ?"}, Rows{"r g ? b"}, Rows{"_ r _", "g ? b", "_ y _"}}) {
        ForSeeds(Draw(rows), [&] { EXPECT_TRUE(HasMove()) << rows[0]; });
    }
    ForSeeds(Draw({"r r g ?"}), [&] { EXPECT_THAT(Picture(), ElementsAre("r r g r")); });
}

TEST_F(FillTest, OnlyTheFirstStageWithoutAMoveIsRepaired) {
    const auto level = Draw({"r r g ? _ g g r ?"});
    // The weight of 1000000 makes blue all but certain for both open cells, which leaves both
    // stages without a move. Only the first is then repaired, b becoming r at (3, 0), while (8, 0)
    // keeps its b.
    level->SetAvailablePieces({{0, 1}, {1, 1}, {2, 1000000}});
    level->SetStages(
        {Data::StageData({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), Data::StageData({{5, 0}, {6, 0}, {7, 0}, {8, 0}})});
    LoadLevel(level);
    EXPECT_THAT(Picture(), ElementsAre("r r g r _ g g r b"));
}

TEST_F(FillTest, ACellThatMustMakeNoMoveMakesNoneIfItCan) {
    const auto level = Draw({"r r g ?!"});
    // Red is a hundred times likelier but would allow a swap with g for three reds, so blue must
    // win under each seed.
    level->SetAvailablePieces({{0, 100}, {2, 1}});
    ForSeeds(level, [&] { EXPECT_THAT(Picture(), ElementsAre("r r g b")); });
    EXPECT_THAT(TakeWarnings(), IsEmpty());

    // With red as the only colour the wish can't be met; the cell is filled all the same and a
    // warning names it.
    level->SetAvailablePieces({{0, 1}});
    LoadLevel(level);
    EXPECT_THAT(Picture(), ElementsAre("r r g r"));
    EXPECT_THAT(TakeWarnings(), ElementsAre("Couldn't initialize force no match on (3, 0)"));
}

TEST_F(FillTest, ALevelWithoutUsableColoursIsStillFilled) {
    const auto level = Draw({"?"});
    // A colour of weight 0 is still used as a last resort, with a warning. With no colours listed
    // there is nothing to fall back on, so the cell stays open and an error is logged.
    level->SetAvailablePieces({{2, 0}});
    LoadLevel(level);
    EXPECT_THAT(Picture(), ElementsAre("b"));
    EXPECT_THAT(TakeWarnings(), ElementsAre("Couldn't initialize random color on (0, 0)"));

    level->SetAvailablePieces({});
    LoadLevel(level);
    EXPECT_THAT(Picture(), ElementsAre("?"));
    EXPECT_THAT(TakeErrors(), ElementsAre("Please activate at least one color on level"));
}

TEST_F(FillTest, AModifierThatDoesNotFitStaysOffItsCell) {
    AddModifier('F', IdleKind<ModifierData>::Place(true));
    AddModifier('N', IdleKind<ModifierData>::Place(false));
    Load({".F .N"});
    EXPECT_THAT(GetBoard().GetSlotsWithModifier<IdleModifier>(false), ElementsAre(&SlotAt({0, 0})));
}

// Groups

TEST_F(FillTest, AGroupScattersItsPiecesOverItsFreeCells) {
    const auto specials = Scatter<Data::GroupPieceData>(2, Special());
    specials->SetColor(kNoColor);
    std::set<Rows> boards;
    // Only cells 0, 1 and 3 are free: 2 has a drawn piece, 4 must make no move and 5 is outside
    // the group. The two specials leave one free cell for six X pieces, and none is placed.
    ForSeeds(DrawGroup({"?# ?# r# ?# ?#! ?"}, {specials, Scatter<Data::GroupPieceData>(6, AddPieceKind('X'))}), [&] {
        EXPECT_EQ(CountOf('S'), 2);
        EXPECT_EQ(CountOf('X'), 0);
        EXPECT_FALSE(IsSpecial({2, 0}) || IsSpecial({4, 0}) || IsSpecial({5, 0}));
        boards.insert(Picture());
    });
    // Two specials on three cells can stand in only three ways, so more than ten pictures also
    // need varying colours.
    EXPECT_GT(boards.size(), 10u);
}

TEST_F(FillTest, BigThingsAreRetriedUntilAllFitAndOtherwiseWhatFitsIsKept) {
    PieceType& piece = AddPieceKind('B');
    piece.SetBigPiece(true);
    BlockerType& blocker = AddBlockerKind('M');
    blocker.SetMultislot(true);
    // Two blocks of 2 by 2 fill the 2 by 4 field only at heights 0 and 2. A first block at height
    // 1 leaves no room for the second, which is why placing must start again. Of three blocks, two
    // fit and are kept.
    for (const int count : {2, 3}) {
        ForSeeds(DrawGroup(Rows(4, "?# ?#"), {Scatter<Data::GroupPieceData>(count, piece, {2, 2}),
                                              Scatter<Data::GroupBlockerData>(count, blocker, {2, 2})}),
                 [&] {
                     EXPECT_EQ(Picture(), Rows(4, "BM BM"));
                     // A blocker that covers four cells counts once.
                     EXPECT_EQ(GetBoard().TypeCount(blocker), 2);
                 });
    }
    // Three of the four cells belong to the group, which is too few for a 2 by 2 piece.
    LoadLevel(DrawGroup({".# .#", ".# ."}, {Scatter<Data::GroupPieceData>(1, piece, {2, 2})}));
    EXPECT_EQ(CountOf('B'), 0);
}

TEST_F(FillTest, ACellTakesOneLayerOfASetAndOneModifierOfAKind) {
    BlockerType& thin = AddBlockerKind('I');
    BlockerType& thick = AddBlockerKind('J');
    // The replacement link makes both kinds layers of one set, and a cell takes one layer of a
    // set. Four layers are asked for but three cells belong to the group, so three are placed;
    // likewise three of the five modifiers.
    thick.SetReplacementBlocker(&thin);
    ForSeeds(
        DrawGroup({".# .# .# ."}, {Scatter<Data::GroupBlockerData>(2, thin), Scatter<Data::GroupBlockerData>(2, thick),
                                   Scatter(5, IdleKind<ModifierData>::Place())}),
        [&] {
            EXPECT_EQ(CountOf('I') + CountOf('J'), 3);
            EXPECT_EQ(CountOf('.'), 1);
            EXPECT_EQ(GetBoard().GetSlotsWithModifier<IdleModifier>(false).size(), 3u);
        });
}

TEST_F(FillTest, ALineWithoutADirectionIsTurnedUntilItFitsAndIsInitialised) {
    using Data::Modifiers::DynamicRevealData;
    const auto line = IdleKind<DynamicRevealData>::Place();
    line->SetLength(3);
    line->SetDirection(Direction::None);
    LoadLevel(DrawGroup({". .# .# .#"}, {Scatter(1, line)}));
    const auto* modifier = SlotAt({1, 0}).FindModifier<IdleModifier>();
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(modifier->isInitialized);
    // The direction was chosen on a placement of the board's own: Right fits cells 1 to 3, while
    // the level's data still says None.
    EXPECT_EQ(dynamic_cast<const DynamicRevealData&>(*modifier->placement).GetDirection(), Direction::Right);
    EXPECT_EQ(line->GetDirection(), Direction::None);
}

} // namespace
} // namespace Vesk
