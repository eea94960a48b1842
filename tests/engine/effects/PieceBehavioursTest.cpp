/*
 * Checks what the behaviours given to piece kinds do to pieces, their views and their cells. The
 * board tests give the kinds their behaviours before Load, then swap, strike or touch and let time
 * pass in slices, so that a check falls between two moments that matter. Animations named "Probe"
 * are one shared object whose list of runs grows through a whole test, so its counts are totals
 * and its order is the order of play. The last test needs no board and asks the behaviour
 * directly.
 */
#include "engine/effects/pieces/SoundMappingsBehaviour.h"
#include "engine/view/IBoardView.h"
#include "tests/engine/effects/EffectsTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Host::Vector3;
using PieceBehavioursTest = WithEffects<BoardTest>;

// Has no outer braces, as Make adds them, so a test can append more keys after a comma.
const std::string kProbe = R"("animations": ["Probe"])";

TEST_F(PieceBehavioursTest, CombineSpecialsStagesTheCombinationAndFiresItAtOnce) {
    const auto effect = std::make_shared<TimedEffect>(0.5f);
    PieceType& combined = AddPieceKind('C');
    combined.SetEffects({effect});
    combined.SetProtectionTime(60);
    combined.SetClearSlotDelay(-1);
    AddCombination(Special(), Special(), combined);
    AddTemplate("Views/Spark", R"("components": {"ParticleSystem": {"duration": 1, "loop": false}})");
    Give(combined, "CombineSpecials", R"("originDuration": 2, "targetDuration": 0.5, "centerPieceView": true,
        "originAnimations": ["Probe"], "targetAnimations": ["Probe"], "horizontalAnimationTemplate": "Views/Spark")");
    Load({"gS bS"});
    const Vector3 middle = (GetBoard().GetSlotPosition({0, 0}) + GetBoard().GetSlotPosition({1, 0})) / 2.0f;

    ASSERT_TRUE(Swap({0, 0}, Direction::Right));
    // Taken straight after the swap, since LastChildOf knows only the newest child and a later
    // view would take its place.
    const ViewRef spark = LastChildOf(GetBoard().View()->GetBoard());
    EXPECT_EQ(spark->Position(), middle);
    ASSERT_EQ(probe->runs.size(), 2u);
    EXPECT_EQ(probe->runs[0].index, 1);
    EXPECT_EQ(probe->runs[1].index, 2);
    RunSeconds(0.25f);
    EXPECT_NEAR(PieceAt({1, 0}).View()->Position().x, middle.x, 0.05f);
    EXPECT_THAT(effect->calls, IsEmpty());

    // After 0.25 + 0.35 = 0.6 seconds the targetDuration of 0.5 is over but the originDuration of
    // 2 is not, so the combination waits neither for the longer one nor for its protection time of
    // 60.
    RunSeconds(0.35f);
    EXPECT_EQ(Picture(), Rows{". C"});
    EXPECT_EQ(PieceAt({1, 0}).View()->Position(), middle);
    EXPECT_EQ(effect->calls.size(), 1u);
    EXPECT_TRUE(spark->IsActive());
    RunSeconds(1);
    EXPECT_EQ(Picture(), Rows{". ."});
    EXPECT_FALSE(spark->IsActive());
}

TEST_F(PieceBehavioursTest, ALeavingPieceIsHiddenAndThenFreesItsCell) {
    Give(Plain(), "DestroyAnimation", kProbe + R"(, "hideDelay": 0.1, "clearSlotDelay": 0.5)");
    Give(Plain(), "CollectedByObjectiveAnimation", kProbe + R"(, "clearSlotDelay": 1)");
    Load({"g b"});
    // Both behaviours sit on the same kind, and this flag decides which one plays, so two strikes
    // make two runs and not four.
    PieceAt({1, 0}).SetCollectedByObjective(true);

    Strike({0, 0});
    Strike({1, 0});
    ASSERT_EQ(probe->runs.size(), 2u);
    EXPECT_EQ(probe->runs[1].index, 2);
    RunSteps(4);
    EXPECT_FALSE(PieceAt({0, 0}).View()->IsActive());
    EXPECT_TRUE(PieceAt({1, 0}).View()->IsActive());
    RunSteps(6);
    EXPECT_EQ(Picture(), Rows{". b"});
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". ."});
}

