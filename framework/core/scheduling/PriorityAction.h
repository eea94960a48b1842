#pragma once

#include "framework/core/collections/PriorityQueue.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "support/Event.h"

#include <array>
#include <bit>
#include <functional>
#include <vector>

namespace Orvane::Utils {

/// A member function with its receiver, as a value that compares like the handlers of a `Support::Event`.
/// Once the receiver is destroyed it does nothing, and equals the empty callback.
template <class Result, class... Args>
class BoundCallback {
public:
    BoundCallback() = default;

    template <class Receiver, class Method, class Class>
    BoundCallback(Receiver* receiver, Method Class::* method)
        : m_receiver(receiver), m_method(std::bit_cast<MethodBytes>(method)),
          m_call(std::bind_front(method, receiver)) {}

    Result operator()(Args... args) const {
        if (!m_receiver) {
            return Result();
        }
        const auto pin = m_receiver->Pin();
        return m_call(args...);
    }

    bool operator==(const BoundCallback& other) const {
        return m_receiver == other.m_receiver && (!m_receiver || m_method == other.m_method);
    }

private:
    using MethodBytes = std::array<std::byte, 2 * sizeof(void*)>;

    Support::Ref<const Support::Object> m_receiver;
    MethodBytes m_method{};
    std::function<Result(Args...)> m_call;
};

/// A member function that takes a level's priority.
template <class Method, class Receiver>
concept LevelMethod = std::is_invocable_v<Method, Receiver*, int>;

/// Callbacks by priority. A run takes them from the highest priority down, and works on a copy: changes count from
/// the next run.
template <class Result>
class PriorityCallbacks : public PriorityQueue<int, BoundCallback<Result>>, public Support::Object {
    using Queue = PriorityQueue<int, BoundCallback<Result>>;

public:
    template <class Receiver, class Method>
    void Add(int priority, Receiver* receiver, Method method) {
        Queue::Remove({});
        Queue::Add(priority, {receiver, method});
    }

    /// Removes it from every priority.
    template <class Receiver, class Method>
        requires(!LevelMethod<Method, Receiver>)
    bool Remove(Receiver* receiver, Method method) {
        return Queue::Remove({receiver, method});
    }

    Support::Subscription Subscribe(int priority, std::function<Result()> function) {
        struct Lambda : Support::Detail::Closure {
            std::function<Result()> function;
            Result Call() { return function(); }
        };
        auto closure = std::make_shared<Lambda>();
        closure->function = std::move(function);
        Add(priority, closure.get(), &Lambda::Call);
        return Support::Subscription(std::move(closure));
    }
};

/// Calls its callbacks at once. A default action, which is added without a priority, is called with each priority in
/// use before that priority's callbacks. Copies start without default actions, and `Clear` keeps them.
class PriorityAction : public PriorityCallbacks<void> {
public:
    PriorityAction() = default;
    PriorityAction(const PriorityAction& other) : PriorityCallbacks(other) {}

    using PriorityCallbacks::Add;
    using PriorityCallbacks::Remove;

    template <class Receiver, LevelMethod<Receiver> Method>
    void Add(Receiver* receiver, Method defaultAction) {
        m_defaultAction.Add(receiver, defaultAction);
    }

    template <class Receiver, LevelMethod<Receiver> Method>
    void Remove(Receiver* receiver, Method defaultAction) {
        m_defaultAction.Remove(receiver, defaultAction);
    }

    void Run() const;

private:
    Support::Event<int> m_defaultAction;
};

/// Runs the routines that its callbacks make, those of one priority side by side and one priority after another.
/// Each is stepped once a frame, whatever it yields. A default action makes a further routine for each priority.
class PriorityCoroutineAction : public PriorityCallbacks<Support::Coroutine> {
public:
    explicit PriorityCoroutineAction(ICoroutineRunner* runner = nullptr) : m_runner(runner) {}
    PriorityCoroutineAction(const PriorityCoroutineAction& other)
        : PriorityCallbacks(other), m_runner(other.m_runner) {}

    using PriorityCallbacks::Add;
    using PriorityCallbacks::Remove;

    /// One that is there already is not added again.
    template <class Receiver, LevelMethod<Receiver> Method>
    void Add(Receiver* receiver, Method defaultAction) {
        AddDefault({receiver, defaultAction});
    }

    template <class Receiver, LevelMethod<Receiver> Method>
    void Remove(Receiver* receiver, Method defaultAction) {
        std::erase(m_defaultActions, DefaultAction(receiver, defaultAction));
    }

    void Run();

private:
    using DefaultAction = BoundCallback<Support::Coroutine, int>;

    void AddDefault(DefaultAction action);
    Support::Coroutine RunLevels();

    Support::Ref<ICoroutineRunner> m_runner;
    std::vector<DefaultAction> m_defaultActions;
};

} // namespace Orvane::Utils
