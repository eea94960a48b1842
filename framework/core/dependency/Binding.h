#pragma once

#include "framework/core/dependency/Callbacks.h"

#include <concepts>
#include <string>
#include <tuple>

namespace Orvane::Dependency {

class IBindingContainer;
class IDependencyGraphBuilder;

inline constexpr int DefaultBindingPriority = 0;
inline constexpr int NormalBindingPriority = 1;

/// Says how the instance of one key is produced. The container asks it at most once.
class IBinding : public virtual Support::IDisposable {
public:
    virtual void OnAdded(IDependencyGraphBuilder& graphBuilder) = 0;
    virtual Instance Resolve(IResolutionContainer& container) = 0;
    /// Gets the undecorated instance once the outermost resolution has ended.
    virtual void OnResolved(IResolutionContainer& container, const Instance& instance) = 0;
};

/// The part of a `Binding` that does not depend on the bound type.
class BindingBase : public IBinding {
public:
    enum class ResolutionType { Single, Instance, Lookup, Method, Getter };

    /// Throws for an instance that is not of the bound type.
    using TypeCheck = void (*)(const Instance&);

    BindingBase(IBindingContainer& container, BindingKey key, TypeCheck check);

    void OnAdded(IDependencyGraphBuilder& graphBuilder) override { m_graphBuilder = &graphBuilder; }
    Instance Resolve(IResolutionContainer& container) override;
    void OnResolved(IResolutionContainer& container, const Instance& instance) override;
    /// Disposes a given instance that nobody ever asked for.
    void Dispose() override;

    [[nodiscard]] std::string ToString() const;

protected:
    using Factory = std::function<Instance(IResolutionContainer&)>;
    using Getter = std::function<Instance(const Instance&)>;

    template <class T>
    static void CheckType(const Instance& instance) {
        instance.As<T>();
    }

    void SetFactory(ResolutionType resolution, TypeId type, Factory factory, Detail::InstanceAction setup);
    void SetInstance(TypeId type, Instance instance);
    void SetLookup(BindingKey target);
    void SetGetter(BindingKey target, Getter getter);
    void BindLookupToThis(TypeId type, TypeCheck check);

private:
    void SetTarget(ResolutionType resolution, BindingKey target);
    Instance Create(IResolutionContainer& container);
    Instance Follow(IResolutionContainer& container);

    IBindingContainer& m_container;
    BindingKey m_fromKey;
    TypeCheck m_check;
    ResolutionType m_resolution = ResolutionType::Single;
    BindingKey m_toKey;
    Instance m_instance;
    Factory m_method;
    Detail::InstanceAction m_setup;
    Getter m_getter;
    IDependencyGraphBuilder* m_graphBuilder = nullptr;
};

/// A binding of the type `F`, to be completed by one of the `To` functions.
template <class F>
class Binding : public BindingBase {
public:
    Binding(IBindingContainer& container, BindingTag tag)
        : BindingBase(container, BindingKey::Create<F>(std::move(tag)), &CheckType<F>) {}

    /// A new `T`. Its constructor gets the instances of `Needs`, resolved from left to right.
    template <class T = F, class... Needs>
    Binding& ToSingle() {
        const auto create = []([[maybe_unused]] IResolutionContainer& container) {
            return Instance::Of<F>(
                std::apply(&Construct<T, Needs...>, std::tuple<Held<Needs>...>{container.Resolve<Needs>()...}));
        };
        SetFactory(ResolutionType::Single, TypeId::Of<T>(), create, nullptr);
        return *this;
    }

    /// A value, a `std::shared_ptr`, or a pointer to something shared, such as an installer's `this`.
    template <class T>
    Binding& ToInstance(T&& instance) {
        SetInstance(TypeId::Of<Detail::Produced<T>>(), Instance::Of<F>(Detail::Hold<F>(std::forward<T>(instance))));
        return *this;
    }

    /// The instance of another key. Listeners of this key hear it however it comes to be resolved.
    template <class T>
    Binding& ToLookup(BindingTag tag = {}) {
        SetLookup(BindingKey::Create<T>(std::move(tag)));
        return *this;
    }

    /// What `factory(container)` or `factory()` returns. `setup(container, T&)` runs once, when the outermost
    /// resolution has ended, and so may resolve services that need this one.
    template <class Function, class Setup = std::nullptr_t>
        requires(!std::is_member_function_pointer_v<Setup>)
    Binding& ToMethod(Function factory, Setup setup = nullptr) {
        using Result = decltype(Detail::Create(factory, std::declval<IResolutionContainer&>()));
        using T = std::conditional_t<kIsService<F>, Detail::Produced<Result>, F>;
        Detail::InstanceAction action;
        if constexpr (!std::is_null_pointer_v<Setup>) {
            action = Detail::EraseAction<T>(std::move(setup));
        }
        auto create = [factory = std::move(factory)](IResolutionContainer& container) {
            return Instance::Of<F>(Detail::Hold<F>(Detail::Create(factory, container)));
        };
        SetFactory(ResolutionType::Method, TypeId::Of<T>(), std::move(create), std::move(action));
        return *this;
    }

    /// The same with member functions of the installer, which the container keeps alive.
    template <class Owner, class Method, class... Setup>
        requires std::is_member_function_pointer_v<Method>
    Binding& ToMethod(Owner* owner, Method factory, Setup... setup) {
        return ToMethod(std::bind_front(factory, owner), std::bind_front(setup, owner)...);
    }

    /// What `getter(T&)`, which may be a member of `T`, gives when this key is first resolved.
    template <class T, class Function>
    Binding& ToGetter(Function getter, BindingTag tag = {}) {
        SetGetter(BindingKey::Create<T>(std::move(tag)), [getter = std::move(getter)](const Instance& target) {
            Held<T> held = target.As<T>();
            return Instance::Of<F>(Detail::Hold<F>(std::invoke(getter, Detail::Dereference<T>(held))));
        });
        return *this;
    }

    /// Short for `Bind<Interface>().ToLookup<F>(tag)` with each of the interfaces in turn.
    template <class... Interfaces>
    Binding& As() {
        (BindLookupToThis(TypeId::Of<Interfaces>(), &CheckType<Interfaces>), ...);
        return *this;
    }

private:
    template <class T, class... Needs>
    static Held<T> Construct(Held<Needs>... needs) {
        if constexpr (kIsService<T>) {
            return std::make_shared<T>(std::move(needs)...);
        } else {
            return T(std::move(needs)...);
        }
    }
};

} // namespace Orvane::Dependency
