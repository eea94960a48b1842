#pragma once

#include "framework/core/attributes/StreamReader.h"

namespace Orvane::Attributes {

/// Reads JSON, leniently. Integers become INT where they fit and LONG otherwise, and fractions DOUBLE.
class JsonAttrParser : public StreamReaderAttrParser {
protected:
    [[nodiscard]] std::unique_ptr<IStreamReader> CreateStreamReader(std::string_view text) const override;
};

/// Writes JSON in plain ASCII. A boolean or a number on its own is written as its text, such as "True".
class JsonAttrSerializer : public IAttrSerializer {
public:
    [[nodiscard]] std::string SerializeString(const Attr& attr) const override;

    /// Puts each child on an indented line of its own. Without it there is no white space at all.
    [[nodiscard]] bool PrettyPrint() const { return m_prettyPrint; }
    void SetPrettyPrint(bool prettyPrint) { m_prettyPrint = prettyPrint; }

private:
    bool m_prettyPrint = false;
};

} // namespace Orvane::Attributes
