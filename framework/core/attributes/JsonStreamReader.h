#pragma once

#include "framework/core/attributes/StreamReader.h"

namespace Orvane::Attributes {

/// The tokens of a JSON text. It is lenient, because stored values rely on that: commas and colons may be missing or
/// misplaced, containers may stay open, and "True" and "False" are booleans. Malformed text throws `FormatException`.
class JsonStreamReader : public IStreamReader {
public:
    explicit JsonStreamReader(std::string_view text) : m_owned(text), m_text(m_owned), m_rest(m_text) {}
    explicit JsonStreamReader(std::span<const std::uint8_t> utf8)
        : m_owned(utf8.begin(), utf8.end()), m_text(m_owned), m_rest(m_text) {}
    /// Reads the text where it lies, which must outlive the reader: a large reply is then not copied.
    [[nodiscard]] static std::unique_ptr<JsonStreamReader> Borrowing(std::string_view text);
    JsonStreamReader(const JsonStreamReader&) = delete;
    JsonStreamReader& operator=(const JsonStreamReader&) = delete;

    bool Read() override;
    [[nodiscard]] StreamToken Token() const override { return m_token; }
    [[nodiscard]] const PlainValue& Value() const override { return m_value; }
    /// The commas, colons and white space before the current token.
    [[nodiscard]] std::string_view Gap() const { return m_gap; }
    /// What follows the current token.
    [[nodiscard]] std::string_view Rest() const { return m_rest; }

private:
    struct Borrowed {};
    JsonStreamReader(std::string_view text, Borrowed) : m_text(text), m_rest(m_text) {}

    void SkipSeparators();
    StreamToken ReadToken();
    StreamToken Open(StreamToken start);
    StreamToken Close(StreamToken end);
    StreamToken ReadString();
    StreamToken ReadNumber();
    StreamToken ReadKeyword();
    /// The number as `Support::ReadNumberToken` takes it. One that no value holds as it was written (a whole number
    /// outside the signed 64-bit range, one beyond a double's range, "NaN", "Infinity") reads as its text: a member of
    /// the wrong kind, which the member's reader refuses on its own, and never a wrapped or rounded number that would
    /// pass its checks or a failure of the whole text.
    StreamToken Number(std::string_view text);

    std::string m_owned;
    std::string_view m_text;
    std::string_view m_rest;
    std::string_view m_gap;
    /// The start tokens of the open containers.
    std::vector<StreamToken> m_containers;
    bool m_expectsName = false;
    StreamToken m_token = StreamToken::None;
    PlainValue m_value;
};

/// What the reader takes for blank between tokens: tab, line feed, carriage return, blank and NUL.
inline constexpr std::string_view kJsonBlanks{" \t\r\n\0", 5};

/// Why the text is not one whole JSON document: empty, ending inside a container that it leaves open, or holding more
/// than blanks (`kJsonBlanks`) after it. Nothing when it is whole. Malformed text, a string left open included, throws
/// `FormatException` as the reader does. The lenient reader itself takes all of these; what replaces the player's data
/// is read only from a whole document.
[[nodiscard]] std::optional<std::string> WholeDocumentProblem(std::string_view text);
/// Whether the text holds nothing but blanks (`kJsonBlanks`), which the parser reads as an empty value.
[[nodiscard]] bool IsBlankJson(std::string_view text);

/// Presents a configuration document as a login reply would hold it: {"game_data": {"config": document}}.
class ConfigStreamReader : public IStreamReader {
public:
    explicit ConfigStreamReader(std::string_view document) : m_document(document) {}
    explicit ConfigStreamReader(std::span<const std::uint8_t> utf8) : m_document(utf8) {}

    bool Read() override;
    [[nodiscard]] StreamToken Token() const override { return m_current->Token(); }
    [[nodiscard]] const PlainValue& Value() const override { return m_current->Value(); }

private:
    static constexpr int kOpeningTokens = 4;

    JsonStreamReader m_frame{R"({"game_data": {"config": }})"};
    JsonStreamReader m_document;
    JsonStreamReader* m_current = &m_frame;
    int m_frameTokensRead = 0;
};

} // namespace Orvane::Attributes
