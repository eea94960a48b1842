#pragma once

#include "framework/core/lifecycle/ListenerAdapters.h"

#include <functional>
#include <typeindex>

namespace Orvane::Lifecycle {

/// Validates events that derive from `T`, and hands them to the handlers of their type with a state `S` and the result
/// `R` of their validators.
///
/// Every registration names its event type `K` and takes its listener in one of these ways:
///   - `(this, &Class::Method)`, or a pointer to one of the listener interfaces: borrowed, and dropped when it dies;
///   - a shared pointer to one of the listener interfaces: kept alive by the registration;
///   - a `Support::Delegate`, which unregisters it again, or a lambda, which stays.
/// A listener has one registration for each event type: a second is ignored, and so is an absent listener.
/// The plain forms hear successes. A handler that takes a result `E` is called only when the result is an `E`.
template <class T = Support::Object, class S = Support::Object*, class R = std::shared_ptr<Support::Object>>
class IEventProcessor : public virtual Support::Object {
public:
    /// The forms in which listeners are kept.
    using Handler = std::function<void(const S& state, const T& ev, bool success, const R& result)>;
    using Validator = std::function<bool(const S& state, const T& ev, R& result)>;

    /// True when there was a handler for the event's type, whether or not it wanted to hear this outcome.
    bool Process(const T& ev) { return Process(S(), ev); }
    bool Process(const T& ev, R& result) { return Process(S(), ev, result); }
    bool Process(const S& state, const T& ev) {
        R result{};
        return Process(state, ev, result);
    }
    virtual bool Process(const S& state, const T& ev, R& result) = 0;

    /// For the handler interfaces, and callables of (K), (S, K, E) and (S, K, bool success, E).
    template <class K>
    void RegisterHandler(const auto&... listener) {
        AddByForm<K>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterSuccessHandler(const auto&... listener) {
        AddByForm<K>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterFailureHandler(const auto&... listener) {
        AddByForm<K>(Detail::Bind<K>(listener...), false);
    }
    template <class K>
    bool UnregisterHandler(const auto&... listener) {
        return DoUnregisterHandler<K>(Detail::Bind<K>(listener...).key);
    }

    /// For callables of (K, E) and (K, bool success, E).
    template <class K>
    void RegisterResultHandler(const auto&... listener) {
        Add<K, false>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterSuccessResultHandler(const auto&... listener) {
        Add<K, false>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterFailureResultHandler(const auto&... listener) {
        Add<K, false>(Detail::Bind<K>(listener...), false);
    }
    template <class K>
    bool UnregisterResultHandler(const auto&... listener) {
        return DoUnregisterHandler<K>(Detail::Bind<K>(listener...).key);
    }

    /// For callables of (S, K).
    template <class K>
    void RegisterStateHandler(const auto&... listener) {
        Add<K, true>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterSuccessStateHandler(const auto&... listener) {
        Add<K, true>(Detail::Bind<K>(listener...), true);
    }
    template <class K>
    void RegisterFailureStateHandler(const auto&... listener) {
        Add<K, true>(Detail::Bind<K>(listener...), false);
    }
    template <class K>
    bool UnregisterStateHandler(const auto&... listener) {
        return DoUnregisterHandler<K>(Detail::Bind<K>(listener...).key);
    }

    /// For the validator interfaces, and callables of (K), (K, E&), (S, K) and (S, K, E&) that answer a bool.
    template <class K>
    void RegisterValidator(const auto&... listener) {
        if (const auto bound = Detail::Bind<K>(listener...); bound.call) {
            DoRegisterValidator<K>(bound.key, Detail::AdaptValidator<K>(bound));
        }
    }
    template <class K>
    bool UnregisterValidator(const auto&... listener) {
        return DoUnregisterValidator<K>(Detail::Bind<K>(listener...).key);
    }

    /// Registers under a key of the caller's choice, for as long as the key's object lives. The handler hears every
    /// outcome, with or without a result.
    template <class K>
    void DoRegisterHandler(const Support::ListenerKey& key, Handler handler) {
        AddHandler(TypeOf<K>(), key, std::move(handler));
    }
    template <class K>
    bool DoUnregisterHandler(const Support::ListenerKey& key) {
        return RemoveHandler(typeid(K), key);
    }
    template <class K>
    void DoRegisterValidator(const Support::ListenerKey& key, Validator validator) {
        AddValidator(TypeOf<K>(), key, std::move(validator));
    }
    template <class K>
    bool DoUnregisterValidator(const Support::ListenerKey& key) {
        return RemoveValidator(typeid(K), key);
    }

    template <class K>
    void UnregisterHandlers() {
        RemoveHandlers(typeid(K));
    }
    template <class K>
    void UnregisterValidators() {
        RemoveValidators(typeid(K));
    }
    template <class K>
    void Unregister() {
        UnregisterHandlers<K>();
        UnregisterValidators<K>();
    }

protected:
    struct EventType {
        std::type_index id;
        bool (*hasInstance)(const T& ev);
    };

    virtual void AddHandler(EventType type, const Support::ListenerKey& key, Handler handler) = 0;
    virtual bool RemoveHandler(std::type_index type, const Support::ListenerKey& key) = 0;
    virtual void RemoveHandlers(std::type_index type) = 0;
    virtual void AddValidator(EventType type, const Support::ListenerKey& key, Validator validator) = 0;
    virtual bool RemoveValidator(std::type_index type, const Support::ListenerKey& key) = 0;
    virtual void RemoveValidators(std::type_index type) = 0;

private:
    template <class K>
    static EventType TypeOf() {
        return {typeid(K), [](const T& ev) { return Detail::EventAs<K>(ev) != nullptr; }};
    }

    template <class K, bool WithState>
    void Add(const auto& bound, bool filter) {
        if (bound.call) {
            DoRegisterHandler<K>(bound.key, Detail::AdaptHandler<K, WithState>(bound, filter));
        }
    }

    template <class K, class Bound>
    void AddByForm(const Bound& bound, bool filter) {
        constexpr bool kIsCallable = Bound::kForm == Detail::Form::Callable;
        static_assert(!kIsCallable || Bound::kArity != 2, "Register it as a result handler or as a state handler.");
        Add<K, kIsCallable ? (Bound::kArity > 1) : Bound::kForm == Detail::Form::WithState>(bound, filter);
    }
};

template <class S>
using IStateEventProcessor = IEventProcessor<Support::Object, S>;

} // namespace Orvane::Lifecycle
