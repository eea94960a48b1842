/*
 * Plays step animations over chosen frame lengths and checks the blend values and triggers they
 * produce. Effects have a start and an end below a root group; playing first resets them, which
 * already records a start value, and each frame then moves the time on. That is why several tests
 * clear the recorded values after starting. Further tests cover looping, playing backwards, the
 * conversion between local and global times, and editing the tree. The last ones find animations
 * by name below a view, await them as routines and read one from a template.
 */
#include "framework/ui/stepanimation/TransformEffects.h"
#include "framework/ui/transitions/UIToolAnimation.h"
#include "host/scene/SceneObject.h"
#include "tests/framework/ui/stepanimation/StepAnimationTest.h"

namespace {

using namespace Orvane::GUIAnimation;
using Host::Vector3;
using Testing::CountingTrigger;
using testing::ElementsAre;
using testing::FloatEq;
using Testing::RecordingBlend;

class AnimationTest : public Testing::StepAnimationTest {};

TEST_F(AnimationTest, ABlendEffectIsAppliedInEveryFrameThatOverlapsItsWindow) {
    auto& effect = Add<RecordingBlend>(1, 3);
    m_animation.Play();
    EXPECT_THAT(effect.blends, ElementsAre(0)) << "the reset shows the start value";
    effect.blends.clear();
    // At 0.9 the window has not been reached, so nothing is recorded. The next frame arrives at 2,
    // halfway through 1 to 3, and gives 0.5.
    Frame(0.9f);
    EXPECT_TRUE(effect.blends.empty());
    Frame(1.1f);
    EXPECT_THAT(effect.blends, ElementsAre(FloatEq(0.5f)));
    // The time is now 3.4, beyond the window, and the value is held at 1 instead of going past it.
    Frame(1.4f);
    EXPECT_THAT(effect.blends, ElementsAre(FloatEq(0.5f), 1)) << "the first frame past the end gives the end value";
    EXPECT_TRUE(m_animation.HasFinished());
    Frame(0.2f);
    EXPECT_EQ(effect.blends.size(), 2u);
}

TEST_F(AnimationTest, AFrameThatJumpsOverAWindowStillGivesItsEndValueOnce) {
    auto& early = Add<RecordingBlend>(0, 1);
    auto& late = Add<RecordingBlend>(1, 4);
    m_animation.Play();
    early.blends.clear();
    // This frame leaps over the whole first window, whose effect still gets its end value. The
    // second effect is at (1.5 - 1) / 3, and one second later at 0.5. Its leading 0 comes from the
    // reset, as its list was not cleared.
    Frame(1.5f);
    Frame(1);
    EXPECT_THAT(early.blends, ElementsAre(1));
    EXPECT_THAT(late.blends, ElementsAre(0, FloatEq(0.5f / 3), FloatEq(0.5f)));
}

TEST_F(AnimationTest, AWindowWithoutLengthTakesItsEndValue) {
    // A window of no length offers nothing to divide the elapsed time by, so the end value has to
    // be used directly.
    auto& effect = Add<RecordingBlend>(1, 1);
    // This ease overshoots on its way but ends at 1, so any other result would show that a value
    // from the middle was taken.
    effect.SetEaseType(Orvane::Utils::EaseType::OutBack);
    m_animation.Play();
    effect.blends.clear();
    Frame(1.5f);
    EXPECT_THAT(effect.blends, ElementsAre(FloatEq(1)));
}

TEST_F(AnimationTest, ACustomCurveTurnsUpsideDownAndBackToFrontWhenInverted) {
    auto& effect = Add<RecordingBlend>(0, 1);
    effect.SetUseEaseCustom(true);
    EXPECT_FLOAT_EQ(effect.GetBlendValue(0.3f, 0, 1, 1), 0.3f) << "the default curve is linear";
    effect.SetEaseCustom({{0, 0}, {0.5f, 1}, {1, 1}});
    EXPECT_EQ(effect.GetBlendValue(0.5f, 0, 1, 1), 1);
    EXPECT_EQ(effect.GetBlendValue(0.75f, 0, 1, 1), 1);
    // A point (x, y) becomes (1 - x, 1 - y) and the order is reversed. The points (0, 0), (0.5,
    // 1), (1, 1) thus turn into (0, 0), (0.5, 0), (1, 1), with x still rising.
    effect.Invert(false);
    std::vector<std::pair<float, float>> points;
    for (const Orvane::Utils::EasePoint& point : effect.EaseCustom()) {
        points.emplace_back(point.x, point.y);
    }
    EXPECT_THAT(points, ElementsAre(std::pair(0.0f, 0.0f), std::pair(0.5f, 0.0f), std::pair(1.0f, 1.0f)));
}

TEST_F(AnimationTest, OnceEndsAfterItsDelayAndCallsBackOnce) {
    Add<RecordingBlend>(0, 2);
    m_animation.SetEndDelayTime(0.5f);
    int ends = 0;
    m_animation.SetOnEndCallback([&] { ++ends; });
    m_animation.Play();
    // The last effect ends at 2 and the delay adds 0.5. At 2.4 all effects are over, but the
    // animation has not finished.
    EXPECT_FLOAT_EQ(m_animation.GetEndingTime(), 2.5f);
    Frame(2.4f);
    EXPECT_FALSE(m_animation.HasFinished());
    Frame(0.1f);
    EXPECT_TRUE(m_animation.HasFinished());
    // A frame after the end shows that the callback is not repeated.
    Frame(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(m_animation.IsPlaying());
}

TEST_F(AnimationTest, LoopIgnoresTheDelayAndCallsBackAtEveryPass) {
    auto& trigger = Add<CountingTrigger>(0.5f, 1);
    m_animation.SetMode(Animation::PlayMode::Loop);
    // If the delay counted, a pass would take 4 seconds and none would end in the three frames
    // below. Without it a pass takes 1 second, so each frame completes one.
    m_animation.SetEndDelayTime(3);
    int ends = 0;
    m_animation.SetOnEndCallback([&] { ++ends; });
    m_animation.Play();
    for (int frame = 0; frame < 3; ++frame) {
        Frame(1);
    }
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(trigger.fired, 3) << "every pass re-arms the triggers";
    EXPECT_FALSE(m_animation.HasFinished());
}

TEST_F(AnimationTest, PingPongTurnsTheTreeAtEachEndWithoutAJump) {
    auto& scale = Add<ScaleEffect>(0, 2);
    Host::SceneObject& target = Host::SceneObject::Create("Target");
    scale.SetTarget(&target.GetTransform());
    scale.SetStartValue(Host::Vector3(1));
    scale.SetEndValue(Host::Vector3(3));
    m_animation.SetMode(Animation::PlayMode::PingPong);
    m_animation.Play();
    std::vector<float> seen;
    // The scale goes from 1 to 3 in 2 seconds, which is 0.5 a frame. Frame index 3 is the fourth
    // and reaches the far end, where the tree is turned; the eighth returns to the start and turns
    // it again. Both ends appear once, so no frame is lost at the turn.
    for (int frame = 0; frame < 8; ++frame) {
        Frame(0.5f);
        seen.push_back(target.GetTransform().LocalScale().x);
        if (frame == 3) {
            EXPECT_TRUE(m_animation.IsInverted());
        }
    }
    EXPECT_THAT(seen, ElementsAre(1.5f, 2, 2.5f, 3, 2.5f, 2, 1.5f, 1));
    EXPECT_FALSE(m_animation.IsInverted());
}

TEST_F(AnimationTest, PlayingBackwardsTogglesTheDirection) {
    auto& trigger = Add<CountingTrigger>(0, 1);
    // The root is first stretched to the ending time of 1 and then mirrored, so the start becomes
    // 1 - 1 = 0. Mirrored within the root's original window, the trigger would land somewhere near
    // its far end.
    m_animation.PlayBackwards();
    EXPECT_TRUE(m_animation.IsInverted());
    EXPECT_FLOAT_EQ(trigger.GetStartTime(AnimTimeMode::Global), 0) << "mirrored within the stretched root";
    m_animation.PlayBackwards();
    EXPECT_FALSE(m_animation.IsInverted());
    EXPECT_FLOAT_EQ(trigger.GetEndTime(AnimTimeMode::Global), 1);
}

TEST_F(AnimationTest, TheRootIsStretchedToTheEndingTimeOnlyOnce) {
    auto& effect = Add<RecordingBlend>(1, 2);
    // Stretching the root rescales its children too, so the effect still starts at 1 second
    // although its local start is now 0.5.
    m_animation.Play();
    EXPECT_FLOAT_EQ(m_root.EndTime(), 2);
    EXPECT_FLOAT_EQ(effect.GetStartTime(AnimTimeMode::Global), 1);
    // Local times are fractions of the parent's window, so 0.5 of a root of 2 seconds is second 1.
    // The second Play keeps the root at 2, and just the ending time drops to 1.
    effect.SetEndTime(0.5f, AnimTimeMode::Local);
    m_animation.Play();
    EXPECT_FLOAT_EQ(m_root.EndTime(), 2);
    EXPECT_FLOAT_EQ(m_animation.GetEndingTime(), 1);
}

TEST_F(AnimationTest, ATreeThatEndsAtZeroEndsAtItsFirstFrameWithoutSpoilingItsTimes) {
    auto& trigger = Add<CountingTrigger>(0, 0);
    m_animation.Play();
    // A root of no length would leave its children without a scale for their times, so it keeps
    // its original end.
    EXPECT_EQ(m_root.EndTime(), kRootEnd);
    EXPECT_EQ(trigger.GetStartTime(AnimTimeMode::Global), 0);
    Frame(0.1f);
    EXPECT_EQ(trigger.fired, 1);
    EXPECT_FALSE(m_animation.IsPlaying());
}

TEST_F(AnimationTest, TriggersPassedInOneFrameFireInOrderOfTheirEnds) {
    std::vector<std::string> log;
    // Added after the other trigger but ending before it, so the order of adding would give the
    // wrong log.
    Add<CountingTrigger>(0.7f, 0.8f, "Second").log = &log;
    Add<CountingTrigger>(0.5f, 0.6f, "First").log = &log;
    // Keeps the animation running past both triggers. The frames end at 0.3, 1 and 1.5, so the
    // second passes both at once and the third shows that they do not fire again.
    Add<RecordingBlend>(0, 2);
    m_animation.Play();
    Frame(0.3f);
    EXPECT_TRUE(log.empty());
    Frame(0.7f);
    Frame(0.5f);
    EXPECT_THAT(log, ElementsAre("First", "Second"));
}

TEST_F(AnimationTest, SeekingShowsThatMomentWithoutPlaying) {
    auto& blend = Add<RecordingBlend>(1, 3);
    auto& trigger = Add<CountingTrigger>(2, 3);
    // The blend first gets its reset value and then (2 - 1) / 2 = 0.5. The trigger fires although
    // its window has just begun, so reaching the start is enough.
    m_animation.PlayAt(2);
    EXPECT_THAT(blend.blends, ElementsAre(0, FloatEq(0.5f)));
    EXPECT_EQ(trigger.fired, 1);
    EXPECT_FALSE(m_animation.IsPlaying());
}

TEST_F(AnimationTest, RevertingPutsTheStartValuesBackAndPlaysForwardsAgain) {
    auto& blend = Add<RecordingBlend>(0, 2);
    m_animation.PlayBackwards();
    Frame(1);
    blend.blends.clear();
    // With false neither the direction nor the values are touched. With true both are put back.
    m_animation.RevertToOriginal(false);
    EXPECT_TRUE(m_animation.IsInverted());
    EXPECT_TRUE(blend.blends.empty());
    m_animation.RevertToOriginal(true);
    EXPECT_FALSE(m_animation.IsInverted());
    EXPECT_THAT(blend.blends, ElementsAre(0));
    EXPECT_TRUE(m_animation.HasFinished());
}

TEST_F(AnimationTest, EffectsAreFoundByNameAndKindInOrderOfTheirEnds) {
    Add<RecordingBlend>(0, 2, "Fade");
    // Added second but ending first, so this is the one that a search for a single effect returns.
    // Names are compared with their case.
    auto& first = Add<RecordingBlend>(0, 1, "Fade");
    auto& trigger = Add<CountingTrigger>(0, 3, "Ping");
    EXPECT_EQ(m_animation.FindEffectsByName("Fade").size(), 2u);
    EXPECT_EQ(m_animation.FindEffectByName("Fade"), &first);
    EXPECT_EQ(m_animation.FindEffectByName("fade"), nullptr);
    EXPECT_EQ(m_animation.FindEffectByType<TriggerEffect>(), &trigger);
    // A search by type also accepts derived types, unlike popping a UI stack until a type.
    EXPECT_EQ(m_animation.FindEffectsByType<BlendEffect>().size(), 2u);
}

TEST_F(AnimationTest, NestedGroupsTakeTheirTimesFromTheirParents) {
    auto& group = Add<Group>(2, 4, "Inner");
    auto& effect = AddTo<RecordingBlend>(group, 0, 0.5f);
    // Sets the tree up without playing it, so the parents are known but the root is not stretched.
    // The last check depends on that.
    m_animation.RefreshAndInit();
    EXPECT_FLOAT_EQ(effect.GetStartTime(AnimTimeMode::Global), 2);
    // The group covers 2 to 4, so the local end of 0.5 is 2 + 0.5 * 2 = 3.
    EXPECT_FLOAT_EQ(effect.GetEndTime(AnimTimeMode::Global), 3);
    EXPECT_EQ(group.ItemsRoot().Owner().Name(), "InnerEffects");
    EXPECT_EQ(group.ItemsRoot().Parent(), &m_root.ItemsRoot());

    // Two global seconds fill the whole group, so the local end becomes 1. In the same way a
    // global start of 2.5 is (2.5 - 2) / 2 = 0.25 locally.
    effect.SetDuration(2, AnimTimeMode::Global);
    EXPECT_FLOAT_EQ(effect.EndTime(), 1);
    effect.SetStartTime(2.5f, AnimTimeMode::Global);
    EXPECT_FLOAT_EQ(effect.StartTime(), 0.25f);

    effect.SetStartTime(0.2f, AnimTimeMode::Local);
    effect.SetEndTime(0.5f, AnimTimeMode::Local);
    // Start and end change places as they are mirrored: 0.2 to 0.5 becomes 1 - 0.5 = 0.5 to 1 -
    // 0.2 = 0.8.
    effect.Invert(true);
    EXPECT_FLOAT_EQ(effect.StartTime(), 0.5f);
    EXPECT_FLOAT_EQ(effect.EndTime(), 0.8f);
    m_root.Invert(true);
    EXPECT_FLOAT_EQ(m_root.EndTime(), kRootEnd) << "the root keeps its window";
}

TEST_F(AnimationTest, ADisabledGroupSilencesItsEffectsButNotTheirReset) {
    auto& group = Add<Group>(0, 4, "Inner");
    auto& effect = AddTo<RecordingBlend>(group, 0, 1);
    group.SetIsEnabled(false);
    m_animation.Play();
    Frame(1);
    // The single 0 is from the reset in Play. The frame at 1 second would have added the end value
    // if the group were enabled.
    EXPECT_THAT(effect.blends, ElementsAre(0));
}

TEST_F(AnimationTest, FreeSlotsAreTheFirstThatNoChildHolds) {
    Add<RecordingBlend>(0, 1).SetSlot(0);
    EXPECT_EQ(m_root.GetFirstFreeSlot(0, 3), 1);
    Add<RecordingBlend>(0, 1).SetSlot(1);
    Add<RecordingBlend>(0, 1).SetSlot(2);
    m_root.Refresh();
    // Slots 0 to 2 are taken, and the upper bound itself can be the answer.
    EXPECT_EQ(m_root.GetFirstFreeSlot(0, 3), 3);
    EXPECT_EQ(m_root.GetFirstFreeSlot(5, 5), 5);
}

TEST_F(AnimationTest, StepsCanBeCopiedMovedAndRemoved) {
    auto& source = Add<Group>(0, 4, "Source");
    auto& target = Add<Group>(0, 4, "Target");
    auto& effect = AddTo<ScaleEffect>(source, 0.25f, 0.5f, "Grow");
    effect.SetEndValue(Host::Vector3(2));
    m_animation.RefreshAndInit();

    // Continue with the returned pointer, as the test does, and not with the reference to the old
    // step. Name, times and values come along.
    Step* moved = Group::MoveItem(target, source, effect);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->StepName(), "Grow");
    EXPECT_FLOAT_EQ(moved->StartTime(), 0.25f);
    EXPECT_EQ(static_cast<ScaleEffect*>(moved)->EndValue(), Host::Vector3(2));
    EXPECT_TRUE(source.AnimItems().empty());
    EXPECT_EQ(Group::CopyItem(target, source, *moved, false), nullptr) << "not a child of the source";

    // Without a name of its own the step is called after its type.
    Step& named = target.AddAnimationItem<RecordingBlend>();
    EXPECT_EQ(named.StepName(), Host::QualifiedName(typeid(RecordingBlend)));
    target.RemoveAnimItem(named);
    EXPECT_EQ(target.AnimItems().size(), 1u);
}

TEST_F(AnimationTest, AnEffectDestroyedWhilePlayingIsLeftOut) {
    auto& kept = Add<RecordingBlend>(0, 2);
    auto& doomed = Add<RecordingBlend>(0, 2);
    m_animation.Play();
    // The reference dangles from here on. The animation is already playing and must leave the
    // destroyed effect out while the other one gets all its values.
    Host::DestroyImmediate(&doomed);
    Frame(1);
    Frame(1);
    EXPECT_THAT(kept.blends, ElementsAre(0, FloatEq(0.5f), 1));
}

TEST_F(AnimationTest, ARootIsRequired) {
    Host::SceneObject& bare = Host::SceneObject::Create("Bare");
    auto& animation = bare.AddComponent<Animation>();
    EXPECT_TRUE(animation.HasFinished());
    EXPECT_THROW(animation.Play(), Support::Exception);
    // Now there is a step beside the animation, but it is an effect and cannot hold others, so the
    // exception changes from a missing root to a wrong type.
    bare.AddComponent<RecordingBlend>();
    EXPECT_THROW(animation.Play(), Support::InvalidCastException) << "the root must be a group";
}

TEST_F(AnimationTest, ANegativeEndDelayIsNone) {
    m_animation.SetEndDelayTime(-1);
    EXPECT_EQ(m_animation.EndDelayTime(), 0);
}

// Puts the animation below an object called Animations inside a view, which is where the lookup by
// name expects it, and leaves it inactive so that a test can see the lookup wake it.
class AnimationUtilityTest : public Testing::StepAnimationTest {
protected:
    AnimationUtilityTest() {
        Host::SceneObject& animations = Host::SceneObject::Create("Animations", &m_view.GetTransform());
        m_object.GetTransform().SetParent(&animations.GetTransform());
        m_object.SetActive(false);
        Add<RecordingBlend>(0, 1);
    }

