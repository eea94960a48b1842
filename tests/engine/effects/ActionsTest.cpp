/*
 * Runs piece effects end to end: a special gets an effect built from JSON for a selector and an
 * action, is set off on a small board, and the outcome is read back. Hits arrive in a shared event
 * log, started animations in the probe's runs, and the settled board as rows of text. Tests
 * advance time themselves, which lets them check delays halfway. Rows are written from the top,
 * while y counts from the bottom.
 */
#include "engine/data/modifiers/SpreadData.h"
#include "tests/engine/effects/EffectsTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Data::Piece::AEffect;

const std::string kRow = R"({"$type": "LinearSelector", "horizontalLength": -1})";
const std::string kSameColor = R"({"$type": "MulticolorSelector", "useSelfColor": true})";

class ActionsTest : public WithEffects<BoardTest> {
protected:
    ActionsTest() { hits.Watch(Events().Slot.ActivatedByEffect, "hit"); }

    static std::string Keys(const std::string& selector, const std::string& action) {
        // The action begins with its quoted type name and may go on with more keys, since it is
        // pasted in before the closing brace.
        return fmt::format(R"("selector": {}, "action": {{"$type": {}}}, "animations": ["Probe"])", selector, action);
    }

    /// Sets off the piece there, with specials having this effect.
    void Fire(Vector2Int coords, const std::string& selector, const std::string& action) {
        // The effect is set on the kind, not on the one piece, and has to be there before the
        // piece is activated.
        Special().SetEffects({Make<AEffect>("Effect", Keys(selector, action))});
        PieceAt(coords).Activate(SlotAt(coords));
    }

    EventLog hits;
};

TEST_F(ActionsTest, ActivateHitsGroupByGroupAndReleasesTheCells) {
    AddLayer('I').SetHits(3);
    Load({"r gS b yI"});

    // The order runs outward from column 1: columns 2 and 0 at distance 1, then column 3 at
    // distance 2. The interval of 0.1 takes two steps, hence the empty log after the first.
    Fire({1, 0}, kRow, R"("ActivateAction", "interval": 0.1, "damage": 2)");
    EXPECT_THAT(hits.Take(), ElementsAre("hit 1,0"));
    ASSERT_EQ(probe->runs.size(), 1u);
    EXPECT_EQ(probe->runs[0].index, 1);
    EXPECT_THAT(probe->runs[0].ordered, ElementsAre(0, 1, 1, 2));
    RunSteps();
    EXPECT_THAT(hits.Take(), IsEmpty());
    RunSteps();
    EXPECT_THAT(hits.Take(), ElementsAre("hit 2,0", "hit 0,0"));
    RunSteps(2);
    EXPECT_THAT(hits.Take(), ElementsAre("hit 3,0"));

    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". . . I"});
    // A damage of 2 leaves 1 of the 3 hits.
    EXPECT_EQ(TopBlockerAt({3, 0}).Hits(), 1);
    EXPECT_FALSE(SlotAt({3, 0}).IsSelected());
}

TEST_F(ActionsTest, AnEffectCarriesTheSpreadOnFromWhereItMeetsIt) {
    const auto spread = std::make_shared<Data::Modifiers::SpreadTypeData>();
    const struct {
        std::string selector;
        int spreadCell;
        std::string painted;
    } cases[] = {
        {kRow, 2, "..xx"},
        {kRow, 0, "xxxx"},
        {R"({"$type": "RadiusSelector", "range": 2})", 0, "xxx."},
        {R"({"$type": "RadiusSelector", "range": 2})", 1, ".x.."},
        {kSameColor, 0, "x..x"},
        {R"({"$type": "TargetedSelector", "targetsCount": 1, "forbiddenColor": 1})", 0, "x..x"},
    };
    // A row is worked through from column 0, so a spread met at column 2 marks 2 and 3 but nothing
    // before. The radius does not carry it on from column 1, only from the source.
    for (const auto& [selector, spreadCell, expected] : cases) {
        Load({"rS g g r"});
        SlotAt({spreadCell, 0}).TryToSpreadModifier(spread.get());
        Fire({0, 0}, selector, R"("ActivateAction")");
        RunUntilIdle();
        std::string painted;
        for (const ISlot* slot : GetBoard().GetBoardModel().Slots()) {
            painted += slot->IsSpread() ? 'x' : '.';
        }
        EXPECT_EQ(painted, expected) << selector;
    }
}

TEST_F(ActionsTest, DelayedActivateLetsAReadyMatchGoAsAMatch) {
    Load({"bS y r r g r"});
    hits.Watch(Events().Slot.ActivatedByMatch, "match");

    Fire({0, 0}, kRow, R"("DelayedActivateAction", "interval": 0.05)");
    // Color 0 is 'r', so columns 2 to 5 become four in a row while the effect is still waiting.
    // Columns 2, 3 and 4 then go by the match alone, and the special counted at the end is a new
    // one, as the source has been hit.
    GetBoard().ChangePieceColor(SlotAt({4, 0}), 0);
    RunSteps(4);
    EXPECT_THAT(hits.Take(), IsEmpty());
    RunUntilIdle();
    EXPECT_THAT(hits.Take(), testing::UnorderedElementsAre("match 2,0", "match 3,0", "match 4,0", "match 5,0",
                                                           "hit 5,0", "hit 1,0", "hit 0,0"));
    EXPECT_EQ(CountOf('S'), 1);
}

