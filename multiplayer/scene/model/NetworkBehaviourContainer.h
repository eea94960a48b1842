#pragma once

#include "framework/core/utils/CryptographyUtils.h"
#include "host/PerRuntime.h"
#include "multiplayer/scene/model/Behaviours.h"
#include "support/Event.h"
#include "support/Exceptions.h"
#include "support/TypeName.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Orvane::Multiplayer {

/// The behaviours of one object or scene, each kept with the type it was added under. Removing one leaves an empty
/// place, so that places keep their meaning between a container and its copies until it is resized or cloned.
template <class T>
class NetworkBehaviourContainer final : public INetworkBehaviourContainer, public Support::IDisposable {
public:
    using INetworkBehaviourContainer::Get;
    using INetworkBehaviourContainer::Remove;
    using Pointer = std::shared_ptr<T>;
    using FindCodeDelegate = std::function<std::optional<std::uint8_t>(std::type_index type)>;
    static constexpr int MaxCommonBehaviours = 5;

    /// Common kind `index` of this contract is `K`: the first behaviour of that kind is kept at hand.
    template <class K>
    static void AddCommonBehaviourType(int index) {
        CommonTypes().at(index) = [](const T& b) { return dynamic_cast<const K*>(&b) != nullptr; };
        CommonKinds().at(index) = {[] { throw static_cast<const K*>(nullptr); },
                                   [](void (*raise)()) {
                                       try {
                                           raise();
                                       } catch (const K*) {
                                           return true;
                                       } catch (...) {
                                       }
                                       return false;
                                   }};
    }

    /// Some common kind is `K` or one of its bases, or derives from `K`.
    template <class K>
    [[nodiscard]] static bool CheckCommonBehavioursContainsType() {
        // A thrown pointer is caught by a handler of any of its public bases, which tells how two types relate
        // without an instance of either.
        constexpr auto raiseK = [] { throw static_cast<const K*>(nullptr); };
        return std::ranges::any_of(CommonKinds(), [&](const Kind& kind) {
            if (kind.raise == nullptr) {
                return false;
            }
            if (kind.catches(raiseK)) {
                return true;
            }
            try {
                kind.raise();
            } catch (const K*) {
                return true;
            } catch (...) {
            }
            return false;
        });
    }
    Support::Event<const Pointer&> OnAdded;
    Support::Event<const Pointer&> OnRemoved;

    void Add(const Pointer& b) {
        if (b) {
            const T& held = *b;
            Add(b, typeid(held));
        }
    }
    /// Nothing for null or for a behaviour that is here already.
    void Add(const Pointer& b, std::type_index type) {
        if (!b || Contains(b.get())) {
            return;
        }
        const int place = Count();
        Resize(place + 1);
        Place(place, b, type);
    }

    /// Places, empty ones included.
    [[nodiscard]] int Count() const override { return static_cast<int>(m_behaviours.size()); }
    [[nodiscard]] Support::Object* BehaviourAt(int place) const override { return m_behaviours.at(place).get(); }
    [[nodiscard]] const std::vector<Pointer>& Behaviours() const { return m_behaviours; }
    [[nodiscard]] const std::vector<std::optional<std::type_index>>& BehavioursTypes() const { return m_types; }
    [[nodiscard]] const std::vector<Pointer>& SerializableBehaviours() const { return m_serializable; }
    [[nodiscard]] const std::vector<std::type_index>& SerializableBehavioursTypes() const {
        return m_serializableTypes;
    }
    [[nodiscard]] const std::vector<std::uint8_t>& SerializersCodes() const { return m_serializableCodes; }

    /// The first behaviour added under exactly this type.
    [[nodiscard]] std::shared_ptr<Support::Object> Get(std::type_index type) const override {
        for (int i = 0; i < Count(); ++i) {
            if (m_behaviours[i] && m_types[i] == type) {
                return m_behaviours[i];
            }
        }
        return nullptr;
    }
    /// The behaviour in common place `index`, when it is a `K`.
    template <class K>
    [[nodiscard]] std::shared_ptr<K> GetCommon(int index) const {
        return std::dynamic_pointer_cast<K>(m_common.at(index));
    }
    [[nodiscard]] bool Contains(const Support::Object* o) const override { return IndexOf(o) >= 0; }
    [[nodiscard]] int IndexOf(const Support::Object* o) const {
        const auto* b = dynamic_cast<const T*>(o);
        if (b == nullptr) {
            return -1;
        }
        const auto found = std::ranges::find_if(m_behaviours, [b](const Pointer& held) { return held.get() == b; });
        return found != m_behaviours.end() ? static_cast<int>(found - m_behaviours.begin()) : -1;
    }

