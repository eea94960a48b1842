#pragma once

#include "framework/core/collections/ComponentType.h"
#include "framework/core/pooling/ObjectPool.h"
#include "framework/core/utils/CryptographyUtils.h"
#include "host/PerRuntime.h"
#include "support/Algorithms.h"
#include "support/Format.h"
#include "support/TypeName.h"

#include <array>
#include <optional>
#include <vector>

namespace Orvane::Utils {

/// Hears the changes of a `ComponentContainer` as they are applied.
template <class T>
class IComponentContainerDelegate : public virtual Support::Object {
public:
    virtual void OnAdded(const std::shared_ptr<T>& component) = 0;
    virtual void OnRemoved(const std::shared_ptr<T>& component) = 0;
};

/// Owns the components of one owner. Additions and removals wait for `ApplyChanges`, so components may make them while
/// the owner walks the list. A component that leaves goes back to the pool or, without one, is disposed of.
template <class T>
class ComponentContainer : public Support::IDisposable {
public:
    using Pointer = std::shared_ptr<T>;

    static constexpr int MaxCommon = 5;

    /// Neither the pool nor the delegate is owned, and either may be null.
    explicit ComponentContainer(IComponentContainerDelegate<T>* delegate = nullptr)
        : ComponentContainer(nullptr, delegate) {}
    ComponentContainer(Pooling::ObjectPool* pool, IComponentContainerDelegate<T>* delegate)
        : m_pool(pool), m_delegate(delegate),
          m_lists(pool != nullptr ? pool->Get<Lists>() : std::make_shared<Lists>()) {}
    ComponentContainer(const ComponentContainer&) = delete;

    /// Gives every container of `T` a slot that leads straight to its first component of this type.
    static void AddCommonType(int slot, ComponentType type) { Host::PerRuntime<CommonTypes>().slots.at(slot) = type; }

    [[nodiscard]] int Count() const { return Support::Count(m_lists->components); }
    const Pointer& operator[](int index) const { return m_lists->components.at(index); }
    auto begin() const { return m_lists->components.cbegin(); }
    auto end() const { return m_lists->components.cend(); }

    template <class K>
    std::shared_ptr<K> Add() {
        return RecordAddition(m_pool ? m_pool->Get<K>() : std::make_shared<K>());
    }

    /// Takes a pooled component, or else the fallback's. Null, with nothing added, when there is neither.
    template <class K>
    std::shared_ptr<K> Add(const std::function<std::shared_ptr<K>()>& fallback) {
        return RecordAddition(m_pool ? m_pool->Get<K>(fallback) : fallback ? fallback() : nullptr);
    }

    /// A pending addition is cancelled at once. False when the component is neither pending nor held.
    bool Remove(const T* component) {
        const int cancelled =
            CancelAdditions([&](const Change& change) { return change.component.get() == component; });
        const int index = IndexOf(component);
        if (index >= 0) {
            m_lists->changes.push_back({(*this)[index]});
        }
        return index >= 0 || cancelled > 0;
    }

    /// By the type under which they were added. Returns how many were removed or cancelled.
    int RemoveAll(ComponentType type) {
        int count = CancelAdditions([&](const Change& change) { return change.addedAs->IsAssignableTo(type); });
        for (int i = 0; i < Count(); ++i) {
            if (m_lists->types[i].IsAssignableTo(type)) {
                m_lists->changes.push_back({(*this)[i]});
                ++count;
            }
        }
        return count;
    }
    template <class K>
    int RemoveAll() {
        return RemoveAll(ComponentType::Of<K>());
    }

    /// Changes that the delegate makes meanwhile are applied too.
    void ApplyChanges() {
        while (!m_lists->changes.empty()) {
            const Change change = TakeChange(0);
            change.addedAs ? ApplyAddition(change) : ApplyRemoval(change.component);
        }
    }

    void ClearChanges() {
        for (const Change& change : std::exchange(m_lists->changes, {})) {
            if (change.addedAs) {
                Release(change.component);
            }
        }
    }

    /// Releases the held components without telling the delegate. Pending changes stay.
    void Clear() {
        while (Count() > 0) {
            Release(TakeComponent(0));
        }
    }

    void Dispose() override {
        Clear();
        ClearChanges();
        if (const auto pool = std::exchange(m_pool, nullptr)) {
            pool->Return(std::exchange(m_lists, std::make_shared<Lists>()));
        }
    }

    [[nodiscard]] bool Contains(const T* component) const { return IndexOf(component) >= 0; }

    /// The first that was added under this type or one derived from it. A common slot of such a type answers instead.
    [[nodiscard]] Pointer Get(ComponentType type) const {
        const auto& common = CommonSlots();
        for (int slot = 0; slot < MaxCommon; ++slot) {
            if (common[slot] && common[slot]->IsAssignableTo(type)) {
                return m_common[slot];
            }
        }
        return FirstAddedAs(type);
    }
    template <class K>
    [[nodiscard]] std::shared_ptr<K> Get() const {
        return std::dynamic_pointer_cast<K>(Get(ComponentType::Of<K>()));
    }
    template <class K>
    [[nodiscard]] std::shared_ptr<K> Get(int slot) const {
        return std::dynamic_pointer_cast<K>(m_common.at(slot));
    }

