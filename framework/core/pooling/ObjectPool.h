#pragma once

#include "framework/core/pooling/IRecyclable.h"
#include "support/Exceptions.h"
#include "support/OrderedMap.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <variant>
#include <vector>

namespace Orvane::Pooling {

/// Recycles plain objects, last in first out. An object waits under its run-time type or under an id of the caller's
/// choice, and comes back as it was returned, except that containers are emptied. Once warm, it allocates nothing.
class ObjectPool : public Support::IDisposable {
public:
    using CreateDelegate = std::function<std::shared_ptr<Support::Object>(std::type_index type)>;

    /// Asked before a default constructor is used.
    void RegisterCreationDelegate(CreateDelegate create) { m_create = std::move(create); }

    /// Makes an object when none is waiting. Null only when it cannot be made.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Get() {
        return Get<T>([this] { return Create<T>(); });
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Get(int id) {
        return Get<T>(id, [this] { return Create<T>(); });
    }

    /// Asks the fallback, if there is one, when none is waiting.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Get(const std::function<std::shared_ptr<T>()>& fallback) {
        return Spawn<T>(typeid(T), fallback);
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Get(int id, const std::function<std::shared_ptr<T>()>& fallback) {
        return Spawn<T>(id, fallback);
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> TryGet() {
        return Spawn<T>(typeid(T), nullptr);
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> TryGet(int id) {
        return Spawn<T>(id, nullptr);
    }

    /// Ignores null, and an object that is waiting already.
    template <class T>
    void Return(const std::shared_ptr<T>& object) {
        if (T* target = object.get()) {
            Recycle(typeid(*target), object);
        }
    }
    template <class T>
    void Return(int id, const std::shared_ptr<T>& object) {
        if (object) {
            Recycle(id, object);
        }
    }

    /// Disposes of the waiting objects. From then on the pool keeps nothing.
    void Clear();
    void Dispose() override { Clear(); }

private:
    using Key = std::variant<std::type_index, int>;

    struct Item {
        /// Points at the whole object, of which `type` is the class.
        std::shared_ptr<void> whole;
        std::type_index type;
        /// Null unless it is an `Object`.
        Support::Object* root;
    };

    template <class Target, class T>
    static Target* As(T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<Target*>(object);
        } else {
            return nullptr;
        }
    }

    template <class T>
    std::shared_ptr<T> Create() const {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto created = std::dynamic_pointer_cast<T>(m_create ? m_create(typeid(T)) : nullptr)) {
                return created;
            }
        }
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_shared<T>();
        } else {
            return nullptr;
        }
    }

    template <class T>
    std::shared_ptr<T> Spawn(const Key& key, const std::function<std::shared_ptr<T>()>& fallback) {
        const std::optional<Item> item = Pop(key);
        std::shared_ptr<T> object = item ? Cast<T>(*item) : fallback ? fallback() : nullptr;
        if (auto* recyclable = As<IRecyclable>(object.get())) {
            recyclable->OnSpawn();
        }
        return object;
    }

    template <class T>
    static std::shared_ptr<T> Cast(const Item& item) {
        T* object = item.type == typeid(T) ? static_cast<T*>(item.whole.get()) : dynamic_cast<T*>(item.root);
        if (object == nullptr) {
            throw Support::InvalidCastException("The pooled object is of another type.");
        }
        return std::shared_ptr<T>(item.whole, object);
    }

    template <class T>
    void Recycle(const Key& key, const std::shared_ptr<T>& object) {
        T* target = object.get();
        void* whole = std::is_polymorphic_v<T> ? As<void>(target) : target;
        if (!Push(key, {std::shared_ptr<void>(object, whole), typeid(*target), As<Support::Object>(target)})) {
            return;
        }
        if constexpr (requires {
                          typename T::value_type;
                          target->clear();
                      }) {
            target->clear();
        } else if constexpr (requires {
                                 typename T::value_type;
                                 target->Clear();
                             }) {
            target->Clear();
        }
    }

    std::optional<Item> Pop(const Key& key);
    bool Push(const Key& key, Item item);
    void Forget(const void* whole);

    Support::OrderedMap<Key, std::vector<Item>> m_stacks;
    /// Sorted, and a vector because a set would allocate on every return.
    std::vector<const void*> m_waiting;
    CreateDelegate m_create;
    bool m_cleared = false;
};

} // namespace Orvane::Pooling
