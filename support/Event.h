#pragma once

#include "support/Object.h"
#include "support/Recycling.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Support {

namespace Detail {

/// Keeps a subscribed lambda, as the receiver of its own handler.
class Closure : public Object {
public:
    using Object::Expire;
};

/// The part of an event that does not depend on its arguments.
class HandlerList {
public:
    [[nodiscard]] bool HasHandlers() const;
    void Clear() { m_handlers.reset(); }

protected:
    struct Handler {
        const Object* owner;
        LifeWatch life;
        void* receiver;
        std::array<std::byte, 2 * sizeof(void*)> method;
        void (*invoke)();
        /// The only first argument for which the handler runs; null for any.
        const void* sender = nullptr;
    };

    void Append(const Handler& handler);
    void RemoveLast(const Handler& handler);

    /// Shared with the raises in progress, and copied before a change while there are any.
    std::shared_ptr<std::vector<Handler>> m_handlers;

private:
    std::vector<Handler>& Writable();
};

} // namespace Detail

/// Keeps a lambda subscribed for as long as it lives. It may outlive its event.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<Detail::Closure> closure) : m_closure(std::move(closure)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();
    explicit operator bool() const { return m_closure != nullptr; }

private:
    std::shared_ptr<Detail::Closure> m_closure;
};

/// A multicast callback. Handlers run in subscription order over a snapshot: one added during a raise waits for the
/// next, one removed during a raise still runs in it. A destroyed receiver is never called, and a shared one is kept
/// alive during its call. A handler may destroy the event. A copy starts with the same handlers.
template <class... Args>
class Event : public Detail::HandlerList {
public:
    /// Subscribes a member function of an `Object`. Added twice, it runs twice.
    template <class Receiver, class Method, class Class>
    void Add(Receiver* receiver, Method Class::* method) {
        Append(MakeHandler(receiver, method));
    }

    /// Subscribes a member function that only hears raises whose first argument is `sender`, as a cell's own listener
    /// does. The raise then passes the others by without calling them, which counts where many such listeners share
    /// one busy event.
    template <class Sender, class Receiver, class Method, class Class>
    void AddFor(Sender& sender, Receiver* receiver, Method Class::* method) {
        using First = std::tuple_element_t<0, std::tuple<Args..., void>>;
        static_assert(std::is_lvalue_reference_v<First>, "The first argument of the event is a reference.");
        Handler handler = MakeHandler(receiver, method);
        // The address as a raise sees it, which for a sender of a derived class may be another.
        handler.sender = std::addressof(static_cast<First>(sender));
        Append(handler);
    }

    /// Removes the last equal handler, whatever its sender, if there is one.
    template <class Receiver, class Method, class Class>
    void Remove(Receiver* receiver, Method Class::* method) {
        RemoveLast(MakeHandler(receiver, method));
    }

    Subscription Subscribe(std::function<void(Args...)> function) {
        // Animations subscribe and drop lambdas by the hundred in a move.
        auto closure = std::allocate_shared<Lambda>(RecyclingAllocator<Lambda>());
        closure->function = std::move(function);
        Add(closure.get(), &Lambda::Call);
        return Subscription(std::move(closure));
    }

    void Raise(Args... args) const {
        const auto snapshot = m_handlers;
        if (!snapshot) {
            return;
        }
        const void* sender = SenderOf(args...);
        for (const Handler& handler : *snapshot) {
            if ((handler.sender == nullptr || handler.sender == sender) && handler.life.IsAlive()) {
                const auto pin = handler.owner->Pin();
                reinterpret_cast<Invoker>(handler.invoke)(handler, args...);
            }
        }
    }

private:
    using Invoker = void (*)(const Handler&, Args&...);

    template <class First, class... Rest>
    static const void* SenderOf(First& first, Rest&...) {
        return std::addressof(first);
    }
    static const void* SenderOf() { return nullptr; }

    struct Lambda : Detail::Closure {
        std::function<void(Args...)> function;
        void Call(Args&... args) { function(args...); }
    };

    template <class Receiver, class Method, class Class>
    static Handler MakeHandler(Receiver* receiver, Method Class::* method) {
        static_assert(std::is_base_of_v<Object, Receiver>, "A receiver derives from Support::Object.");
        const Invoker invoke = [](const Handler& handler, Args&... args) {
            Method Class::* stored;
            std::memcpy(&stored, handler.method.data(), sizeof stored);
            (static_cast<Class*>(handler.receiver)->*stored)(args...);
        };
        Handler handler{
            receiver, receiver->Watch(), static_cast<Class*>(receiver), {}, reinterpret_cast<void (*)()>(invoke)};
        static_assert(sizeof method == sizeof handler.method);
        std::memcpy(handler.method.data(), &method, sizeof method);
        return handler;
    }
};

} // namespace Support
