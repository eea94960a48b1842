#pragma once

#include "framework/core/dependency/BindingKey.h"
#include "support/Object.h"

#include <any>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>

namespace Orvane::Dependency {

template <class T>
inline constexpr bool kIsService = std::is_base_of_v<Support::Object, T>;

/// How a `T` goes into the container and comes out of it: a `Support::Object` is shared, anything else is copied.
template <class T>
using Held = std::conditional_t<kIsService<T>, std::shared_ptr<T>, T>;

/// What a binding produced, with its static type erased: a service, a value, or null.
class Instance {
public:
    Instance() = default;

    template <class T>
    [[nodiscard]] static Instance Of(Held<T> held) {
        Instance instance;
        if constexpr (kIsService<T>) {
            instance.m_service = std::const_pointer_cast<std::remove_const_t<T>>(std::move(held));
        } else {
            static_assert(std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>,
                          "A service, and each of its interfaces, derives virtually from Support::Object.");
            instance.m_value = std::move(held);
        }
        return instance;
    }

    explicit operator bool() const { return m_service != nullptr || m_value.has_value(); }

    /// The service if it is a `T`, else null.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> TryAs() const {
        return std::dynamic_pointer_cast<T>(m_service);
    }

    /// Throws `InvalidCastException` for what is not a `T`. Null passes for a service but not for a value.
    template <class T>
    Held<T> As() const {
        if constexpr (kIsService<T>) {
            if (auto service = TryAs<T>(); service || !*this) {
                return service;
            }
        } else if (const T* value = std::any_cast<T>(&m_value)) {
            return *value;
        }
        ThrowInvalidCast(TypeId::Of<T>());
    }

private:
    [[noreturn]] static void ThrowInvalidCast(TypeId wanted);

    std::shared_ptr<Support::Object> m_service;
    std::any m_value;
};

/// A range whose instances are made only as it is walked. Every walk starts from the beginning.
class InstanceSequence {
public:
    /// Gives the next instance, or nothing at the end. Each walk works on its own copy.
    using Cursor = std::function<std::optional<Instance>()>;

    class Iterator {
    public:
        explicit Iterator(Cursor next) : m_next(std::move(next)), m_current(m_next()) {}

        const Instance& operator*() const { return *m_current; }
        void operator++() { m_current = m_next(); }
        bool operator==(std::default_sentinel_t) const { return !m_current.has_value(); }

    private:
        Cursor m_next;
        std::optional<Instance> m_current;
    };

    explicit InstanceSequence(Cursor start) : m_start(std::move(start)) {}

    [[nodiscard]] Iterator begin() const { return Iterator(m_start); }
    [[nodiscard]] std::default_sentinel_t end() const { return {}; }

private:
    Cursor m_start;
};

} // namespace Orvane::Dependency
