/*
 * Runs the board with tap strategies in place of its usual ones and checks what a tap removes,
 * fires or leaves behind. The fixture registers two group rules, two blocker kinds and the special
 * pieces with their combinations before any level is loaded. A tap goes to the match resolver, and
 * the board then runs until idle, so pictures show the settled result. The specials share their
 * effect objects with the fixture, which reads from them what has fired.
 */
#include "engine/matching/tap/AvailableMatch2Finder.h"
#include "engine/matching/tap/ColorValidatorMatch2.h"
#include "engine/matching/tap/GroupMatchResolver.h"
#include "engine/matching/tap/Match2BoardInitializer.h"
#include "engine/view/ITransform.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk::Matches {
namespace {

using namespace Testing;
using testing::ElementsAre;

class TapTest : public BoardTest {
protected:
    TapTest() {
        // Must be written before LoadTemplate asks for it below.
        WriteContent("Views/Hint", R"({"$type": "Template", "tag": "Hint"})");
        // Two rules compete by length. Groups of two or three just vanish, while four or more
        // leave a special, so tapping cell 1 of "r r r r g" gives ". rS . . g".
        AddRule("A", 2);
        Data::GroupMatchData& large = AddRule("B", 4);
        large.SetReplacementPieces({Data::Retain(&Special())});
        large.SetHintTemplates({Host::GetResources().LoadTemplate("Views/Hint")});

        AddBlockerKind('L').SetBlockMatch(true);
        AddBlockerKind('P').SetPieceBlocker(true);
        // "T T R" could form either combination. The table expects Y, whose weight of 3 is above
        // the 2 of X.
        PieceType& bomb = Firing('T', 1);
        PieceType& rocket = Firing('R', 1);
        AddCombination(bomb, bomb, Firing('X', 2));
        AddCombination(bomb, rocket, Firing('Y', 3));
        UseStrategies({std::make_shared<Match2BoardInitializer>(), std::make_shared<GroupMatchResolver>(),
                       std::make_shared<AvailableMatch2Finder>(), std::make_shared<ColorValidatorMatch2>()});
    }

    // The local pointer ends with the call, so the returned reference relies on the resources
    // keeping the rule.
    static Data::GroupMatchData& AddRule(const std::string& name, int length) {
        const auto rule = std::make_shared<Data::GroupMatchData>();
        rule->SetGroupLength(length);
        Host::GetResources().Add("GroupMatches/" + name, rule);
        return *rule;
    }

    PieceType& Firing(char letter, int weight) {
        PieceType& kind = AddPieceKind(letter);
        kind.SetWeight(weight);
        kind.SetActivateOnDoubleTap(true);
        // The kind and the map share one effect object. Using a letter twice would replace the
        // map's entry, and the first kind's calls would no longer be counted.
        kind.SetEffects({effects[letter] = std::make_shared<TimedEffect>()});
        return kind;
    }

    // Returns what the resolver said at the moment of the tap, not whether anything happened while
    // the board ran.
    bool Tap(Vector2Int coords) {
        const bool isMove = GetBoard().MatchResolver().ActivateMatchesOnSlot(SlotAt(coords));
        RunUntilIdle();
        return isMove;
    }

    /// A letter for each special that has fired since the last call.
    std::string TakeFired() {
        std::string fired;
        // The map is sorted, so letters come out in alphabetical order and not in the order of
        // firing: T followed by R reads "RT". Emptying the calls lets the next case start from
        // nothing.
        for (const auto& [letter, effect] : effects) {
            fired.append(std::exchange(effect->calls, {}).size(), letter);
        }
        return fired;
    }

    bool ShowsHint(Vector2Int coords) const { return PieceAt(coords).View()->GetSceneObject()->Tag() == "Hint"; }
    bool HasTap(bool searchAnew) const { return GetBoard().AvailableMatchFinder().HasAvailableMatches(searchAnew); }

