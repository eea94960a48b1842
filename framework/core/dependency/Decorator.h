#pragma once

#include "framework/core/dependency/Callbacks.h"

#include <string>

namespace Orvane::Dependency {

class IBindingContainer;

/// Wraps every instance of a key as it is created.
class IDecorator : public virtual Support::Object {
public:
    virtual Instance Decorate(IResolutionContainer& container, const Instance& instance) = 0;
};

/// The part of a `Decorator` that does not depend on the decorated type.
class DecoratorBase : public IDecorator {
public:
    DecoratorBase(IBindingContainer& container, BindingKey key) : m_container(container), m_fromKey(std::move(key)) {}

    Instance Decorate(IResolutionContainer& container, const Instance& instance) override;
    [[nodiscard]] std::string ToString() const;

protected:
    using Method = std::function<Instance(IResolutionContainer&, const Instance&)>;

    void SetMethod(BindingKey target, Method method);

private:
    IBindingContainer& m_container;
    BindingKey m_fromKey;
    BindingKey m_toKey;
    Method m_method;
};

/// A decorator of the type `F`, to be completed by `WithMethod`.
template <class F>
class Decorator : public DecoratorBase {
public:
    using DecoratorBase::DecoratorBase;

    /// `method(container, inner)` returns the wrapper, which can then be resolved under its own type and the tag too.
    template <class Function>
    Decorator& WithMethod(Function method, BindingTag tag = {}) {
        using T = Detail::Produced<std::invoke_result_t<const Function&, IResolutionContainer&, Held<F>>>;
        SetMethod(BindingKey::Create<T>(std::move(tag)),
                  [method = std::move(method)](IResolutionContainer& container, const Instance& inner) {
                      return Instance::Of<T>(method(container, inner.As<F>()));
                  });
        return *this;
    }
};

} // namespace Orvane::Dependency
