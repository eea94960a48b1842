/*
 * Places a rectangle within its parent's from anchors, pivot, anchored position and size delta.
 * The setters store their values and call Refit, which derives the local position and m_rect and
 * passes a change on to the children. Setting the local position goes the other way:
 * OnLocalPositionSet derives the anchored position from it. While m_attached is false, both
 * directions do nothing beyond storing. ExpandContent translates the short form used in content
 * into the same five fields.
 */
#include "host/ui/RectTransform.h"

#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Layout.h"

namespace Host {

namespace {

// Fractions of the parent's rectangle, with 0 at the left and bottom and 1 at the right and top.
// Where min and max differ, the rectangle stretches along that axis.
struct AnchorPreset {
    std::string_view name;
    float minX, minY, maxX, maxY;
};

constexpr AnchorPreset kAnchorPresets[] = {
    {"center", 0.5f, 0.5f, 0.5f, 0.5f},
    {"top", 0.5f, 1, 0.5f, 1},
    {"bottom", 0.5f, 0, 0.5f, 0},
    {"left", 0, 0.5f, 0, 0.5f},
    {"right", 1, 0.5f, 1, 0.5f},
    {"top-left", 0, 1, 0, 1},
    {"top-right", 1, 1, 1, 1},
    {"bottom-left", 0, 0, 0, 0},
    {"bottom-right", 1, 0, 1, 0},
    {"stretch", 0, 0, 1, 1},
    {"top-stretch", 0, 1, 1, 1},
    {"middle-stretch", 0, 0.5f, 1, 0.5f},
    {"bottom-stretch", 0, 0, 1, 0},
    {"left-stretch", 0, 0, 0, 1},
    {"center-stretch", 0.5f, 0, 0.5f, 1},
    {"right-stretch", 1, 0, 1, 1},
};

/// The short way in which content places a rectangle.
struct Shorthand {
    // Kept as raw JSON because it may be a preset's name or an array of numbers; null means that
    // it was not given.
    Json anchor;
    // Whether a size was given also decides the default anchor.
    std::optional<Vector2> size;
    std::optional<Vector2> pivot;
    Vector2 position;
    Insets margins;

    void Describe(Fields& fields) {
        fields("anchor", anchor);
        fields("size", size);
        fields("pivot", pivot);
        fields("position", position);
        fields("margins", margins);
    }
};

struct Anchors {
    Vector2 min, max, pivot;
};

Anchors ReadAnchors(const Json& json, FieldReader& reader) {
    const FieldReader::Step step(reader, "anchor");
    if (const auto* name = json.As<std::string>()) {
        const auto* preset = std::ranges::find(kAnchorPresets, *name, &AnchorPreset::name);
        // Relies on Expected not returning, for the lines below read through the preset.
        if (preset == std::end(kAnchorPresets)) {
            reader.Expected(R"(an anchor such as "center", "top", "bottom-left", "stretch" or "top-stretch")", json);
        }
        const Vector2 min(preset->minX, preset->minY), max(preset->maxX, preset->maxY);
        // The default pivot is the middle of the anchors: (0, 1) for "top-left", and (0.5, 1) for
        // "top-stretch".
        return {min, max, (min + max) / 2.0f};
    }
    std::vector<float> numbers;
    FieldTraits<std::vector<float>>::Read(numbers, json, reader);
    if (numbers.size() != 2 && numbers.size() != 4) {
        reader.Expected("[x, y] or [minX, minY, maxX, maxY]", json);
    }
    // The maximum is the last two numbers, so with only two given it equals the minimum and the
    // anchor is a point. Unlike a preset, numbers give a central pivot.
    return {{numbers[0], numbers[1]}, {numbers.end()[-2], numbers.back()}, Vector2(0.5f)};
}

} // namespace

void FieldTraits<Insets>::Read(Insets& insets, const Json& json, FieldReader& reader) {
    std::vector<float> numbers;
    // A value that is not an array is wrapped in one, so that a single number takes the same path.
    FieldTraits<std::vector<float>>::Read(numbers, json.As<Json::Array>() ? json : Json(Json::Array{json}), reader);
    const std::size_t count = numbers.size();
    if (count != 1 && count != 2 && count != 4) {
        reader.Expected("one number, [horizontal, vertical] or [left, top, right, bottom]", json);
    }
    // The remainder repeats short lists: [10, 20] gives left 10, top 20, right 10 and bottom 20,
    // and one number fills all four.
    insets = {numbers[0], numbers[1 % count], numbers[2 % count], numbers[3 % count]};
}

Json FieldTraits<Insets>::Write(const Insets& insets) {
    return FieldTraits<std::vector<float>>::Write({insets.left, insets.top, insets.right, insets.bottom});
}

RectTransform* RectTransform::Of(const SceneObject& object) {
    return Of(&object.GetTransform());
}

RectTransform& RectTransform::CreateObject(std::string name, Transform* parent) {
    auto& rect = SceneObject::Create(std::move(name), parent).AddComponent<RectTransform>();
    // Attaching derives the anchored position from the local one. Zero puts the pivot on its
    // anchor point instead.
    rect.SetAnchoredPosition({});
    return rect;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
    Refit();
}

void RectTransform::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    Refit();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    m_anchoredPosition = position;
    Refit();
}

