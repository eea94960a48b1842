#pragma once

#include <string>
#include <typeindex>

namespace Support {

/// With dots between the namespaces, as content and messages spell it: "Orvane.Utils.TagSet".
[[nodiscard]] std::string FullTypeName(std::type_index type);
/// Without the namespaces: "TagSet".
[[nodiscard]] std::string TypeName(std::type_index type);

} // namespace Support
