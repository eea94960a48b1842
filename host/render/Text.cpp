#include "host/render/Text.h"

#include "host/assets/Fields.h"
#include "host/render/Sprite.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <tuple>

namespace Host {
namespace {

/// From the middle of a line down to its baseline, as a share of the font size.
constexpr float kBaselineDrop = 0.35f;
constexpr float kSpriteSize = 1.1f;

/// Sizes go up in steps of about a tenth, so that a text that grows does not rasterise at every size.
int RasterSize(float pixels) {
    const int wanted = std::clamp(Support::CeilToInt(pixels), 8, 256);
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(wanted))) / 8;
    return (wanted + step - 1) / step * step;
}

/// Takes "<name=value>" off the text and returns the value.
std::optional<std::string_view> TakeTag(std::string_view& text, std::string_view opening) {
    const std::size_t end = text.starts_with(opening) ? text.find('>') : std::string_view::npos;
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(opening.size(), end - opening.size());
    text.remove_prefix(end + 1);
    return value;
}

} // namespace

void TextStyle::Describe(Fields& fields) {
    fields("font", font);
    fields("fontSize", fontSize);
    fields("lineSpacing", lineSpacing);
    fields("alignment", alignment);
    fields("outline", outline);
    fields("outlineColor", outlineColor);
    fields("shadow", shadow);
    fields("shadowColor", shadowColor);
    fields("balance", balance);
}

std::uint64_t IGlyphSource::NextGeneration() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void TextLayout::Build(std::string_view text, const TextStyle& style, float maxWidth) {
    m_style = style;
    m_drawn = {};
    m_size = {};
    m_splitsAWord = false;
    m_items.clear();
    m_lines.clear();
    ReadItems(text);
    BreakLines(maxWidth);
}

void TextLayout::ReadItems(std::string_view text) {
    IGlyphSource& glyphs = GetGlyphSource();
    std::optional<Color> color;
    while (!text.empty()) {
        if (const auto hex = TakeTag(text, "<color=")) {
            color = Color::FromHex(*hex);
        } else if (TakeTag(text, "</color")) {
            color.reset();
        } else if (const auto index = TakeTag(text, "<sprite=")) {
            m_items.push_back(
                {0, std::max(Support::Parse<int>(*index).value_or(0), 0), kSpriteSize * m_style.fontSize});
        } else if (const char32_t character = Support::TakeCodePoint(text); character >= ' ') {
            m_items.push_back({character, -1, glyphs.Advance(m_style.font, character) * m_style.fontSize, color});
        } else if (character == '\n') {
            m_items.push_back({character, -1, 0});
        }
    }
}

void TextLayout::BreakLines(float maxWidth) {
    if (m_items.empty()) {
        return;
    }
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= m_items.size(); ++i) {
        if (i == m_items.size() || m_items[i].character == '\n') {
            BreakParagraph({begin, i}, maxWidth);
            begin = i + 1;
        }
    }
}

void TextLayout::BreakParagraph(Span paragraph, float maxWidth) {
    std::vector<Span> lines;
    const bool splitsAWord = Wrap(paragraph, maxWidth, lines);
    m_splitsAWord |= splitsAWord;
    if (m_style.balance && !splitsAWord && lines.size() > 1 && lines.size() <= kMostBalancedLines) {
        const float width = BalancedWidth(paragraph, maxWidth, lines.size());
        std::ignore = Wrap(paragraph, width, lines);
        // At that width the first lines may still take so much that one word is left over; filling from the end
        // keeps as many lines and leaves the first one short instead.
        if (EndsOnOneWord(lines)) {
            WrapFromTheEnd(paragraph, width, lines);
        }
    }
    for (const Span& line : lines) {
        AddLine(line.begin, line.end);
    }
}

bool TextLayout::Wrap(Span paragraph, float maxWidth, std::vector<Span>& lines) const {
    lines.clear();
    bool splitsAWord = false;
    std::size_t begin = paragraph.begin;
    std::optional<std::size_t> lastSpace;
    float width = 0;
    for (std::size_t i = begin; i < paragraph.end; ++i) {
        width += m_items[i].advance;
        if (m_items[i].character == ' ') {
            lastSpace = i;
        } else if (width > maxWidth * 1.0001f && i > begin) {
            const std::size_t end = lastSpace.value_or(i);
            splitsAWord |= !lastSpace;
            lines.push_back({begin, end});
            begin = lastSpace ? end + 1 : end;
            i = begin - 1;
            lastSpace.reset();
            width = 0;
        }
    }
    lines.push_back({begin, paragraph.end});
    return splitsAWord;
}

void TextLayout::WrapFromTheEnd(Span paragraph, float maxWidth, std::vector<Span>& lines) const {
    lines.clear();
    std::size_t end = paragraph.end;
    std::optional<std::size_t> firstSpace;
    float width = 0;
    for (std::size_t i = end; i-- > paragraph.begin;) {
        width += m_items[i].advance;
        if (m_items[i].character == ' ') {
            firstSpace = i;
        } else if (width > maxWidth * 1.0001f && i + 1 < end && firstSpace) {
            // A run of spaces between two words stays with neither line, so that the lower one starts with its word.
            std::size_t begin = *firstSpace + 1;
            while (begin < end && m_items[begin].character == ' ') {
                ++begin;
            }
            lines.push_back({begin, end});
            end = *firstSpace;
            i = end;
            firstSpace.reset();
            width = 0;
        }
    }
    lines.push_back({paragraph.begin, end});
    std::ranges::reverse(lines);
}

