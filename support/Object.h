#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace Support {

/// Tells whether an `Object` still lives, without keeping it alive. Trivially copyable.
class LifeWatch {
public:
    [[nodiscard]] bool IsAlive() const { return m_cell != nullptr && *m_cell == m_generation; }
    /// False for a watch that never watched anything.
    [[nodiscard]] bool IsSet() const { return m_cell != nullptr; }

    bool operator==(const LifeWatch&) const = default;

private:
    friend class Object;

    std::uint64_t* m_cell = nullptr;
    std::uint64_t m_generation = 0;
};

/// The polymorphic root of whatever has an identity: event receivers, services, components, assets.
/// Interfaces derive from it virtually. A copy is a new identity.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) noexcept : enable_shared_from_this() {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    [[nodiscard]] LifeWatch Watch() const {
        if (!m_life.IsSet()) {
            BeginLife();
        }
        return m_life;
    }

    /// True once the object counts as destroyed, although its memory is still there.
    [[nodiscard]] bool IsExpired() const { return m_life.IsSet() && !m_life.IsAlive(); }

    /// Keeps a shared object alive while the result is held. Empty for an object that is not shared.
    [[nodiscard]] std::shared_ptr<const Object> Pin() const;

protected:
    /// Makes every handle, subscription and routine treat the object as destroyed from now on.
    void Expire();

private:
    void BeginLife() const;

    mutable LifeWatch m_life;
    /// Set once a pin has found the object unshared or dying, after which pins take the path that never throws.
    mutable bool m_mayBeUnpinnable = false;
};

/// Something with a release step that may come before its destruction. `Dispose` may be called twice.
class IDisposable : public virtual Object {
public:
    virtual void Dispose() = 0;
};

/// The shared pointer of an object that is owned by one; null for null.
template <class T>
[[nodiscard]] std::shared_ptr<T> Shared(T* object) {
    return object != nullptr ? std::shared_ptr<T>(object->shared_from_this(), object) : nullptr;
}

[[noreturn]] void ThrowStaleReference();

/// A handle to an `Object` that reads as null once the object is destroyed, and throws when dereferenced then.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_object(object), m_life(object != nullptr ? object->Watch() : LifeWatch()) {}
    Ref(T& object) : Ref(std::addressof(object)) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_object(other.Get()), m_life(other.Life()) {}

    [[nodiscard]] T* Get() const { return m_life.IsAlive() ? m_object : nullptr; }
    [[nodiscard]] LifeWatch Life() const { return m_life; }
    explicit operator bool() const { return m_life.IsAlive(); }

    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!m_life.IsAlive()) {
            ThrowStaleReference();
        }
        return m_object;
    }

    /// All stale handles equal null and each other; compare `Life()` to tell them apart.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_object = nullptr;
    LifeWatch m_life;
};

/// Wraps a callback that may outlive `owner`: it does nothing once the owner is gone, and pins a shared owner
/// meanwhile.
template <class Function>
[[nodiscard]] auto Weakly(const Object* owner, Function function) {
    return [owner, life = owner->Watch(), function = std::move(function)]<class... Args>(Args&&... args) -> void
               requires std::is_invocable_v<const Function&, Args...>
    {
        if (life.IsAlive()) {
            const auto pin = owner->Pin();
            function(std::forward<Args>(args)...);
        }
    };
}

} // namespace Support
