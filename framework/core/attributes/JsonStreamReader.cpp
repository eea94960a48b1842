/*
 * Cuts JSON text into tokens on demand. Each Read skips separators, then takes one token off the
 * front of m_rest, a view that shrinks until the text is used up. The stack of open containers and
 * the m_expectsName flag together tell a property name from a string value. WholeDocumentProblem
 * adds checks that the reader itself does not make, and ConfigStreamReader splices two readers
 * into one stream.
 */
#include "framework/core/attributes/JsonStreamReader.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <algorithm>
#include <charconv>

namespace Orvane::Attributes {
namespace {

using enum StreamToken;
using Support::FormatException;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsNumber(char c) {
    return IsDigit(c) || c == '-' || c == '+' || c == '.';
}

// Leaves the text alone when the word is not there, so that calls can be chained with || until one
// matches.
bool Take(std::string_view& text, std::string_view word) {
    const bool found = text.starts_with(word);
    text.remove_prefix(found ? word.size() : 0);
    return found;
}

template <class Predicate>
std::string_view TakeWhile(std::string_view& text, Predicate predicate) {
    const std::string_view run(text.begin(), std::ranges::find_if_not(text, predicate));
    text.remove_prefix(run.size());
    return run;
}

/// Takes four characters as hex digits, where any other character counts as 0. Nothing when fewer are left.
std::optional<char32_t> TakeCodeUnit(std::string_view& text) {
    // Works on a copy, so that an escape cut short leaves its characters in place, to be read as
    // ordinary text.
    std::string_view rest = text;
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        if (rest.empty()) {
            return std::nullopt;
        }
        unsigned digit = 0;
        std::from_chars(rest.data(), rest.data() + 1, digit, 16);
        Support::TakeCodePoint(rest);
        unit = unit * 16 + digit;
    }
    text = rest;
    return unit;
}

/// Joins a high surrogate with the escape of a low one, if that comes next.
char32_t CompleteSurrogate(char32_t unit, std::string_view& text) {
    std::string_view rest = text;
    const char32_t low = (unit & 0xFC00) == 0xD800 && Take(rest, "\\u") ? TakeCodeUnit(rest).value_or(0) : 0;
    if ((low & 0xFC00) != 0xDC00) {
        // A surrogate without its partner is passed on as it is. The text has not moved, so an
        // escape looked at in vain is read again on its own.
        return unit;
    }
    text = rest;
    // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((unit & 0x3FF) << 10) + (low & 0x3FF);
}

/// Decodes what follows a backslash. An unknown escape is dropped.
void TakeEscape(std::string_view& text, std::string& decoded) {
    switch (const char32_t letter = Support::TakeCodePoint(text)) {
    case '"':
    case '\\':
    case '/': decoded += static_cast<char>(letter); break;
    case 'b': decoded += '\b'; break;
    case 'f': decoded += '\f'; break;
    case 'n': decoded += '\n'; break;
    case 'r': decoded += '\r'; break;
    case 't': decoded += '\t'; break;
    case 'u':
        if (const auto unit = TakeCodeUnit(text)) {
            Support::AppendUtf8(decoded, CompleteSurrogate(*unit, text));
        }
        break;
    default: break;
    }
}

} // namespace

std::unique_ptr<JsonStreamReader> JsonStreamReader::Borrowing(std::string_view text) {
    // The constructor is private and so out of reach of std::make_unique.
    return std::unique_ptr<JsonStreamReader>(new JsonStreamReader(text, Borrowed{}));
}

std::optional<std::string> WholeDocumentProblem(std::string_view text) {
    const auto reader = JsonStreamReader::Borrowing(text);
    if (!reader->Read()) {
        return "it holds no document";
    }
    // A lone value leaves the depth at 0 and ends the loop at once; a container ends it at the
    // bracket that brings the depth back to 0.
    for (int depth = 0;;) {
        const StreamToken token = reader->Token();
        depth += token == ObjectStart || token == ArrayStart ? 1 : 0;
        depth -= token == ObjectEnd || token == ArrayEnd ? 1 : 0;
        if (depth == 0) {
            break;
        }
        if (!reader->Read()) {
            return "it ends inside its document, after " + std::to_string(text.size()) + " bytes";
        }
    }
    const std::string_view rest = reader->Rest();
    if (const std::size_t after = rest.find_first_not_of(kJsonBlanks); after != std::string_view::npos) {
        // Counts from the first byte that is not blank to the end, later blanks included: "{} x "
        // holds 2 bytes after its document.
        const std::size_t count = rest.size() - after;
        return "it holds " + std::to_string(count) + (count == 1 ? " byte" : " bytes") + " after its document";
    }
    return std::nullopt;
}

bool IsBlankJson(std::string_view text) {
    return text.find_first_not_of(kJsonBlanks) == std::string_view::npos;
}

