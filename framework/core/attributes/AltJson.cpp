/*
 * Parses a text into an `Attr` by trying three forms in turn: a quoted string, a container, a lone
 * value. Containers go through a stream reader that checks the punctuation between tokens and
 * keeps a stack of the closing brackets it still expects.
 */
#include "framework/core/attributes/AltJson.h"

#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Attributes {
namespace {

using enum StreamToken;
using Support::EqualsIgnoreCase;

// An inner quote needs a backslash before it, so `"a","b"` is refused and not taken for one
// string. Backslashes are dropped, not decoded: `say \"hi\"` gives `say "hi"`.
Attr ParseQuoted(std::string_view inner) {
    for (std::size_t i = 1; i < inner.size(); ++i) {
        if (inner[i] == '"' && inner[i - 1] != '\\') {
            throw SerializationException("Invalid string value.");
        }
    }
    return Support::ReplaceAll(inner, "\\", "");
}

// The order decides the type: 12 becomes an int, 3000000000 is too large for one and becomes a
// 64-bit integer, and a double is tried when float refuses the text. No result means that the text
// is no lone value, while an empty text or "null" gives an empty `Attr`.
std::optional<Attr> ParseLoneValue(std::string_view text) {
    if (EqualsIgnoreCase(text, "true") || EqualsIgnoreCase(text, "false")) {
        return EqualsIgnoreCase(text, "true");
    }
    if (const auto number = Support::Parse<int>(text)) {
        return *number;
    }
    if (const auto number = Support::Parse<std::int64_t>(text)) {
        return *number;
    }
    if (const auto number = Support::Parse<float>(text)) {
        return AttrDouble(*number);
    }
    if (const auto number = Support::Parse<double>(text)) {
        return *number;
    }
    // A double parse rounds a number too small for a double to zero, as the stream reader does.
    if (const auto zero = Support::UnderflowToZero(text)) {
        return *zero;
    }
    return text.empty() || EqualsIgnoreCase(text, "null") ? std::optional(Attr()) : std::nullopt;
}

} // namespace

bool AltJsonStreamReader::Read() {
    const StreamToken previous = Token();
    const bool found = JsonStreamReader::Read();
    // The gap is checked before the new bracket is pushed. The other way round, the stack would
    // not be empty at the root's own bracket, and a comma would be expected before it.
    if (Support::Trim(Gap()) != SeparatorAfter(previous) || !TrackBrackets()) {
        throw Support::FormatException("Misplaced punctuation.");
    }
    return found;
}

std::string_view AltJsonStreamReader::SeparatorAfter(StreamToken previous) const {
    if (previous == PropertyName) {
        return ":";
    }
    const bool atEdge =
        previous == ObjectStart || previous == ArrayStart || Token() == ObjectEnd || Token() == ArrayEnd;
    // Next to a bracket's inner side no comma may stand, which refuses `[,1]` and `[1,]`. Outside
    // the root there is nothing to separate.
    return atEdge || m_awaitedEnds.empty() ? "" : ",";
}

bool AltJsonStreamReader::TrackBrackets() {
    if (Token() == ObjectStart || Token() == ArrayStart) {
        m_awaitedEnds.push_back(Token() == ObjectStart ? ObjectEnd : ArrayEnd);
    } else if (Token() == ObjectEnd || Token() == ArrayEnd) {
        if (m_awaitedEnds.empty() || m_awaitedEnds.back() != Token()) {
            return false;
        }
        m_awaitedEnds.pop_back();
    }
    // The text may end only when no bracket is left open.
    return Token() != None || m_awaitedEnds.empty();
}

std::optional<Attr> AltJsonAttrParser::ParseString(std::string_view text) const {
    text = Support::Trim(text);
    // A lone quote mark both starts and ends with a quote, so the length is checked too.
    if (text.size() >= 2 && text.starts_with('"') && text.ends_with('"')) {
        return ParseQuoted(text.substr(1, text.size() - 2));
    }
    std::string problem;
    try {
        AltJsonStreamReader reader(text);
        if (reader.Read() && (reader.Token() == ObjectStart || reader.Token() == ArrayStart)) {
            return reader.ParseElement();
        }
    } catch (const Support::FormatException& exception) {
        // Not final yet: the message is used only if the text is no lone value either.
        problem = exception.what();
    }
    if (const auto value = ParseLoneValue(text)) {
        return value;
    }
    throw SerializationException("Error reading data: " + problem);
}

} // namespace Orvane::Attributes
