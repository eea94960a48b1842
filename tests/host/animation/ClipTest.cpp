/*
 * Tests clip animation and timelines on a small UI screen described in JSON, with time advancing
 * in fixed frames. Diary records what reaches the screen: clip events and the mixer's stop go into
 * its notes, while curves and the mixer write its dial. The Level types form a minimal timeline,
 * in which the clip asset makes a playable that carries a value and the track's mixer blends those
 * values into the Diary of the bound object. The fixture registers these types before a test loads
 * JSON that names them.
 */
#include "host/Clock.h"
#include "host/animation/Animator.h"
#include "host/animation/Timeline.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/Messages.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Host;
using testing::ElementsAre;

struct Diary : Component {
    std::vector<std::string> notes;
    Vector4 dial;

    void Note(const std::string& text) { notes.push_back(text); }
    void Describe(Fields& fields) override { fields("dial", dial); }
    void DescribeMessages(Messages& messages) override { messages("Note", this, &Diary::Note); }
};

struct Level : PlayableBehaviour {
    float value = 0;
};

struct LevelClip : PlayableAsset {
    Level level;

    void Describe(Fields& fields) override { fields("value", level.value); }
    ClipCaps GetClipCaps() const override { return ClipCaps::Blending; }
    std::shared_ptr<PlayableBehaviour> CreatePlayable(const PlayableDirector&) override {
        // Copies the level, so the playable shares no state with the asset.
        return std::make_shared<Level>(level);
    }
};

struct LevelMixer : PlayableBehaviour {
    // Kept from the last processed frame because OnGraphStop is handed no frame, so the graph must
    // process one before it stops.
    Ref<Diary> diary;

    void ProcessFrame(const PlayableFrame& frame) override {
        diary = frame.binding->GetComponent<Diary>();
        // The loop below adds to the dial, so without this reset values would pile up from frame
        // to frame.
        diary->dial.x = 0;
        for (const PlayableInput& input : frame.inputs) {
            diary->dial.x += input.weight * input.As<Level>().value;
        }
    }
    void OnGraphStop() override { diary->Note("stop"); }
};

struct LevelTrack : TrackAsset {
    std::shared_ptr<PlayableBehaviour> CreateTrackMixer(const PlayableDirector&) override {
        return std::make_shared<LevelMixer>();
    }
};

class ClipTest : public HostTest {
protected:
    ClipTest() {
        GetTypes().Add<Diary, LevelClip, LevelTrack>();
        // A sixteenth is exact in binary, so frame times add up without rounding: 8 frames are
        // exactly 0.5 seconds.
        SetFrameTime(1.0f / 16);
    }

    Animator& ShowAnimator(const std::string& clips) {
        return ShowUI(*this, R"("components": {"Diary": {}, "Animator": {"clips": {)" + clips + R"(}}},
            "children": {"Icon": {"anchor": "left", "components": {"Image": {}}}})")
            .RequireComponent<Animator>();
    }
    static Diary& GetDiary() { return FindUI<Diary>("Screen"); }
};

TEST_F(ClipTest, AClipDrivesItsPropertiesAndHandsOverToTheNextState) {
    Animator& animator = ShowAnimator(R"(
        "Show": {"next": "Idle", "curves": {"Icon:alpha": "Linear", "Icon:x": [[0, 0], [1, 80]], "Diary.dial.z": "Linear"}},
        "Idle": {"loop": true, "curves": {"scale": [[0, 2], [1, 2]]}})");
    animator.Play();
    // Play applies the clip's first values at once, before a frame has run.
    EXPECT_EQ(FindUI<Image>("Icon").color.a, 0);
    RunFrames(8);
    EXPECT_FLOAT_EQ(FindUI<Image>("Icon").color.a, 0.5f);
    EXPECT_FLOAT_EQ(FindUI<RectTransform>("Icon").AnchoredPosition().x, 40);
    EXPECT_EQ(GetDiary().dial, Vector4(0, 0, 0.5f, 0));
    EXPECT_EQ(GetClock().FrameAskedWithin(), 0.0) << "a clip on its way to its end";
    GetClock().SetTimeScale(0);
    RunFrames();
    EXPECT_FALSE(GetClock().FrameAskedWithin().has_value()) << "a clip that a pause holds still";
    GetClock().SetTimeScale(1);
    RunFrames(50);
    EXPECT_TRUE(animator.IsPlaying("Idle"));
    // Idle drives only the scale, so the alpha keeps the last value that Show gave it.
    EXPECT_EQ(FindUI<Image>("Icon").color.a, 1);
    EXPECT_FALSE(GetClock().FrameAskedWithin().has_value()) << "a clip that loops";

    animator.SetEnabled(false);
    // Sampling writes the clip's values even while the component is disabled.
    animator.Sample("Show", 0.25f);
    EXPECT_FLOAT_EQ(GetDiary().dial.z, 0.25f);
}

