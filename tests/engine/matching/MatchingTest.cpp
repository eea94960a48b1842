/*
 * Checks matching from three sides: how equal colours form groups, which shapes are taken from a
 * group, and which moves and colours the board allows. Boards are drawn as text with the top row
 * first. Raising the stabilised event for a cell makes the resolver look at its group, so tests
 * use it to choose when matching starts, and then let the board run until it rests. The finder and
 * the validator try out changes, so their tests also check that the picture stays the same.
 */
#include "engine/matching/AvailableMatch3Finder.h"
#include "engine/matching/BoardResourcesInfo.h"
#include "engine/matching/ShapeResolver.h"
#include "tests/engine/matching/FakeModifiers.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk::Matches {
namespace {

using namespace Testing;
using testing::_;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

// Numbered as the letters r, g and b are in the drawings.
constexpr int kRed = 0, kGreen = 1, kBlue = 2;

class MatchingTest : public BoardTest {
protected:
    IColorGroupDatabase& Database() const {
        // The cast to a reference throws if the board uses another resolver, so a wrong set-up
        // fails here at once.
        return dynamic_cast<ShapeResolver&>(GetBoard().MatchResolver()).GetColorGroupDatabase();
    }

    // Gives 0 for a cell without a group, which includes a lone piece that has no neighbour of its
    // colour.
    int GroupSizeAt(Vector2Int coords) const {
        const auto group = Database().GetColorGroupAt(&SlotAt(coords));
        return group ? group->Size() : 0;
    }

    void Settle(Vector2Int coords) { Events().Slot.OnStabilized(SlotAt(coords)); }

    /// As "order origin direction: cells special".
    std::vector<std::string> Moves() const {
        const auto place = [](const ISlot* slot) { return fmt::format("{}{}", slot->Coords().x, slot->Coords().y); };
        std::vector<std::string> moves;
        for (const AvailableMatch& move : GetBoard().AvailableMatchFinder().GetAvailableMatches()) {
            // Turns the direction into a sign by its clockwise index: 2 gives (2 + 2) / 2 = 2,
            // which is '>'. A move made on a single cell, such as a double tap, shows '*'.
            std::string& text = moves.emplace_back(fmt::format("{} {}{}:", move.Order, place(move.Origin),
                                                               "*^>v<"[(ClockwiseIndex(move.Direction) + 2) / 2]));
            for (const ISlot* slot : move.Slots) {
                text += " " + place(slot);
            }
            text += move.ReplacementPiece.empty() ? "" : " " + move.ReplacementPiece;
        }
        return moves;
    }
};

// Colour groups

TEST_F(MatchingTest, AMatchThatWaitedForAPieceIsMadeWhenThatPieceFallsPast) {
    // In the second board the piece also joins the line to an older group, which must not swallow it.
    for (const Rows& rows : {Rows{"g b y r b y", "r r r . g b", "b y g . y g", "g b y . b y"},
                             Rows{"g b y r b y", "r r r . r r", "b y g . y g", "g b y . b y"}}) {
        Load(rows);
        // The red above the gap starts to fall. It is passing (3, 2) when the line beside it
        // settles, so the three reds wait for a possible fourth.
        Events().Slot.OnDestabilized(SlotAt({0, 2}));
        RunSteps();
        ASSERT_EQ(SlotAt({3, 2}).Color(), kRed);
        Settle({2, 2});
        Settle({4, 2});
        ASSERT_FALSE(PieceAt({2, 2}).WillBeDestroyed());

        RunUntilIdle();

        // The red fell on to the bottom row. The three were matched without it, and the pieces
        // above them dropped into their place.
        EXPECT_THAT(Picture(), ElementsAre(StartsWith(". . ."), StartsWith("g b y"), _, EndsWith("r b y"))) << rows[1];
    }
}

TEST_F(MatchingTest, AGroupIsFilledDepthFirstClockwiseFromUp) {
    Load({"g r r", "r rS b", "b r r"});
    // The search goes as deep as it can before it tries the next side: up to (1, 2), on to (2, 2),
    // back, then down to (1, 0) and (2, 0), and left last. Results that depend on the order of
    // cells rest on this.
    EXPECT_THAT(ColorGroupFinder::FindGroupAt(&SlotAt({1, 1})).GetCoordsList(),
                ElementsAre(Vector2Int(1, 1), Vector2Int(1, 2), Vector2Int(2, 2), Vector2Int(1, 0), Vector2Int(2, 0),
                            Vector2Int(0, 1)));
}

TEST_F(MatchingTest, AFallingMemberHoldsItsGroupBackAndHidesWhatLiesBeyond) {
    Load({"r r r r r"});
    SlotAt({3, 0}).SetUnstable();
    Events().Slot.OnDestabilized(SlotAt({3, 0}));
    const ColorGroup group = ColorGroupFinder::FindGroupAt(&SlotAt({0, 0}));
    // The falling piece at 3 counts as a member, but the search doesn't go past it, so the fifth
    // red stays out and the group can't be matched yet.
    EXPECT_EQ(group.Size(), 4);
    EXPECT_FALSE(group.IsFullyExpanded());
    EXPECT_FALSE(GetBoard().MatchResolver().ActivateMatchesOnSlot(SlotAt({0, 0})));
    RunUntilIdle();
    // Once piece 3 rests, four reds match and leave a special; the fifth red isn't drawn in.
    EXPECT_THAT(Picture(), ElementsAre("rS . . . r"));
}

TEST_F(MatchingTest, ASettledCellJoinsTwoGroupsAndALeavingOneSplitsThem) {
    Load({"r g g r", "r . r r", "r b b y"});
    GetBoard().ReplacePieceWithType(SlotAt({1, 1}), Plain(), kRed, false);
    // Told to the database alone, so that the groups join without the match that Settle() would
    // set off.
    Database().OnSlotStabilized(&SlotAt({1, 1}));
    // Three reds on the left, three on the right and the new one make 7, all in one shared group.
    EXPECT_EQ(GroupSizeAt({0, 0}), 7);
    EXPECT_EQ(Database().GetColorGroupAt(&SlotAt({0, 0})), Database().GetColorGroupAt(&SlotAt({3, 2})));
    SlotAt({1, 1}).Clear();
    EXPECT_EQ(GroupSizeAt({0, 0}), 3);
    EXPECT_EQ(GroupSizeAt({3, 2}), 3);
    EXPECT_EQ(GroupSizeAt({1, 1}), 0);
}

TEST_F(MatchingTest, ARecolouredPieceLeavesItsOldGroup) {
    Load({"r r b"});
    GetBoard().ChangePieceColor(SlotAt({1, 0}), kBlue);
    Settle({1, 0});
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre("r b b"));

