#pragma once

#include "support/Object.h"

#include <typeindex>

namespace Orvane::Utils {

/// A class or interface as a value that knows what derives from it.
class ComponentType {
public:
    template <class T>
    [[nodiscard]] static ComponentType Of() {
        static constexpr Operations operations{
            &typeid(T), [](const Support::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
            [] { throw static_cast<T*>(nullptr); },
            [](void (*throwPointer)()) {
                try {
                    throwPointer();
                } catch (const T*) {
                    return true;
                } catch (...) {
                }
                return false;
            }};
        return ComponentType(operations);
    }

    [[nodiscard]] std::type_index Id() const { return *m_operations->id; }
    [[nodiscard]] bool HasInstance(const Support::Object& object) const { return m_operations->hasInstance(object); }
    /// True when this is `base`, or derives from it.
    [[nodiscard]] bool IsAssignableTo(ComponentType base) const;

    bool operator==(const ComponentType& other) const { return Id() == other.Id(); }

private:
    /// A handler for a pointer is the one place where the language compares two types without an object.
    struct Operations {
        const std::type_info* id;
        bool (*hasInstance)(const Support::Object&);
        void (*throwPointer)();
        bool (*catchesPointer)(void (*throwPointer)());
    };

    explicit ComponentType(const Operations& operations) : m_operations(&operations) {}

    const Operations* m_operations;
};

} // namespace Orvane::Utils
