#pragma once

#include "framework/core/dependency/Callbacks.h"

#include <optional>
#include <vector>

namespace Orvane::Dependency {

/// Hears the instances resolved under its keys, and under every key that one of them is a lookup of.
class IListener : public virtual Support::Object {
public:
    /// `key` is the one that the listener was registered under.
    virtual void OnResolved(IResolutionContainer& container, const BindingKey& key, const Instance& instance) = 0;
};

/// A listener that can bring a further service into being when it fires.
class BaseListener : public IListener {
public:
    template <class T>
    void ThenResolve(BindingTag tag = {}) {
        m_resolve = BindingKey::Create<T>(std::move(tag));
    }

protected:
    void Trigger(IResolutionContainer& container) const {
        if (m_resolve) {
            container.Resolve(*m_resolve, {});
        }
    }

private:
    std::optional<BindingKey> m_resolve;
};

/// Fires for every instance of one key.
template <class T>
class SingleListener : public BaseListener {
public:
    /// `callback(container, instance)` takes a `std::shared_ptr<T>`, which may be null, or a `T&`.
    template <class Function>
    SingleListener& Then(Function callback) {
        m_callback = Detail::EraseAction<T>(std::move(callback));
        return *this;
    }

    void OnResolved(IResolutionContainer& container, const BindingKey&, const Instance& instance) override {
        if (m_callback) {
            m_callback(container, instance);
        }
        Trigger(container);
    }

private:
    Detail::InstanceAction m_callback;
};

/// Fires once for every pair of an `F` and a `T`, whichever of them is resolved first.
template <class F, class T>
class DoubleListener : public BaseListener {
public:
    using Callback = std::function<void(IResolutionContainer&, const Held<F>&, const Held<T>&)>;

    DoubleListener(BindingKey fromKey, BindingKey toKey) : m_fromKey(std::move(fromKey)), m_toKey(std::move(toKey)) {}

    DoubleListener& Then(Callback callback) {
        m_callback = std::move(callback);
        return *this;
    }

    void OnResolved(IResolutionContainer& container, const BindingKey& key, const Instance& instance) override {
        // The loops walk copies: a callback may resolve further instances, which then make their own pairs.
        if (key == m_fromKey) {
            const Held<F> from = instance.As<F>();
            m_fromInstances.push_back(from);
            for (const Held<T>& to : std::vector(m_toInstances)) {
                Pair(container, from, to);
            }
        }
        if (key == m_toKey) {
            const Held<T> to = instance.As<T>();
            m_toInstances.push_back(to);
            for (const Held<F>& from : std::vector(m_fromInstances)) {
                Pair(container, from, to);
            }
        }
        if (!m_fromInstances.empty() && !m_toInstances.empty()) {
            Trigger(container);
        }
    }

private:
    void Pair(IResolutionContainer& container, const Held<F>& from, const Held<T>& to) const {
        if (m_callback) {
            m_callback(container, from, to);
        }
    }

    BindingKey m_fromKey;
    BindingKey m_toKey;
    Callback m_callback;
    std::vector<Held<F>> m_fromInstances;
    std::vector<Held<T>> m_toInstances;
};

} // namespace Orvane::Dependency