    /// Replaces the content of `found`. These go by what the components are, not by what they were added as.
    void GetAll(ComponentType type, std::vector<Pointer>& found) const {
        found.clear();
        std::copy_if(begin(), end(), std::back_inserter(found),
                     [&](const Pointer& held) { return type.HasInstance(*held); });
    }
    template <class K>
    void GetAll(std::vector<std::shared_ptr<K>>& found) const {
        found.clear();
        for (const Pointer& held : *this) {
            if (auto typed = std::dynamic_pointer_cast<K>(held)) {
                found.push_back(std::move(typed));
            }
        }
    }

    /// The same components, in any order.
    bool operator==(const ComponentContainer& other) const {
        return Count() == other.Count() &&
               std::all_of(begin(), end(), [&](const Pointer& held) { return other.Contains(held.get()); });
    }

    [[nodiscard]] int GetHashCode() const {
        int hash = 0;
        for (const Pointer& held : *this) {
            hash = CryptographyUtils::HashCombine(hash, static_cast<int>(std::hash<Pointer>()(held)));
        }
        return hash;
    }

    [[nodiscard]] std::string ToString() const {
        return Support::Format("[ComponentContainer<{0}>:{1}]", Support::TypeName(typeid(T)), Count());
    }

private:
    struct Change {
        Pointer component;
        /// Nothing for a removal.
        std::optional<ComponentType> addedAs;
    };

    /// Pooled as one, for the sake of their capacity.
    struct Lists {
        std::vector<Pointer> components;
        /// In step with the components.
        std::vector<ComponentType> types;
        std::vector<Change> changes;
    };

    struct CommonTypes {
        std::array<std::optional<ComponentType>, MaxCommon> slots;
    };

    static const auto& CommonSlots() {
        static constexpr CommonTypes kNone;
        return Host::HasRuntime() ? Host::PerRuntime<CommonTypes>().slots : kNone.slots;
    }

    template <class K>
    std::shared_ptr<K> RecordAddition(std::shared_ptr<K> component) {
        if (component) {
            m_lists->changes.push_back({component, ComponentType::Of<K>()});
        }
        return component;
    }

    /// From the last to the first. They are released afterwards, since a release may come back here.
    int CancelAdditions(auto matches) {
        std::vector<Pointer> cancelled;
        for (int i = Support::Count(m_lists->changes) - 1; i >= 0; --i) {
            if (m_lists->changes[i].addedAs && matches(m_lists->changes[i])) {
                cancelled.push_back(TakeChange(i).component);
            }
        }
        for (const Pointer& component : cancelled) {
            Release(component);
        }
        return Support::Count(cancelled);
    }

    void ApplyAddition(const Change& change) {
        m_lists->components.push_back(change.component);
        m_lists->types.push_back(*change.addedAs);
        RefreshCommonSlots();
        if (m_delegate) {
            m_delegate->OnAdded(change.component);
        }
    }

    void ApplyRemoval(const Pointer& component) {
        for (int index; (index = IndexOf(component.get())) >= 0;) {
            TakeComponent(index);
            if (m_delegate) {
                m_delegate->OnRemoved(component);
            }
            Release(component);
        }
    }

    Change TakeChange(int index) {
        Change change = std::move(m_lists->changes[index]);
        m_lists->changes.erase(m_lists->changes.begin() + index);
        return change;
    }

    Pointer TakeComponent(int index) {
        Pointer component = (*this)[index];
        m_lists->components.erase(begin() + index);
        m_lists->types.erase(m_lists->types.begin() + index);
        RefreshCommonSlots();
        return component;
    }

    void Release(const Pointer& component) {
        if (m_pool) {
            m_pool->Return(component);
        } else if (auto* disposable = dynamic_cast<Support::IDisposable*>(component.get())) {
            disposable->Dispose();
        }
    }

    void RefreshCommonSlots() {
        std::ranges::transform(CommonSlots(), m_common.begin(),
                               [this](const auto& type) { return type ? FirstAddedAs(*type) : nullptr; });
    }

    Pointer FirstAddedAs(ComponentType type) const {
        const auto& types = m_lists->types;
        const auto found =
            std::ranges::find_if(types, [&](ComponentType addedAs) { return addedAs.IsAssignableTo(type); });
        return found != types.end() ? m_lists->components[found - types.begin()] : nullptr;
    }

    int IndexOf(const T* component) const {
        const auto found = std::ranges::find(m_lists->components, component, &Pointer::get);
        return found != end() ? static_cast<int>(found - begin()) : -1;
    }

    Support::Ref<Pooling::ObjectPool> m_pool;
    Support::Ref<IComponentContainerDelegate<T>> m_delegate;
    std::shared_ptr<Lists> m_lists;
    std::array<Pointer, MaxCommon> m_common;
};

} // namespace Orvane::Utils
