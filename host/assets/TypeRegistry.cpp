/*
 * Keeps the creatable stored classes by C++ type and by name, so that content can pick one by
 * text.
 */
#include "host/assets/TypeRegistry.h"

#include "support/TypeName.h"

namespace Host {

std::string QualifiedName(std::type_index type) {
    return Support::FullTypeName(type);
}

std::string ShortName(std::type_index type) {
    return Support::TypeName(type);
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
    const auto found = m_byName.find(std::string(name));
    return found != m_byName.end() ? found->second : nullptr;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) const {
    const auto found = m_byType.find(type);
    return found != m_byType.end() ? &found->second : nullptr;
}

void TypeRegistry::Insert(std::type_index type, std::shared_ptr<Stored> (*create)()) {
    const auto [entry, isNew] = m_byType.try_emplace(type, Entry{QualifiedName(type), create});
    if (!isNew) {
        return;
    }
    // The pointer stays valid as the map grows, since rehashing an unordered_map does not move its
    // elements.
    const auto [bare, isUnique] = m_byName.try_emplace(ShortName(type), &entry->second);
    if (!isUnique) {
        // After A.Item and B.Item the bare "Item" maps to null, so Find reports it like an unknown
        // name.
        bare->second = nullptr;
    }
    m_byName[entry->second.name] = &entry->second;
}

} // namespace Host
