/*
 * Measures UI transitions by the frames their routines take and checks the alpha, position or
 * scale they leave behind. The fixture reads an animation factory from JSON, loads the animation
 * onto one prepared object and runs frames until the routine is done. Frames last 0.125 seconds
 * unless a test changes that, so the expected counts can be worked out by hand. The last tests let
 * a Loader component play the animation itself, once across a pause and once while a condition
 * destroys the loader.
 */
#include "framework/ui/MissingComponentException.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "framework/ui/transitions/TweenAnimations.h"
#include "host/animation/Timeline.h"
#include "host/assets/Fields.h"
#include "host/ui/UIComponent.h"
#include "support/Algorithms.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Orvane::GUIControl;

// The animation is created from JSON, which leaves no way to hand it a log of the test's own, so
// routine and test share this one.
std::string& LoaderLog() {
    static std::string log;
    return log;
}

/// Destroys the loader that plays it from its condition, then goes on with its own locals, one of them on the heap.
Support::Coroutine DestroyTheLoader(Host::SceneObject* object) {
    // Logs when the frame is destroyed. Declared first, it is destroyed last, after the vector
    // below has been freed.
    const Support::ScopeExit release([] { LoaderLog() += " released"; });
    const std::vector<std::string> ranOn{"ran on"};
    co_yield Support::WaitUntil{[&] {
        // The loader holds the routine that is asking this condition. The next line reads a local
        // of that routine, so the frame has to outlive the loader until the condition has
        // returned.
        Host::DestroyImmediate(object->GetComponent<Loader>());
        LoaderLog() += ranOn.front();
        return true;
    }};
}

// Load has to come before Animate, because the routine gets the stored object and uses it without
// a check.
class LoaderEndingAnimation : public UIViewAnimation {
public:
    void Load(Host::SceneObject& object) override { m_object = &object; }
    Support::Coroutine Animate() override { return DestroyTheLoader(m_object); }

private:
    Host::SceneObject* m_object = nullptr;
};

class LoaderEndingAnimationFactory : public UIViewAnimationFactory {
public:
    [[nodiscard]] std::shared_ptr<UIViewAnimation> Create() const override {
        return std::make_shared<LoaderEndingAnimation>();
    }
};

class TransitionTest : public Testing::UITest {
protected:
    // The object is made by a member initialiser before this body runs and has not been started by
    // then. The extra frame gets that over with, so it does not enter the counts.
    TransitionTest() {
        SetFrameTime(0.125f);
        RunFrames();
    }

    /// Returns the number of frames that its routine takes.
    int Play(const std::string& settings) {
        const auto animation = Host::FromContentJson<Host::AssetPtr<UIViewAnimationFactory>>(settings)->Create();
        animation->Load(m_object);
        int frames = 0;
        // The limit of 99 turns a routine that does not end into a wrong count instead of a
        // hanging test. A routine that is done as soon as it starts counts as 0.
        for (const auto routine = m_rect.StartCoroutine(animation->Animate()); !routine.IsDone() && frames < 99;
             ++frames) {
            RunFrames();
        }
        return frames;
    }

    // Members are initialised in the order of their declaration, so the object must stay above the
    // two references taken from it. Its clip raises alpha from 0 to 0.5 within one second.
    Host::SceneObject& m_object = Make(R"("size": [200, 100], "components": {"CanvasGroup": {},
        "Animator": {"clips": {"Open": {"curves": {"alpha": [[0, 0], [1, 0.5]]}}}}})");
    Host::RectTransform& m_rect = *Host::RectTransform::Of(m_object);
    const float& m_alpha = m_object.RequireComponent<Host::CanvasGroup>().alpha;
};

TEST_F(TransitionTest, AFadeLastsItsDurationAndReachesItsEndEvenWithoutOne) {
    // After three frames 0.375 seconds have passed, after four 0.5, so the fourth is the first to
    // reach 0.45. The alpha must be exactly the end value and not a little past it.
    EXPECT_EQ(Play(R"({"$type": "FadeAnimationFactory", "duration": 0.45, "finalAlpha": 0.5})"), 4);
    EXPECT_EQ(m_alpha, 0.5f);
    SetFrameTime(0);
    RunFrames();
    // Without a duration and with frames of zero length no time passes at all, yet the fade ends
    // after one frame with its final alpha.
    EXPECT_EQ(Play(R"({"$type": "FadeAnimationFactory", "finalAlpha": 0.75})"), 1);
    EXPECT_EQ(m_alpha, 0.75f);
}

