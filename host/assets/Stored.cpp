/*
 * Builds the message of a content error and names stored objects by their dynamic type.
 */
#include "host/assets/Stored.h"

#include "host/assets/TypeRegistry.h"

namespace Host {
namespace {

std::string Prefix(const std::string& text) {
    return text.empty() ? "" : text + ": ";
}

} // namespace

// The base class is initialized first, so the message is complete before the three texts are moved
// from.
ContentError::ContentError(std::string key, std::string problem, std::string file)
    : Exception(Prefix(file) + Prefix(key) + problem), m_file(std::move(file)), m_key(std::move(key)),
      m_problem(std::move(problem)) {}

std::string Stored::TypeName() const {
    return QualifiedName(typeid(*this));
}

} // namespace Host