bool JsonStreamReader::Read() {
    SkipSeparators();
    // Tokens that carry no value, such as brackets and null, must not show the value of the token
    // before.
    m_value = std::monostate();
    m_token = m_rest.empty() ? None : ReadToken();
    return m_token != None;
}

void JsonStreamReader::SkipSeparators() {
    m_gap = TakeWhile(m_rest, [this](char c) {
        // A comma in an array sets the flag too; ReadString makes up for that by looking at the
        // innermost container.
        m_expectsName |= c == ',';
        return c == ',' || c == ':' || c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0';
    });
}

StreamToken JsonStreamReader::ReadToken() {
    switch (m_rest.front()) {
    case '{': m_expectsName = true; return Open(ObjectStart);
    // An empty object or a trailing comma may have left the flag set.
    case '}': m_expectsName = false; return Close(ObjectEnd);
    case '[': return Open(ArrayStart);
    case ']': return Close(ArrayEnd);
    case '"': return ReadString();
    default:
        // A word for a number that is not finite can begin with a sign, so it is looked for first
        // and left to ReadKeyword.
        return StartsNumber(m_rest.front()) && Support::NotFiniteWordAtStart(m_rest).empty() ? ReadNumber()
                                                                                             : ReadKeyword();
    }
}

StreamToken JsonStreamReader::Open(StreamToken start) {
    m_rest.remove_prefix(1);
    m_containers.push_back(start);
    return start;
}

StreamToken JsonStreamReader::Close(StreamToken end) {
    if (m_containers.empty()) {
        throw FormatException("A closing bracket has no opening one.");
    }
    m_rest.remove_prefix(1);
    m_containers.pop_back();
    return end;
}

StreamToken JsonStreamReader::ReadString() {
    m_rest.remove_prefix(1);
    auto& text = m_value.emplace<std::string>();
    const auto isPlain = [](unsigned char c) { return c != '"' && c != '\\' && c < 0x80; };
    // Goes on until a quote outside an escape is taken. Each stop before that handles one escape
    // or one non-ASCII character, and then the next plain run is added.
    for (text += TakeWhile(m_rest, isPlain); !Take(m_rest, "\""); text += TakeWhile(m_rest, isPlain)) {
        const bool escaped = Take(m_rest, "\\");
        // Covers a text that stops without a quote and one that stops right after a backslash, so
        // TakeEscape has a character to take.
        if (m_rest.empty()) {
            throw FormatException("A string is not closed.");
        }
        if (escaped) {
            TakeEscape(m_rest, text);
        } else {
            Support::AppendUtf8(text, Support::TakeCodePoint(m_rest));
        }
    }
    const bool inObject = !m_containers.empty() && m_containers.back() == ObjectStart;
    // The exchange must stay on the left of &&, so that strings outside an object clear the flag
    // as well. In {"a":"b"} the first string finds it set and is the name; the second finds it
    // cleared and is the value.
    return std::exchange(m_expectsName, false) && inObject ? PropertyName : String;
}

StreamToken JsonStreamReader::ReadNumber() {
    return Number(TakeWhile(m_rest, Support::IsNumberCharacter));
}

StreamToken JsonStreamReader::Number(std::string_view text) {
    using enum Support::NumberToken::Kind;
    const Support::NumberToken number = Support::ReadNumberToken(text);
    switch (number.kind) {
    case Whole:
        // 2147483647 is still an Int, and 2147483648 is a Long.
        if (std::in_range<int>(number.whole)) {
            m_value = static_cast<int>(number.whole);
            return Int;
        }
        m_value = number.whole;
        return Long;
    case Real: m_value = number.real; return Double;
    case OutOfRange:
    case NotFinite: m_value = std::string(text); return String;
    case NotANumber: break;
    }
    throw FormatException("Invalid number.");
}

StreamToken JsonStreamReader::ReadKeyword() {
    if (Take(m_rest, "null")) {
        return Null;
    }
    if (const std::string_view word = Support::NotFiniteWordAtStart(m_rest); !word.empty()) {
        m_rest.remove_prefix(word.size());
        return Number(word);
    }
    const bool isTrue = Take(m_rest, "true") || Take(m_rest, "True");
    if (!isTrue && !Take(m_rest, "false") && !Take(m_rest, "False")) {
        throw FormatException("Unexpected character at position " + std::to_string(m_text.size() - m_rest.size()) +
                              ".");
    }
    m_value = isTrue;
    return Boolean;
}

bool ConfigStreamReader::Read() {
    // The frame first yields {, game_data, { and config. The count then stays at 4 while the
    // document has tokens. Once it has none, the count moves past 4, so the document is not asked
    // again and the two closing braces follow.
    if (m_frameTokensRead == kOpeningTokens && m_document.Read()) {
        m_current = &m_document;
        return true;
    }
    m_current = &m_frame;
    ++m_frameTokensRead;
    return m_frame.Read();
}

} // namespace Orvane::Attributes
