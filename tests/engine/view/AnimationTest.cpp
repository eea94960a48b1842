/*
 * Plays animations read from JSON on the middle piece of a 3 by 3 board and follows them step by
 * step. Parse keeps each asset alive, Play starts a run of it, and Step or FramesUntilDone advance
 * the world; the tests then look at the view itself, at objects tagged "Spawned" or at live
 * particles. Many of them play one asset twice or let its view change hands, because assets are
 * shared and must keep no state of one run that could disturb another. The last two tests check
 * plain calculations without a board.
 */
#include "engine/board/IPiece.h"
#include "engine/effects/ActionData.h"
#include "engine/view/animation/AnimationTarget.h"
#include "engine/view/animation/ParticleAnimations.h"
#include "engine/view/animation/PieceOnAreaInfo.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/ParticleSystem.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/World.h"
#include "tests/fixtures/engine/ViewTest.h"

#include <gmock/gmock.h>

namespace Vesk::Data::Piece::Animation {
namespace {

using Host::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

// Depth is dropped and a distance below 0.001 is accepted, so the matcher takes two- and
// three-dimensional positions alike.
MATCHER_P2(IsAt, x, y, "") {
    return glm::distance(Host::Vector2(arg), Host::Vector2(x, y)) < 1e-3f;
}

// Stands for an action that supplies only a delay and an interval; its own Run does nothing.
class Timing final : public ActionData {
public:
    Timing(float delay, float interval) {
        SetDelay(delay);
        SetInterval(interval);
    }

    Support::Coroutine Run(std::shared_ptr<IPiece>, Board&, SlotList, std::vector<int>) const override { return {}; }
};

class AnimationTest : public Testing::ViewTest {
protected:
    AnimationTest() {
        Plain().SetTemplates({Template("Gem", Square())});
        // The tag lets Spawned find the copies that an animation makes, wherever they hang in the
        // scene.
        Template("Spark", R"("tag": "Spawned")");
        Template("Dust", R"("tag": "Spawned", "components": {"ParticleSystem": {"bursts": [{"count": 3}]}})");
        Load({"r r r", "r r r", "r r r"});
    }

    const AnimationData& Parse(const std::string& type, const std::string& members) {
        // The list owns the asset through a pointer, so the returned reference stays valid when
        // later calls make the list grow.
        return *m_animations.emplace_back(
            Host::FromContentJson<Host::AssetPtr<AnimationData>>(R"({"$type": ")" + type + "\", " + members + "}"));
    }

    ViewRef PieceView(Vector2Int coords = {1, 1}) const { return board->GetSlot(coords)->GetPiece()->View(); }
    SlotList Cells(std::initializer_list<Vector2Int> coords) const {
        SlotList slots;
        for (const Vector2Int& cell : coords) {
            slots.push_back(board->GetSlot(cell));
        }
        return slots;
    }

    std::shared_ptr<Utils::IRoutine> Play(const AnimationData& animation, SlotList selected = {},
                                          const ActionData* action = nullptr) {
        return Start(
            animation.Run(PieceView(), 0, *board, std::move(selected), board->GetBoardModel().Slots(), {}, action));
    }

    // The count stops at 100, so a routine that does not end fails a comparison instead of hanging
    // the test. A routine that is already done gives 0.
    int FramesUntilDone(const std::shared_ptr<Utils::IRoutine>& routine) {
        int frames = 0;
        for (; !routine->IsDone() && frames < 100; ++frames) {
            Step();
        }
        return frames;
    }

    static std::vector<Vector3> Spawned() {
        std::vector<Vector3> positions;
        for (const Host::SceneObject* object : Host::GetWorld().FindAllWithTag("Spawned")) {
            positions.push_back(object->GetTransform().Position());
        }
        return positions;
    }

    static std::vector<Vector3> Particles() {
        std::vector<Vector3> positions;
        for (auto* system : Host::GetWorld().FindAll<Host::ParticleSystem>()) {
            std::ranges::transform(system->Particles(), std::back_inserter(positions), &Host::Particle::position);
        }
        return positions;
    }