void RectTransform::SetSizeDelta(Vector2 size) {
    m_sizeDelta = size;
    Refit();
}

// Takes the distances of the lower left and upper right corners from their anchors. Offsets of 10
// and -10 give a size delta of -20 and, with a central pivot, a position of 10 - 10 = 0.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    m_sizeDelta = max - min;
    m_anchoredPosition = min + m_sizeDelta * m_pivot;
    Refit();
}

void RectTransform::Stretch() {
    m_anchoredPosition = m_sizeDelta = {};
    SetAnchors({0, 0}, {1, 1});
}

// Solves the size formula in Refit for the size delta. In a parent 400 wide, a fully stretched
// rectangle gets -100 to become 300 wide. If the anchors differ, it still follows later changes of
// the parent.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    m_sizeDelta[axis] = size - ParentRect().Size()[axis] * (m_anchorMax[axis] - m_anchorMin[axis]);
    Refit();
}

// Replaces the anchors on this axis only and leaves the other axis as it was. From the top, an
// inset of 10 and a size of 100 with a central pivot give -10 - 50 = -60. The pivot must be set
// beforehand, as the position depends on it.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Left || edge == Edge::Right ? kHorizontal : kVertical;
    const bool upper = edge == Edge::Right || edge == Edge::Top;
    m_anchorMin[axis] = m_anchorMax[axis] = upper ? 1 : 0;
    m_sizeDelta[axis] = size;
    m_anchoredPosition[axis] = upper ? -inset - size * (1 - m_pivot[axis]) : inset + size * m_pivot[axis];
    Refit();
}

// From the lower left corner by way of the upper left, the upper right and the lower right.
std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Vector2 min = m_rect.Min(), max = m_rect.Max();
    return {TransformPoint({min, 0}), TransformPoint({min.x, max.y, 0}), TransformPoint({max, 0}),
            TransformPoint({max.x, min.y, 0})};
}

// Without a camera, screen pixels are taken as world units at this object's depth. Otherwise the
// point is where the camera's ray meets the rectangle's plane, and there may be none.
std::optional<Vector3> RectTransform::ScreenToWorldPoint(Vector2 screen, const Camera* camera) const {
    if (camera == nullptr) {
        return Vector3(screen, Position().z);
    }
    const Ray ray = camera->ScreenPointToRay(screen);
    const auto distance = Plane{Rotation() * Vector3(0, 0, -1), Position()}.Raycast(ray);
    return distance ? std::optional(ray.PointAt(*distance)) : std::nullopt;
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screen, const Camera* camera) const {
    const auto world = ScreenToWorldPoint(screen, camera);
    return world ? std::optional(Vector2(InverseTransformPoint(*world))) : std::nullopt;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const Camera* camera) const {
    const auto local = ScreenToLocalPoint(screen, camera);
    // A rectangle that is scaled to nothing takes every point for its pivot.
    return local && m_rect.Contains(*local) && LossyScale().x != 0 && LossyScale().y != 0;
}

// m_rect is not among the fields, since Refit derives it from them.
void RectTransform::Describe(Fields& fields) {
    Transform::Describe(fields);
    fields("anchorMin", m_anchorMin);
    fields("anchorMax", m_anchorMax);
    fields("pivot", m_pivot);
    fields("anchoredPosition", m_anchoredPosition);
    fields("sizeDelta", m_sizeDelta);
}