TEST_F(TransitionTest, ATweenRunsOnAfterItsRoutine) {
    // The routine is done after one frame although the slide lasts a second. The object is still
    // at -350 then and reaches 0 without any routine waiting for it.
    EXPECT_EQ(Play(R"({"$type": "SlideAnimationFactory", "duration": 1, "fromPos": "Left"})"), 1);
    EXPECT_FLOAT_EQ(m_rect.AnchoredPosition().x, -350);
    RunSeconds(1);
    EXPECT_EQ(m_rect.AnchoredPosition().x, 0);
}

TEST_F(TransitionTest, ACombinationEndsAFrameAfterItsLongestMember) {
    // The fade alone takes four frames, as 0.45 seconds need four of 0.125, and the combination
    // adds one.
    EXPECT_EQ(Play(R"({"$type": "CombinedAnimationFactory", "animations": [
        {"$type": "FadeAnimationFactory", "duration": 0.45},
        {"$type": "ScaleAnimationFactory", "duration": 0.2, "finalScale": 2}]})"),
              5);
    EXPECT_EQ(m_rect.LocalScale().x, 2);
    // A combination without members is refused when it is created, not when it is played.
    EXPECT_THROW(CombinedAnimationFactory().Create(), Support::Exception);
}

TEST_F(TransitionTest, AClipPlaysAtItsSpeed) {
    // The clip is one second long, so at double speed it takes 0.5 seconds, which is four frames.
    EXPECT_EQ(Play(R"({"$type": "HostLegacyAnimationFactory", "animName": "Open", "amimSpeed": 2})"), 4);
    EXPECT_EQ(m_alpha, 0.5f);
}

TEST_F(TransitionTest, ATimelineNeedsADirectorAndLastsAsLongAsItsClips) {
    struct Mixer : Host::PlayableBehaviour {};
    struct Clip : Host::PlayableAsset {
        // The playables do nothing, since the test is about the length that the timeline derives
        // from its clips.
        std::shared_ptr<Host::PlayableBehaviour> CreatePlayable(const Host::PlayableDirector&) override {
            return std::make_shared<Mixer>();
        }
    };
    struct Track : Host::TrackAsset {
        std::shared_ptr<Host::PlayableBehaviour> CreateTrackMixer(const Host::PlayableDirector&) override {
            return std::make_shared<Mixer>();
        }
    };
    const std::string settings = R"({"$type": "HostTimelineAnimationFactory"})";
    EXPECT_THROW(Play(settings), MissingComponentException);

    // Assigning a shared pointer returns the pointer assigned to, so this reference is the
    // director's own member and not a copy.
    auto& timeline = m_object.AddComponent<Host::PlayableDirector>().timeline = std::make_shared<Host::TimelineAsset>();
    timeline->tracks.push_back(std::make_shared<Track>());
    timeline->tracks[0]->clips.push_back({.duration = 0.45, .asset = std::make_shared<Clip>()});
    // As with the fade, 0.45 seconds round up to four frames.
    EXPECT_EQ(Play(settings), 4);
}

TEST_F(TransitionTest, ALoaderGoesOnFromWhereItWasPaused) {
    Host::SceneObject& loader = Make(R"("rotation": 45, "components": {"Loader": {"animationFactory":
        {"$type": "RotateForEverAnimationFactory", "eulerRotation": [0, 0, 80]}}})");
    RunFrames(2);
    loader.SetActive(false);
    RunFrames(5);
    loader.SetActive(true);
    // No frame runs after the reactivation, so this is the angle at which the loader takes up
    // again.
    EXPECT_NEAR(loader.GetTransform().LocalEulerAngles().z, 40, 0.01);
}

// The loader steps its animation's routine itself and waits for what that waits for. The routine's condition may
// destroy the loader, which lets the routine go, and its frame goes once the condition has answered.
TEST_F(TransitionTest, ALoaderMayBeDestroyedByTheConditionOfItsAnimation) {
    // The JSON below names the factory by its type, so the type must be registered before the
    // template is made.
    Host::GetTypes().Add<LoaderEndingAnimationFactory>();
    // The log is static and would still hold the text of an earlier run in the same process.
    LoaderLog().clear();
    const Host::SceneObject& object =
        Make(R"("components": {"Loader": {"animationFactory": {"$type": "LoaderEndingAnimationFactory"}}})");
    RunFrames(3);
    // Just the component is destroyed, so the object can still be asked for it. The log then shows
    // that the condition ran to its end before the frame was released.
    EXPECT_EQ(object.GetComponent<Loader>(), nullptr);
    EXPECT_EQ(LoaderLog(), "ran on released");
}

} // namespace
