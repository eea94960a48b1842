#pragma once

#include "host/render/DrawList.h"
#include "host/render/Material.h"
#include "host/render/Sprite.h"
#include "host/render/Text.h"
#include "host/ui/Layout.h"

#include <string>
#include <vector>

namespace Host {

/// Something that a canvas draws. By itself it is invisible, and only catches the pointer.
class Graphic : public LayoutParticipant {
public:
    Color color;
    bool raycastTarget = true;
    /// May be null. Its "_Color" tints the graphic.
    std::shared_ptr<Material> material;

    /// The list's matrix is set to the rectangle's own space. `shown` is the colour with all tints and fades applied.
    virtual void Draw(DrawList&, Color /*shown*/) {}

    [[nodiscard]] bool IsRaycastTarget() const override { return raycastTarget; }
    void Describe(Fields& fields) override;
};

enum class ImageFit {
    /// Sliced when the sprite has a border.
    Stretch,
    /// Keeps its shape inside the rectangle.
    Contain,
    /// Keeps its shape and is cropped to the rectangle.
    Cover,
    /// Repeats, moved by the main texture offset of the material.
    Tile
};

inline std::string_view EnumNames(ImageFit) {
    return "Stretch Contain Cover Tile";
}

/// Shows a sprite or, without one, a plain colour.
class Image : public Graphic {
public:
    ImageFit fit = ImageFit::Stretch;
    /// Canvas units for each of the sprite's pixels, in sliced borders and in tiles.
    float pixelScale = 1;
    /// How much of it is shown, from that edge on.
    float fillAmount = 1;
    RectTransform::Edge fillFrom = RectTransform::Edge::Left;

    [[nodiscard]] const AssetPtr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(const AssetPtr<Sprite>& sprite) { SetLayoutProperty(m_sprite, sprite); }
    /// Gives the rectangle the sprite's size.
    void SetNativeSize();

    [[nodiscard]] LayoutSizes GetLayoutSizes(int axis) const override;
    void Draw(DrawList& list, Color shown) override;
    void Describe(Fields& fields) override;

private:
    void DrawWhole(DrawList& list, const Rect& rect, Color shown) const;
    void DrawTiles(DrawList& list, const Rect& rect, Color shown) const;

    AssetPtr<Sprite> m_sprite;
};

/// Shows a text, which may hold "<color=#rrggbb>" and "<sprite=N>". It wraps, and shrinks where it would not fit.
class Text : public Graphic {
public:
    Text();

    /// What "<sprite=N>" stands for.
    std::vector<AssetPtr<Sprite>> sprites;

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { SetTextProperty(m_text, text); }
    [[nodiscard]] const TextStyle& Style() const { return m_style; }
    void SetStyle(const TextStyle& style) { SetTextProperty(m_style, style); }
    [[nodiscard]] float FontSize() const { return m_style.fontSize; }
    void SetFontSize(float size) { SetTextProperty(m_style.fontSize, size); }
    void SetWrap(bool wrap) { SetTextProperty(m_wrap, wrap); }
    void SetShrinkToFit(bool shrink) { SetTextProperty(m_shrinkToFit, shrink); }
    /// How many of the layout's items are drawn, so that a text can be typed out without its words moving: the rest
    /// keep their room. It changes nothing of the layout, and outlives a change of text.
    [[nodiscard]] std::size_t ItemsShown() const { return m_itemsShown; }
    void SetItemsShown(std::size_t count) { m_itemsShown = count; }

    /// The lines as they are drawn in the present rectangle, and their size after shrinking.
    [[nodiscard]] const TextLayout& Lines();
    [[nodiscard]] float ShownFontSize();
    /// Lets it be drawn no larger than that, so that the texts of a row share the size of the one that shrank most.
    /// The layout that sets it sets it again when the text changes; 0 lifts it.
    void SetLargestShownSize(float size);

    [[nodiscard]] LayoutSizes GetLayoutSizes(int axis) const override;
    void Draw(DrawList& list, Color shown) override;
    void Describe(Fields& fields) override;

private:
    template <class T>
    void SetTextProperty(T& property, const T& value) {
        if (property != value) {
            m_builtFor.reset();
            SetLayoutProperty(property, value);
            ShareAgain();
        }
    }

    void ShareAgain();

    bool BuildLines(float fontSize, Vector2 room);

    std::string m_text;
    TextStyle m_style;
    bool m_wrap = true;
    bool m_shrinkToFit = true;
    std::size_t m_itemsShown = TextLayout::kAllItems;

    TextLayout m_lines;
    float m_shownFontSize = 0;
    float m_largestShownSize = 0;
    std::optional<Vector2> m_builtFor;
};

} // namespace Host
