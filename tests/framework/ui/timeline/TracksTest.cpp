/*
 * Builds small timelines in memory, sets a director to chosen times and checks what the tracks
 * write to a box, its components, the clock, a sound manager or new scene objects. A test adds
 * tracks and clips through the fixture, then calls At, which may jump forwards or backwards. The
 * first evaluation starts a run and captures the present values. Stop ends the run, and for the
 * value tracks puts those values back, so a test that changes a value between runs must stop
 * first.
 */
#include "framework/core/pooling/HostObjectPool.h"
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/timeline/EventTracks.h"
#include "framework/ui/timeline/ValueTracks.h"
#include "host/Clock.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIComponent.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Orvane::TimelinePlayables;
using Host::Vector3;
using testing::ElementsAre;

/// A director with one track bound to its child "Box", driven by setting the time.
class TracksTest : public Testing::UITest {
protected:
    // The timeline shares ownership of the track, so the returned reference stays good after more
    // tracks are added.
    template <class Track>
    Track& AddTrack(std::string binding = "Box") {
        auto track = std::make_shared<Track>();
        track->binding = std::move(binding);
        m_timeline->tracks.push_back(track);
        return *track;
    }

    // The clip entry holds the asset by shared pointer. A test can therefore go on editing the
    // returned asset after the clip vector has grown, provided it does so before the evaluation
    // that is to see the change.
    template <class Asset>
    Asset& AddClip(Host::TrackAsset& track, double start, double duration, double easeIn = 0, double easeOut = 0) {
        auto asset = std::make_shared<Asset>();
        track.clips.push_back({start, duration, easeIn, easeOut, asset});
        return *asset;
    }

    // Setting the time comes first because Evaluate works at the director's current time. No
    // frames pass here, so a test that waits for work done by a frame must call RunFrames itself.
    void At(double time) {
        m_director.SetTime(time);
        m_director.Evaluate();
    }

    Host::SceneObject& m_object = Host::SceneObject::Create("Director");
    Host::SceneObject& m_box = Host::SceneObject::Create("Box", &m_object.GetTransform());
    Host::PlayableDirector& m_director = m_object.AddComponent<Host::PlayableDirector>();
    // The chained assignment gives the director and the fixture the same timeline. It needs
    // m_director, which must stay declared above it, since members are initialised in the order of
    // their declaration.
    std::shared_ptr<Host::TimelineAsset> m_timeline = m_director.timeline = std::make_shared<Host::TimelineAsset>();
};

/// A position clip from one point to another, by a linear tween unless told otherwise.
PositionPlayableAsset& Move(PositionPlayableAsset& clip, Vector3 from, Vector3 to,
                            Orvane::Utils::EaseType ease = Orvane::Utils::EaseType::Linear) {
    // Both ends are made absolute, so the result does not depend on where the box stood. A test
    // that wants another source overrides one end afterwards.
    clip.Template.HowToAnimateFrom = clip.Template.HowToAnimateTo = HowToAnimateType::UseAbsoluteValues;
    clip.Template.AnimateFrom = from;
    clip.Template.AnimateTo = to;
    clip.Template.AnimationType = AnimateType::Tween;
    clip.Template.EaseType = ease;
    return clip;
}

// The box starts at (9, 9, 0), a place neither clip touches, so the captured value can be told
// from a clip's. At 1.5 the first clip's end holds through the gap; at 2.5 the second clip is half
// done, giving 2 + 0.5 * (4 - 2) = 3.
TEST_F(TracksTest, PositionClipsPlayOneAfterAnother) {
    m_box.GetTransform().SetPosition({9, 9, 0});
    auto& track = AddTrack<PositionPlayableTrack>();
    Move(AddClip<PositionPlayableAsset>(track, 0, 1), {0, 0, 0}, {1, 0, 0});
    Move(AddClip<PositionPlayableAsset>(track, 2, 1), {2, 0, 0}, {4, 0, 0});
    const auto position = [&](double time) {
        At(time);
        return m_box.GetTransform().Position();
    };
    EXPECT_EQ(position(-1), Vector3(9, 9, 0)) << "before the first clip, as captured";
    EXPECT_EQ(position(1.5), Vector3(1, 0, 0));
    EXPECT_EQ(position(2.5), Vector3(3, 0, 0));
    EXPECT_EQ(position(4), Vector3(4, 0, 0));
    m_director.Stop();
    EXPECT_EQ(m_box.GetTransform().Position(), Vector3(9, 9, 0));
}

