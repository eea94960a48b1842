#include "framework/core/dependency/BindingKey.h"

#include "support/Format.h"
#include "support/TypeName.h"

namespace Orvane::Dependency {
namespace {

/// The dot before the simple name. Those inside template arguments do not count.
std::size_t LastSeparator(const std::string& fullName) {
    return fullName.rfind('.', fullName.find('<'));
}

} // namespace

bool TypeId::operator==(const TypeId& other) const {
    return m_info == other.m_info || (m_info != nullptr && other.m_info != nullptr && *m_info == *other.m_info);
}

std::string TypeId::FullName() const {
    return m_info != nullptr ? Support::FullTypeName(*m_info) : std::string();
}

std::string TypeId::Namespace() const {
    const std::string fullName = FullName();
    const std::size_t separator = LastSeparator(fullName);
    return separator != std::string::npos ? fullName.substr(0, separator) : std::string();
}

std::string TypeId::Name() const {
    return m_info != nullptr ? Support::TypeName(*m_info) : std::string();
}

std::string BindingKey::ToString() const {
    return Support::Format("[BindingKey {0} {1}]", Type.FullName(), Tag.ToString());
}

std::size_t BindingKey::Hash::operator()(const BindingKey& key) const {
    return TypeId::Hash()(key.Type) ^ (key.Tag.text ? std::hash<std::string>()(*key.Tag.text) : 0);
}

} // namespace Orvane::Dependency
