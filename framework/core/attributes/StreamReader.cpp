/*
 * Builds attribute trees from a token stream by recursive descent, and offers the skipping and
 * converting that its consumers share. The parse functions keep one contract: they start on the
 * first token of an element and stop on its last, so the caller's next Read lands behind it. One
 * depth counter is passed by reference through the whole descent.
 */
#include "framework/core/attributes/StreamReader.h"

#include "support/Numbers.h"

#include <exception>

namespace Orvane::Attributes {
namespace {

using enum StreamToken;

Attr ParseAt(IStreamReader& reader, int& depth);

Attr ParseObject(IStreamReader& reader, int& depth) {
    const NestingGuard nesting(depth);
    AttrDic dic;
    std::string key;
    while (reader.Read() && reader.Token() != ObjectEnd) {
        if (reader.Token() != PropertyName) {
            throw SerializationException("Trying to parse object without property name.");
        }
        // Copied out before the next Read replaces the reader's value.
        key = std::get<std::string>(reader.Value());
        // If the text ends here, the token is None and the key gets the empty value.
        reader.Read();
        dic.Set(key, ParseAt(reader, depth));
    }
    return dic;
}

Attr ParseArray(IStreamReader& reader, int& depth) {
    const NestingGuard nesting(depth);
    AttrList list;
    while (reader.Read() && reader.Token() != ArrayEnd) {
        list.Add(ParseAt(reader, depth));
    }
    return list;
}

Attr ParseAt(IStreamReader& reader, int& depth) {
    switch (reader.Token()) {
    case ObjectStart: return ParseObject(reader, depth);
    case ArrayStart: return ParseArray(reader, depth);
    case PropertyName:
    case ObjectEnd:
    case ArrayEnd: throw SerializationException("Unsupported attr value.");
    default: return Attr(reader.Value());
    }
}

template <class Number>
Number ToNumber(const PlainValue& value, Number fallback) {
    const auto* exact = std::get_if<Number>(&value);
    // An int asked for as a 64-bit number is not an exact match and goes through its text.
    return exact != nullptr ? *exact : Support::Parse<Number>(ToText(value)).value_or(fallback);
}

} // namespace

Attr IStreamReader::ParseElement() {
    int depth = 0;
    return ParseAt(*this, depth);
}

void IStreamReader::SkipElement() {
    std::int64_t depth = 0;
    // A plain value or a name leaves the depth at 0, so nothing is read. For [1,[2]] the depth
    // runs 1, 1, 2, 2, 1, 0.
    do {
        depth += Token() == ObjectStart || Token() == ArrayStart;
        depth -= Token() == ObjectEnd || Token() == ArrayEnd;
    } while (depth > 0 && Read());
}

void IStreamReader::SkipToObjectEnd() {
    while (Read() && Token() != ObjectEnd) {
        // Passes over a nested object whole, so that its end is not taken for that of the current
        // one.
        SkipElement();
    }
}

int IStreamReader::GetIntValue(int fallback) const {
    return ToNumber(Value(), fallback);
}

std::int64_t IStreamReader::GetLongValue(std::int64_t fallback) const {
    return ToNumber(Value(), fallback);
}

float IStreamReader::GetFloatValue(float fallback) const {
    return ToNumber(Value(), fallback);
}

double IStreamReader::GetDoubleValue(double fallback) const {
    return ToNumber(Value(), fallback);
}

bool IStreamReader::GetBoolValue() const {
    // The token is tested first because std::get throws when the value holds another type.
    return Token() == Boolean && std::get<bool>(Value());
}

std::optional<Attr> StreamReaderAttrParser::ParseString(std::string_view text) const {
    try {
        const auto reader = CreateStreamReader(text);
        reader->Read();
        const Attr root = reader->ParseElement();
        return reader->Read() ? std::nullopt : std::optional(root);
    } catch (const Support::Exception&) {
        std::throw_with_nested(SerializationException("Error reading data"));
    }
}

} // namespace Orvane::Attributes
