#pragma once

#include "support/Exceptions.h"
#include "support/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace Support {

/// What tells one listener from another: an object, or an object together with one of its member functions.
class ListenerKey {
public:
    ListenerKey() = default;
    ListenerKey(const Object& listener) : m_receiver(&listener) {}

    template <class Method, class Class>
    ListenerKey(const Object& receiver, Method Class::* method) : m_receiver(&receiver) {
        static_assert(sizeof method == sizeof m_method);
        std::memcpy(m_method.data(), &method, sizeof method);
    }

    /// Null once the object is destroyed.
    [[nodiscard]] const Object* Receiver() const { return m_receiver.Get(); }

    bool operator==(const ListenerKey& other) const {
        return m_receiver.Life() == other.m_receiver.Life() && m_method == other.m_method;
    }

private:
    Ref<const Object> m_receiver;
    std::array<std::byte, 2 * sizeof(void*)> m_method{};
};

template <class Signature>
class Delegate;

/// A single callback that can be compared, for tables from which callbacks are removed by value.
/// `{receiver, &Class::Method}` equals every other made of the same two, and does not own the receiver: once that is
/// destroyed, a call does nothing and gives a default result. One made from a lambda equals only its own copies.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class Receiver, class Method, class Class>
        requires std::is_invocable_r_v<Result, Method Class::*, Receiver*, Args...>
    Delegate(Receiver* receiver, Method Class::* method)
        : m_closure(Close(std::bind_front(method, receiver))), m_key(*receiver, method) {}

    template <class Function>
        requires(!std::is_same_v<Function, Delegate> && std::is_invocable_r_v<Result, Function&, Args...>)
    Delegate(Function function) : m_closure(Close(std::move(function))), m_key(*m_closure) {}

    /// Throws when empty. The callback may destroy this delegate, and a shared receiver is kept alive meanwhile.
    Result operator()(Args... args) const {
        const auto closure = m_closure;
        if (!closure) {
            throw NullReferenceException("An empty delegate was called.");
        }
        const Object* receiver = m_key.Receiver();
        if (receiver == nullptr) {
            return Result();
        }
        const auto pin = receiver->Pin();
        return closure->function(std::forward<Args>(args)...);
    }

    /// False when empty, and when the receiver is destroyed.
    explicit operator bool() const { return m_closure && m_key.Receiver() != nullptr; }
    bool operator==(const Delegate& other) const { return m_key == other.m_key; }
    [[nodiscard]] const ListenerKey& Key() const { return m_key; }

private:
    struct Closure : Object {
        explicit Closure(std::function<Result(Args...)> body) : function(std::move(body)) {}
        std::function<Result(Args...)> function;
    };

    static std::shared_ptr<Closure> Close(std::function<Result(Args...)> function) {
        return std::make_shared<Closure>(std::move(function));
    }

    std::shared_ptr<Closure> m_closure;
    ListenerKey m_key;
};

namespace Detail {

template <class Function>
struct SignatureOf;

template <class Signature>
struct SignatureOf<std::function<Signature>> {
    using Type = Signature;
};

} // namespace Detail

template <class Receiver, class Result, class Class, class... Args>
Delegate(Receiver*, Result (Class::*)(Args...)) -> Delegate<Result(Args...)>;

template <class Receiver, class Result, class Class, class... Args>
Delegate(Receiver*, Result (Class::*)(Args...) const) -> Delegate<Result(Args...)>;

template <class Function>
Delegate(Function) -> Delegate<typename Detail::SignatureOf<decltype(std::function(std::declval<Function>()))>::Type>;

} // namespace Support
