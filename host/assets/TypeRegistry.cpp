#include "host/assets/TypeRegistry.h"

#include "support/Text.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Host {

std::string QualifiedName(std::type_index type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return Support::ReplaceAll(Support::ReplaceAll(name ? name.get() : type.name(), "(anonymous namespace)::", ""),
                               "::", ".");
}

std::string ShortName(std::type_index type) {
    const std::string name = QualifiedName(type);
    return name.substr(name.rfind('.', name.find('<')) + 1);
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
    const auto [bare, isUnique] = m_byName.try_emplace(ShortName(type), &entry->second);
    if (!isUnique) {
        bare->second = nullptr;
    }
    m_byName[entry->second.name] = &entry->second;
}

} // namespace Host