    Load({"r r g", "g r r"});
    GetBoard().ChangePieceColor(SlotAt({1, 1}), kBlue);
    // The old group of four breaks apart: (0, 1) is left alone and has no group, while the two
    // reds below remain a pair.
    EXPECT_EQ(GroupSizeAt({0, 1}), 0);
    EXPECT_EQ(GroupSizeAt({2, 0}), 2);
}

// Shapes

TEST_F(MatchingTest, TheHeaviestShapesThatDoNotOverlapAreMatched) {
    AddBlockerKind('L').SetBlockMatch(true);
    AddBlockerKind('G').SetBlockGravity(true);
    const struct {
        Rows before, after;
    } cases[] = {
        {{"r g", "r r"}, {"r g", "r r"}},
        {{"_ rG _ _", "_ rG _ _", "r r r r"}, {"_ rG _ _", "_ rG _ _", "rS . . ."}},
        {{"r r r _ _", "_ _ r r r"}, {". . . _ _", "_ _ . . ."}},
        {{"r r rL r r r"}, {"r r rL . . ."}},
    };
    for (const auto& [before, after] : cases) {
        Load(before);
        Settle({GetBoard().GetBoardModel().Width() - 1, 0});
        RunUntilIdle();
        EXPECT_EQ(Picture(), after);
    }
}

TEST_F(MatchingTest, TheSpecialDependsOnTheWayItsPieceMoved) {
    const auto rule = std::make_shared<Data::ShapeData>();
    rule->SetShapes({{.Right = 2}});
    rule->SetHorizontalPieceType(&Special());
    Load({"r r r"});
    const ColorGroup group = ColorGroupFinder::FindGroupAt(&SlotAt({1, 0}));
    for (const bool horizontal : {false, true}) {
        // The flag is set on a piece other than the one where the group was started, so the rule
        // looks through the members. The shape is found both times; only its special depends on
        // the flag.
        PieceAt({0, 0}).SetHorizontalSwap(horizontal);
        const auto shapes = ShapeFinder({rule}).FindShapes(GetBoard(), group, false);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].ReplacementPiece, horizontal ? &Special() : nullptr);
    }
}

