/*
 * Draws the images and texts of a canvas and tells the layout how much room they ask for. An image
 * narrows the clip to its filled part, then draws one quad, a sliced picture or a grid of tiles. A
 * text keeps its lines together with the rectangle size they were built for, and Lines() builds
 * them again only when that size differs or a setter has dropped it. Drawing and ShownFontSize()
 * both go through Lines(), while measuring for the layout builds lines of its own at the unshrunk
 * size.
 */
#include "host/ui/Graphic.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace Host {

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
constexpr float kDefaultFontSize = 48;
constexpr float kShrinkStep = 0.94f;
// A fraction of the style's font size, below which no further shrinking is tried.
constexpr float kSmallestShrink = 0.35f;
/// So that a text still fits the rectangle that was sized for it, whatever the rounding.
constexpr float kFitTolerance = 0.5f;
constexpr float kMostTilesAcross = 128;

Rect Centered(Vector2 center, Vector2 size) {
    return Rect::FromCorners(center - size / 2.0f, center + size / 2.0f);
}

// The y axis points up, so keeping the top or right part means moving the origin. With x 10, width
// 200, the right edge and 0.25, the width becomes 50 and x becomes 160.
Rect FilledPart(Rect rect, RectTransform::Edge from, float amount) {
    using enum RectTransform::Edge;
    const Vector2 whole = rect.Size();
    (from == Left || from == Right ? rect.width : rect.height) *= amount;
    rect.x += from == Right ? whole.x - rect.width : 0;
    rect.y += from == Top ? whole.y - rect.height : 0;
    return rect;
}

Vector2 BorderSize(const Sprite& sprite) {
    return {sprite.border.x + sprite.border.z, sprite.border.y + sprite.border.w};
}

/// A rectangle without extent sets no limit.
float RoomIn(float extent) {
    return extent > 0 ? extent + kFitTolerance : kUnlimited;
}

} // namespace

void Graphic::Describe(Fields& fields) {
    fields("color", color);
    fields("raycastTarget", raycastTarget);
    fields("material", material);
}

void Image::SetNativeSize() {
    for (const int axis : {kHorizontal, kVertical}) {
        if (m_sprite) {
            GetRectTransform().SetSizeWithCurrentAnchors(axis, m_sprite->PixelSize()[axis] * pixelScale);
        }
    }
}

LayoutSizes Image::GetLayoutSizes(int axis) const {
    if (!m_sprite) {
        return {};
    }
    // A stretched sprite with a border asks only for its border, as the middle can shrink to
    // nothing: borders of 12 and 12 at a pixelScale of 0.5 ask for 12.
    const float border = fit == ImageFit::Stretch ? BorderSize(*m_sprite)[axis] : 0;
    return {.preferred = (border > 0 ? border : m_sprite->PixelSize()[axis]) * pixelScale};
}

