/*
 * Demangles type names and rewrites them with dots; the short name is cut from the full one.
 */
#include "support/TypeName.h"

#include "support/Text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Support {

std::string FullTypeName(std::type_index type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return ReplaceAll(ReplaceAll(name ? name.get() : type.name(), "(anonymous namespace)::", ""), "::", ".");
}

std::string TypeName(std::type_index type) {
    const std::string fullName = FullTypeName(type);
    // Searching back from the first `<` ignores dots within template arguments; without one, npos
    // searches the whole name.
    const std::size_t dot = fullName.rfind('.', fullName.find('<'));
    return dot != std::string::npos ? fullName.substr(dot + 1) : fullName;
}

} // namespace Support
