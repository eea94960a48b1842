#pragma once

#include "host/assets/Curve.h"
#include "host/scene/Component.h"
#include "support/OrderedMap.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {

/// Keyframes for properties of an object and its descendants, and messages on the way. See docs/ui.md.
class AnimationClip : public Asset {
public:
    /// Sent when the clip passes its time, to the nearest object that lists it, from the animator upwards.
    struct Event {
        float time = 0;
        std::string message;
        std::string argument;

        void Describe(Fields& fields);
    };

    /// By "property" or "Child/Path:property".
    Support::OrderedMap<std::string, Curve> curves;
    std::vector<Event> events;
    bool loop = false;
    /// The state that the animator goes on with after this clip.
    std::string next;

    /// Up to its last key or event.
    [[nodiscard]] float Length() const;

    void Describe(Fields& fields) override;
};

/// Plays named clips, its states, one at a time. A clip that has ended leaves its last values.
class Animator : public Component {
public:
    Support::OrderedMap<std::string, AssetPtr<AnimationClip>> clips;
    /// Whether the default state starts each time the animator is enabled.
    bool playOnEnable = false;
    bool unscaledTime = false;

    /// The first of the clips; empty when there is none.
    [[nodiscard]] std::string DefaultState() const;
    [[nodiscard]] bool HasState(const std::string& state) const;

    /// Starts a state and shows that moment at once. An unknown one is logged as a warning, and gives false.
    bool Play(const std::string& state, float normalizedTime = 0);
    bool Play() { return Play(DefaultState()); }
    void Stop() { m_playing = false; }
    /// With a negative speed, a state that is started at 0 runs backwards from its end.
    void SetSpeed(const std::string& state, float speed) { m_speeds[state] = speed; }
    /// Shows a moment of a state without playing on and without events. It works on a disabled animator too.
    void Sample(const std::string& state, float normalizedTime);

    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    [[nodiscard]] bool IsPlaying(const std::string& state) const { return m_playing && m_state == state; }
    /// The state that was played last, and its clip; empty and null before the first.
    [[nodiscard]] const std::string& CurrentState() const { return m_state; }
    [[nodiscard]] const AssetPtr<AnimationClip>& CurrentClip() const { return m_clip; }
    [[nodiscard]] float NormalizedTime() const;

    void Describe(Fields& fields) override;
    void DescribeMessages(Messages& messages) override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

private:
    struct Channel {
        const Curve* curve;
        std::function<void(float)> set;
    };

    void PlayFromStart(const std::string& state) { Play(state); }
    bool Select(const std::string& state);
    [[nodiscard]] float Speed() const;
    void ShowFrame();
    bool AdvanceTo(float time);

    Support::OrderedMap<std::string, float> m_speeds;
    std::string m_state;
    AssetPtr<AnimationClip> m_clip;
    /// Shared, so that a frame holds on to the channels it walks without copying each setter: a setter may start
    /// another state, which replaces them.
    std::shared_ptr<const std::vector<Channel>> m_channels;
    float m_time = 0;
    bool m_playing = false;
    /// Whether events at exactly the present time are still to be sent.
    bool m_atStart = false;
    /// Tells whether an event's receiver has started something else.
    int m_playCount = 0;
};

} // namespace Host
