#pragma once

#include "framework/core/dependency/Instance.h"

#include <vector>

namespace Orvane::Dependency {

/// What both faces of the container can answer.
class IBaseContainer : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool HasBinding(const BindingKey& key) const = 0;

    template <class T>
    [[nodiscard]] bool HasBinding(BindingTag tag = {}) const {
        return HasBinding(BindingKey::Create<T>(std::move(tag)));
    }
};

/// The face of the container that factories, set-up actions, listeners and initialisers get.
class IResolutionContainer : public virtual IBaseContainer {
public:
    virtual Instance Resolve(const BindingKey& key, const Instance& fallback) = 0;
    /// The instances of all bindings of the key that share the best priority, then what decorators offer under it.
    [[nodiscard]] virtual InstanceSequence ResolveListCoroutine(const BindingKey& key) = 0;

    /// A service as a `std::shared_ptr<T>`, a value as a copy. Gives the fallback when nothing is bound, and also to
    /// the inner request of a cycle: services that need each other get each other in a set-up action.
    template <class T>
    Held<T> Resolve(BindingTag tag = {}, Held<T> fallback = {}) {
        return Resolve(BindingKey::Create<T>(std::move(tag)), Instance::Of<T>(std::move(fallback))).template As<T>();
    }

    /// Appends to the list.
    template <class T>
    void ResolveList(std::vector<Held<T>>& list, BindingTag tag = {}) {
        for (const Instance& instance : ResolveListCoroutine(BindingKey::Create<T>(std::move(tag)))) {
            list.push_back(instance.As<T>());
        }
    }

    template <class T>
    std::vector<Held<T>> ResolveList(BindingTag tag = {}) {
        std::vector<Held<T>> list;
        ResolveList<T>(list, std::move(tag));
        return list;
    }
};

/// Whatever is bound as this is called once in the next initialisation phase.
class IInitializable : public virtual Support::Object {
public:
    virtual void Initialize(IResolutionContainer& container) = 0;
};

} // namespace Orvane::Dependency