TEST_F(MatchingTest, AMatchSpreadsThenActivatesThenAnnouncesItsSpecialOnEveryCell) {
    const auto paint = IdleKind<Data::Modifiers::ModifierData>::Place();
    Load({"r r r r g"});
    SlotAt({2, 0}).TryToSpreadModifier(paint->Type());
    EventLog log;
    log.Watch(Events().Slot.ActivatedByMatch, "hit");
    log.Watch(Events().Piece.CreatedByShape, "made");
    const BoardResourcesInfo resources(GetBoard());

    // Asking for the match only looks; the empty log shows that nothing was activated.
    EXPECT_EQ(GetBoard().MatchResolver().FindMatchFromSlot(GetBoard(), SlotAt({1, 0})).size(), 4u);
    EXPECT_THAT(log.Take(), IsEmpty());
    Settle({1, 0});
    // All cells are hit before the special is announced, and it is announced once for each of the
    // four cells it came from.
    EXPECT_THAT(log.Take(), ElementsAre("hit 0,0", "hit 1,0", "hit 2,0", "hit 3,0", "made 0,0", "made 1,0", "made 2,0",
                                        "made 3,0"));
    // The modifier lay on cell 2 alone and spread over the matched cells, but not to the green
    // one.
    EXPECT_TRUE(SlotAt({0, 0}).IsSpread());
    EXPECT_FALSE(SlotAt({4, 0}).IsSpread());
    // The counter was created before the match and follows it: one kind of resource, four pieces.
    ASSERT_EQ(resources.GetResources().size(), 1u);
    EXPECT_EQ(resources.GetResources()[0].count, 4);
}

// Possible moves

TEST_F(MatchingTest, MovesAreListedBestFirst) {
    AddBlockerKind('L').SetBlockSwap(true);
    BlockerType& wrapping = AddBlockerKind('P');
    wrapping.SetPieceBlocker(true);
    wrapping.SetBlockMatch(true);
    const auto kind = [&](char letter) -> PieceType& {
        PieceType& type = AddPieceKind(letter);
        type.SetWeight(7);
        return type;
    };
    // T answers a double tap, A any swap, C a swap with a coloured piece, and D both a double tap
    // and such a swap.
    kind('T').SetActivateOnDoubleTap(true);
    kind('A').SetActivateOnSwap(true);
    kind('C').SetActivateOnSwapWithColor(true);
    PieceType& both = kind('D');
    both.SetActivateOnDoubleTap(true);
    both.SetActivateOnSwapWithColor(true);
    AddCombination(Special(), Special(), kind('X'));
    const struct {
        Rows rows;
        std::vector<std::string> moves;
    } cases[] = {
        {{"r r g r"}, {"3 30<: 00 10"}},
        {{"r r g rL"}, {}},
        {{"r r . r"}, {}},
        {{"r r X r"}, {"3 30<: 00 10"}},
        {{"g g r y", "r r g r"}, {"4 21v: 00 10 30 S", "3 30<: 00 10", "3 20^: 01 11"}},
        {{"r r g rP"}, {}},
        {{"T rS gS"}, {"2007 10>: 10 20", "2007 20<: 20 10", "1007 00*: 00"}},
        {{"rL A g"}, {"1007 10>: 10 20"}},
        {{"X C g"}, {"1007 10>: 10 20"}},
        {{"X D g"}, {"1007 10*: 10", "1007 10>: 10 20"}},
    };
    for (const auto& [rows, moves] : cases) {
        Load(rows);
        EXPECT_EQ(Moves(), moves) << rows[0];
        EXPECT_EQ(GetBoard().AvailableMatchFinder().HasAvailableMatches(false), !moves.empty()) << rows[0];
        // The finder must leave the board as it was after trying its swaps.
        EXPECT_EQ(Picture(), rows);
    }
    // The red lands at (2, 0) and touches a row of three that L keeps from being swapped. That row
    // isn't a line through the moved piece, yet it counts as the move's match.
    Load({"rL rL rL _", "_ _ g r"});
    EXPECT_THAT(Moves(), ElementsAre("3 30<: 01 11 21"));
    // With this setting a piece may move into an empty cell, so the gap no longer rules out the
    // move.
    Settings().SetSwapOnEmptySlots(true);
    Load({"r r . r"});
    EXPECT_THAT(Moves(), ElementsAre("3 30<: 00 10"));
}