    static Host::SceneObject& AddTarget(Vector3 position) {
        Host::SceneObject& object = Host::SceneObject::Create();
        object.GetTransform().SetPosition(position);
        object.AddComponent<AnimationTarget>().SetTargetID("goal");
        return object;
    }

private:
    AssetList<AnimationData> m_animations;
};

TEST_F(AnimationTest, AChangeStartsAfterItsDelayAndIsStretchedByTheActionsDelay) {
    const Timing action(0.5f, 0);
    const auto run =
        Play(Parse("PositionAnimation", R"("delay": 0.5, "duration": 0.5, "from": [1, 0], "to": [5, 0])"), {}, &action);

    // The first value is read before any step. Then the view goes from 1 to 5 in four steps of a
    // quarter second, one second in all: the change's own 0.5 and the 0.5 of the action's delay.
    std::vector<float> path{PieceView()->LocalPosition().x};
    while (!run->IsDone()) {
        Step();
        path.push_back(PieceView()->LocalPosition().x);
    }
    EXPECT_THAT(path, ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(AnimationTest, AChangeWithoutDurationEndsAtOnceAndAHiddenViewKeepsItsValue) {
    EXPECT_TRUE(Play(Parse("FadeAnimation", R"("startAlpha": 1, "endAlpha": 0.5)"))->IsDone());
    EXPECT_EQ(PieceView()->GetComponent<Host::SpriteRenderer>()->color.a, 0.5f);
    EXPECT_TRUE(Play(Parse("SlicedSpriteSizeAnimation", R"("duration": 1, "to": [3, 3])"))->IsDone());

    const auto run = Play(Parse("ScaleAnimation", R"("duration": 1, "from": [0, 0], "to": [4, 4], "ease": 7)"));
    // Two of the four steps bring the scale halfway from 0 to 4. Hiding the view ends the run in
    // the next frame, and the scale stays at 2 rather than jumping to 4.
    Step(2);
    PieceView()->Hide();
    EXPECT_EQ(FramesUntilDone(run), 1);
    EXPECT_EQ(PieceView()->Scale().x, 2);
}

TEST_F(AnimationTest, AChangeDoesNotFollowItsViewToTheNextOwner) {
    const Host::SceneObject* spark = Host::GetResources().LoadTemplate("Spark");
    const auto shrink = Support::Shared(&Parse("ScaleAnimation", R"("duration": 1, "from": 1, "to": 0)"));
    const auto lateShrink = Support::Shared(&Parse("ScaleAnimation", R"("delay": 1, "from": 1, "to": 0)"));
    // The view is given back at three different points of a run: during a change, before a delayed
    // one begins, and while a second one is still to come.
    const std::pair<const char*, AssetList<AnimationData>> cases[] = {
        {"running", {shrink}}, {"waiting for its delay", {lateShrink}}, {"later in the list", {shrink, shrink}}};

    for (const auto& [name, animations] : cases) {
        const AnimationDataList list(animations);
        const ViewRef view = PieceView()->AddChild(spark);
        const auto run = Start(list.Run(view, 0, *board));
        Step();

        view->Dispose();
        // Takes copies until the pool hands out the very view that was just given back, which
        // makes it the property of a new owner while the old run goes on.
        while (PieceView()->AddChild(spark) != view) {
        }
        FramesUntilDone(run);

        // Either animation would have shrunk the view towards 0, so a scale of 1 shows that the
        // new owner's view was left alone.
        EXPECT_EQ(view->Scale().x, 1) << name;
    }
}

TEST_F(AnimationTest, AContinuousRotationTurnsOnFromWhereTheViewIs) {
    PieceView()->Rotate(0, 0, 30);
    FramesUntilDone(Play(Parse("RotationAnimation", R"("duration": 0.5, "continous": true, "to": [0, 0, 90])")));

    // The 90 degrees are added to the 30 that the view already had; a rotation that is not
    // continuous would take its angles as they are given.
    EXPECT_NEAR(Host::ToEuler(PieceView()->Rotation()).z, 120, 0.01f);
}

TEST_F(AnimationTest, AComposedRunWaitsForItsOwnElementsOnly) {
    const AnimationData& composed = Parse("ComposedAnimation", R"("duration": 9, "animations": [
        {"$type": "ScaleAnimation", "duration": 0.25}, {"$type": "PositionAnimation", "duration": 1}])");
    const auto first = Play(composed);
    Step(3);
    // This second run of the same asset starts three steps later. The first must still end at its
    // fourth step, when its element of one second is over, whatever the composed "duration" of 9
    // says.
    const auto overlapping = Play(composed);

    EXPECT_EQ(FramesUntilDone(first), 1);
    overlapping->Stop();
    // Stopping a run halfway must leave the asset ready for a full new one of four steps.
    EXPECT_EQ(FramesUntilDone(Play(composed)), 4);
    // The composed animation counts with its longest element, 1, and the fade with its duration of
    // 0.5; the fade's delay of 3 is not part of the sum.
    EXPECT_EQ(AnimationDataList({Retain(&composed), Retain(&Parse("FadeAnimation", R"("delay": 3, "duration": 0.5)"))})
                  .TotalDuration(),
              1.5f);
}

TEST_F(AnimationTest, ATemplateShowsBesideTheViewForItsDuration) {
    PieceView()->SetLocalPosition({0.5f, 0, 0});
    const AnimationData& animation = Parse("TemplateAnimation", R"("duration": 0.5, "templates": ["Spark"])");
    // The second argument is 1 here and 0 in Play. With a single entry in "templates" there is
    // nothing to show for 1, and the run ends at once.
    EXPECT_TRUE(Start(animation.Run(PieceView(), 1, *board))->IsDone());

    const auto run = Play(animation);
    // The copy still appears after its view is hidden, at the place the view had, so it is not
    // drawn as part of that view.
    PieceView()->Hide();
    Step();
    EXPECT_THAT(Spawned(), ElementsAre(IsAt(0.5f, 0)));
    Step();
    EXPECT_THAT(Spawned(), IsEmpty());
    EXPECT_EQ(FramesUntilDone(run), 1);
}

TEST_F(AnimationTest, ABurstSendsACopyToEachSelectedCell) {
    Play(Parse("BurstTemplateAnimation", R"("duration": 0.5, "templates": ["Spark"],
        "interpolation": {"$type": "QuadraticBezierInterpolation", "midDeviation": 2})"),
         Cells({{0, 1}, {2, 1}}));

    Step();
    // One step is half of the duration, so each copy is halfway to its cell one unit to the side,
    // lifted by the bend of the curve.
    EXPECT_THAT(Spawned(), ElementsAre(IsAt(-0.5f, 2), IsAt(0.5f, 2)));
    Step();
    EXPECT_THAT(Spawned(), IsEmpty());
}

TEST_F(AnimationTest, ParticlesGoBackToThePoolWhenTheyHaveDiedDown) {
    const auto run = Play(Parse("ParticleAnimation", R"("noColorParticleTemplate": "Dust")"));

    Step();
    EXPECT_EQ(Particles().size(), 3u);
    EXPECT_LT(FramesUntilDone(run), 10);
    EXPECT_THAT(Spawned(), IsEmpty());
}

TEST_F(AnimationTest, BurstParticlesLeaveOneByOneInTheTimingOfTheirOwnRun) {
    const AnimationData& burst = Parse("BurstParticleAnimation", R"("delay": 0.5, "particleTemplates": ["Dust"])");
    // The second run has no cells to send anything to, but it uses the same asset with a much
    // shorter delay. If the timing were kept in the asset, it would speed up the first run.
    const Timing action(2, 0.5f), other(0.01f, 0);
    const auto run = Play(burst, Cells({{2, 1}, {1, 2}}), &action);
    Play(burst, {}, &other);

    Step(2);
    EXPECT_EQ(Particles().size(), 1u);
    Step(3);
    const std::vector<Vector3> flying = Particles();
    ASSERT_EQ(flying.size(), 2u);
    // The first particle flies right and the second up, both over a distance of 1 in the 2 seconds
    // of the action's delay. The interval of 0.5 seconds therefore puts the first one 0.5 / 2 =
    // 0.25 ahead.
    EXPECT_THAT(flying[0], IsAt(flying[1].y + 0.25f, 0));
    EXPECT_EQ(flying[1].x, 0);
    EXPECT_LT(FramesUntilDone(run), 12);
}

TEST_F(AnimationTest, EveryAnimationLooksForItsTargetAgainWhenThatIsDestroyed) {
    const std::string members =
        R"("duration": 1, "particleTemplates": ["Dust"], "targetsID": ["goal"], "speedCurve": 1)";
    const AnimationData* flights[] = {&Parse("TargetParticleAnimation", members),
                                      &Parse("TargetParticleAnimation", members)};
    // Without a target the run ends at once, and the miss must not be remembered: the same asset
    // finds its target in the loop below.
    EXPECT_TRUE(Play(*flights[0])->IsDone());

    // The target is destroyed at the end of each round, so in the second round both assets have to
    // give up the one they found at 4 and find the new one at -7. Playing both shows that a search
    // by one does not stand in for the other.
    for (const float x : {4.0f, -7.0f}) {
        Host::SceneObject& target = AddTarget({x, 3, 0});
        Step();
        for (const AnimationData* flight : flights) {
            const auto run = Play(*flight);
            Step();
            EXPECT_THAT(Particles(), ElementsAre(IsAt(x, 3)));
            // The particles must be gone before the next flight, since the check above expects
            // exactly one.
            FramesUntilDone(run);
        }
        Host::DestroyImmediate(&target);
    }
}

TEST_F(AnimationTest, ABlockableBeamStopsOverACellThatWasNotSelected) {
    Template("Beam", R"("components": {"BlockableElement": {"particleSystems": ["#"]}, "ParticleSystem": {
        "bursts": [{"count": 1}], "startLifetime": 9, "startSpeed": 1, "direction": 0, "spread": 0}})");
    const AnimationData& beam = Parse("ParticleAnimation", R"("particleTemplates": ["Beam"])");