TEST_F(TracksTest, ALaterClipCanStartFromTheCapturedValue) {
    m_box.GetTransform().SetPosition({9, 0, 0});
    auto& track = AddTrack<PositionPlayableTrack>();
    Move(AddClip<PositionPlayableAsset>(track, 0, 1), {0, 0, 0}, {1, 0, 0});
    auto& second = Move(AddClip<PositionPlayableAsset>(track, 2, 2), {}, {5, 0, 0});
    // The start is the captured x of 9, not the 1 where the first clip ended. Time 3 is halfway
    // through a clip from 2 to 4, so x is 9 + 0.5 * (5 - 9) = 7; starting from 1 would give 3.
    second.Template.HowToAnimateFrom = HowToAnimateType::UseInitialTransformValues;
    At(3);
    EXPECT_EQ(m_box.GetTransform().Position(), Vector3(7, 0, 0));
}

// The back eases overshoot. A tenth into InBack the progress is slightly negative, so the second
// clip writes nothing and the first clip's end shows, although no evaluation fell inside that
// clip. At 0.6 of OutBack the progress is about 1.1, which is cut to 1 and gives x = 8 instead of
// about 8.1.
TEST_F(TracksTest, EasesBelowZeroHoldAndAboveOneStopAtTheEnd) {
    auto& track = AddTrack<PositionPlayableTrack>();
    Move(AddClip<PositionPlayableAsset>(track, 0, 1), {0, 0, 0}, {1, 0, 0});
    Move(AddClip<PositionPlayableAsset>(track, 2, 1), {5, 0, 0}, {6, 0, 0}, Orvane::Utils::EaseType::InBack);
    Move(AddClip<PositionPlayableAsset>(track, 4, 1), {7, 0, 0}, {8, 0, 0}, Orvane::Utils::EaseType::OutBack);
    At(2.1);
    EXPECT_EQ(m_box.GetTransform().Position(), Vector3(1, 0, 0)) << "what the earlier clip left";
    At(4.6);
    EXPECT_EQ(m_box.GetTransform().Position(), Vector3(8, 0, 0));
}

TEST_F(TracksTest, AMissingReferenceTransformFailsTheTrackForTheFrame) {
    auto& clip = Move(AddClip<PositionPlayableAsset>(AddTrack<PositionPlayableTrack>(), 0, 1), {}, {1, 0, 0});
    clip.Template.HowToAnimateFrom = HowToAnimateType::UseReferenceTransform;
    At(0.5);
    ExpectError("you need to specify a 'From Transfom'");
    clip.TransformFrom = "Anchor";
    Host::SceneObject::Create("Anchor", &m_object.GetTransform()).GetTransform().SetPosition({4, 0, 0});
    // Stopping ends the failed run, so the next evaluation begins a new one with the name set and
    // the anchor in place. Halfway from 4 to 1 is 2.5.
    m_director.Stop();
    At(0.5);
    EXPECT_EQ(m_box.GetTransform().Position(), Vector3(2.5f, 0, 0));
}

// The clip runs from 2 to 4, so time 2.5 is a quarter of the way. The default curve gives 3 *
// 0.25² - 2 * 0.25³ = 0.15625 there, where a linear one would give 0.25. Times outside the clip
// are held at 0 and 1, and data without a clip reference throws when asked for its start.
TEST_F(TracksTest, ProgressFollowsTheEaseOrTheDefaultCurve) {
    PositionPlayableData data;
    const Host::TimelineClip clip{2, 2};
    data.CustomClipReference = &clip;
    const auto progress = [&](double time) { return BaseTransformPlayableMixer::GetTweenProgress({}, data, time); };
    EXPECT_FLOAT_EQ(progress(3), 0.5f) << "the default curve is even in the middle";
    EXPECT_FLOAT_EQ(progress(2.5), 0.15625f);
    data.AnimationType = AnimateType::Tween;
    EXPECT_FLOAT_EQ(progress(3), 0.5f);
    EXPECT_EQ(progress(1), 0);
    EXPECT_EQ(progress(5), 1);
    EXPECT_THROW((void)PositionPlayableData().CustomClipStart(), Support::Exception);
}

