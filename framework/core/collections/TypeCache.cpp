#include "framework/core/collections/TypeCache.h"

#include "host/PerRuntime.h"
#include "support/Format.h"

namespace Orvane::Utils {

// The program is one module, so the registry needs only the name.
TypeCache::TypeCache()
    : m_lookup([](std::string_view name) { return Host::GetTypes().Find(name.substr(0, name.rfind(", "))); }) {}

const TypeCache::Type* TypeCache::GetType(std::string_view typeName, std::string_view moduleName) {
    if (const Type* const* known = m_types.Find(typeName)) {
        return *known;
    }
    const Type* type =
        moduleName.empty() ? m_lookup(typeName) : m_lookup(Support::Format("{0}, {1}", typeName, moduleName));
    if (type != nullptr) {
        m_types[typeName] = type;
    }
    return type;
}

TypeCache& TypeCacheSingleton::GetInstance() {
    return Host::PerRuntime<TypeCache>();
}

} // namespace Orvane::Utils