    // The particle flies right at 1 unit per second and would live for 9 seconds, or 36 steps.
    // With only (1, 1) selected it meets the unselected (2, 1) after half a unit; with both
    // selected it leaves the board and lives out its time.
    EXPECT_LT(FramesUntilDone(Play(beam, Cells({{1, 1}}))), 6);
    EXPECT_GT(FramesUntilDone(Play(beam, Cells({{1, 1}, {2, 1}}))), 30);
}

// The easing rises to its peak halfway and returns to 0, so a pushed piece ends where it began.
// The limits differ by side: up to 1 to the right, but only 0.25 to the left.
constexpr const char* kWave = R"("duration": 2, "force": 0.5, "displacementEasing": [[0, 0], [0.5, 1], [1, 0]],
    "displacementNegativeDiffBoundary": [-0.25, -1], "displacementPositiveDiffBoundary": [1, 1])";

TEST_F(AnimationTest, AWavePushesRingAfterRingWithinItsLimitsAndLetsGo) {
    // A falling piece moves by itself, so the wave must leave it out.
    board->GetSlot({1, 2})->GetPiece()->SetIsFalling(true);
    const auto run = Play(Parse("AreaOfEffectAnimation", kWave), Cells({{1, 1}}));

    Step(6);
    // The force of 0.5 shows in full on the right and is cut to 0.25 on the left. The corner (2,
    // 2) lies farther out and has not been reached yet.
    EXPECT_THAT(PieceView({2, 1})->LocalPosition(), IsAt(0.5f, 0));
    EXPECT_THAT(PieceView({0, 1})->LocalPosition(), IsAt(-0.25f, 0));
    for (const Vector2Int& still : {Vector2Int(1, 1), Vector2Int(1, 2), Vector2Int(2, 2)}) {
        EXPECT_THAT(PieceView(still)->LocalPosition(), IsAt(0, 0));
    }
    Step(4);
    // On the diagonal the force of 0.5 is split over both axes: 0.5 / √2 = 0.3536 each.
    EXPECT_THAT(PieceView({2, 2})->LocalPosition(), IsAt(0.3536f, 0.3536f));

    EXPECT_EQ(FramesUntilDone(run), 3);
    for (const ISlot* slot : board->GetBoardModel().Slots()) {
        EXPECT_THAT(PieceView(slot->Coords())->LocalPosition(), IsAt(0, 0));
    }
}

