#pragma once

#include "framework/core/dependency/Binding.h"
#include "framework/core/dependency/Decorator.h"
#include "framework/core/dependency/Listeners.h"

#include <memory>
#include <ranges>
#include <vector>

namespace Orvane::Dependency {

template <class F>
class HostComponentBinding;

enum class InstallationPhase { Global, Install, Initialization };

enum class ModuleType { Configurer, Service, Game };

/// Binds the services of one module.
class IInstaller : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool IsGlobal() const = 0;
    [[nodiscard]] virtual ModuleType Type() const = 0;
    virtual void InstallBindings(IBindingContainer& container) = 0;
};

/// Runs installers and remembers which have run.
class IInstallationContainer : public virtual Support::Object {
public:
    /// Ignores null. The installer is kept alive with its bindings, so their functions may capture its `this`.
    virtual void Install(std::shared_ptr<IInstaller> installer) = 0;
    /// Counts only installers of exactly that class which have finished.
    [[nodiscard]] virtual bool HasInstalled(const std::type_info& type) const = 0;
    virtual void OnPhaseStart(InstallationPhase phase) = 0;
    virtual void OnPhaseEnd() = 0;

    void Install(const std::ranges::range auto& installers) {
        for (const auto& installer : installers) {
            Install(installer);
        }
    }

    template <std::derived_from<IInstaller> T, class... Args>
    void Install(Args&&... args) {
        Install(std::shared_ptr<IInstaller>(std::make_shared<T>(std::forward<Args>(args)...)));
    }

    template <class T>
    [[nodiscard]] bool HasInstalled() const {
        return HasInstalled(typeid(T));
    }
};

/// The face of the container that installers get:
///
///     container.Bind<IInitializable>().ToInstance(this);
///     container.Bind<bool>("game_debug").ToInstance(Settings.Debug);
///     container.Bind<IInbox>().ToSingle<Inbox, ICommandQueue, IAppEvents>().As<IDisposable>();
///     container.Bind<Shop>().ToMethod(this, &ShopInstaller::Create, &ShopInstaller::Setup).As<IShop, IUpdateable>();
///
/// A service is disposed with the container, or scheduled, only if it is also bound as `IDisposable` or `IUpdateable`.
class IBindingContainer : public IInstallationContainer, public virtual IBaseContainer {
public:
    virtual void AddBinding(std::shared_ptr<IBinding> binding, const BindingKey& key, int priority) = 0;
    /// Lets the listeners of `fromKey` hear the instances of `toKey`.
    virtual void AddLookup(const BindingKey& fromKey, const BindingKey& toKey) = 0;
    virtual void AddListener(std::shared_ptr<IListener> listener, const std::vector<BindingKey>& keys) = 0;
    virtual void AddDecorator(std::shared_ptr<IDecorator> decorator, const BindingKey& key, int priority) = 0;
    /// Answers requests for `toKey` with what a decorator of `fromKey` produces.
    virtual void AddDecoratorLookup(const IDecorator& decorator, const BindingKey& fromKey,
                                    const BindingKey& toKey) = 0;

    /// A request gets the binding of the highest priority, and among equals the one added first.
    template <class T>
    Binding<T>& Bind(BindingTag tag = {}, int priority = NormalBindingPriority) {
        const auto binding = std::make_shared<Binding<T>>(*this, tag);
        AddBinding(binding, BindingKey::Create<T>(std::move(tag)), priority);
        return *binding;
    }

    template <class T>
    Binding<T>& Bind(int priority) {
        return Bind<T>({}, priority);
    }

    /// The same as `Bind`: it removes nothing, so it overrides only with a higher priority.
    template <class T>
    Binding<T>& Rebind(BindingTag tag = {}, int priority = NormalBindingPriority) {
        return Bind<T>(std::move(tag), priority);
    }

    /// A fallback that any normal binding overrides, whichever is added first.
    template <class T>
    Binding<T>& BindDefault(BindingTag tag = {}) {
        return Bind<T>(std::move(tag), DefaultBindingPriority);
    }

    /// A component that is added to the service scene object when first resolved.
    template <class T>
    HostComponentBinding<T>& BindHostComponent(BindingTag tag = {}) {
        const auto binding = std::make_shared<HostComponentBinding<T>>(tag);
        AddBinding(binding, BindingKey::Create<T>(std::move(tag)), NormalBindingPriority);
        return *binding;
    }

    /// The decorator of the highest priority wraps first, and so ends up innermost.
    template <class T>
    Decorator<T>& Decorate(BindingTag tag = {}, int priority = NormalBindingPriority) {
        const BindingKey key = BindingKey::Create<T>(std::move(tag));
        const auto decorator = std::make_shared<Decorator<T>>(*this, key);
        AddDecorator(decorator, key, priority);
        return *decorator;
    }

    template <class T>
    Decorator<T>& Decorate(int priority) {
        return Decorate<T>({}, priority);
    }

    template <class T>
    SingleListener<T>& Listen(BindingTag tag = {}) {
        const auto listener = std::make_shared<SingleListener<T>>();
        AddListener(listener, {BindingKey::Create<T>(std::move(tag))});
        return *listener;
    }

    template <class F, class T>
    DoubleListener<F, T>& Listen(BindingTag fromTag = {}, BindingTag toTag = {}) {
        const std::vector keys{BindingKey::Create<F>(std::move(fromTag)), BindingKey::Create<T>(std::move(toTag))};
        const auto listener = std::make_shared<DoubleListener<F, T>>(keys[0], keys[1]);
        AddListener(listener, keys);
        return *listener;
    }
};

/// Both faces of the container.
class IDependencyContainer : public IBindingContainer, public IResolutionContainer {};

} // namespace Orvane::Dependency
