#pragma once

#include "framework/core/attributes/AttrCodec.h"

namespace Orvane::Attributes {

enum class StreamToken {
    None,
    ObjectStart,
    PropertyName,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Int,
    Long,
    Double,
    String,
    Boolean,
    Null
};

/// A pull stream of tokens, whose consumer builds the parts that it wants and skips the rest.
class IStreamReader {
public:
    virtual ~IStreamReader() = default;

    /// Moves to the next token. False at the end.
    virtual bool Read() = 0;
    /// None before the first `Read` and at the end.
    [[nodiscard]] virtual StreamToken Token() const = 0;
    [[nodiscard]] virtual const PlainValue& Value() const = 0;

    /// Builds the element that starts at the current token, and stays on its last one. Without a token it is the empty
    /// value. Throws `SerializationException`.
    [[nodiscard]] Attr ParseElement();
    /// Moves to the last token of the element that starts at the current one.
    void SkipElement();
    /// Moves to the token that ends the current object.
    void SkipToObjectEnd();

    /// The current value, converted through its text if need be, or the fallback when that fails.
    [[nodiscard]] int GetIntValue(int fallback = 0) const;
    [[nodiscard]] std::int64_t GetLongValue(std::int64_t fallback = 0) const;
    [[nodiscard]] float GetFloatValue(float fallback = 0) const;
    [[nodiscard]] double GetDoubleValue(double fallback = 0) const;
    /// False for every token but a Boolean.
    [[nodiscard]] bool GetBoolValue() const;
    [[nodiscard]] std::string GetStringValue() const { return ToText(Value()); }
};

/// Stands for a reply that has no streamed part.
class EmptyStreamReader : public IStreamReader {
public:
    bool Read() override { return false; }
    [[nodiscard]] StreamToken Token() const override { return StreamToken::None; }
    [[nodiscard]] const PlainValue& Value() const override { return m_nothing; }

private:
    PlainValue m_nothing;
};

/// Builds a whole tree from the tokens of a text.
class StreamReaderAttrParser : public IAttrParser {
public:
    /// Blank text is the empty value, and a text with a second root is nothing. Throws `SerializationException`.
    [[nodiscard]] std::optional<Attr> ParseString(std::string_view text) const override;

protected:
    [[nodiscard]] virtual std::unique_ptr<IStreamReader> CreateStreamReader(std::string_view text) const = 0;
};

} // namespace Orvane::Attributes
