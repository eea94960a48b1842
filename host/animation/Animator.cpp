/*
 * Plays keyframe clips by moving a time along the current clip and writing each curve's value
 * through a bound setter. `Play` and `Sample` go through `Select`, which binds the curves;
 * `Update` then moves the time with `AdvanceTo`, which shows the frame before it sends events.
 * Setters and event receivers may start another state meanwhile, so each selection raises
 * `m_playCount`, and work begun for the earlier one ends when it has changed. `m_clip` is not null
 * while `m_playing` is true.
 */
#include "host/animation/Animator.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/animation/AnimatedProperty.h"
#include "host/scene/Messages.h"

#include <fmt/format.h>

namespace Host {

void AnimationClip::Event::Describe(Fields& fields) {
    fields("time", time);
    fields("message", message);
    fields("argument", argument);
}

float AnimationClip::Length() const {
    float length = 0;
    for (const auto& [property, curve] : curves) {
        // Only the last key is read, so keys must be in order of time. With last keys at 1.5 and
        // an event at 2, the length is 2.
        length = curve.keys.empty() ? length : std::max(length, curve.keys.back().time);
    }
    for (const Event& event : events) {
        length = std::max(length, event.time);
    }
    return length;
}

void AnimationClip::Describe(Fields& fields) {
    fields("curves", curves);
    fields("events", events);
    fields("loop", loop);
    fields("next", next);
}

std::string Animator::DefaultState() const {
    return clips.empty() ? std::string() : clips.begin()->first;
}

bool Animator::HasState(const std::string& state) const {
    // A name listed with a null clip counts as no state, so `Select` can use the clip unchecked.
    return clips.Contains(state) && clips.At(state) != nullptr;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    if (!Select(state)) {
        return false;
    }
    // `Speed` goes by `m_state`, so this must follow `Select`. At speed -1, a 2-second clip played
    // at 0 starts at 2.
    m_time = m_clip->Length() * (normalizedTime == 0 && Speed() < 0 ? 1 : Clamp01(normalizedTime));
    m_playing = m_atStart = true;
    ShowFrame();
    return true;
}

void Animator::Sample(const std::string& state, float normalizedTime) {
    if (Select(state)) {
        // At 1.25, a looping clip shows its first quarter and any other clip its end.
        m_time = m_clip->Length() * (m_clip->loop ? glm::fract(normalizedTime) : Clamp01(normalizedTime));
        m_playing = false;
        ShowFrame();
    }
}

float Animator::NormalizedTime() const {
    return m_clip ? InverseLerp(0, m_clip->Length(), m_time) : 0;
}

void Animator::Describe(Fields& fields) {
    fields("clips", clips);
    fields("playOnEnable", playOnEnable);
    fields("unscaledTime", unscaledTime);
}

void Animator::DescribeMessages(Messages& messages) {
    messages("Play", this, &Animator::PlayFromStart);
}

void Animator::OnEnable() {
    // A state that was started just before, from a sibling's `Awake` for instance, has the right of way.
    if (playOnEnable && !m_playing) {
        Play();
    }
}

void Animator::Update() {
    if (!m_playing) {
        return;
    }
    const float length = m_clip->Length();
    const bool forwards = Speed() >= 0;
    float time = m_time + Speed() * (unscaledTime ? GetClock().UnscaledDeltaTime() : GetClock().DeltaTime());
    // Landing exactly on the end does not wrap until the next frame. A length of 0 stays out, as
    // `mod` would divide by it.
    if (m_clip->loop && length > 0 && (time > length || time < 0)) {
        // First finishes the lap, so that events up to the edge go out. From 1.9 to 2.2 in a
        // 2-second clip, it advances to 2, restarts at 0 and goes on to 0.2.
        if (!AdvanceTo(forwards ? length : 0)) {
            return;
        }
        m_time = forwards ? 0 : length;
        m_atStart = true;
        time = glm::mod(time, length);
    }
    if (AdvanceTo(std::clamp(time, 0.0f, length)) && !m_clip->loop && (forwards ? time >= length : time <= 0)) {
        m_playing = false;
        // Copied, because `Play` replaces the clip that holds the string. If there is no such
        // state, the animator simply stays stopped.
        if (const std::string next = m_clip->next; !next.empty()) {
            Play(next);
        }
    }
    // A clip that runs to its end is shown at the full rate; one that loops is what a game at rest shows more slowly,
    // and one that the paused game holds still shows nothing new.
    if (m_playing && m_clip && !m_clip->loop && (unscaledTime || GetClock().TimeScale() > 0)) {
        GetClock().AskForFrameWithin(0);
    }
}

bool Animator::Select(const std::string& state) {
    if (!HasState(state)) {
        LogWarning(fmt::format("The animator of '{}' has no state '{}'.", Name(), state));
        return false;
    }
    if (const AssetPtr<AnimationClip>& clip = clips.At(state); clip != m_clip) {
        auto channels = std::make_shared<std::vector<Channel>>();
        for (const auto& [property, curve] : clip->curves) {
            channels->push_back({&curve, BindAnimatedProperty(Owner(), property)});
        }
        // Replaced only after the whole loop: a binding that throws leaves the former clip and
        // channels together. The channels point into the clip's curves, which `m_clip` keeps
        // alive.
        m_channels = std::move(channels);
        m_clip = clip;
    }
    m_state = state;
    // Counts a restart of the same state too, although its channels are kept.
    ++m_playCount;
    return true;
}

float Animator::Speed() const {
    const float* speed = m_speeds.Find(m_state);
    return speed != nullptr ? *speed : 1;
}

void Animator::ShowFrame() {
    // Activating an object runs its components, which may start another state and so replace the channels.
    const int playCount = m_playCount;
    const auto channels = m_channels;
    if (channels == nullptr) {
        return;
    }
    for (std::size_t i = 0; playCount == m_playCount && i < channels->size(); ++i) {
        const Channel& channel = (*channels)[i];
        channel.set(channel.curve->Evaluate(m_time));
    }
}

/// Shows that time and sends the events on the way there. False when one of them stopped or replaced the state.
bool Animator::AdvanceTo(float time) {
    const float from = std::exchange(m_time, time);
    // The starting time counts only on the first step after a start. An event at 0.5 goes out on
    // the step that reaches 0.5, not again on the one that leaves it.
    const bool includesFrom = std::exchange(m_atStart, false);
    // Held here, since a receiver may replace `m_clip` while its events are being walked.
    const AssetPtr<AnimationClip> clip = m_clip;
    const auto undisturbed = [this, playCount = m_playCount] { return m_playing && playCount == m_playCount; };
    ShowFrame();
    for (const AnimationClip::Event& event : clip->events) {
        const bool passed = event.time >= std::min(from, time) && event.time <= std::max(from, time);
        if (passed && (includesFrom || event.time != from) && undisturbed()) {
            MessageBindings{{{.message = event.message}}}.Invoke(Owner(), event.argument);
        }
    }
    return undisturbed();
}

} // namespace Host
