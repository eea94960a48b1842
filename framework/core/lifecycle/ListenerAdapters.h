#pragma once

#include "framework/core/lifecycle/EventListeners.h"
#include "support/Delegate.h"

#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

// Brings the many shapes of listeners into the two in which an event processor calls them.
namespace Orvane::Lifecycle::Detail {

/// An interface says whether its operation takes a state. For a callable, the way it is registered says so.
enum class Form { Callable, Stateless, WithState };

/// A listener of any shape, as a callable with the key that it is registered under.
template <Form ListenerForm, class Result, class... Parameters>
struct Listener {
    static constexpr Form kForm = ListenerForm;
    static constexpr int kArity = sizeof...(Parameters);
    using Last = std::tuple_element_t<kArity - 1, std::tuple<Parameters...>>;

    Support::ListenerKey key;
    Support::Delegate<Result(Parameters...)> call;
    /// Set for a listener object that the registration keeps alive.
    std::shared_ptr<const Support::Object> owned;
};

template <Form ListenerForm, class Interface, class Result, class... Parameters>
auto FromObject(Interface* listener, Result (Interface::*operation)(Parameters...)) {
    Listener<ListenerForm, Result, Parameters...> bound;
    if (listener != nullptr) {
        bound.key = *listener;
        bound.call = {listener, operation};
    }
    return bound;
}

template <class K, class Result, class... Parameters>
Listener<Form::Callable, Result, Parameters...> Bind(Support::Delegate<Result(Parameters...)> callable) {
    return {callable.Key(), callable};
}

template <class K, class Receiver, class Method, class Class>
auto Bind(Receiver* receiver, Method Class::* method) {
    return Bind<K>(Support::Delegate(receiver, method));
}

template <class K, class Lambda>
    requires requires { &Lambda::operator(); }
auto Bind(Lambda lambda) {
    return Bind<K>(Support::Delegate(std::move(lambda)));
}

template <class K>
auto Bind(IEventHandler<K>* listener) {
    return FromObject<Form::Stateless>(listener, &IEventHandler<K>::Handle);
}

template <class K, class E>
auto Bind(IResultEventHandler<K, E>* listener) {
    return FromObject<Form::Stateless>(listener, &IResultEventHandler<K, E>::Handle);
}

template <class K, class E>
auto Bind(IValidatedEventHandler<K, E>* listener) {
    return FromObject<Form::Stateless>(listener, &IValidatedEventHandler<K, E>::Handle);
}

template <class K, class E>
auto Bind(IEventValidator<K, E>* listener) {
    return FromObject<Form::Stateless>(listener, &IEventValidator<K, E>::Validate);
}

template <class K, class S>
auto Bind(IStateEventHandler<S, K>* listener) {
    return FromObject<Form::WithState>(listener, &IStateEventHandler<S, K>::Handle);
}

template <class K, class S, class E>
auto Bind(IStateResultEventHandler<S, K, E>* listener) {
    return FromObject<Form::WithState>(listener, &IStateResultEventHandler<S, K, E>::Handle);
}

template <class K, class S, class E>
auto Bind(IStateValidatedEventHandler<S, K, E>* listener) {
    return FromObject<Form::WithState>(listener, &IStateValidatedEventHandler<S, K, E>::Handle);
}

template <class K, class S, class E>
auto Bind(IStateEventValidator<S, K, E>* listener) {
    return FromObject<Form::WithState>(listener, &IStateEventValidator<S, K, E>::Validate);
}

template <class K, class Class>
auto Bind(const std::shared_ptr<Class>& listener) {
    auto bound = Bind<K>(listener.get());
    bound.owned = listener;
    return bound;
}

/// The result as the type that a handler expects. Nothing when it is absent or of another type.
template <class E, class R>
std::optional<E> ResultAs(const R& result) {
    if constexpr (std::is_pointer_v<R>) {
        const E typed = dynamic_cast<E>(result);
        return typed != nullptr ? std::optional(typed) : std::nullopt;
    } else if constexpr (requires { typename R::element_type; }) {
        const E typed = std::dynamic_pointer_cast<typename E::element_type>(result);
        return typed != nullptr ? std::optional(typed) : std::nullopt;
    } else {
        return result;
    }
}

template <class K, class T>
const K* EventAs(const T& ev) {
    if constexpr (std::is_same_v<K, T>) {
        return &ev;
    } else {
        return dynamic_cast<const K*>(&ev);
    }
}

template <bool WithState, class AnyListener, class S, class K, class... Rest>
auto Call(const AnyListener& listener, const S& state, const K& ev, Rest&... rest) {
    if constexpr (WithState) {
        return listener.call(state, ev, rest...);
    } else {
        return listener.call(ev, rest...);
    }
}

/// After the event a handler takes nothing, the result, or the outcome and the result. One that is told the outcome
/// hears every event; the others hear those whose outcome is `filter`.
template <class K, bool WithState, class AnyListener>
auto AdaptHandler(AnyListener listener, bool filter) {
    return [listener, filter](const auto& state, const auto& ev, bool success, const auto& result) {
        constexpr int kAfterEvent = AnyListener::kArity - 1 - WithState;
        if (kAfterEvent < 2 && success != filter) {
            return;
        }
        if constexpr (kAfterEvent == 0) {
            Call<WithState>(listener, state, *EventAs<K>(ev));
        } else if (const auto typed = ResultAs<std::remove_cvref_t<typename AnyListener::Last>>(result)) {
            if constexpr (kAfterEvent == 1) {
                Call<WithState>(listener, state, *EventAs<K>(ev), *typed);
            } else {
                Call<WithState>(listener, state, *EventAs<K>(ev), success, *typed);
            }
        }
    };
}

/// A validator yields a result when its last parameter is a writable reference. The others write the default result.
template <class K, class AnyListener>
auto AdaptValidator(AnyListener listener) {
    return [listener]<class R>(const auto& state, const auto& ev, R& result) {
        using Last = typename AnyListener::Last;
        constexpr bool kYields = std::is_reference_v<Last> && !std::is_const_v<std::remove_reference_t<Last>>;
        constexpr bool kWithState = AnyListener::kArity - kYields == 2;
        result = R();
        if constexpr (kYields) {
            std::remove_cvref_t<Last> yielded{};
            const bool valid = Call<kWithState>(listener, state, *EventAs<K>(ev), yielded);
            result = std::move(yielded);
            return valid;
        } else {
            return Call<kWithState>(listener, state, *EventAs<K>(ev));
        }
    };
}

} // namespace Orvane::Lifecycle::Detail