TEST_F(AnimationTest, AWaveLeavesAloneAViewThatItsPieceHasGivenBack) {
    const auto run = Play(Parse("AreaOfEffectAnimation", kWave), Cells({{1, 1}}));
    Step(5);
    const ViewRef released = PieceView({2, 1});
    // The two views are lost in different ways while the wave holds them displaced: one goes back
    // with its piece, the other has its scene object destroyed. The run must get to its end in
    // spite of both.
    board->GetSlot({2, 1})->DestroyPiece();
    Host::DestroyImmediate(PieceView({0, 1})->GetSceneObject());

    FramesUntilDone(run);
    EXPECT_THAT(released->LocalPosition(), IsAt(0, 0));
}

TEST(PieceOnAreaInfoTest, OnlyPiecesOffTheRowsColumnsAndDiagonalsTilt) {
    // Offsets at a multiple of 45 degrees from the vertical give 0. Of the others, (2, 1) lies
    // 63.435 degrees off it and tilts by 90 - 63.435 = 26.565, and (1, 2) lies 26.565 degrees off
    // and tilts by 26.565 - 45 = -18.435.
    const std::pair<Vector3, float> tilts[] = {{{1, 0, 0}, 0},       {{1, 1, 0}, 0},  {{-3, 3, 0}, 0},
                                               {{2, -2, 0}, 0},      {{0, -1, 0}, 0}, {{2, 1, 0}, 26.565f},
                                               {{1, 2, 0}, -18.435f}};
    for (const auto& [offset, tilt] : tilts) {
        const float angle = Host::SignedAngle({0, 1, 0}, Host::Normalized(offset), {0, 0, 1});
        EXPECT_NEAR(PieceOnAreaInfo::GetFinalAngle(angle), tilt, 0.01f);
    }
}

TEST(InterpolationTest, TheCubicPathBendsToTheTargetsHalfOfTheWorld) {
    const CubicBezierInterpolation path;

    EXPECT_THAT(path.Run({}, {3, 0, 0}, 1), IsAt(3, 0));
    EXPECT_THAT(path.Run({}, {3, 0, 0}, 0.5f), IsAt(2.25f, 5.25f));
    // The two sides are not mirror images: halfway to a target on the left the path has swung out
    // to -6, twice as far as the target, while on the right it is at 2.25.
    EXPECT_THAT(path.Run({}, {-3, 0, 0}, 0.5f), IsAt(-6, 5.25f));
}

} // namespace
} // namespace Vesk::Data::Piece::Animation
