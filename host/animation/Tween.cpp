/*
 * Runs tweens from one list per runtime, advanced each time the world raises `Updated`. A `Tween`
 * is a handle that shares its `State` with that list, so a tween runs on when its handle is
 * dropped. Ending one only sets a flag or loses the target; the list is pruned after its walk,
 * which lets callbacks start and kill tweens freely.
 */
#include "host/animation/Tween.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/scene/World.h"

#include <cmath>

namespace Host {

struct Tween::State {
    Ref<Component> target;
    float duration = 0;
    std::function<Apply()> begin;
    Apply apply;
    std::function<void()> onComplete;
    Ease ease = Ease::Unset;
    Curve curve;
    float delay = 0;
    double elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool ended = false;

    [[nodiscard]] bool IsActive() const { return !ended && target; }

    void Show(float time) {
        // `begin` waits until the first value is shown, after any delay, so it works from the
        // state of that moment.
        if (!apply) {
            apply = begin();
        }
        // A curve with keys wins over the ease and is stretched to the duration: with its last key
        // at 2, progress 0.5 reads it at 1.
        apply(curve.keys.empty() ? Evaluate(ease, time) : curve.Evaluate(time * curve.keys.back().time));
    }

    void Finish() {
        // Set first, so that a `Complete` or `Kill` from the callback finds the tween over and
        // does not finish it twice.
        ended = true;
        // An even number of yoyo laps ends where it began.
        Show(loopType == LoopType::Yoyo && loops % 2 == 0 ? 0 : 1);
        if (const auto callback = std::exchange(onComplete, nullptr)) {
            callback();
        }
    }

    void Advance(float seconds) {
        elapsed += seconds;
        const double running = elapsed - delay;
        if (running < 0) {
            return;
        }
        // Without a duration it finishes once the delay is over, even if it loops forever; the
        // division below needs a positive one.
        if (duration <= 0 || (loops != kForever && running >= static_cast<double>(duration) * loops)) {
            Finish();
            return;
        }
        // At 1.25 durations, `Restart` shows 0.25, and `Yoyo` is on its way back at 0.75.
        const double laps = std::fmod(running / duration, loopType == LoopType::Yoyo ? 2 : 1);
        Show(static_cast<float>(laps > 1 ? 2 - laps : laps));
    }
};

namespace {

struct RunningTweens {
    std::vector<std::shared_ptr<Tween::State>> all;
    Support::Subscription eachFrame = GetWorld().Updated.Subscribe([this] { Advance(); });

    void Advance() {
        const Clock& clock = GetClock();
        // Tweens that a callback starts wait for the next frame.
        for (std::size_t i = 0, count = all.size(); i < count; ++i) {
            // Stays valid when a callback adds tweens and the vector moves, because the state is
            // allocated by itself.
            Tween::State& tween = *all[i];
            const float seconds = tween.unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime();
            if (tween.IsActive() && !LogExceptions("a tween", [&] { tween.Advance(seconds); })) {
                // A tween that throws is ended, so it does not fail again every frame.
                tween.ended = true;
            }
        }
        // A callback may hold its own tween's handle.
        for (const auto& tween : all) {
            if (!tween->IsActive()) {
                // The state and a callback that holds its handle would otherwise keep each other
                // alive after leaving the list.
                tween->onComplete = nullptr;
            }
        }
        std::erase_if(all, [](const auto& tween) { return !tween->IsActive(); });
        if (!all.empty()) {
            GetClock().AskForFrameWithin(0);
        }
    }
};

template <class Test>
void KillTweensWhere(const Test& test) {
    for (const auto& tween : PerRuntime<RunningTweens>().all) {
        // Only marks the tween, as this may be called during the walk. The activity test comes
        // first because the target may be gone.
        tween->ended |= tween->IsActive() && test(*tween->target);
    }
}

} // namespace

Tween Tween::Start(Component& target, float duration, std::function<Apply()> begin) {
    Tween tween;
    tween.m_state = std::make_shared<State>(State{.target = target, .duration = duration, .begin = std::move(begin)});
    PerRuntime<RunningTweens>().all.push_back(tween.m_state);
    return tween;
}

Tween Tween::SetEase(Ease ease) const {
    if (IsActive()) {
        m_state->ease = ease;
        m_state->curve = {};
    }
    return *this;
}

Tween Tween::SetEase(const Curve& curve) const {
    if (IsActive()) {
        m_state->curve = curve;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (IsActive()) {
        m_state->delay = seconds;
    }
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (IsActive()) {
        // Negative counts loop forever, and 0 becomes 1.
        m_state->loops = count < 0 ? kForever : std::max(count, 1);
        m_state->loopType = type;
    }
    return *this;
}

Tween Tween::SetUnscaledTime(bool unscaled) const {
    if (IsActive()) {
        m_state->unscaled = unscaled;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (IsActive()) {
        m_state->onComplete = std::move(callback);
    }
    return *this;
}

bool Tween::IsActive() const {
    return m_state && m_state->IsActive();
}

Support::WaitUntil Tween::WaitForCompletion() const {
    // The wait also ends when the tween is killed or its target is gone.
    return {[tween = *this] { return !tween.IsActive(); }};
}

void Tween::Kill() const {
    if (m_state) {
        m_state->ended = true;
    }
}

void Tween::Rewind() const {
    // Before the first value there is nothing to undo. Progress 0 is applied directly, past the
    // ease, and `onComplete` is not called.
    if (IsActive() && m_state->apply) {
        m_state->apply(0);
    }
    Kill();
}

void Tween::Complete() const {
    if (IsActive()) {
        // Works during the delay too. The callback runs at once, and what it throws reaches the
        // caller.
        m_state->Finish();
    }
}

void KillTweens(const Component& target) {
    KillTweensWhere([&](const Component& other) { return &other == &target; });
}

void KillTweens(const SceneObject& object) {
    // Covers components of this very object, not those of its descendants.
    KillTweensWhere([&](const Component& other) { return &other.Owner() == &object; });
}

} // namespace Host
