#include "framework/core/dependency/Installer.h"

#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane::Dependency {

bool Installer::IsDefault() const {
    return Name() == Host::ShortName(typeid(*this));
}

void Installer::Describe(Host::Fields& fields) {
    fields("isGlobal", m_isGlobal);
    fields("type", m_type);
}

} // namespace Orvane::Dependency
