#include "framework/core/dependency/DependencyContainer.h"

#include "framework/core/dependency/IDependencyGraphBuilder.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <utility>

namespace Orvane::Dependency {
namespace {

enum class BindingStateType { Pending, Resolving, Resolved };

/// Keeps a list in descending priority, and equal priorities in the order of addition.
template <class Entry>
void InsertByPriority(std::vector<std::shared_ptr<Entry>>& list, std::shared_ptr<Entry> entry) {
    const auto place = std::ranges::upper_bound(list, entry->priority, std::greater(), &Entry::priority);
    list.insert(place, std::move(entry));
}

/// A copy of a key's list, for walks that call out to code which may add to it.
template <class Map>
auto Snapshot(const Map& map, const BindingKey& key) {
    const auto* list = map.Find(key);
    return list != nullptr ? *list : std::remove_cvref_t<decltype(*list)>();
}

/// Walks the live list of a key, which must not change meanwhile.
class ListCursor {
public:
    template <class Map>
    auto Next(const Map& map, const BindingKey& key) {
        const auto* list = map.Find(key);
        const std::size_t size = list != nullptr ? list->size() : 0;
        if (m_index > 0 && size != m_size) {
            throw Support::InvalidOperationException(key.ToString() + " was changed while it was being resolved.");
        }
        m_size = size;
        return m_index < size ? (*list)[m_index++] : nullptr;
    }

private:
    std::size_t m_index = 0;
    std::size_t m_size = 0;
};

template <class Step>
void KeepFirstFailure(std::exception_ptr& firstFailure, Step step) {
    try {
        step();
    } catch (...) {
        if (!firstFailure) {
            firstFailure = std::current_exception();
        }
    }
}

} // namespace

/// Collects the instances that are heard as `IDisposable`.
class DisposableManager final : public IListener, public Support::IDisposable {
public:
    void OnResolved(IResolutionContainer&, const BindingKey&, const Instance& instance) override {
        if (auto disposable = instance.TryAs<Support::IDisposable>()) {
            m_disposables.Add(std::move(disposable));
        }
    }

    void Dispose() override {
        for (const auto& disposable : std::exchange(m_disposables, {})) {
            disposable->Dispose();
        }
    }

private:
    Support::OrderedSet<std::shared_ptr<Support::IDisposable>> m_disposables;
};

struct DependencyContainer::BindingData {
    std::shared_ptr<IBinding> binding;
    BindingKey key;
    int priority;
    BindingStateType state = BindingStateType::Pending;
    Instance undecorated;
    Instance instance;
};

struct DependencyContainer::DecoratorData {
    std::shared_ptr<IDecorator> decorator;
    BindingKey key;
    int priority;
    std::vector<Instance> instances;
};

/// The position of one walk over the instances of a key.
class DependencyContainer::ListWalk {
public:
    ListWalk(DependencyContainer& container, BindingKey key) : m_container(container), m_key(std::move(key)) {}

    std::optional<Instance> operator()() {
        if (!m_bindingsDone) {
            if (auto instance = NextBound()) {
                return instance;
            }
            m_bindingsDone = true;
        }
        return NextDecorated();
    }

private:
    std::optional<Instance> NextBound() {
        while (const auto entry = m_bindings.Next(m_container->m_bindings, m_key)) {
            if (m_priority && entry->priority != *m_priority) {
                break;
            }
            if (m_container->TryResolve(entry)) {
                m_priority = entry->priority;
                return entry->instance;
            }
        }
        return std::nullopt;
    }

    std::optional<Instance> NextDecorated() {
        while (!m_decorator || m_produced == m_decorator->instances.size()) {
            m_decorator = m_decorators.Next(m_container->m_decoratorLookups, m_key);
            if (!m_decorator) {
                return std::nullopt;
            }
            m_produced = 0;
            // A wrapper of the decorated type itself has been given out by the bindings already.
            if (m_decorator->key == m_key) {
                m_decorator = nullptr;
                continue;
            }
            for (ListWalk decorated(*m_container, m_decorator->key); decorated();) {
            }
        }
        return m_decorator->instances[m_produced++];
    }