    std::map<char, std::shared_ptr<TimedEffect>> effects;
};

TEST_F(TapTest, ATapCombinesSpecialsOrRemovesAGroupOrFiresALoneSpecial) {
    // Each case taps column 1. In "r r r rL" the blocker keeps the fourth piece out, so the rule
    // for two applies. "R R g" has no combination for its pair, so only the tapped rocket fires.
    const struct {
        const char *before, *after, *fired;
    } cases[] = {
        {"g r b", "g r b", ""},       {"g r r b", "g . . b", ""}, {"r r r r g", ". rS . . g", ""},
        {"r r r rL", ". . . rL", ""}, {"g r rL", "g r rL", ""},   {"g T g", "g . g", "T"},
        {"T T g T", ". . g T", "X"},  {"T T R", ". . .", "Y"},    {"R R g", "R . g", "R"},
        {"T g T", "T g T", ""},
    };
    for (const auto& [before, after, fired] : cases) {
        SCOPED_TRACE(before);
        Load({before});
        RunUntilIdle();
        // A tap must count as a move exactly when it changes the picture. One side is made a
        // string so that text is compared, not pointers.
        EXPECT_EQ(Tap({1, 0}), std::string(before) != after);
        EXPECT_THAT(Picture(), ElementsAre(after));
        EXPECT_EQ(TakeFired(), fired);
    }
}

TEST_F(TapTest, GroupsThatFallTogetherWaitForATap) {
    Load({"r _", "g _", "g r"});
    // Row 0 is the bottom one. Removing the two g drops the r beside the other r, and that new
    // pair must stay until tapped.
    Tap({0, 0});
    EXPECT_THAT(Picture(), ElementsAre(". _", ". _", "r r"));
    EXPECT_EQ(GetBoard().MatchResolver().FindMatchFromSlot(GetBoard(), SlotAt({1, 0})).size(), 2u);
    EXPECT_TRUE(Tap({1, 0}));
}

TEST_F(TapTest, ALargeGroupShowsItsSpecialAndKeepsItsLayersInView) {
    Load({"r rP rS r g"});
    // The special in column 2 is red and makes up the fourth member of the group, yet it keeps its
    // own look. Once column 3 is hit, too few are left for the rule of four and the hints must go.
    EXPECT_TRUE(ShowsHint({0, 0}) && ShowsHint({1, 0}));
    EXPECT_FALSE(ShowsHint({2, 0}) || ShowsHint({4, 0}));
    GetBoard().ActivatePieceInSlot({3, 0});
    RunUntilIdle();
    EXPECT_FALSE(ShowsHint({0, 0}) || ShowsHint({1, 0}));

    // Showing and dropping the hint changes the piece's view, so the layer has to end up attached
    // to the view that the piece has now.
    const ViewRef layer = TopBlockerAt({1, 0}).View();
    EXPECT_TRUE(layer->IsActive());
    EXPECT_EQ(layer->Parent(), PieceAt({1, 0}).View());
    EXPECT_EQ(layer->Position(), SlotAt({1, 0}).View()->Position());
}

TEST_F(TapTest, OnlyActiveCellsOfferATap) {
    // The rows offer a lone special, a group and a combination, all from column 2 on. A stage of
    // columns 0 and 1 leaves just g and b, which offer nothing.
    for (const char* row : {"g b T", "g b r r", "g b T T"}) {
        SCOPED_TRACE(row);
        const auto level = Draw({row});
        LoadLevel(level);
        EXPECT_TRUE(HasTap(false) && HasTap(true));
        level->SetStages({Data::StageData({{0, 0}, {1, 0}})});
        LoadLevel(level);
        EXPECT_FALSE(HasTap(false) || HasTap(true));
    }
}

TEST_F(TapTest, EveryFillRepeatsAndGivesEveryStageATap) {
    Legend('!', [](SlotData& slot) { slot.SetForceNoMatch(true); });
    Legend('0', [this](SlotData& slot) {
        Data::Piece::PieceData piece(&Plain());
        piece.SetColorSet(0);
        slot.SetPiece(piece);
    });
    // Holes split the row. Each stage has two cells, so its only possible tap is a pair of one
    // colour. The three cells of colour set 0 must agree, and the last cell must differ from its
    // neighbour.
    const auto level = Draw({"? ? _ ? ? _ 0 0 0 ?!"});
    level->SetStages({Data::StageData({{0, 0}, {1, 0}}), Data::StageData({{3, 0}, {4, 0}})});
    for (int seed = 0; seed < 500; ++seed) {
        level->SetSeed(seed);
        LoadLevel(level, false);
        const Rows first = Picture();
        ASSERT_EQ(SlotAt({0, 0}).Color(), SlotAt({1, 0}).Color()) << seed;
        ASSERT_EQ(SlotAt({3, 0}).Color(), SlotAt({4, 0}).Color()) << seed;
        ASSERT_EQ(SlotAt({6, 0}).Color(), SlotAt({8, 0}).Color()) << seed;
        ASSERT_NE(SlotAt({8, 0}).Color(), SlotAt({9, 0}).Color()) << seed;
        LoadLevel(level, false);
        ASSERT_EQ(Picture(), first) << seed;
    }
}

} // namespace
} // namespace Vesk::Matches
