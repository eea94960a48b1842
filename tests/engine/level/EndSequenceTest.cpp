/*
 * Checks what plays after a win: the specials on the board fire, the moves left are turned into
 * more specials that fire too, and completion is then reported once. Win forces the level to
 * complete through the diagnostics, so its boards need no goals, and RunToTheEnd waits for the
 * completion event. The effect and the trail animation are recorders shared with the piece kind
 * and the settings, from which the tests read how often and where the sequence acted.
 */
#include "engine/level/tools/BoardDiagnostics.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/AnimationTarget.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using Data::Piece::PieceTypeDataWeighted;
using testing::ElementsAre;
using testing::SizeIs;

/// Notes where its views are, and where they are sent.
class Trail final : public Data::Piece::Animation::AnimationData {
public:
    // Animate is const, so the recorders it fills have to be mutable.
    mutable std::vector<Host::Vector3> origins;
    mutable std::vector<int> columns;

private:
    // Returns at once after noting the start position and target column, so a trail adds no
    // animation time of its own.
    Support::Coroutine Animate(Data::Piece::Animation::AnimationRun run) const override {
        origins.push_back(run.view->Position());
        columns.push_back(run.selected.at(0)->Coords().x);
        co_return;
    }
};

class EndSequenceTest : public LevelTest {
protected:
    EndSequenceTest() {
        Special().SetEffects({fired});
        Settings().SetSpecialPieces({PieceTypeDataWeighted(&Special())});
        Settings().SetEndLevelAnimations({trail});
    }

    void Win(const Rows& rows, int moves) {
        Load(rows, {}, moves);
        Diagnostics::BoardDiagnostics(GetLevel()).CompleteLevel();
    }

    void RunToTheEnd() {
        // Reset first, or a completion counted earlier would end the wait at once. A failed
        // assertion here leaves this helper but not the test that called it.
        completions = 0;
        ASSERT_TRUE(RunUntil([this] { return completions > 0; }));
    }

    const std::shared_ptr<TimedEffect> fired = std::make_shared<TimedEffect>();
    const std::shared_ptr<Trail> trail = std::make_shared<Trail>();
    int completions = 0;
    // Declared after `completions`, so it is destroyed first and cannot call back into a counter
    // that is gone.
    const Support::Subscription watch = Events().Level.Completed.Subscribe([this] { ++completions; });
};

TEST_F(EndSequenceTest, FiresTheSpecialsAndThenOneForEachMoveLeft) {
    Win({"r g bS y p o"}, 3);
    // By now the board's own special has fired, but no move has been spent.
    RunSeconds(1.5f);
    EXPECT_THAT(fired->calls, SizeIs(1));
    EXPECT_EQ(GetLevel().RemainingMoves(), 3);
    EXPECT_FALSE(GetLevel().ListenToInput());

    RunToTheEnd();
    // One special from the board and one for each of 3 moves make 4, which leaves 2 of the 6
    // pieces plain.
    EXPECT_THAT(fired->calls, SizeIs(4));
    EXPECT_EQ(GetLevel().RemainingMoves(), 0);
    EXPECT_THAT(GetBoard().GetSlotsWithPiece(&Plain(), kNoColor, true, false, false), SizeIs(2));
}

TEST_F(EndSequenceTest, MovesWithoutAFreePieceAreKept) {
    AddBlockerKind('I').SetPieceBlocker(true);
    Win({"r gI b"}, 5);
    RunToTheEnd();
    // The blocked piece in column 1 cannot be turned into a special. Two free pieces use up two
    // moves, and 5 - 2 = 3 remain.
    EXPECT_THAT(trail->columns, ElementsAre(0, 2));
    EXPECT_EQ(GetLevel().RemainingMoves(), 3);
}

TEST_F(EndSequenceTest, ASkipListsWhatIsStillToFireAndCompletesOnce) {
    Win({"r g b y p o"}, 4);
    // Stops in the middle of the sequence, with a special on the board and one move still unspent.
    ASSERT_TRUE(
        RunUntil([this] { return !GetBoard().GetSlotsWithPiece(&Special(), kNoColor, true, false, false).empty(); }));
    ASSERT_EQ(GetLevel().RemainingMoves(), 1);

    std::vector<const PieceType*> collected;
    GetLevel().SkipCompleteLevelSequence([&](const auto& specials) { collected = specials; });
    EXPECT_THAT(collected, ElementsAre(&Special(), &Special()));
    EXPECT_EQ(completions, 1);
    RunSeconds(15);
    // Skipping again after completion, even with no callback to hand the list to, must not report
    // a second time.
    GetLevel().SkipCompleteLevelSequence(nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(EndSequenceTest, OnlyTheLastPlayHasAShow) {
    Load({"r g"}, {}, 0);
    // The level is already in play after Load. One completion and one trail show that the earlier
    // play does not run a show as well.
    GetLevel().Play();
    Diagnostics::BoardDiagnostics(GetLevel()).CompleteLevelOnMovementRemain();
    RunSeconds(15);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(trail->origins, SizeIs(1));
}

TEST_F(EndSequenceTest, TrailsStartWhereTheSettingsSay) {
    using Origin = Data::SettingsData::Origin;
    Host::SceneObject& counter = Host::SceneObject::Create("Moves");
    counter.GetTransform().SetPosition({7, 8, 0});
    counter.AddComponent<Data::Piece::Animation::AnimationTarget>().SetTargetID("Moves");
    Settings().SetSpawnCoords({0, 3, 0});

    // With two columns centred on the screen, column 0 lies at x = -0.5, so the slot-local origin
    // is {-0.5, 3, 0}. A target ID that matches nothing falls back to the zero position.
    const std::tuple<Origin, std::string, Host::Vector3> cases[] = {
        {Origin::WorldPosition, "", {0, 3, 0}},
        {Origin::SlotLocalPosition, "", {-0.5f, 3, 0}},
        {Origin::Target, "Moves", {7, 8, 0}},
        {Origin::Target, "Missing", {0, 0, 0}},
    };
    for (const auto& [origin, target, position] : cases) {
        Settings().SetTrailParticlesOrigin(origin);
        Settings().SetOriginTargetID(target);
        Win({"r g"}, 1);
        RunToTheEnd();
        // Taking the origins out empties the recorder, so each case sees the single trail of its
        // own one move.
        EXPECT_THAT(std::exchange(trail->origins, {}), ElementsAre(position)) << target;
    }
}

} // namespace
} // namespace Testing