    Support::Ref<DependencyContainer> m_container;
    BindingKey m_key;
    ListCursor m_bindings;
    std::optional<int> m_priority;
    bool m_bindingsDone = false;
    ListCursor m_decorators;
    std::shared_ptr<DecoratorData> m_decorator;
    std::size_t m_produced = 0;
};

DependencyContainer::DependencyContainer()
    : DependencyContainer(std::make_shared<Graph::DependencyEmptyGraphBuilder>()) {}

DependencyContainer::DependencyContainer(std::shared_ptr<IDependencyGraphBuilder> graphBuilder)
    : m_graphBuilder(std::move(graphBuilder)), m_disposables(std::make_shared<DisposableManager>()) {
    AddListener(m_disposables, {BindingKey::Create<Support::IDisposable>()});
}

DependencyContainer::~DependencyContainer() {
    Dispose();
}

void DependencyContainer::Install(std::shared_ptr<IInstaller> installer) {
    if (IInstaller* const running = installer.get()) {
        m_installers.push_back(std::move(installer));
        running->InstallBindings(*this);
        m_installedTypes.push_back(&typeid(*running));
    }
}

bool DependencyContainer::HasInstalled(const std::type_info& type) const {
    return std::ranges::any_of(m_installedTypes, [&](const std::type_info* installed) { return *installed == type; });
}

void DependencyContainer::OnPhaseStart(InstallationPhase phase) {
    switch (phase) {
    case InstallationPhase::Global: m_graphBuilder->StartGlobalInstall(); break;
    case InstallationPhase::Install: m_graphBuilder->StartInstall(); break;
    case InstallationPhase::Initialization: m_graphBuilder->StartInitialization(); break;
    }
}

void DependencyContainer::OnPhaseEnd() {
    m_graphBuilder->EndPhase();
}

void DependencyContainer::AddBinding(std::shared_ptr<IBinding> binding, const BindingKey& key, int priority) {
    binding->OnAdded(*m_graphBuilder);
    InsertByPriority(m_bindings[key], std::make_shared<BindingData>(BindingData{std::move(binding), key, priority}));
}

void DependencyContainer::AddLookup(const BindingKey& fromKey, const BindingKey& toKey) {
    m_lookups[toKey].push_back(fromKey);
}

void DependencyContainer::AddListener(std::shared_ptr<IListener> listener, const std::vector<BindingKey>& keys) {
    for (const BindingKey& key : keys) {
        if (auto& listeners = m_listeners[key]; !Support::Contains(listeners, listener)) {
            listeners.push_back(listener);
        }
    }
}

void DependencyContainer::AddDecorator(std::shared_ptr<IDecorator> decorator, const BindingKey& key, int priority) {
    InsertByPriority(m_decorators[key],
                     std::make_shared<DecoratorData>(DecoratorData{std::move(decorator), key, priority}));
}

void DependencyContainer::AddDecoratorLookup(const IDecorator& decorator, const BindingKey& fromKey,
                                             const BindingKey& toKey) {
    for (const auto& entry : Snapshot(m_decorators, fromKey)) {
        if (entry->decorator.get() == &decorator) {
            m_decoratorLookups[toKey].push_back(entry);
            return;
        }
    }
}

Instance DependencyContainer::Resolve(const BindingKey& key, const Instance& fallback) {
    ListCursor cursor;
    while (const auto entry = cursor.Next(m_bindings, key)) {
        if (TryResolve(entry)) {
            return entry->instance;
        }
    }
    for (const auto& decorator : Snapshot(m_decoratorLookups, key)) {
        // A decorator that returns the decorated type is a lookup of its own key, which has just been tried.
        if (decorator->key != key) {
            Resolve(decorator->key, {});
        }
        if (!decorator->instances.empty()) {
            return decorator->instances.front();
        }
    }
    return fallback;
}

InstanceSequence DependencyContainer::ResolveListCoroutine(const BindingKey& key) {
    return InstanceSequence(ListWalk(*this, key));
}

bool DependencyContainer::TryResolve(const std::shared_ptr<BindingData>& entry) {
    if (entry->state != BindingStateType::Pending) {
        return entry->state == BindingStateType::Resolved;
    }
    entry->state = BindingStateType::Resolving;
    m_pendingBindings.push_back(entry);

    std::exception_ptr failure;
    ++m_resolvingBindingsCount;
    KeepFirstFailure(failure, [&] { Produce(entry); });
    // Services that were created before a failure stay in use, so they are still set up.
    if (--m_resolvingBindingsCount == 0) {
        FlushPending(failure);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return true;
}

void DependencyContainer::Produce(const std::shared_ptr<BindingData>& entry) {
    entry->undecorated = entry->binding->Resolve(*this);
    m_creationOrder.push_back(entry->undecorated);
    entry->instance = ApplyDecorators(entry->key, entry->undecorated);
    entry->state = BindingStateType::Resolved;
}

Instance DependencyContainer::ApplyDecorators(const BindingKey& key, Instance instance) {
    for (const auto& entry : Snapshot(m_decorators, key)) {
        instance = entry->decorator->Decorate(*this, instance);
        entry->instances.push_back(instance);
        m_creationOrder.push_back(instance);
    }
    return instance;
}

void DependencyContainer::FlushPending(std::exception_ptr& firstFailure) {
    for (const auto& entry : std::exchange(m_pendingBindings, {})) {
        if (entry->state == BindingStateType::Resolved) {
            KeepFirstFailure(firstFailure, [&] {
                entry->binding->OnResolved(*this, entry->undecorated);
                NotifyListeners(*entry);
            });
        }
    }
}

void DependencyContainer::NotifyListeners(const BindingData& entry) {
    std::vector<BindingKey> path{entry.key};
    std::vector<BindingKey> keys;
    FindLookupsFrom(path, keys);
    std::erase(keys, entry.key);
    keys.insert(keys.begin(), entry.key);

    for (const BindingKey& key : keys) {
        for (const auto& listener : Snapshot(m_listeners, key)) {
            listener->OnResolved(*this, key, entry.instance);
        }
    }
}

/// Collects the aliases of the path's last key, depth first. An alias that closes a cycle abandons the whole branch
/// that left it: the result is then its position in the path.
std::optional<std::size_t> DependencyContainer::FindLookupsFrom(std::vector<BindingKey>& path,
                                                                std::vector<BindingKey>& found) const {
    const std::size_t depth = path.size() - 1;
    for (const BindingKey& alias : Snapshot(m_lookups, path.back())) {
        for (std::size_t ancestor = depth; ancestor-- > 0;) {
            if (path[ancestor] == alias) {
                return ancestor;
            }
        }
        found.push_back(alias);
        path.push_back(alias);
        const auto cycleStart = FindLookupsFrom(path, found);
        path.pop_back();
        if (cycleStart && *cycleStart < depth) {
            return cycleStart;
        }
    }
    return std::nullopt;
}

void DependencyContainer::Dispose() {
    for (const auto& [key, entries] : ListsByKey<std::shared_ptr<BindingData>>(m_bindings)) {
        for (const auto& entry : entries) {
            entry->binding->Dispose();
        }
    }
    // Services may use their installer's settings to the last.
    const auto installers = std::exchange(m_installers, {});
    m_installedTypes.clear();
    m_bindings.Clear();
    m_lookups.Clear();
    m_listeners.Clear();
    m_decorators.Clear();
    m_decoratorLookups.Clear();
    m_disposables->Dispose();
    m_pendingBindings.clear();

    for (auto instances = std::exchange(m_creationOrder, {}); !instances.empty();) {
        instances.pop_back();
    }
}

} // namespace Orvane::Dependency