TEST_F(ClipTest, EventsFireOnceEachLapInTheDirectionOfPlay) {
    const std::string events = R"("events": [{"time": 0, "message": "Note", "argument": "a"},
        {"time": 0.25, "message": "Note", "argument": "b"}, {"time": 0.5, "message": "Note", "argument": "c"}])";
    Animator& animator = ShowAnimator(R"("Loop": {"loop": true, )" + events + R"(}, "Once": {)" + events + "}");
    animator.Play("Loop");
    // 13 frames are 0.8125 seconds. The lap ends with its last event at 0.5, so c and the second a
    // both come at frame 8, and b follows at 0.75, frame 12.
    RunFrames(13);
    EXPECT_THAT(std::exchange(GetDiary().notes, {}), ElementsAre("a", "b", "c", "a", "b"));

    // Played backwards, the clip starts at its end, and at double speed its 0.5 seconds take 4
    // frames.
    animator.SetSpeed("Once", -2);
    animator.Play("Once");
    RunFrames(4);
    EXPECT_THAT(GetDiary().notes, ElementsAre("c", "b", "a"));
    EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(ClipTest, MistakesAreReported) {
    Animator& animator =
        ShowAnimator(R"("Child": {"curves": {"Nobody:x": 1}}, "Field": {"curves": {"Diary.knob": 1}})");
    // The screen loads even with these curves in it: their targets are looked up, and fail, only
    // when the state is played.
    EXPECT_THROW(animator.Play("Child"), ContentError);
    EXPECT_THROW(animator.Play("Field"), ContentError);
    EXPECT_FALSE(animator.Play("Unknown"));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(ClipTest, ATimelineCrossFadesOverlappingClipsAndStopsAtItsEnd) {
    auto& director = ShowUI(*this, R"("components": {"Diary": {}, "PlayableDirector": {"timeline": {"tracks": [
        {"$type": "LevelTrack", "binding": ".", "clips": [
            {"start": 1, "duration": 2, "easeIn": 0.5, "asset": {"$type": "LevelClip", "value": 8}},
            {"start": 2, "duration": 2, "asset": {"$type": "LevelClip", "value": 16}},
            {"start": 4, "duration": 1, "asset": {"$type": "LevelClip", "value": 2}}]}]}}})")
                         .RequireComponent<PlayableDirector>();
    // At 1.25 the first clip is halfway through its ease-in: 8 * 0.5 = 4. At 2.25 the overlap from
    // 2 to 3 is a quarter done: 8 * 0.75 + 16 * 0.25 = 10. At 4 the clip that starts there wins
    // over the one that ends there, and at 5, the timeline's end, the last clip still holds its
    // value.
    const std::pair<double, float> cases[] = {{0.5, 0}, {1.25, 4}, {1.75, 8}, {2.25, 10}, {3.5, 16}, {4, 2}, {5, 2}};
    for (const auto& [time, value] : cases) {
        director.SetTime(time);
        director.Evaluate();
        EXPECT_FLOAT_EQ(GetDiary().dial.x, value) << time;
    }
    director.SetTime(4.5);
    director.Play();
    // 7 frames reach 4.9375, just short of the end at 5; the 5 that follow go past it.
    RunFrames(7);
    EXPECT_EQ(director.State(), PlayState::Playing);
    RunFrames(5);
    EXPECT_EQ(director.State(), PlayState::Paused);
    EXPECT_THAT(GetDiary().notes, ElementsAre("stop"));
}

} // namespace
} // namespace Testing
