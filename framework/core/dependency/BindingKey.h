#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Orvane::Dependency {

/// The identity of a bound type. A default one is empty.
class TypeId {
public:
    TypeId() = default;

    template <class T>
    [[nodiscard]] static TypeId Of() {
        return TypeId(typeid(T), std::is_abstract_v<T>);
    }

    explicit operator bool() const { return m_info != nullptr; }
    bool operator==(const TypeId& other) const;

    /// With dots between the namespaces, as content spells it.
    [[nodiscard]] std::string FullName() const;
    [[nodiscard]] std::string Namespace() const;
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] bool IsInterface() const { return m_isInterface; }

    struct Hash {
        std::size_t operator()(const TypeId& type) const { return type ? type.m_info->hash_code() : 0; }
    };

private:
    TypeId(const std::type_info& info, bool isInterface) : m_info(&info), m_isInterface(isInterface) {}

    const std::type_info* m_info = nullptr;
    bool m_isInterface = false;
};

/// Tells the bindings of one type apart. No tag and the empty tag are different.
struct BindingTag {
    BindingTag() = default;
    BindingTag(const char* tag) : text(tag) {}
    BindingTag(std::string_view tag) : text(tag) {}
    BindingTag(std::string tag) : text(std::move(tag)) {}

    [[nodiscard]] std::string ToString() const { return text.value_or(""); }
    bool operator==(const BindingTag&) const = default;

    std::optional<std::string> text;
};

/// What a binding is filed under and a request asks for.
struct BindingKey {
    TypeId Type;
    BindingTag Tag;

    template <class T>
    [[nodiscard]] static BindingKey Create(BindingTag tag = {}) {
        return {TypeId::Of<T>(), std::move(tag)};
    }

    [[nodiscard]] std::string ToString() const;
    bool operator==(const BindingKey&) const = default;

    struct Hash {
        std::size_t operator()(const BindingKey& key) const;
    };
};

} // namespace Orvane::Dependency
