#pragma once

#include "host/scene/SceneObject.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Host {

class PlayableBehaviour;
class PlayableDirector;

/// One clip of a track, as its mixer sees it in a frame.
struct PlayableInput {
    std::shared_ptr<PlayableBehaviour> behaviour;
    /// 1 while the clip is alone, less while it fades or overlaps another, and 0 outside it.
    float weight = 0;

    /// Throws for a clip of another kind.
    template <class Data>
    [[nodiscard]] Data& As() const {
        auto* data = dynamic_cast<Data*>(behaviour.get());
        return data != nullptr ? *data : throw Support::InvalidCastException("The clip does not belong on this track.");
    }
};

struct PlayableFrame {
    /// The timeline's time, in seconds.
    double time = 0;
    /// The object that the track is bound to; null when there is none.
    SceneObject* binding = nullptr;
    /// In the order of the track's clips.
    std::span<const PlayableInput> inputs;
};

/// The run-time side of a clip, or a track's mixer. It lives from a play to the next stop.
class PlayableBehaviour : public virtual Support::Object {
public:
    virtual void OnGraphStart() {}
    /// For mixers only.
    virtual void ProcessFrame(const PlayableFrame&) {}
    virtual void OnGraphStop() {}
};

enum class ClipCaps { None, Blending };

/// The authored settings of a clip.
class PlayableAsset : public Stored {
public:
    /// Only clips that blend fade in and out.
    [[nodiscard]] virtual ClipCaps GetClipCaps() const { return ClipCaps::None; }
    /// References are names, which the director resolves.
    [[nodiscard]] virtual std::shared_ptr<PlayableBehaviour> CreatePlayable(const PlayableDirector& director) = 0;
};

struct TimelineClip {
    double start = 0;
    double duration = 1;
    /// Seconds of fading at each end. Where two clips overlap they cross-fade instead.
    double easeIn = 0, easeOut = 0;
    std::shared_ptr<PlayableAsset> asset;

    [[nodiscard]] double End() const { return start + duration; }
    void Describe(Fields& fields);
};

/// A row of clips that act on one object.
class TrackAsset : public Stored {
public:
    /// A name for the director to resolve; empty for no object.
    std::string binding;
    std::vector<TimelineClip> clips;

    /// Asked before the clips are asked for their behaviours.
    [[nodiscard]] virtual std::shared_ptr<PlayableBehaviour> CreateTrackMixer(const PlayableDirector& director) = 0;
    [[nodiscard]] float WeightOf(const TimelineClip& clip, double time) const;

    void Describe(Fields& fields) override;
};

class TimelineAsset : public Asset {
public:
    std::vector<std::shared_ptr<TrackAsset>> tracks;

    /// The end of the last clip.
    [[nodiscard]] double Duration() const;

    void Describe(Fields& fields) override;
    void OnLoaded() override;
};

enum class PlayState { Paused, Playing };

/// What happens at a timeline's end: it stops, shows its last frame for good, or starts again.
enum class DirectorWrapMode { None, Hold, Loop };

inline std::string_view EnumNames(DirectorWrapMode) {
    return "None Hold Loop";
}

/// Plays a timeline. Disabling it stops the timeline.
class PlayableDirector : public Component {
public:
    std::shared_ptr<TimelineAsset> timeline;
    /// The objects and templates that the timeline's names stand for.
    Support::OrderedMap<std::string, Ref<SceneObject>> references;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    bool playOnEnable = false;
    bool unscaledTime = false;

    Support::Event<> Stopped;

    /// An entry of `references`, else its own object for "." or the first object of that name at or below it.
    /// Null when there is none.
    [[nodiscard]] SceneObject* Resolve(const std::string& name) const;

    /// Builds the behaviours unless it is only paused, and shows the present time.
    void Play();
    void Pause() { m_state = PlayState::Paused; }
    /// Tells the behaviours, drops them and goes back to time 0.
    void Stop();
    /// Shows the present time without playing.
    void Evaluate();

    [[nodiscard]] PlayState State() const { return m_state; }
    [[nodiscard]] double Time() const { return m_time; }
    void SetTime(double seconds) { m_time = seconds; }

    void Describe(Fields& fields) override;
    void DescribeMessages(Messages& messages) override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

private:
    struct Graph;

    void BuildGraph();

    std::shared_ptr<Graph> m_graph;
    PlayState m_state = PlayState::Paused;
    double m_time = 0;
};

} // namespace Host