TEST_F(MatchingTest, TheCheapTestMissesAMoveThatOnlyMakesASquare) {
    AddShape(5, {{.Up = 1, .Right = 1, .UpRight = 1}});
    AddBlockerKind('L').SetBlockSwap(true);
    Load({"r rL _", "r g r"});
    // Moving the red from (2, 0) to (1, 0) completes a 2 by 2 square and no line. The full list
    // holds this move, but the quick check answers false.
    EXPECT_THAT(Moves(), ElementsAre("5 20<: 00 01 11"));
    EXPECT_EQ(GetBoard().AvailableMatchFinder().GetSlotsWithAvailableMatches().size(), 3u);
    EXPECT_FALSE(GetBoard().AvailableMatchFinder().HasAvailableMatches(false));
}

TEST_F(MatchingTest, AReadyMatchIsRuledOutByTheColoursAlone) {
    AddShape(5, {{.Up = 1, .Right = 1, .UpRight = 1}});
    const struct {
        Rows rows;
        bool mayMatch;
    } cases[] = {
        {{"r g r", "g r g"}, false},    {{"r g r r"}, false},          {{"g r r r"}, true},
        {{"r g", "r g", "g r"}, false}, {{"r g", "r g", "r r"}, true}, {{"g r r", "g r r"}, true},
    };
    for (const auto& [rows, mayMatch] : cases) {
        Load(rows);
        auto& finder = dynamic_cast<AvailableMatch3Finder&>(GetBoard().AvailableMatchFinder());
        EXPECT_EQ(finder.MayHoldReadyMatch(), mayMatch) << rows[0];
    }
}

TEST_F(MatchingTest, AColourIsJudgedByTheMatchAndTheMoveThatItMakes) {
    const struct {
        Rows rows;
        bool allow, force, forbid;
    } cases[] = {
        {{"y r r"}, false, false, false}, {{"r r", "y r"}, false, false, false}, {{"y r g r"}, true, true, false},
        {{"y g r r"}, true, true, false}, {{"y r g b"}, true, false, true},
    };
    for (const auto& [rows, allow, force, forbid] : cases) {
        Load(rows);
        const auto isValid = [&](AvailableMatches mode) {
            return GetBoard().ColorValidator().IsColorValidForSlot(SlotAt({0, 0}), kRed, mode);
        };
        EXPECT_EQ(isValid(AvailableMatches::Allow), allow) << rows[0];
        EXPECT_EQ(isValid(AvailableMatches::Force), force) << rows[0];
        EXPECT_EQ(isValid(AvailableMatches::Forbid), forbid) << rows[0];
        EXPECT_EQ(Picture(), rows);
    }
}

TEST_F(MatchingTest, NoColourIsDrawnWhenNoneIsValid) {
    const auto level = Draw({"y r r"});
    level->SetAvailablePieces({{kRed, 1}, {kGreen, 1}, {kBlue, 0}});
    LoadLevel(level);
    IColorValidator& validator = GetBoard().ColorValidator();
    // Red would make a line and blue has weight 0, which leaves green. With green excluded as
    // well, no colour is returned.
    EXPECT_EQ(validator.FindValidColor(SlotAt({0, 0}), AvailableMatches::Allow), kGreen);
    EXPECT_EQ(validator.FindValidColor(SlotAt({0, 0}), AvailableMatches::Allow, kGreen), kNoColor);
    RandomGenerator twin = GetBoard().GetRandomGenerator();
    EXPECT_EQ(validator.FindValidColor(SlotAt({0, 0}), AvailableMatches::Force), kNoColor);
    // A failed search takes no random number, so it doesn't shift the draws that follow.
    EXPECT_EQ(GetBoard().GetRandomGenerator().Next(), twin.Next());
}

} // namespace
} // namespace Vesk::Matches
