#pragma once

#include "framework/core/dependency/IResolutionContainer.h"

#include <functional>
#include <type_traits>

// Adapts the functions that installers write to the erased form in which the container keeps them.
namespace Orvane::Dependency::Detail {

/// The type whose held form, pointer or reference a function returns.
template <class T>
struct Unwrapped {
    using Type = std::remove_pointer_t<T>;
};
template <class T>
struct Unwrapped<std::shared_ptr<T>> {
    using Type = std::conditional_t<kIsService<T>, T, std::shared_ptr<T>>;
};
template <class Result>
using Produced = typename Unwrapped<std::remove_cvref_t<Result>>::Type;

/// Also takes a plain pointer or reference to a service that is shared already.
template <class T, class From>
Held<T> Hold(From&& from) {
    if constexpr (!kIsService<T> || std::is_convertible_v<From, Held<T>>) {
        return std::forward<From>(from);
    } else if constexpr (std::is_pointer_v<std::remove_cvref_t<From>>) {
        return Support::Shared(from);
    } else {
        return Support::Shared(&from);
    }
}

template <class T>
T& Dereference(Held<T>& held) {
    if constexpr (!kIsService<T>) {
        return held;
    } else {
        if (!held) {
            Support::ThrowStaleReference();
        }
        return *held;
    }
}

/// Calls a function that takes the instance either in its held form or as a `T&`.
template <class T, class Function, class... Leading>
decltype(auto) CallWith(const Function& function, Held<T>& held, Leading&... leading) {
    if constexpr (std::is_invocable_v<const Function&, Leading&..., Held<T>&>) {
        return std::invoke(function, leading..., held);
    } else {
        return std::invoke(function, leading..., Dereference<T>(held));
    }
}

/// Calls a factory that may or may not want the container.
template <class Factory>
decltype(auto) Create(const Factory& factory, IResolutionContainer& container) {
    if constexpr (std::is_invocable_v<const Factory&>) {
        return factory();
    } else {
        return factory(container);
    }
}

using InstanceAction = std::function<void(IResolutionContainer&, const Instance&)>;

template <class T, class Action>
InstanceAction EraseAction(Action action) {
    return [action = std::move(action)](IResolutionContainer& container, const Instance& instance) {
        Held<T> held = instance.As<T>();
        CallWith<T>(action, held, container);
    };
}

} // namespace Orvane::Dependency::Detail
