#pragma once

#include "framework/core/dependency/IBindingContainer.h"
#include "support/OrderedMap.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace Orvane::Dependency {

class DisposableManager;

/// Creates, wires and releases services. Nothing is created until it is asked for, and then only once.
/// Main thread only.
class DependencyContainer final : public IDependencyContainer, public virtual Support::IDisposable {
public:
    DependencyContainer();
    explicit DependencyContainer(std::shared_ptr<IDependencyGraphBuilder> graphBuilder);
    DependencyContainer(const DependencyContainer&) = delete;
    DependencyContainer& operator=(const DependencyContainer&) = delete;
    ~DependencyContainer() override;

    using IBaseContainer::HasBinding;
    using IInstallationContainer::HasInstalled;
    using IInstallationContainer::Install;
    using IResolutionContainer::Resolve;

    void Install(std::shared_ptr<IInstaller> installer) override;
    bool HasInstalled(const std::type_info& type) const override;
    void OnPhaseStart(InstallationPhase phase) override;
    void OnPhaseEnd() override;

    bool HasBinding(const BindingKey& key) const override { return m_bindings.Contains(key); }
    Instance Resolve(const BindingKey& key, const Instance& fallback) override;
    InstanceSequence ResolveListCoroutine(const BindingKey& key) override;

    void AddBinding(std::shared_ptr<IBinding> binding, const BindingKey& key, int priority) override;
    void AddLookup(const BindingKey& fromKey, const BindingKey& toKey) override;
    void AddListener(std::shared_ptr<IListener> listener, const std::vector<BindingKey>& keys) override;
    void AddDecorator(std::shared_ptr<IDecorator> decorator, const BindingKey& key, int priority) override;
    void AddDecoratorLookup(const IDecorator& decorator, const BindingKey& fromKey, const BindingKey& toKey) override;

    /// Disposes the bindings, then the instances heard as `IDisposable`. Then lets go of all instances, the newest
    /// first, so that a service is destroyed before those that it was made from.
    void Dispose() override;

    [[nodiscard]] const std::shared_ptr<IDependencyGraphBuilder>& DependencyGraphBuilder() const {
        return m_graphBuilder;
    }

private:
    struct BindingData;
    struct DecoratorData;
    class ListWalk;

    template <class T>
    using ListsByKey = Support::OrderedMap<BindingKey, std::vector<T>, BindingKey::Hash>;

    /// False while the entry's own resolution is under way, and for good once that has failed.
    bool TryResolve(const std::shared_ptr<BindingData>& entry);
    void Produce(const std::shared_ptr<BindingData>& entry);
    Instance ApplyDecorators(const BindingKey& key, Instance instance);
    void FlushPending(std::exception_ptr& firstFailure);
    void NotifyListeners(const BindingData& entry);
    std::optional<std::size_t> FindLookupsFrom(std::vector<BindingKey>& path, std::vector<BindingKey>& found) const;

    std::shared_ptr<IDependencyGraphBuilder> m_graphBuilder;
    std::vector<std::shared_ptr<IInstaller>> m_installers;
    std::vector<const std::type_info*> m_installedTypes;
    ListsByKey<std::shared_ptr<BindingData>> m_bindings;
    ListsByKey<std::shared_ptr<DecoratorData>> m_decorators;
    ListsByKey<std::shared_ptr<DecoratorData>> m_decoratorLookups;
    /// For each key, the keys that are aliases of it.
    ListsByKey<BindingKey> m_lookups;
    ListsByKey<std::shared_ptr<IListener>> m_listeners;
    std::shared_ptr<DisposableManager> m_disposables;
    /// Entries whose set-up and listeners wait for the outermost resolution, in the order in which they began.
    std::vector<std::shared_ptr<BindingData>> m_pendingBindings;
    int m_resolvingBindingsCount = 0;
    std::vector<Instance> m_creationOrder;
};

} // namespace Orvane::Dependency