// The parent's scale of 2 and turn of 45 degrees separate local from world values: a world scale
// of 3 would need a local 1.5, and a local turn of 90 would come out as 135 in the world.
TEST_F(TracksTest, RotationsAndScalesWriteWorldRotationAndLocalScale) {
    Host::SceneObject& parent = Host::SceneObject::Create("Parent");
    parent.GetTransform().SetLocalScale(Vector3(2));
    parent.GetTransform().SetLocalEulerAngles({0, 0, 45});
    m_box.GetTransform().SetParent(&parent.GetTransform());
    // The box has left the director's children, so its name is bound to it explicitly.
    m_director.references.Set("Box", m_box);
    auto& scale = AddClip<ScalePlayableAsset>(AddTrack<ScalePlayableTrack>(), 0, 1);
    scale.Template.HowToAnimateTo = HowToAnimateType::UseAbsoluteValues;
    scale.Template.AnimateTo = Vector3(3);
    auto& rotation = AddClip<RotationPlayableAsset>(AddTrack<RotationPlayableTrack>(), 0, 1);
    rotation.Template.AnimateTo = Host::FromEuler({0, 0, 90});
    // Time 1 is the end of both clips, where the target values apply in full whatever the clips
    // started from.
    At(1);
    EXPECT_EQ(m_box.GetTransform().LocalScale(), Vector3(3));
    EXPECT_NEAR(m_box.GetTransform().Rotation().z, Host::FromEuler({0, 0, 90}).z, 1e-5);
}

// A clip's weight grows over its ease-in. At time 1 the red clip has weight 1/4, so green and blue
// are 0.75 * 1 + 0.25 * 0 = 0.75 over the captured white. The opacity clip has weight 1/2, and its
// default of 0 over the captured 1 gives 0.5.
TEST_F(TracksTest, ColourAndOpacityMixByWeightOverTheCapturedValue) {
    auto& image = m_box.AddComponent<Host::Image>();
    auto& group = m_box.AddComponent<Host::CanvasGroup>();
    AddClip<ColorPlayableAsset>(AddTrack<ColorPlayableTrack>(), 0, 4, 4).Template.Color = {1, 0, 0, 1};
    auto& opacity = AddTrack<OpacityPlayableTrack>();
    AddClip<OpacityPlayableAsset>(opacity, 0, 2, 2);
    AddClip<OpacityPlayableAsset>(opacity, 3, 1);
    At(1);
    EXPECT_EQ(image.color, Host::Color(1, 0.75f, 0.75f, 1));
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    At(2.5);
    EXPECT_EQ(group.alpha, 1) << "between clips the captured alpha";
    m_director.Stop();
    EXPECT_EQ(image.color, Host::Color());
}

// The first run captures 1 and the second 0.6. Had the old capture been kept, the last Stop would
// bring back 1. The clip begins at 1, so at 0.5 it has no part in the result.
TEST_F(TracksTest, EachPlayCapturesAnew) {
    auto& group = m_box.AddComponent<Host::CanvasGroup>();
    auto& track = AddTrack<OpacityPlayableTrack>();
    At(0);
    group.alpha = 0.3f;
    m_director.Stop();
    EXPECT_EQ(group.alpha, 1) << "a track without clips still puts back what it captured";
    group.alpha = 0.6f;
    AddClip<OpacityPlayableAsset>(track, 1, 1);
    At(0.5);
    m_director.Stop();
    EXPECT_FLOAT_EQ(group.alpha, 0.6f);
}

class TextTrackTest : public TracksTest {
protected:
    // Runs after the members are built and before any evaluation, so "Hello" and 14 are what the
    // first run captures.
    TextTrackTest() {
        m_text.SetText("Hello");
        m_text.SetFontSize(14);
    }

    TextPlayableData& AddText(double start, double duration, double easeIn = 0) {
        return AddClip<TextPlayableAsset>(m_track, start, duration, easeIn).Template;
    }