bool TextLayout::EndsOnOneWord(std::span<const Span> lines) const {
    const Span last = lines.back();
    return lines.size() > 1 && std::none_of(m_items.begin() + static_cast<std::ptrdiff_t>(last.begin),
                                            m_items.begin() + static_cast<std::ptrdiff_t>(last.end),
                                            [](const Item& item) { return item.character == ' '; });
}

float TextLayout::BalancedWidth(Span paragraph, float maxWidth, std::size_t lineCount) const {
    // Narrower boxes never give fewer lines, so the narrowest one that keeps the count can be searched for.
    std::vector<Span> lines;
    float low = 0, high = maxWidth;
    for (int step = 0; step < 20 && high - low > 0.5f; ++step) {
        const float middle = (low + high) / 2;
        const bool splits = Wrap(paragraph, middle, lines);
        (splits || lines.size() > lineCount ? low : high) = middle;
    }
    return high;
}

void TextLayout::AddLine(std::size_t begin, std::size_t end) {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += m_items[i].advance;
    }
    m_lines.push_back({begin, end, width});
    m_size = {std::max(m_size.x, width), m_size.y + m_style.fontSize * m_style.lineSpacing};
}

std::string TextLayout::LineText(int line) const {
    const Line& shown = m_lines.at(static_cast<std::size_t>(line));
    return ItemText(shown.begin, shown.end);
}

std::string TextLayout::LeadingText(std::size_t count) const {
    return ItemText(0, std::min(count, m_items.size()));
}

std::string TextLayout::ItemText(std::size_t begin, std::size_t end) const {
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
        Support::AppendUtf8(text, m_items[i].sprite >= 0 ? U'\uFFFC' : m_items[i].character);
    }
    return text;
}

template <class Visit>
void TextLayout::ForEachItem(const Rect& box, std::size_t count, const Visit& visit) const {
    const auto alignment = static_cast<int>(m_style.alignment);
    const Vector2 share = Vector2(alignment % 3, alignment / 3) / 2.0f;
    const float lineHeight = m_style.fontSize * m_style.lineSpacing;
    Vector2 pen(0, box.Max().y - (box.height - m_size.y) * share.y - lineHeight / 2 - kBaselineDrop * m_style.fontSize);
    for (const Line& line : m_lines) {
        pen.x = box.x + (box.width - line.width) * share.x;
        for (std::size_t i = line.begin; i < std::min(line.end, count); ++i) {
            visit(m_items[i], pen);
            pen.x += m_items[i].advance;
        }
        pen.y -= lineHeight;
    }
}

void TextLayout::Draw(DrawList& list, const Rect& box, Color color, std::span<const AssetPtr<Sprite>> sprites,
                      std::size_t shownItems) const {
    if (color.a <= 0) {
        return;
    }
    IGlyphSource& glyphs = GetGlyphSource();
    const int pixelSize = RasterSize(m_style.fontSize * list.PixelsPerUnit());
    const int outline = Support::RoundToInt(m_style.outline * static_cast<float>(pixelSize));
    const float unit = m_style.fontSize / static_cast<float>(pixelSize);
    const auto faded = [&](Color other) { return other.WithAlpha(other.a * color.a); };
    if (m_drawn.generation != glyphs.Generation() || m_drawn.pixelSize != pixelSize || m_drawn.outline != outline) {
        m_drawn = {.generation = glyphs.Generation(), .pixelSize = pixelSize, .outline = outline};
    }
    m_drawn.plain.resize(m_items.size());
    m_drawn.outlined.resize(outline > 0 ? m_items.size() : 0);
    const auto drawGlyph = [&](const Item& item, Vector2 pen, int growth, Color ink) {
        if (item.sprite >= 0) {
            return;
        }
        const auto index = static_cast<std::size_t>(&item - m_items.data());
        const IGlyphSource::Glyph*& drawn = (growth == 0 ? m_drawn.plain : m_drawn.outlined)[index];
        if (drawn == nullptr) {
            drawn = &glyphs.Rasterize(m_style.font, item.character, pixelSize, growth);
        }
        const IGlyphSource::Glyph& glyph = *drawn;
        if (glyph.texture != nullptr) {
            list.AddQuad(glyph.texture,
                         Rect::FromCorners(pen + glyph.bounds.Min() * unit, pen + glyph.bounds.Max() * unit), ink,
                         glyph.uv);
        }
    };

    if (m_style.shadow != Vector2()) {
        const Vector2 offset = m_style.shadow * m_style.fontSize;
        ForEachItem(box, shownItems, [&](const Item& item, Vector2 pen) {
            drawGlyph(item, pen + offset, outline, faded(m_style.shadowColor));
        });
    }
    if (outline > 0) {
        ForEachItem(box, shownItems,
                    [&](const Item& item, Vector2 pen) { drawGlyph(item, pen, outline, faded(m_style.outlineColor)); });
    }
    ForEachItem(box, shownItems, [&](const Item& item, Vector2 pen) {
        drawGlyph(item, pen, 0, item.color ? faded(*item.color) : color);
        if (item.sprite >= 0 && item.sprite < Support::Count(sprites) && sprites[item.sprite]) {
            const float bottom = pen.y + kBaselineDrop * m_style.fontSize - item.advance / 2;
            list.AddQuad(sprites[item.sprite]->GetTexture(), {pen.x, bottom, item.advance, item.advance}, faded({}));
        }
    });
}

void TextRenderer::Draw(DrawList& list, const Matrix4&) {
    if (m_builtText != text || m_builtStyle != style) {
        m_builtText = text;
        m_builtStyle = style;
        m_layout.Build(text, style);
    }
    m_layout.Draw(list, {}, color);
}

void TextRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("text", text);
    fields("color", color);
    style.Describe(fields);
}

} // namespace Host
