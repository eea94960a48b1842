#pragma once

#include "framework/core/attributes/JsonStreamReader.h"

namespace Orvane::Attributes {

/// The tokens of a JSON text that has every comma, colon and closing bracket in its place. Otherwise `FormatException`.
class AltJsonStreamReader : public JsonStreamReader {
public:
    using JsonStreamReader::JsonStreamReader;

    bool Read() override;

private:
    [[nodiscard]] std::string_view SeparatorAfter(StreamToken previous) const;
    [[nodiscard]] bool TrackBrackets();

    std::vector<StreamToken> m_awaitedEnds;
};

/// A second JSON reader. It is strict about containers, ignores what follows the root, and takes a lone value in any
/// case, such as "TRUE". Throws `SerializationException`.
class AltJsonAttrParser : public IAttrParser {
public:
    [[nodiscard]] std::optional<Attr> ParseString(std::string_view text) const override;
};

} // namespace Orvane::Attributes
