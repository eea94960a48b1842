/*
 * Turns an attribute tree into JSON text, and gives JSON text to the stream reader for the way
 * back. Booleans and numbers on their own skip the writer; everything else goes through a
 * JsonWriter made for that one call. It walks the tree by overloads: Write tells containers from
 * plain values, WriteContainer calls Write for each child, and all output gathers in one buffer.
 */
#include "framework/core/attributes/Json.h"

#include "framework/core/attributes/JsonStreamReader.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::Attributes {
namespace {

constexpr std::string_view kNullString = "null";

class JsonWriter {
public:
    explicit JsonWriter(bool pretty) : m_pretty(pretty) {}

    [[nodiscard]] std::string Text() const { return fmt::to_string(m_out); }

    void Write(const Attr& attr) {
        switch (attr.GetAttrType()) {
        case AttrType::DICTIONARY: WriteContainer('{', attr.AsDic(), '}'); break;
        case AttrType::LIST: WriteContainer('[', attr.AsList(), ']'); break;
        case AttrType::VALUE: std::visit([this](const auto& value) { WritePlain(value); }, attr.Plain()); break;
        }
    }

private:
    void Put(char c) { m_out.push_back(c); }
    void Put(std::string_view text) { m_out.append(text); }

    void Write(const AttrDic::Entries::value_type& entry) {
        WritePlain(entry.first);
        Put(':');
        if (m_pretty) {
            Put(' ');
        }
        Write(entry.second);
    }

    template <class Container>
    void WriteContainer(char open, const Container& children, char close) {
        Put(open);
        bool first = true;
        ++m_depth;
        for (const auto& child : children) {
            if (!std::exchange(first, false)) {
                Put(',');
            }
            BreakLine();
            Write(child);
        }
        --m_depth;
        // Here first is still true only if there was no child, so an empty container stays {} or
        // [] even when pretty. The depth is lowered before this break to line the closing bracket
        // up with its opening line.
        if (!first) {
            BreakLine();
        }
        Put(close);
    }

    void BreakLine() {
        if (m_pretty) {
            Put('\n' + std::string(m_depth * 4, ' '));
        }
    }

    void WritePlain(std::monostate) { Put(kNullString); }
    void WritePlain(bool flag) { Put(flag ? "true" : "false"); }

    // A bool does not land here: the plain overload above wins over a template when both match
    // exactly.
    void WritePlain(std::integral auto number) {
        const fmt::format_int digits(number);
        Put({digits.data(), digits.size()});
    }

    void WritePlain(std::floating_point auto number) {
        if (!std::isfinite(number)) {
            Put(kNullString);
            return;
        }
        // Zero keeps its sign, which the general format drops and the reader keeps.
        const std::string text =
            number == 0 && std::signbit(number) ? "-0" : Support::ToText(static_cast<double>(number));
        Put(text);
        // Without a fraction it would come back as an integer.
        if (text.find_first_of(".E") == std::string::npos) {
            // 5 becomes 5.0 and negative zero -0.0.
            Put(".0");
        }
    }

    void WritePlain(std::string_view text) {
        Put('"');
        // Each round copies a run of printable ASCII and escapes the one character that stopped
        // it. Bytes from 0x80 up stop the run whether char is signed (below the blank) or unsigned
        // (above '~').
        while (!text.empty()) {
            const auto plainEnd =
                std::ranges::find_if(text, [](char c) { return c < ' ' || c > '~' || c == '"' || c == '\\'; });
            Put({text.begin(), plainEnd});
            text = {plainEnd, text.end()};
            if (!text.empty()) {
                WriteEscape(Support::TakeCodePoint(text));
            }
        }
        Put('"');
    }

    void WriteEscape(char32_t character) {
        constexpr std::u32string_view kNamed = U"\"\\\b\t\n\f\r";
        if (const int named = Support::IndexOf(kNamed, character); named >= 0) {
            Put('\\');
            // The letters stand in the order of kNamed: a line feed has index 4 there and gives n
            // here. Both must change together.
            Put("\"\\btnfr"[named]);
        } else if (character > 0xFFFF) {
            // JSON escapes are UTF-16 units, so a character above 0xFFFF takes a surrogate pair:
            // 0x1F600 less 0x10000 is 0xF600, which gives D83D and DE00. The low ten bits are the
            // same with or without the subtraction.
            WriteCodeUnit(0xD800 + ((character - 0x10000) >> 10));
            WriteCodeUnit(0xDC00 + (character & 0x3FF));
        } else {
            WriteCodeUnit(character);
        }
    }

    void WriteCodeUnit(std::uint32_t unit) { fmt::format_to(fmt::appender(m_out), "\\u{:04X}", unit); }

    fmt::memory_buffer m_out;
    bool m_pretty;
    int m_depth = 0;
};

} // namespace

// The text outlives the reader in `ParseString`, so a large one is not copied.
std::unique_ptr<IStreamReader> JsonAttrParser::CreateStreamReader(std::string_view text) const {
    return JsonStreamReader::Borrowing(text);
}

std::string JsonAttrSerializer::SerializeString(const Attr& attr) const {
    // Containers count as EMPTY here.
    const AttrValueType kind = attr.GetAttrValueType();
    if (kind != AttrValueType::EMPTY && kind != AttrValueType::STRING) {
        // JSON has no NaN or infinity, so these become null here as they do in the writer.
        return std::isfinite(attr.ToDouble()) ? attr.ToString() : std::string(kNullString);
    }
    JsonWriter writer(m_prettyPrint);
    writer.Write(attr);
    return writer.Text();
}

} // namespace Orvane::Attributes
