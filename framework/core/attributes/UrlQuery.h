#pragma once

#include "framework/core/attributes/AttrCodec.h"

namespace Orvane::Attributes {

/// Reads "a=1&b[]=x&c[d][0]=z" into a dictionary whose leaves are all texts. It never fails: pieces without "=" are
/// listed under the empty key, and an index that would leave huge gaps in a list becomes the key of a dictionary.
class UrlQueryAttrParser : public IAttrParser {
public:
    [[nodiscard]] std::optional<Attr> ParseString(std::string_view text) const override;
};

/// Writes a tree in that form, without a leading "?".
class UrlQueryAttrSerializer : public IAttrSerializer {
public:
    [[nodiscard]] std::string SerializeString(const Attr& attr) const override;
};

} // namespace Orvane::Attributes
