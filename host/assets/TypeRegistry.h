#pragma once

#include "host/assets/Stored.h"
#include "host/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Host {

/// "A::B::C" as "A.B.C".
[[nodiscard]] std::string QualifiedName(std::type_index type);
/// Only the "C" of that.
[[nodiscard]] std::string ShortName(std::type_index type);

/// The stored classes that content may name. Each folder adds its own in one function.
class TypeRegistry {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<Stored> (*create)();
    };

    /// Registers each class under its qualified name. Adding one again does nothing.
    template <class... Types>
    void Add() {
        (Insert(typeid(Types), &Create<Types>), ...);
    }

    /// By the qualified name, or by the bare class name when only one class has it. Null when unknown or ambiguous.
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    [[nodiscard]] const Entry* Find(std::type_index type) const;

private:
    template <class T>
    static std::shared_ptr<Stored> Create() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return Component::Create<T>();
        } else {
            return std::make_shared<T>();
        }
    }

    void Insert(std::type_index type, std::shared_ptr<Stored> (*create)());

    std::unordered_map<std::type_index, Entry> m_byType;
    std::unordered_map<std::string, const Entry*> m_byName;
};

/// The host's own types are in it from the start.
[[nodiscard]] TypeRegistry& GetTypes();

} // namespace Host