    Orvane::GUIControl::QZText& m_text = m_box.AddComponent<Orvane::GUIControl::QZText>();
    TextPlayableTrack& m_track = AddTrack<TextPlayableTrack>();
};

// The weight is a quarter at time 1: 0.75 * 14 + 0.25 * 20 = 15.5, which goes to the even 16. At
// time 2 it is a half, which gives 17 exactly.
TEST_F(TextTrackTest, FontSizesMixAndRoundHalfToEven) {
    auto& clip = AddText(0, 4, 4);
    clip.ChangeFontSize = true;
    clip.FontSize = 20;
    At(1);
    EXPECT_EQ(m_text.FontSize(), 16) << "15.5";
    At(2);
    EXPECT_EQ(m_text.FontSize(), 17);
    m_director.Stop();
    EXPECT_EQ(m_text.FontSize(), 14);
}

// At 2.5 the second clip has full weight but its colour and size switches are off. Both therefore
// show the captured values, neither those of the earlier clip nor the defaults in the second
// clip's data.
TEST_F(TextTrackTest, AClipThatChangesOnlyTheTextLeavesColourAndSize) {
    auto& tint = AddText(0, 1);
    tint.ChangeColor = tint.ChangeFontSize = true;
    tint.Color = {1, 0, 0, 1};
    tint.FontSize = 30;
    auto& words = AddText(2, 1);
    words.ChangeText = true;
    words.Text = "Bye";
    At(2.5);
    EXPECT_EQ(m_text.GetText(), "Bye");
    EXPECT_EQ(m_text.color, Host::Color());
    EXPECT_EQ(m_text.FontSize(), 14);
}

TEST_F(TextTrackTest, GoingBackShowsTheTextOfTheLastClipThatHasBegun) {
    for (const auto& [start, text] :
         std::vector<std::pair<double, std::string>>{{1, "One"}, {2, "Two"}, {3, "Three"}}) {
        auto& clip = AddText(start, 0.5);
        clip.ChangeText = true;
        clip.Text = text;
    }
    // This clip begins after "Two" but sets no text, so it must not count as the one whose text is
    // shown.
    auto& sizeOnly = AddText(2.2, 0.1);
    sizeOnly.ChangeFontSize = true;
    At(3.2);
    EXPECT_EQ(m_text.GetText(), "Three");
    At(2.1);
    EXPECT_EQ(m_text.GetText(), "Two");
    At(1.5);
    EXPECT_EQ(m_text.GetText(), "One");
    // Brings "Three" back, so that the next step goes back over all the clips at once and must
    // find the captured text.
    At(3.5);
    At(0.5);
    EXPECT_EQ(m_text.GetText(), "Hello");
    At(2.5);
    m_director.Stop();
    EXPECT_EQ(m_text.GetText(), "Hello");
}

// The captured scale is 0.5. It returns once the clip is over, and Stop restores it even over the
// 2 set in the meantime. The director's time is set by hand, so a scale of 0 does not hold the
// test up.
TEST_F(TracksTest, TimeScaleClipsMixOverTheGamesScale) {
    Host::GetClock().SetTimeScale(0.5f);
    AddClip<TimeScalePlayableAsset>(AddTrack<TimeScalePlayableTrack>(""), 1, 1).Template.TimeScale = 0;
    At(1.5);
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    At(3);
    EXPECT_EQ(Host::GetClock().TimeScale(), 0.5f);
    Host::GetClock().SetTimeScale(2);
    m_director.Stop();
    EXPECT_EQ(Host::GetClock().TimeScale(), 0.5f);
}

// Keeps the names in the order of the calls, so that tests can check both order and number.
class RecordingSounds : public ISoundManager {
public:
    std::vector<std::string> played;
    void PlaySound(const std::string& soundName) override { played.push_back(soundName); }
};