TEST_F(PieceBehavioursTest, AMatchDrawsTogetherAndItsSpecialHoversWhileItAppears) {
    Give(Plain(), "CreateSpecialAnimation", R"("specialCreationDuration": 0.5, "matchedPiecesAnimations": ["Probe"])");
    Give(Special(), "CreateAnimation", kProbe + R"(, "blockGravity": true)");
    probe->SetDuration(1);
    Load({"r g", //
          "b r", //
          "r b", //
          "r g"});

    RunSteps();
    // Red moves into {0, 2} and completes a column of four. Three pieces are animated, as the
    // fourth cell gets the special.
    Swap({0, 2}, Direction::Right);
    ASSERT_TRUE(RunUntil([&] { return !probe->runs.empty(); }));
    EXPECT_EQ(probe->runs.size(), 3u);
    // Halfway through the 0.5 seconds the piece from {0, 0} is halfway to {0, 2}, level with {0,
    // 1}. The special then hovers for the probe's 1 second, so at 0.25 + 0.75 = 1 it has not
    // fallen yet.
    RunSeconds(0.25f);
    EXPECT_NEAR(PieceAt({0, 0}).View()->Position().y, GetBoard().GetSlotPosition({0, 1}).y, 0.1f);
    RunSeconds(0.75f);
    EXPECT_TRUE(IsSpecial({0, 2}));
    RunUntilIdle();
    EXPECT_TRUE(IsSpecial({0, 0}));
}

TEST_F(PieceBehavioursTest, SwapsAndGenerationPlayOnThatPieceAlone) {
    PieceType& fussy = AddPieceKind('F');
    Give(fussy, "InvalidSwapAnimation", kProbe);
    Give(Plain(), "ValidSwapAnimation", kProbe);
    Give(Special(), "GenerateAnimation", kProbe);
    Load({"r r g r F F bS"});
    // Collected before the swaps move the pieces, in the order of the actions below. Both swap
    // partners carry the same behaviour, so a run on a partner would show as an extra entry.
    const std::vector expected{PieceAt({4, 0}).View(), PieceAt({3, 0}).View(), PieceAt({6, 0}).View()};

    Swap({4, 0}, Direction::Right);
    RunSeconds(1);
    Swap({3, 0}, Direction::Left);
    PieceAt({6, 0}).OnGenerated(SlotAt({6, 0}));
    EXPECT_TRUE(std::ranges::equal(probe->runs, expected, {}, &Probe::Played::view));
}

TEST_F(PieceBehavioursTest, TouchesOnOnePieceAreThrottled) {
    Give(Plain(), "TouchAnimation", kProbe + R"(, "secondsBetweenConsecutiveTouches": 1)");
    Load({"r g"});
    const auto touchAfter = [&](float seconds, int column) {
        RunSeconds(seconds);
        SlotAt({column, 0}).Touch();
        return probe->runs.size();
    };
    // The touch at 0.5 is refused and does not restart the wait: at 0.5 + 0.7 = 1.2 the piece
    // plays again. Only the piece touched last is throttled, so a touch on column 1 frees column 0
    // at once.
    EXPECT_EQ(touchAfter(0, 0), 1u);
    EXPECT_EQ(touchAfter(0.5f, 0), 1u);
    EXPECT_EQ(touchAfter(0.7f, 0), 2u);
    EXPECT_EQ(touchAfter(0, 1), 3u);
    EXPECT_EQ(touchAfter(0, 0), 4u);
}

TEST_F(PieceBehavioursTest, AShadowFollowsItsPieceAndGoesWithIt) {
    AddTemplate("Views/Shadow");
    Give(Plain(), "ShadowBehaviour", R"("shadows": ["Views/Shadow"], "lightDirection": [45, 0], "heightOffset": 0.2)");
    Load({"r .", //
          "g g"});
    EXPECT_EQ(SlotAt({1, 0}).View()->ChildCount(), SlotAt({0, 1}).View()->ChildCount() - 1) << "green has no shadow";
    const ViewRef shadow = SlotAt({0, 1}).View()->GetChild(1);

    // Breaks the green piece below, so that the red one falls a cell and its shadow has to change
    // parents. The second strike hits the red piece itself.
    Strike({0, 0});
    RunUntilIdle();
    EXPECT_EQ(shadow->Parent(), SlotAt({0, 0}).View());
    EXPECT_NEAR(glm::distance(shadow->Position(), PieceAt({0, 0}).View()->Position() + Vector3(0.2f, 0, 0)), 0, 1e-5);

    Strike({0, 0});
    RunUntilIdle();
    EXPECT_FALSE(shadow->IsActive());
}

TEST_F(PieceBehavioursTest, TheFirstSoundOfExactlyThatEventCounts) {
    const auto sounds = Make<Data::Piece::Behaviour::SoundMappingsBehaviour>(
        "SoundMappingsBehaviour",
        R"("sounds": [{"EventType": "activate", "SoundId": "a"}, {"EventType": "activate", "SoundId": "b"}])");
    // The comparison is case-sensitive, and of two entries for one event the earlier wins.
    EXPECT_EQ(sounds->FindIdForEvent("activate"), "a");
    EXPECT_EQ(sounds->FindIdForEvent("Activate"), "");
}

} // namespace
} // namespace Testing
