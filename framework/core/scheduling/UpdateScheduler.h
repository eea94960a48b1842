#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "support/OrderedMap.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Orvane::Utils {

/// A scheduler that its owner drives. Objects run in the order of their registration, except that a newcomer takes the
/// place that was freed last.
class UpdateScheduler : public IUpdateScheduler {
public:
    using IUpdateScheduler::Add;

    void Add(IUpdateable* updateable, UpdateableTimeMode mode, float interval) override;
    void Add(IDeltaUpdateable* updateable, UpdateableTimeMode mode, float interval) override;
    void Add(IIntDeltaUpdateable* updateable, UpdateableTimeIntMode mode, int interval) override;
    void Remove(const Support::Object* updateable) override;
    bool Contains(const Support::Object* updateable) const override;

    /// One pass. An updateable that throws does not keep the others from running: the exceptions go to
    /// `CompoundException::Trigger` afterwards.
    void Update(float scaledDelta, float unscaledDelta);

private:
    /// Tells an object from a later one at the same address.
    struct Identity {
        const Support::Object* object = nullptr;
        Support::LifeWatch life;

        bool operator==(const Identity&) const = default;

        struct Hash {
            std::size_t operator()(const Identity& id) const { return std::hash<const void*>()(id.object); }
        };
    };

    /// The real time between two passes, from the first pass after it was started on.
    class Stopwatch {
    public:
        void Start() { m_started = true; }
        std::int64_t Lap(std::int64_t now);

    private:
        bool m_started = false;
        std::optional<std::int64_t> m_last;
    };

    /// Cuts the time of one mode into steps.
    template <class Delta, class Sum = Delta>
    struct IntervalTimer {
        std::size_t mode;
        Delta interval;
        Sum current;

        std::optional<Delta> Step(Delta delta);
    };

    template <class Updateable, class Timer>
    struct HandlerOf {
        Updateable* updateable;
        Timer timer;
    };

    using PlainHandler = HandlerOf<IUpdateable, IntervalTimer<float>>;
    using FloatHandler = HandlerOf<IDeltaUpdateable, IntervalTimer<float>>;
    using IntHandler = HandlerOf<IIntDeltaUpdateable, IntervalTimer<int, std::int64_t>>;
    using Handler = std::variant<PlainHandler, FloatHandler, IntHandler>;

    struct Element {
        Identity identity;
        Handler handler;
    };

    std::size_t UseMode(UpdateableTimeMode mode);
    std::size_t UseMode(UpdateableTimeIntMode mode);
    void DoAdd(const Support::Object& updateable, Handler handler);
    void DoRemove(const Identity& identity);
    void Synchronize();
    void UpdateDeltas(float scaledDelta, float unscaledDelta);
    void RunElements();
    void Run(Handler& handler);

    std::vector<std::optional<Element>> m_elements;
    std::vector<std::size_t> m_freePlaces;
    std::unordered_map<Identity, std::size_t, Identity::Hash> m_places;
    Support::OrderedMap<Identity, Handler, Identity::Hash> m_elementsToAdd;
    Support::OrderedSet<Identity, Identity::Hash> m_elementsToRemove;

    /// This pass's time, by mode.
    std::array<float, 3> m_floatDeltas{};
    std::array<int, 4> m_intDeltas{};
    Stopwatch m_realSeconds, m_realTicks, m_realMilliseconds;

    std::vector<std::exception_ptr> m_exceptions;
    bool m_inPass = false;
};

} // namespace Orvane::Utils
