/*
 * Plays authored tracks of clips by giving each track's mixer the time, the bound object and a
 * weight per clip. `Evaluate` builds a graph of behaviours when there is none, and `Stop` drops
 * it, so pausing keeps the behaviours and their state. Behaviours may stop the director from
 * within their own calls; therefore a running call holds the graph itself, and `Evaluate` goes on
 * only while it is still `m_graph`.
 */
#include "host/animation/Timeline.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/scene/Messages.h"

#include <cmath>

namespace Host {

struct PlayableDirector::Graph {
    struct Track {
        std::shared_ptr<TrackAsset> asset;
        std::shared_ptr<PlayableBehaviour> mixer;
        Ref<SceneObject> binding;
        std::vector<PlayableInput> inputs;
    };

    std::vector<Track> tracks;

    // Tells a track's clips before its mixer. Each call is guarded by itself, so that one failure
    // does not keep the others from being told.
    void Notify(void (PlayableBehaviour::*step)()) const {
        for (const Track& track : tracks) {
            for (const PlayableInput& input : track.inputs) {
                LogExceptions("a timeline clip", [&] { (*input.behaviour.*step)(); });
            }
            LogExceptions("a timeline track", [&] { (*track.mixer.*step)(); });
        }
    }
};

void TimelineClip::Describe(Fields& fields) {
    fields("start", start);
    fields("duration", duration);
    fields("easeIn", easeIn);
    fields("easeOut", easeOut);
    fields("asset", asset);
}

float TrackAsset::WeightOf(const TimelineClip& clip, double time) const {
    // Where one clip ends just as another starts, only the later one counts: with clips over 0 to
    // 2 and 2 to 4, the first weighs 0 at 2. The address test keeps a clip of no duration from
    // handing over to itself, so `clip` must be an element of `clips`.
    const bool handsOver = time == clip.End() && std::ranges::any_of(clips, [&](const TimelineClip& other) {
                               return &other != &clip && other.start == time;
                           });
    if (time < clip.start || time > clip.End() || handsOver) {
        return 0;
    }
    if (!clip.asset || clip.asset->GetClipCaps() != ClipCaps::Blending) {
        return 1;
    }
    double fadeIn = clip.easeIn, fadeOut = clip.easeOut;
    for (const TimelineClip& other : clips) {
        // Only partial overlaps replace the authored fades; a clip wholly inside another changes
        // neither. With clips over 0 to 3 and 2 to 5, both fades last 1 second, and at 2.5 each
        // clip weighs 0.5.
        if (other.start < clip.start && other.End() > clip.start && other.End() <= clip.End()) {
            fadeIn = other.End() - clip.start;
        } else if (other.start > clip.start && other.start < clip.End() && other.End() >= clip.End()) {
            fadeOut = clip.End() - other.start;
        }
    }
    // No fade means full weight from the first moment, and no division by 0.
    const auto ramp = [](double distance, double length) { return length > 0 ? std::min(distance / length, 1.0) : 1; };
    return static_cast<float>(ramp(time - clip.start, fadeIn) * ramp(clip.End() - time, fadeOut));
}

void TrackAsset::Describe(Fields& fields) {
    fields("binding", binding);
    fields("clips", clips);
}

double TimelineAsset::Duration() const {
    double duration = 0;
    for (const auto& track : tracks) {
        for (const TimelineClip& clip : track->clips) {
            duration = std::max(duration, clip.End());
        }
    }
    return duration;
}

void TimelineAsset::Describe(Fields& fields) {
    fields("tracks", tracks);
}

void TimelineAsset::OnLoaded() {
    // `Duration` and `BuildGraph` use every track without a null check.
    if (std::ranges::count(tracks, nullptr) > 0) {
        throw ContentError("tracks", "a track cannot be null");
    }
}

SceneObject* PlayableDirector::Resolve(const std::string& name) const {
    // An entry has the last word even when its object is null; the name is not searched for then.
    if (const Ref<SceneObject>* reference = references.Find(name)) {
        return reference->Get();
    }
    return name.empty() ? nullptr : name == "." ? &Owner() : Owner().FindDescendant(name);
}

void PlayableDirector::Play() {
    if (timeline) {
        // Set before the first frame, so that a behaviour that pauses or stops the director there
        // is not overruled.
        m_state = PlayState::Playing;
        Evaluate();
    }
}

void PlayableDirector::Stop() {
    m_state = PlayState::Paused;
    m_time = 0;
    // Detached before anyone is told, so a `Stop` from within `OnGraphStop` finds no graph and
    // does not notify twice. Without a graph, `Stopped` is not raised.
    if (const std::shared_ptr<Graph> graph = std::exchange(m_graph, nullptr)) {
        graph->Notify(&PlayableBehaviour::OnGraphStop);
        Stopped.Raise();
    }
}

void PlayableDirector::Evaluate() {
    if (!m_graph && timeline) {
        BuildGraph();
    }
    // A track may stop the timeline, by destroying or deactivating its object.
    const std::shared_ptr<Graph> graph = m_graph;
    for (std::size_t i = 0; graph && graph == m_graph && i < graph->tracks.size(); ++i) {
        Graph::Track& track = graph->tracks[i];
        for (std::size_t clip = 0; clip < track.inputs.size(); ++clip) {
            // Inputs and clips are paired by index. All weights of a track are set before its
            // mixer runs.
            track.inputs[clip].weight = track.asset->WeightOf(track.asset->clips[clip], m_time);
        }
        LogExceptions("a timeline track",
                      [&] { track.mixer->ProcessFrame({m_time, track.binding.Get(), track.inputs}); });
    }
}

void PlayableDirector::Describe(Fields& fields) {
    fields("timeline", timeline);
    fields("references", references);
    fields("wrapMode", wrapMode);
    fields("playOnEnable", playOnEnable);
    fields("unscaledTime", unscaledTime);
}

void PlayableDirector::DescribeMessages(Messages& messages) {
    messages("Play", this, &PlayableDirector::Play);
}

void PlayableDirector::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void PlayableDirector::Update() {
    if (m_state != PlayState::Playing || !timeline) {
        return;
    }
    const double duration = timeline->Duration();
    const double time = m_time + (unscaledTime ? GetClock().UnscaledDeltaTime() : GetClock().DeltaTime());
    // At 4.5 in a 4-second timeline, looping goes on at 0.5, while the other modes show exactly 4.
    // `Hold` stays in the playing state there.
    m_time = wrapMode == DirectorWrapMode::Loop && duration > 0 ? std::fmod(time, duration) : std::min(time, duration);
    Evaluate();
    if (wrapMode == DirectorWrapMode::None && m_time >= duration) {
        Stop();
    }
}

void PlayableDirector::BuildGraph() {
    const auto graph = std::make_shared<Graph>();
    // Stands in a behaviour that does nothing for a missing one, so that each clip keeps its index
    // and no caller has to check for null.
    const auto orIdle = [](std::shared_ptr<PlayableBehaviour> behaviour) {
        return behaviour ? behaviour : std::make_shared<PlayableBehaviour>();
    };
    for (const auto& asset : timeline->tracks) {
        // Names are resolved once per graph; a changed reference counts after the next stop.
        Graph::Track track{asset, orIdle(asset->CreateTrackMixer(*this)), Resolve(asset->binding)};
        for (const TimelineClip& clip : asset->clips) {
            track.inputs.push_back({orIdle(clip.asset ? clip.asset->CreatePlayable(*this) : nullptr)});
        }
        graph->tracks.push_back(std::move(track));
    }
    // Stored before the start calls, so that a behaviour that stops the director in `OnGraphStart`
    // really drops this graph.
    m_graph = graph;
    graph->Notify(&PlayableBehaviour::OnGraphStart);
}

} // namespace Host