    bool Remove(const Support::Object* o) override {
        const int place = IndexOf(o);
        if (place < 0) {
            return false;
        }
        ForgetSerializable(m_behaviours[place].get());
        return RemoveAt(place);
    }
    /// Disposes of the behaviour and empties its place.
    bool RemoveAt(int place) {
        if (place < 0 || place >= Count() || !m_behaviours[place]) {
            return false;
        }
        const Pointer b = std::exchange(m_behaviours[place], nullptr);
        ForgetSerializable(b.get());
        b->Dispose();
        m_types[place].reset();
        m_copyable[place] = nullptr;
        m_cloneable[place] = nullptr;
        if (const auto common = std::ranges::find(m_common, b); common != m_common.end()) {
            *common = nullptr;
        }
        OnRemoved.Raise(b);
        return true;
    }
    /// Cuts or pads with empty places. The serializable lists are not touched.
    void Resize(int n) {
        m_behaviours.resize(n);
        m_types.resize(n);
        m_copyable.resize(n);
        m_cloneable.resize(n);
    }
    /// Every place, empty ones included, so that the container may change while the copy is walked.
    void CopyBehavioursList(std::vector<Pointer>& list) const { list.assign(m_behaviours.begin(), m_behaviours.end()); }

    /// The behaviours whose types have a code, in place order. They are worked out again after additions, so that a
    /// behaviour added later is written too.
    void ComputeSerializableBehaviours(const FindCodeDelegate& findCode) {
        if (!m_serializableStale && !m_serializable.empty()) {
            return;
        }
        m_serializable.clear();
        m_serializableTypes.clear();
        m_serializableCodes.clear();
        for (int i = 0; i < Count(); ++i) {
            if (!m_behaviours[i] || !m_types[i]) {
                continue;
            }
            if (const auto code = findCode(*m_types[i])) {
                m_serializable.push_back(m_behaviours[i]);
                m_serializableTypes.push_back(*m_types[i]);
                m_serializableCodes.push_back(*code);
            }
        }
        m_serializableStale = false;
    }

    /// Takes over the other's copyable behaviours place by place: a behaviour of the same type takes over the state,
    /// one of another type is replaced by a clone.
    void Copy(const NetworkBehaviourContainer& other) {
        if (&other == this) {
            return;
        }
        const int n = other.Count();
        for (int i = Count() - 1; i >= n; --i) {
            RemoveAt(i);
        }
        if (Count() != n) {
            Resize(n);
        }
        for (int i = 0; i < n; ++i) {
            ICopyableBehaviour* s = other.m_copyable[i];
            ICopyableBehaviour* d = m_copyable[i];
            if (s != nullptr && d != nullptr && m_types[i] != other.m_types[i]) {
                RemoveAt(i);
                d = nullptr;
            }
            if (s != nullptr && d != nullptr) {
                d->Copy(*other.m_behaviours[i]);
            } else if (s != nullptr) {
                RemoveAt(i);
                if (auto* cloneable = other.m_cloneable[i]) {
                    Place(i, cloneable->Clone(), *other.m_types[i]);
                }
            } else if (d != nullptr) {
                RemoveAt(i);
            }
        }
    }

    /// A compact copy holding a clone of every cloneable behaviour.
    [[nodiscard]] std::shared_ptr<NetworkBehaviourContainer> Clone() const {
        auto clone = std::make_shared<NetworkBehaviourContainer>();
        for (int i = 0; i < Count(); ++i) {
            if (auto* cloneable = m_cloneable[i]) {
                clone->Add(cloneable->Clone(), *m_types[i]);
            }
        }
        return clone;
    }

    /// Disposes of every behaviour and forgets every subscriber.
    void Dispose() override {
        const auto held = std::exchange(m_behaviours, {});
        m_types.clear();
        m_copyable.clear();
        m_cloneable.clear();
        m_serializable.clear();
        m_serializableTypes.clear();
        m_serializableCodes.clear();
        m_common = {};
        OnAdded.Clear();
        OnRemoved.Clear();
        for (const Pointer& b : held) {
            if (b) {
                b->Dispose();
            }
        }
    }

    /// Equal counts, and every behaviour of `a` held by `b`.
    [[nodiscard]] static bool Compare(const NetworkBehaviourContainer& a, const NetworkBehaviourContainer& b) {
        return a.Count() == b.Count() && std::ranges::all_of(a.m_behaviours, [&](const Pointer& held) {
                   return !held || b.Contains(held.get());
               });
    }
    [[nodiscard]] int GetHashCode() const {
        int hash = 0;
        for (const Pointer& b : m_behaviours) {
            hash = Utils::CryptographyUtils::HashCombine(hash, static_cast<int>(std::hash<T*>()(b.get())));
        }
        return hash;
    }
    [[nodiscard]] std::string ToString() const {
        return fmt::format("[NetworkBehaviourContainer<{}>:{}]", Support::FullTypeName(typeid(T)), Count());
    }

private:
    using Accepts = bool (*)(const T& b);

