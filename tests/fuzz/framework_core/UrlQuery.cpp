#include "framework/core/attributes/UrlQuery.h"

#include "framework/core/utils/StringUtils.h"

#include <algorithm>
#include <cstdlib>

using namespace Orvane;

/// Every text is a query, and the flat form survives being written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(data, data + size);
    const auto tree = Attributes::UrlQueryAttrParser().ParseString(text).value();
    (void)Attributes::UrlQueryAttrSerializer().SerializeString(tree);

    using namespace Utils::StringUtils;
    const auto flat = QueryToDictionary(text);
    if (!tree.IsDic() || !std::ranges::equal(flat, QueryToDictionary(DictionaryToQuery(flat)))) {
        std::abort();
    }
    return 0;
}