// The first run enters the clip more than once, going back before its start in between, yet each
// sound is heard once. Stop allows them again: the second run steps from 0.9 to 2.1 and plays
// none, and the third lands on time 1, the clip's first moment, which counts as inside.
TEST_F(TracksTest, SoundsPlayOnceARunAtTheFirstFrameInsideTheirClip) {
    const auto sounds = std::make_shared<RecordingSounds>();
    // Bound before OnLoaded and the first evaluation, so that the track can find the manager in
    // either.
    Container().Bind<ISoundManager>().ToInstance(sounds);
    auto& track = AddTrack<AudioPlayableTrack>("");
    AddClip<AudioPlayableAsset>(track, 1, 1).Template._clipList = {"pop", "ding"};
    track.OnLoaded();
    At(0.9);
    At(2);
    At(1.5);
    At(0.5);
    At(1.2);
    EXPECT_THAT(sounds->played, ElementsAre("pop", "ding"));
    m_director.Stop();
    At(0.9);
    At(2.1);
    EXPECT_EQ(sounds->played.size(), 2u) << "a step over the clip skips it";
    m_director.Stop();
    At(1);
    EXPECT_EQ(sounds->played.size(), 4u);
}

// Sets up one clip from 2 to 3 that copies an inactive original under the box. The original is no
// child of the director, so its name is entered in the references.
class InstantiateTrackTest : public TracksTest {
protected:
    InstantiateTrackTest() {
        m_original.SetActive(false);
        auto& clip = AddClip<InstantiatePlayableAsset>(AddTrack<InstantiatePlayableTrack>(""), 2, 1);
        clip.TemplateObject = "Original";
        clip.Parent = "Box";
        clip.Template.LocalPosition = {1, 2, 3};
        clip.Template.LocalScale = Vector3(2);
        m_director.references.Set("Original", m_original);
    }

    Host::SceneObject& m_original = Host::SceneObject::Create("Original");
    Orvane::GUIControl::UIViewController& m_controller = m_object.AddComponent<Orvane::GUIControl::UIViewController>();
};

// Stop ends the first run with its object still there. The second run makes another and removes it
// when time goes back before 2, leaving one; entering the clip again makes the count two. Frames
// are run before counting, so that a removal put off to the frame's end is seen.
TEST_F(InstantiateTrackTest, AnObjectIsMadeAtTheStartAndTakenAwayBeforeIt) {
    At(2.5);
    ASSERT_EQ(m_box.GetTransform().ChildCount(), 1);
    const Host::Transform& made = m_box.GetTransform().GetChild(0);
    EXPECT_EQ(made.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(made.LocalScale(), Vector3(2));
    EXPECT_NE(made.Owner().GetComponent<Orvane::GUIControl::UI3DContainer>(), nullptr) << "listed as 3D content";
    At(4);
    m_director.Stop();
    RunFrames();
    ExpectError("You need to assign a UILayersController");
    EXPECT_EQ(m_box.GetTransform().ChildCount(), 1) << "it outlives the clip and the timeline";

    At(2.5);
    At(1);
    RunFrames();
    EXPECT_EQ(m_box.GetTransform().ChildCount(), 1) << "the second run's object went again";
    At(2.5);
    RunFrames();
    EXPECT_EQ(m_box.GetTransform().ChildCount(), 2);
}

// Outside the editor, going back before the clip does not revive the object. In the editor the
// clip switches it off, and both going back and Stop switch it on again.
TEST_F(TracksTest, ADestroyClipDestroysForGoodButAPreviewOnlyHides) {
    Host::SceneObject& doomed = Host::SceneObject::Create("Doomed", &m_object.GetTransform());
    auto& clip = AddClip<DestroyPlayableAsset>(AddTrack<DestroyPlayableTrack>(""), 1, 1);
    clip.SceneObject = "Doomed";
    At(1);
    At(0.5);
    RunFrames();
    EXPECT_EQ(m_object.GetTransform().Find("Doomed"), nullptr);
    m_director.Stop();

    Host::GetPlatform().kind = Host::PlatformKind::Editor;
    // The clip finds its object by name, so a new one with the same name takes the place of the
    // destroyed one in the next run.
    Host::SceneObject& kept = Host::SceneObject::Create("Doomed", &m_object.GetTransform());
    At(1.5);
    EXPECT_FALSE(kept.ActiveSelf());
    At(0.5);
    EXPECT_TRUE(kept.ActiveSelf());
    At(1.5);
    m_director.Stop();
    EXPECT_TRUE(kept.ActiveSelf());
    (void)doomed;
}

} // namespace
