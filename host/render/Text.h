#pragma once

#include "host/Math.h"
#include "host/render/Renderer.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

/// Measures and rasterises the characters of a font, which is named by a fontconfig pattern such as "Quicksand:bold".
/// A character that the font lacks comes from a fallback.
class IGlyphSource {
public:
    struct Glyph {
        /// Null for a character that leaves no ink.
        const Texture* texture = nullptr;
        Rect uv;
        /// Relative to the pen on the baseline, in pixels with y up.
        Rect bounds;
    };

    virtual ~IGlyphSource() = default;

    /// How far the pen moves, as a share of the font size.
    virtual float Advance(const std::string& font, char32_t character) = 0;
    /// A white picture of the character, grown by `outline` pixels all round.
    virtual const Glyph& Rasterize(const std::string& font, char32_t character, int pixelSize, int outline) = 0;
    /// Called before each frame is drawn. Glyphs of earlier frames may be dropped.
    virtual void BeginFrame() {}

    /// Changes whenever the source lets go of glyphs that it gave; until then, a glyph given stays where it is. No two
    /// sources share one, so a text may keep the glyphs it was given for as long as it stays.
    [[nodiscard]] std::uint64_t Generation() const { return m_generation; }

protected:
    /// For a source that lets go of the glyphs it gave.
    void ForgetGlyphs() { m_generation = NextGeneration(); }

private:
    static std::uint64_t NextGeneration();

    std::uint64_t m_generation = NextGeneration();
};

[[nodiscard]] IGlyphSource& GetGlyphSource();

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline std::string_view EnumNames(TextAlignment) {
    return "UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter MiddleRight LowerLeft LowerCenter LowerRight";
}

struct TextStyle {
    std::string font = "Quicksand:bold";
    float fontSize = 1;
    float lineSpacing = 1.2f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// The outline's width and the shadow's offset are shares of the font size.
    float outline = 0;
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadow;
    Color shadowColor{0, 0, 0, 0.4f};
    /// A short paragraph that wraps is broken into lines of about the same width, so that its last word does not stand
    /// alone.
    bool balance = false;

    void Describe(Fields& fields);
    bool operator==(const TextStyle&) const = default;
};

/// A text broken into lines. It understands "<color=#rrggbb>", "</color>" and "<sprite=N>".
class TextLayout {
public:
    static constexpr std::size_t kAllItems = std::numeric_limits<std::size_t>::max();

    /// Lines wrap between words at `maxWidth`, and inside a word that is wider than that.
    void Build(std::string_view text, const TextStyle& style, float maxWidth = std::numeric_limits<float>::infinity());

    [[nodiscard]] Vector2 Size() const { return m_size; }
    [[nodiscard]] int LineCount() const { return static_cast<int>(m_lines.size()); }
    /// Whether a word had to be broken.
    [[nodiscard]] bool SplitsAWord() const { return m_splitsAWord; }
    /// What a line shows, without its tags; a sprite shows as U+FFFC.
    [[nodiscard]] std::string LineText(int line) const;
    /// The characters, sprites and line breaks of the text, in order; tags are none of them.
    [[nodiscard]] std::size_t ItemCount() const { return m_items.size(); }
    /// What the first `count` items show, without tags, the spaces and line breaks between lines included.
    [[nodiscard]] std::string LeadingText(std::size_t count) const;

    /// Aligns the lines in the box. `sprites` are what "<sprite=N>" stands for. Only the first `shownItems` items are
    /// drawn, each where it stands in the whole text.
    void Draw(DrawList& list, const Rect& box, Color color, std::span<const AssetPtr<Sprite>> sprites = {},
              std::size_t shownItems = kAllItems) const;

private:
    struct Item {
        char32_t character;
        int sprite;
        float advance;
        std::optional<Color> color;
    };

    struct Line {
        std::size_t begin, end;
        float width;
    };

    struct Span {
        std::size_t begin, end;
    };

    /// The most lines that a paragraph may have and still be balanced.
    static constexpr std::size_t kMostBalancedLines = 4;

    void ReadItems(std::string_view text);
    void BreakLines(float maxWidth);
    void BreakParagraph(Span paragraph, float maxWidth);
    /// Fills `lines` with the longest lines that fit, breaking words that do not; returns whether one was broken.
    bool Wrap(Span paragraph, float maxWidth, std::vector<Span>& lines) const;
    /// Fills `lines` with the longest lines that fit, counted from the paragraph's end; a word wider than `maxWidth`
    /// stays whole.
    void WrapFromTheEnd(Span paragraph, float maxWidth, std::vector<Span>& lines) const;
    [[nodiscard]] bool EndsOnOneWord(std::span<const Span> lines) const;
    /// The narrowest width at which the paragraph keeps as many lines, none of them breaking a word.
    float BalancedWidth(Span paragraph, float maxWidth, std::size_t lineCount) const;
    void AddLine(std::size_t begin, std::size_t end);
    [[nodiscard]] std::string ItemText(std::size_t begin, std::size_t end) const;
    template <class Visit>
    void ForEachItem(const Rect& box, std::size_t count, const Visit& visit) const;

    /// The glyphs that the items were drawn with, plain and grown by the outline, for the size and the source's
    /// generation they were drawn at: each text on screen is drawn in every frame, and looking its glyphs up in the
    /// source each time cost more than the rest of its drawing.
    struct DrawnGlyphs {
        std::uint64_t generation = 0;
        int pixelSize = 0;
        int outline = 0;
        std::vector<const IGlyphSource::Glyph*> plain, outlined;
    };

    TextStyle m_style;
    std::vector<Item> m_items;
    std::vector<Line> m_lines;
    Vector2 m_size;
    bool m_splitsAWord = false;
    mutable DrawnGlyphs m_drawn;
};

/// Draws a text in the world, aligned at its object's origin.
class TextRenderer : public Renderer {
public:
    std::string text;
    TextStyle style;
    Color color;

    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    TextLayout m_layout;
    std::string m_builtText;
    TextStyle m_builtStyle;
};

} // namespace Host
