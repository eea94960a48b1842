#pragma once

#include "host/assets/TypeRegistry.h"
#include "support/OrderedMap.h"

#include <functional>
#include <string>
#include <string_view>

namespace Orvane::Utils {

/// Remembers the types that were found by name. Failures are not remembered.
class TypeCache {
public:
    using Type = Host::TypeRegistry::Entry;
    /// Is given "Name", or "Name, Module". Null for an unknown type.
    using Lookup = std::function<const Type*(std::string_view name)>;

    /// Looks among the registered types.
    TypeCache();
    explicit TypeCache(Lookup lookup) : m_lookup(std::move(lookup)) {}

    /// Null when there is none. The module counts only until the name has been found once.
    [[nodiscard]] const Type* GetType(std::string_view typeName, std::string_view moduleName = {});
    void Clear() { m_types.Clear(); }

private:
    Lookup m_lookup;
    Support::OrderedMap<std::string, const Type*> m_types;
};

/// The cache that the whole program shares.
struct TypeCacheSingleton {
    [[nodiscard]] static TypeCache& GetInstance();
};

} // namespace Orvane::Utils