    Host::SceneObject& m_view = Host::SceneObject::Create("View");
};

TEST_F(AnimationUtilityTest, AnimationsAreFoundByNameBelowTheirView) {
    EXPECT_EQ(GUIAnimationUtility::GetAnimation(m_view, "Show"), &m_animation);
    EXPECT_TRUE(m_object.ActiveSelf()) << "finding wakes the animations";
    EXPECT_EQ(GUIAnimationUtility::GetAnimation(m_view, "Hide"), nullptr);
    // The object has no Animations child of its own, so nothing is found, even though it carries
    // the animation itself.
    EXPECT_EQ(GUIAnimationUtility::GetAnimation(m_object, "Show"), nullptr);
}

TEST_F(AnimationUtilityTest, PlayingByNameReplacesTheEndCallbackOrCallsItAtOnce) {
    std::vector<std::string> calls;
    // Nothing is found, so the callback runs at once and a caller waiting for the end is not left
    // hanging. The result tells the two cases apart.
    EXPECT_FALSE(GUIAnimationUtility::Play(m_view, "Hide", [&] { calls.push_back("missing"); }));
    EXPECT_TRUE(GUIAnimationUtility::Play(m_view, "Show", [&] { calls.push_back("first"); }));
    // Starts again before the first run has ended and takes over the callback, so "first" is not
    // called at all.
    EXPECT_TRUE(GUIAnimationUtility::ResetAndPlay(m_view, "Show", [&] { calls.push_back("second"); }));
    Frame(1);
    EXPECT_THAT(calls, ElementsAre("missing", "second"));

    GUIAnimationUtility::Play(m_view, "Show");
    GUIAnimationUtility::StopAllAnimations(m_view);
    EXPECT_FALSE(m_animation.IsPlaying());
}

TEST_F(AnimationUtilityTest, AToolAnimationPlaysItsStepAnimationToTheEndFromItsStart) {
    Host::SceneObject& target = Host::SceneObject::Create("Target");
    auto& scale = Add<ScaleEffect>(0, 1);
    scale.SetTarget(&target.GetTransform());
    scale.SetStartValue(Host::Vector3(0));
    scale.SetEndValue(Host::Vector3(2));
    Orvane::GUIControl::UIToolAnimation tool("Show");
    tool.Load(m_view);
    int frames = 0;
    // The effect lasts 1 second, so four frames of 0.25 finish it. The limit of 99 keeps a routine
    // that does not end from hanging the test.
    for (const auto routine = m_view.GetTransform().StartCoroutine(tool.Animate()); !routine.IsDone() && frames < 99;
         ++frames) {
        Frame(0.25f);
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(target.GetTransform().LocalScale(), Host::Vector3(2));
    EXPECT_FALSE(m_animation.IsPlaying());

    // Playing backwards runs from 2 down to 0, so half a second later the scale is 1.
    const auto back = m_view.GetTransform().StartCoroutine(tool.Play(true));
    EXPECT_TRUE(m_animation.IsInverted());
    Frame(0.5f);
    EXPECT_EQ(target.GetTransform().LocalScale(), Host::Vector3(1));

    Orvane::GUIControl::UIToolAnimation missing("Hide");
    missing.Load(m_view);
    EXPECT_FALSE(missing.Revert());
    // A view without the named animation must not hold up whoever waits for it, so the routine is
    // done as soon as it starts.
    EXPECT_TRUE(m_view.GetTransform().StartCoroutine(missing.Animate()).IsDone());
}

} // namespace

namespace {

using AuthoredAnimationTest = Testing::UITest;

TEST_F(AuthoredAnimationTest, AViewPlaysAStepAnimationWrittenInItsTemplate) {
    // References starting with # point to objects of the template by name. The effect gives no
    // times of its own and fills the group's window of 0.5 seconds.
    Host::SceneObject& view = Make(R"("children": {
        "Frame": {},
        "Animations": {"children": {"Show": {
            "components": {"Animation": {"ignoreTimeScale": false},
                           "Group": {"stepName": "Root", "endTime": 0.5, "itemsRoot": "#RootEffects"}},
            "children": {"RootEffects": {"components": {"ScaleEffect": {
                "target": "#Frame", "startValue": [0, 0, 0], "endValue": [2, 2, 2], "easeType": "OutQuad"}}}}}}}})");
    Orvane::GUIControl::UIToolAnimation show("Show");
    show.Load(view);
    SetFrameTime(0.125f);
    const auto routine = view.GetTransform().StartCoroutine(show.Animate());
    const Host::Transform& frame = *view.GetTransform().Find("Frame");
    // The start value is visible before any frame has run, so the view does not flash at its
    // normal size.
    EXPECT_EQ(frame.LocalScale(), Vector3(0));
    // Four frames of 0.125 make up the 0.5 seconds and bring the scale to its end. The routine
    // needs one more frame to notice.
    RunFrames(4);
    EXPECT_EQ(frame.LocalScale(), Vector3(2));
    RunFrames();
    EXPECT_TRUE(routine.IsDone());
}

TEST_F(AuthoredAnimationTest, ANegativeEndDelayReadFromContentIsNone) {
    // The rule tested for the setter also has to hold for a value that comes from content.
    Host::SceneObject& object = Make(R"("components": {"Animation": {"endDelayTime": -1}})");
    EXPECT_EQ(object.GetComponent<Orvane::GUIAnimation::Animation>()->EndDelayTime(), 0);
}

} // namespace
