#pragma once

#include "support/Object.h"

#include <ranges>

namespace Orvane::Utils {

/// Something that a scheduler calls every frame, or at an interval.
class IUpdateable : public virtual Support::Object {
public:
    virtual void Update() = 0;
};

/// An updateable that is told how much time has passed.
template <class Delta>
class IDeltaUpdateableOf : public virtual Support::Object {
public:
    virtual void Update(Delta elapsed) = 0;
};

/// Gets seconds.
using IDeltaUpdateable = IDeltaUpdateableOf<float>;
/// Gets milliseconds, or ticks of 100 ns in the mode `Ticks`.
using IIntDeltaUpdateable = IDeltaUpdateableOf<int>;

enum class UpdateableTimeMode { GameTimeScaled, GameTimeUnscaled, RealTime };

enum class UpdateableTimeIntMode { Ticks, GameTimeScaled, GameTimeUnscaled, RealTime };

/// Calls objects once a frame. It does not own them, ignores null and forgets one that is destroyed.
///
/// An object has one registration, whichever interface it was added by: adding it again replaces that and restarts its
/// timer. An interval of 0 or less means every pass; a positive one fires at most once a pass and keeps the remainder.
/// Changes made during a pass count from its end, so an object removed in a pass may still be called in it.
class IUpdateScheduler : public virtual Support::Object {
public:
    virtual void Add(IUpdateable* updateable, UpdateableTimeMode mode, float interval) = 0;
    virtual void Add(IDeltaUpdateable* updateable, UpdateableTimeMode mode, float interval) = 0;
    virtual void Add(IIntDeltaUpdateable* updateable, UpdateableTimeIntMode mode, int interval) = 0;
    virtual void Remove(const Support::Object* updateable) = 0;
    [[nodiscard]] virtual bool Contains(const Support::Object* updateable) const = 0;

    // The short forms run on unscaled game time.
    void Add(IUpdateable* updateable, float interval = 0) {
        Add(updateable, UpdateableTimeMode::GameTimeUnscaled, interval);
    }
    void Add(IDeltaUpdateable* updateable, float interval = 0) {
        Add(updateable, UpdateableTimeMode::GameTimeUnscaled, interval);
    }
    void Add(IIntDeltaUpdateable* updateable, int interval = 0) {
        Add(updateable, UpdateableTimeIntMode::GameTimeUnscaled, interval);
    }
    void Add(const std::ranges::range auto& updateables) {
        for (const auto& updateable : updateables) {
            Add(std::to_address(updateable));
        }
    }
    void AddFixed(IUpdateable* updateable, double interval,
                  UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled) {
        Add(updateable, mode, static_cast<float>(interval));
    }
};

} // namespace Orvane::Utils