    /// For each common kind: a throw of a pointer to it, and a test whether a throw is caught as one.
    struct Kind {
        void (*raise)() = nullptr;
        bool (*catches)(void (*raise)()) = nullptr;
    };
    /// The common kinds of this contract belong to the runtime, so that each test starts without any.
    struct Common {
        std::array<Accepts, MaxCommonBehaviours> types{};
        std::array<Kind, MaxCommonBehaviours> kinds{};
    };
    static Common& CommonOfRuntime() {
        static Common none;
        return Host::HasRuntime() ? Host::PerRuntime<Common>() : none;
    }
    static std::array<Accepts, MaxCommonBehaviours>& CommonTypes() { return CommonOfRuntime().types; }
    static std::array<Kind, MaxCommonBehaviours>& CommonKinds() { return CommonOfRuntime().kinds; }
    void Place(int place, const Pointer& b, std::type_index type) {
        if (!b) {
            return;
        }
        m_behaviours[place] = b;
        m_types[place] = type;
        m_copyable[place] = dynamic_cast<ICopyableBehaviour*>(b.get());
        m_cloneable[place] = dynamic_cast<ICloneable<T>*>(b.get());
        for (int i = 0; i < MaxCommonBehaviours; ++i) {
            if (CommonTypes()[i] != nullptr && CommonTypes()[i](*b)) {
                m_common[i] = b;
                break;
            }
        }
        m_serializableStale = true;
        OnAdded.Raise(b);
    }

    void ForgetSerializable(const T* b) {
        const auto found = std::ranges::find_if(m_serializable, [b](const Pointer& held) { return held.get() == b; });
        if (found == m_serializable.end()) {
            return;
        }
        const auto index = found - m_serializable.begin();
        m_serializable.erase(found);
        m_serializableTypes.erase(m_serializableTypes.begin() + index);
        m_serializableCodes.erase(m_serializableCodes.begin() + index);
    }

    std::array<Pointer, MaxCommonBehaviours> m_common{};
    std::vector<Pointer> m_behaviours;
    std::vector<std::optional<std::type_index>> m_types;
    /// Views of the behaviours above, kept so that copying need not cast again.
    std::vector<ICopyableBehaviour*> m_copyable;
    std::vector<ICloneable<T>*> m_cloneable;
    std::vector<Pointer> m_serializable;
    std::vector<std::type_index> m_serializableTypes;
    std::vector<std::uint8_t> m_serializableCodes;
    bool m_serializableStale = false;
};

/// Records what was added to and removed from a container, so that its owner can wake and end them in one batch.
template <class T>
class NetworkBehaviourContainerObserver : public Support::IDisposable {
public:
    using Pointer = std::shared_ptr<T>;

    NetworkBehaviourContainerObserver& Init(const std::shared_ptr<NetworkBehaviourContainer<T>>& container) {
        Unbind();
        m_container = container;
        if (container) {
            container->OnAdded.Add(this, &NetworkBehaviourContainerObserver::OnAdded);
            container->OnRemoved.Add(this, &NetworkBehaviourContainerObserver::OnRemoved);
        }
        return *this;
    }

    [[nodiscard]] const std::vector<Pointer>& Added() const { return m_added; }
    [[nodiscard]] const std::vector<Pointer>& Removed() const { return m_removed; }

    void Clear() {
        m_added.clear();
        m_removed.clear();
    }
    void Dispose() override {
        Clear();
        Unbind();
    }

private:
    void OnAdded(const Pointer& b) {
        std::erase(m_removed, b);
        m_added.push_back(b);
    }
    void OnRemoved(const Pointer& b) {
        std::erase(m_added, b);
        m_removed.push_back(b);
    }
    void Unbind() {
        if (const auto container = m_container.lock()) {
            container->OnAdded.Remove(this, &NetworkBehaviourContainerObserver::OnAdded);
            container->OnRemoved.Remove(this, &NetworkBehaviourContainerObserver::OnRemoved);
        }
        m_container.reset();
    }

    std::weak_ptr<NetworkBehaviourContainer<T>> m_container;
    std::vector<Pointer> m_added;
    std::vector<Pointer> m_removed;
};

/// Adds a clone of each behaviour; one that cannot be cloned is refused.
template <class T>
std::shared_ptr<T> CloneBehaviour(const std::shared_ptr<T>& b) {
    auto* cloneable = dynamic_cast<ICloneable<T>*>(b.get());
    if (cloneable == nullptr) {
        throw Support::ArgumentException(fmt::format("Class {} is not ICloneable.", Support::FullTypeName(typeid(*b))));
    }
    return cloneable->Clone();
}

} // namespace Orvane::Multiplayer