TEST_F(ActionsTest, RecolorMakesTheBoardLookForMatches) {
    const std::string twoCells = R"({"$type": "LinearSelector", "horizontalLength": 2})";
    Load({"rS g b r y"});
    // Length 2 reaches columns 1 and 2, which turn 'r' and line up with column 3. In the second
    // run color 4 is 'p', which makes no line.
    Fire({0, 0}, twoCells, R"("RecolorAction")");
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". . . . y"});

    Load({"rS g b r y"});
    Fire({0, 0}, twoCells, R"("RecolorAction", "replacePieceColor": true, "color": 4)");
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". p p r y"});
}

TEST_F(ActionsTest, ReplacePieceSparesTheFirstCellAndSetsOffWhatIsCovered) {
    AddPieceKind('B').SetColored(true);
    AddLayer('I');
    Load({"r g rS b rI"});

    // Column 0 becomes a 'B' of color 3, 'y'. The source at column 2 is used up, not replaced, and
    // at column 4 the piece goes while its cover stays. Weight 0 keeps 'S' out of the draw.
    Fire({2, 0}, kSameColor, R"("ReplacePieceAction", "replacePieceColor": true,
                                "targetPieces": [{"type": "Pieces/B", "color": 3}, {"type": "Pieces/S", "weight": 0}])");
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{"yB g . b I"});
}

TEST_F(ActionsTest, ReplacePieceThenFiresTheNewPiecesInTurn) {
    const auto effect = std::make_shared<TimedEffect>();
    PieceType& bomb = AddPieceKind('B');
    bomb.SetColored(true);
    bomb.SetProtectionTime(60);
    bomb.SetEffects({effect});
    Load({"g r gS b g"});

    // The first bomb is due at 0.2 and the second 0.5 later, at 0.7; the 15 steps end between the
    // two.
    Fire({2, 0}, kSameColor, R"("ReplacePieceAction", "targetPieces": [{"type": "Pieces/B"}],
                                "selfActivate": true, "selfActivateDelay": 0.2, "selfActivateInterval": 0.5)");
    EXPECT_EQ(Picture(), Rows{"gB r gS b gB"});
    RunSteps(15);
    EXPECT_EQ(effect->calls.size(), 1u);
    RunUntilIdle();
    EXPECT_EQ(effect->calls.size(), 2u);
    EXPECT_EQ(Picture(), Rows{". r . b ."});
}

TEST_F(ActionsTest, ReplaceBlockerDrawsByWeightAndSurvivesBadLists) {
    AddLayer('I');
    AddLayer('J');
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"type": "Blockers/I", "weight": 0}, {"type": "Blockers/J"}])", ". gJ J"},
        {R"([{"type": "Blockers/I", "weight": 1}, {"type": "Blockers/J", "weight": -5}])", ". gI I"},
        {"[]", ". g ."},
    };
    // Zero and negative weights take an entry out of the draw, so the first two lists have one
    // possible result each. The empty list places nothing.
    for (const auto& [list, picture] : cases) {
        Load({"rS g ."});
        Fire({0, 0}, kRow, R"("ReplaceBlockerAction", "targetBlockers": )" + list);
        RunUntilIdle();
        EXPECT_EQ(Picture(), Rows{picture});
    }
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ActionsTest, SpecialFiresFromOneCellAfterTheOther) {
    Load({"b g y", //
          "rS b r"});

    // The outer selector yields columns 0 and 2, and the inner effect runs from each in turn over
    // its whole column. With the outer one that makes three animation runs.
    Fire({0, 0}, kSameColor, R"("SpecialAction", "selector": {"$type": "LinearSelector", "verticalLength": -1},
                                "action": {"$type": "ActivateAction", "delay": 0.1}, "animations": ["Probe"])");
    RunSteps();
    EXPECT_THAT(hits.Take(), ElementsAre("hit 0,0", "hit 0,1"));
    RunUntilIdle();
    EXPECT_THAT(hits.Take(), ElementsAre("hit 2,0", "hit 2,1"));
    EXPECT_EQ(Picture(), (Rows{". g .", ". b ."}));
    ASSERT_EQ(probe->runs.size(), 3u);
    EXPECT_EQ(probe->runs[2].view, SlotAt({2, 0}).View());
    EXPECT_EQ(probe->runs[2].areaOfEffect.size(), 4u);
}

TEST_F(ActionsTest, AComposedEffectWaitsForItsPartsButNotForThoseOfAnAbandonedBoard) {
    const auto part = [](const std::string& selector, float delay) {
        return fmt::format(R"({{"$type": "Effect", {}}})",
                           Keys(selector, fmt::format(R"("ActivateAction", "delay": {})", delay)));
    };
    const auto after = std::make_shared<TimedEffect>();
    Special().SetEffects(
        {Make<AEffect>("ComposedEffect", fmt::format(R"("effects": [{}, {}])", part(kSameColor, 0), part(kRow, 0.5f))),
         after});
    Load({"rS g r"});
    Strike({0, 0});
    // The first board is replaced while its effect is still under way. The single call counted at
    // the end shows that the abandoned effect did not go on to the next one.
    RunFrames(2);

    Load({"rS g r"});
    Strike({0, 0});
    RunSteps(2);
    // The part without a delay has emptied columns 0 and 2; the 'g' is left for the row part at
    // 0.5.
    EXPECT_EQ(Picture(), Rows{". g ."});
    EXPECT_THAT(after->calls, IsEmpty());
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". . ."});
    EXPECT_EQ(after->calls.size(), 1u);
}

} // namespace
} // namespace Testing
