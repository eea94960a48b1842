/*
 * Tests tweens by running frames of a sixteenth of a second and reading the target's transform,
 * and tests the easing curves on their own. Most cases move one object along x with linear easing,
 * so an expected position follows directly from the number of frames run. A shared counter of
 * completions shows whether callbacks ran, and how often.
 */
#include "host/animation/Tween.h"

#include "host/Clock.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/host/HostTest.h"

namespace Testing {
namespace {

using namespace Host;

TEST(EaseTest, EachFamilyHasItsShape) {
    // The values follow from the curves' formulas: Unset gives the out-quad value, 1 - 0.5 * 0.5 =
    // 0.75, and InExpo at 0.9 gives 2 to the power of -1. OutElastic and OutBack are sampled where
    // they overshoot 1.
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::Unset, 0.5f, 0.75f},          {Ease::InCubic, 0.5f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutSine, 1 / 3.0f, 0.5f},     {Ease::InExpo, 0.9f, 0.5f},     {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutElastic, 0.15f, 1.35355f}, {Ease::OutBack, 0.5f, 1.0877f}, {Ease::OutBounce, 1.5f / 2.75f, 0.75f},
        {Ease::Flash, 0.5f, 0.5f},           {Ease::InFlash, 0.5f, 0.25f},
    };
    for (const auto& [ease, time, progress] : cases) {
        EXPECT_NEAR(Evaluate(ease, time), progress, 1e-4) << static_cast<int>(ease);
    }
}

class TweenTest : public HostTest {
protected:
    TweenTest() { SetFrameTime(1.0f / 16); }

    float X() const { return m_target.LocalPosition().x; }
    Tween MoveTo(float x, float seconds) {
        return TweenLocalPosition(m_target, {x, 0, 0}, seconds).SetEase(Ease::Linear);
    }

    Transform& m_target = SceneObject::Create().GetTransform();
    int m_completions = 0;
};

TEST_F(TweenTest, StartsFromWhereTheTargetIsAfterItsDelayAndCompletesOnce) {
    const Tween tween = MoveTo(10, 1).SetDelay(0.5f).OnComplete([&] { ++m_completions; });
    RunFrames(4);
    m_target.SetLocalPosition({2, 0, 0});
    RunFrames(12);
    // 16 frames are one second, so after the delay half the move is done. From 2 to 10 that is 6;
    // a start taken when the tween was made, at 0, would give 5.
    EXPECT_FLOAT_EQ(X(), 6);
    RunFrames(20);
    // Completing a tween that has already ended must not call back again.
    tween.Complete();
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(m_completions, 1);
}

TEST_F(TweenTest, AYoyoComesBackAndUnscaledTimeIgnoresAPause) {
    GetClock().SetTimeScale(0);
    const Tween tween = MoveTo(8, 0.5f).SetLoops(2, LoopType::Yoyo).SetUnscaledTime();
    // Left on scaled time for contrast: the pause holds it, so the scale is still 1 at the end.
    TweenScale(m_target, Vector3(3), 0.5f);
    RunFrames(10);
    // The way out takes 8 frames; the 2 after it are a quarter of the way back, from 8 to 6.
    EXPECT_FLOAT_EQ(X(), 6);
    RunFrames(6);
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(m_target.LocalScale().x, 1);
}

TEST_F(TweenTest, KilledRewoundAndOrphanedTweensNeverComplete) {
    const auto start = [&] {
        const Tween tween = MoveTo(16, 1).OnComplete([&] { ++m_completions; });
        RunFrames(4);
        return tween;
    };
    start();
    KillTweens(m_target.Owner());
    // This tween starts at 4, where the killed one left the target, and reaches 7; the rewind
    // takes it back to 4 and leaves it stopped.
    start().Rewind();
    RunFrames(20);
    EXPECT_FLOAT_EQ(X(), 4);
    start();
    // Destroys the transform behind m_target too, so nothing may read the target after this.
    DestroyImmediate(&m_target.Owner());
    RunFrames(20);
    EXPECT_EQ(m_completions, 0);
}

TEST_F(TweenTest, ATweenOfNoLengthEndsAtOnceAndItsCallbackMayStartAnother) {
    MoveTo(4, 0).OnComplete([&] { MoveTo(0, 0.25f); });
    RunFrames();
    // The tween started in the callback does not advance in the same frame; its first quarter,
    // from 4 to 3, comes with the next.
    EXPECT_EQ(X(), 4);
    RunFrames();
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(TweenTest, APathGoesThroughItsPointsAtAnEvenPace) {
    TweenPath(m_target, {{1, 0, 0}, {8, 0, 0}}, 1).SetEase(Ease::Linear);
    RunFrames(8);
    // Half of the whole length of 8. Equal time for each leg would put the target near 1 instead.
    EXPECT_NEAR(X(), 4, 0.2);
    RunFrames(8);
    TweenPath(m_target, {{4, 3, 0}, {0, 0, 0}}, 1).SetEase(Ease::Linear);
    RunFrames(8);
    EXPECT_LT(glm::distance(m_target.Position(), Vector3(4, 3, 0)), 0.01f);
}

TEST_F(TweenTest, PunchesAndShakesStayWithinTheirStrengthAndEndWhereTheyBegan) {
    TweenPunchScale(m_target, Vector3(0.5f), 1, 8);
    TweenShakePosition(m_target, {.strength = {2, 2, 0}, .vibrato = 8}, 1);
    float largest = 1, smallest = 1, farthest = 0;
    for (int frame = 0; frame < 16; ++frame) {
        RunFrames();
        largest = std::max(largest, m_target.LocalScale().x);
        smallest = std::min(smallest, m_target.LocalScale().x);
        farthest = std::max(farthest, glm::length(m_target.LocalPosition()));
    }
    EXPECT_FLOAT_EQ(largest, 1.5f);
    EXPECT_LT(smallest, 0.7f);
    // The strength limits the length of the offset, not each axis by itself, which could reach
    // 2.83.
    EXPECT_NEAR(farthest, 2, 1e-4);
    EXPECT_EQ(m_target.LocalScale(), Vector3(1));
    EXPECT_EQ(m_target.LocalPosition(), Vector3());
}

} // namespace
} // namespace Testing