void Image::Draw(DrawList& list, Color shown) {
    const Rect& rect = GetRectTransform().GetRect();
    if (fillAmount <= 0 || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (fillAmount < 1) {
        // The quads are still laid out over the whole rectangle, so a partly filled picture is cut
        // off and not squeezed. Intersecting keeps a clip that was already set in force.
        const Rect filled = list.ToScreen(FilledPart(rect, fillFrom, fillAmount));
        list.SetClip(list.Clip() ? list.Clip()->Intersection(filled) : filled);
    }
    if (!m_sprite || m_sprite->GetTexture() == nullptr) {
        list.AddQuad(nullptr, rect, shown);
    } else if (fit == ImageFit::Tile) {
        DrawTiles(list, rect, shown);
    } else {
        DrawWhole(list, rect, shown);
    }
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprite", m_sprite);
    fields("fit", fit);
    fields("pixelScale", pixelScale);
    fields("fillAmount", fillAmount);
    fields("fillFrom", fillFrom);
}

void Image::DrawWhole(DrawList& list, const Rect& rect, Color shown) const {
    const Texture* texture = m_sprite->GetTexture();
    const Vector2 ratio = rect.Size() / m_sprite->PixelSize();
    const Vector2 border = BorderSize(*m_sprite);
    if (fit == ImageFit::Contain) {
        // The smaller ratio lets both sides fit: a 100x50 sprite in a 200x200 rectangle has the
        // ratios 2 and 4 and is drawn at 200x100.
        list.AddQuad(texture, Centered(rect.Center(), m_sprite->PixelSize() * std::min(ratio.x, ratio.y)), shown);
    } else if (fit == ImageFit::Cover) {
        // Here the picture is cropped instead: the ratios 2 and 4 become 0.5 and 1, so the middle
        // half of its width is shown at full height.
        list.AddQuad(texture, rect, shown, Centered(Vector2(0.5f), ratio / std::max(ratio.x, ratio.y)));
    } else if (border == Vector2()) {
        list.AddQuad(texture, rect, shown);
    } else {
        // A picture that stretches along one axis only is scaled to the other, so that its ends keep their shape.
        list.AddSliced(*m_sprite, rect, shown, border.y == 0 ? ratio.y : border.x == 0 ? ratio.x : pixelScale);
    }
}

void Image::DrawTiles(DrawList& list, const Rect& rect, Color shown) const {
    // Tiles grow where more than kMostTilesAcross would be needed along an axis, which bounds the
    // number of quads and keeps the size above zero for the divisions below.
    const Vector2 tile = glm::max(m_sprite->PixelSize() * pixelScale, rect.Size() / kMostTilesAcross);
    const Vector2 offset = material ? glm::fract(material->GetTextureOffset(Material::kMainTexture)) : Vector2();
    // The offset shifts the tiles back by part of one, which can take one more to cover the end. A
    // width of 250 with tiles of 100 and an offset of 0.5 gives 3, starting at -50, 50 and 150.
    const Vector2Int count = glm::ceil(rect.Size() / tile + offset);
    for (int y = 0; y < count.y; ++y) {
        for (int x = 0; x < count.x; ++x) {
            const Vector2 corner = rect.Min() + (Vector2(x, y) - offset) * tile;
            const Rect part = Rect::FromCorners(corner, corner + tile).Intersection(rect);
            list.AddQuad(m_sprite->GetTexture(), part, shown,
                         Rect::FromCorners((part.Min() - corner) / tile, (part.Max() - corner) / tile));
        }
    }
}

Text::Text() {
    raycastTarget = false;
    m_style.fontSize = kDefaultFontSize;
}

const TextLayout& Text::Lines() {
    const Vector2 size = GetRectTransform().Size();
    if (m_builtFor != size) {
        m_builtFor = size;
        const Vector2 room(RoomIn(size.x), RoomIn(size.y));
        m_shownFontSize = m_largestShownSize > 0 ? std::min(m_style.fontSize, m_largestShownSize) : m_style.fontSize;
        // The lines are built at least once, even without shrinking. From 48 the size falls to
        // 45.1, 42.4 and so on, and after 17 steps it is under the floor of 16.8; the last lines
        // are then kept although they do not fit.
        while (!BuildLines(m_shownFontSize, room) && m_shrinkToFit &&
               m_shownFontSize > m_style.fontSize * kSmallestShrink) {
            m_shownFontSize *= kShrinkStep;
        }
    }
    return m_lines;
}

float Text::ShownFontSize() {
    std::ignore = Lines();
    return m_shownFontSize;
}

void Text::SetLargestShownSize(float size) {
    // Marks no layout as dirty, because a row calls this while it is being laid out.
    if (m_largestShownSize != size) {
        m_largestShownSize = size;
        m_builtFor.reset();
    }
}

/// A text that shares its size with others lets its row measure them again.
void Text::ShareAgain() {
    if (m_largestShownSize <= 0 || IsExpired()) {
        return;
    }
    m_largestShownSize = 0;
    // Marking the text itself climbs only through parents that have a group, and so can stop
    // inside a button. This search passes over parents without one to reach the nearest group.
    for (Transform* parent = GetTransform().Parent(); parent != nullptr; parent = parent->Parent()) {
        if (RectTransform* rect = RectTransform::Of(parent);
            rect != nullptr && rect->Owner().GetComponent<LayoutGroup>()) {
            MarkLayoutForRebuild(*rect);
            return;
        }
    }
}

LayoutSizes Text::GetLayoutSizes(int axis) const {
    TextLayout lines;
    // The height of a wrapped text depends on the present width, so the width must be set before
    // this is asked for the vertical axis.
    lines.Build(m_text, m_style, axis == kVertical && m_wrap ? RoomIn(GetRectTransform().Size().x) : kUnlimited);
    return {.preferred = lines.Size()[axis]};
}

void Text::Draw(DrawList& list, Color shown) {
    Lines().Draw(list, GetRectTransform().GetRect(), shown, sprites, m_itemsShown);
}

void Text::Describe(Fields& fields) {
    Graphic::Describe(fields);
    m_style.Describe(fields);
    fields("text", m_text);
    fields("wrap", m_wrap);
    fields("shrinkToFit", m_shrinkToFit);
    fields("sprites", sprites);
}

/// Returns whether they fit.
bool Text::BuildLines(float fontSize, Vector2 room) {
    TextStyle style = m_style;
    style.fontSize = fontSize;
    m_lines.Build(m_text, style, m_wrap ? room.x : kUnlimited);
    // The gap around the first and last line may stick out.
    const float inkHeight = m_lines.Size().y - std::max(style.lineSpacing - 1, 0.0f) * fontSize;
    // A word broken across lines counts as not fitting, so the text shrinks first.
    return !m_lines.SplitsAWord() && m_lines.Size().x <= room.x && inkHeight <= room.y;
}

} // namespace Host