void RectTransform::ExpandContent(Json& json) {
    // Content that has any of these keys is in the full form already and is left alone. The pivot
    // is not checked, because both forms have it.
    if (std::ranges::any_of(std::array{"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta"},
                            [&](const char* key) { return json.Find(key) != nullptr; })) {
        return;
    }
    FieldReader reader(FieldReader::Mode::Content, {});
    Shorthand given;
    reader.ReadFields(Fields::Of(given), json);
    const Anchors anchors =
        ReadAnchors(given.anchor.IsNull() ? Json(given.size ? "center" : "stretch") : given.anchor, reader);
    const Vector2 pivot = given.pivot.value_or(anchors.pivot);
    const Vector2 lowMargin(given.margins.left, given.margins.bottom),
        highMargin(given.margins.right, given.margins.top);

    Vector2 size = given.size.value_or(m_sizeDelta);
    Vector2 position = given.position;
    for (const int axis : {kHorizontal, kVertical}) {
        if (anchors.min[axis] != anchors.max[axis]) {
            // On a stretched axis the margins replace any given size. Margins of 10 and 30 with a
            // central pivot give a size delta of -40 and a position of 10 - 20 = -10, so in a
            // parent of 400 it spans 10 to 370.
            size[axis] = -lowMargin[axis] - highMargin[axis];
            position[axis] += lowMargin[axis] + size[axis] * pivot[axis];
        } else if (anchors.min[axis] == 0) {
            // At an edge the margin pushes inwards, upwards from 0 and downwards from 1. At any
            // other anchor point, such as 0.5, margins have no effect.
            position[axis] += lowMargin[axis];
        } else if (anchors.min[axis] == 1) {
            position[axis] -= highMargin[axis];
        }
    }
    const auto write = &FieldTraits<Vector2>::Write;
    // The whole object is replaced, so only these five keys remain.
    json = Json::Object{{"anchorMin", write(anchors.min)},
                        {"anchorMax", write(anchors.max)},
                        {"pivot", write(pivot)},
                        {"anchoredPosition", write(position)},
                        {"sizeDelta", write(size)}};
}

void RectTransform::OnAttached() {
    // Must be set first, as OnLocalPositionSet does nothing without it. The object then keeps its
    // place, and the children are refitted to their new parent rectangle.
    m_attached = true;
    OnLocalPositionSet();
    RefitChildren();
}

void RectTransform::OnEnable() {
    MarkLayoutForRebuild(*this);
}

void RectTransform::OnDisable() {
    MarkLayoutForRebuild(*this);
}

void RectTransform::OnLocalPositionSet() {
    // Refit sets m_refitting around its own write, so that the anchored position it started from
    // is not derived anew with rounding.
    if (m_attached && !m_refitting) {
        m_anchoredPosition = Vector2(LocalPosition()) - AnchorPoint(ParentRect());
    }
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = Of(Parent());
    return parent != nullptr ? parent->m_rect : Rect();
}

// The anchors span a range in the parent and the pivot picks a point in it. In a parent from -200
// to 200, anchors 0 and 1 with a pivot of 0.25 give -100.
Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
    return parent.Min() + parent.Size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

void RectTransform::Refit() {
    if (!m_attached) {
        return;
    }
    const Rect parent = ParentRect();
    // Only x and y follow from the anchors; the depth is kept.
    if (const Vector3 position(AnchorPoint(parent) + m_anchoredPosition, LocalPosition().z);
        position != LocalPosition()) {
        m_refitting = true;
        SetLocalPosition(position);
        m_refitting = false;
    }

    const Vector2 size = parent.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    // The rectangle is relative to the pivot: a size of 100 by 40 with pivot (0, 1) starts at (0,
    // -40).
    const Rect before = std::exchange(m_rect, {-size.x * m_pivot.x, -size.y * m_pivot.y, size.x, size.y});
    // Children depend on this rectangle alone, so an unchanged one ends the descent here, even if
    // the position has moved.
    if (m_rect == before) {
        return;
    }
    RefitChildren();
    // A new pivot shifts the rectangle without resizing it and asks for no new layout.
    if (size != before.Size()) {
        MarkLayoutForRebuild(*this);
    }
}

void RectTransform::RefitChildren() {
    for (Transform* child : Children()) {
        if (RectTransform* rect = Of(child)) {
            rect->Refit();
        }
    }
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
    // Without a camera, world x and y are screen pixels already and the depth is dropped.
    return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

} // namespace Host
