/*
 * Adapts layout components to the shape of the screen. A variant holds a band of width-to-height
 * ratios and one moment; an adapter asks it at awake, enable and start whether the screen lies in
 * the band and the moment matches, and if so overwrites its target with stored values. FindTarget
 * runs in Awake, and its result is kept for later calls of Adapt. The old values are not saved, so
 * an adaptation stays when the screen later leaves the band.
 */
#include "game/widgets/AspectRatio.h"

#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/RectTransform.h"

#include <limits>

namespace M3Core {

// Works in 64-bit integers, so width times 100 cannot overflow, and the division drops the rest:
// 1920 by 1080 gives 192000 / 1080 = 177, hence 1.77, the same as 16 by 9.
float AspectRatioVariant::CalculateAspectRatio(int width, int height) {
    if (width < 1 || height < 1) {
        return 0;
    }
    // Whole hundredths, so that near-equal screens fall on the same side of a band's end.
    return static_cast<float>(static_cast<std::int64_t>(width) * 100 / height) / 100.0f;
}

// Drops the fraction of both sides first, so a side of 0.5 counts as 0 and makes the result 0.
float AspectRatioVariant::CalculateAspectRatio(float width, float height) {
    return CalculateAspectRatio(static_cast<int>(width), static_cast<int>(height));
}

bool AspectRatioVariant::MustBeAdjusted(Moment moment) const {
    const Host::Screen& screen = Host::GetScreen();
    const float ratio = CalculateAspectRatio(screen.width, screen.height);
    // Both ends are excluded: with a minimum of 16 by 9, a 1920 by 1080 screen compares 1.77 with
    // 1.77 and stays outside.
    return ratio > m_minRatio && ratio < m_maxRatio && moment == MomentToAdjust;
}

void AspectRatioVariant::OnLoaded() {
    constexpr float kMax = std::numeric_limits<float>::max();
    const float min = CalculateAspectRatio(MinAspectRatio.x, MinAspectRatio.y);
    const float max = CalculateAspectRatio(MaxAspectRatio.x, MaxAspectRatio.y);
    // A pair without a usable ratio leaves its end of the band open. The lower end becomes the
    // most negative float and not 0, since a screen ratio of 0 would fail the strict test against
    // 0.
    m_minRatio = min == 0 ? -kMax : min;
    m_maxRatio = max == 0 ? kMax : max;
}

void AspectRatioVariant::Describe(Host::Fields& fields) {
    fields("minAspectRatio", MinAspectRatio);
    fields("maxAspectRatio", MaxAspectRatio);
    fields("momentToAdjust", MomentToAdjust);
}

namespace AspectRatioAdapters {

void AspectRatioAdapter::Awake() {
    // The target comes first, since a variant set to OnAwake calls Adapt in the very next step.
    FindTarget();
    AdaptAt(AspectRatioVariant::Moment::OnAwake);
}

void AspectRatioAdapter::OnEnable() {
    AdaptAt(AspectRatioVariant::Moment::OnEnable);
}

void AspectRatioAdapter::Start() {
    AdaptAt(AspectRatioVariant::Moment::OnStart);
}

void AspectRatioAdapter::AdaptAt(AspectRatioVariant::Moment moment) {
    // Without a variant nothing is adapted here, nor with one set to OnDemand, a moment that none
    // of the three callers passes.
    if (m_aspectRatioVariant && m_aspectRatioVariant->MustBeAdjusted(moment)) {
        Adapt();
    }
}

void AspectRatioAdapter::Describe(Host::Fields& fields) {
    fields("aspectRatioVariant", m_aspectRatioVariant);
}

void AdaptContentSizeFitterToAspectRatio::FindTarget() {
    m_contentSizeFitter = Owner().GetComponent<Host::ContentSizeFitter>();
}

void AdaptContentSizeFitterToAspectRatio::Adapt() {
    if (m_contentSizeFitter) {
        m_contentSizeFitter->SetFit(Host::kHorizontal, m_horizontalFit);
        m_contentSizeFitter->SetFit(Host::kVertical, m_verticalFit);
    }
}

void AdaptContentSizeFitterToAspectRatio::Describe(Host::Fields& fields) {
    AspectRatioAdapter::Describe(fields);
    fields("horizontalFit", m_horizontalFit);
    fields("verticalFit", m_verticalFit);
}

void AdaptLayoutGroupToAspectRatio::RectOffsetStruct::Describe(Host::Fields& fields) {
    fields("left", left);
    fields("right", right);
    fields("top", top);
    fields("bottom", bottom);
}

void AdaptLayoutGroupToAspectRatio::FindTarget() {
    m_horizontalLayoutGroup = Owner().GetComponent<Host::HorizontalLayoutGroup>();
    m_verticalLayoutGroup = Owner().GetComponent<Host::VerticalLayoutGroup>();
}

template <class Wanted, class Other>
Host::HorizontalOrVerticalLayoutGroup* AdaptLayoutGroupToAspectRatio::Replace(Host::Ref<Other>& other,
                                                                              Host::Ref<Wanted>& wanted) {
    // The old group goes at once, before the new one is added, so the object does not hold both
    // together. Nothing is copied from it; Adapt fills in the new one.
    Host::DestroyImmediate(other.Get());
    other = nullptr;
    wanted = &Owner().AddComponent<Wanted>();
    return wanted.Get();
}

// Can change the object: with a horizontal group and a vertical m_layout it destroys the row and
// adds a column. The references change too, so a second call takes the second branch and returns
// that column as it is.
Host::HorizontalOrVerticalLayoutGroup* AdaptLayoutGroupToAspectRatio::GetWantedLayoutGroup() {
    if (m_horizontalLayoutGroup) {
        return m_layout == LayoutType::Horizontal ? m_horizontalLayoutGroup.Get()
                                                  : Replace(m_horizontalLayoutGroup, m_verticalLayoutGroup);
    }
    if (m_verticalLayoutGroup) {
        return m_layout == LayoutType::Vertical ? m_verticalLayoutGroup.Get()
                                                : Replace(m_verticalLayoutGroup, m_horizontalLayoutGroup);
    }
    return nullptr;
}

void AdaptLayoutGroupToAspectRatio::Adapt() {
    Host::HorizontalOrVerticalLayoutGroup* group = GetWantedLayoutGroup();
    if (group == nullptr) {
        return;
    }
    group->SetPadding({.left = static_cast<float>(m_padding.left),
                       .top = static_cast<float>(m_padding.top),
                       .right = static_cast<float>(m_padding.right),
                       .bottom = static_cast<float>(m_padding.bottom)});
    group->SetChildAlignment(m_childAlignment);
    group->SetSpacing(m_spacing);
    group->SetChildControl(Host::kHorizontal, m_childControlWidth);
    group->SetChildControl(Host::kVertical, m_childControlHeight);
    group->SetChildForceExpand(Host::kHorizontal, m_childForceExpandWidth);
    group->SetChildForceExpand(Host::kVertical, m_childForceExpandHeight);
}

void AdaptLayoutGroupToAspectRatio::Describe(Host::Fields& fields) {
    AspectRatioAdapter::Describe(fields);
    fields("layout", m_layout);
    fields("padding", m_padding);
    fields("spacing", m_spacing);
    fields("childAlignment", m_childAlignment);
    fields("childControlWidth", m_childControlWidth);
    fields("childControlHeight", m_childControlHeight);
    fields("childForceExpandWidth", m_childForceExpandWidth);
    fields("childForceExpandHeight", m_childForceExpandHeight);
}

void AdaptRectTransformToAspectRatio::FindTarget() {
    m_rectTransform = Owner().GetComponent<Host::RectTransform>();
}

void AdaptRectTransformToAspectRatio::Adapt() {
    if (!m_rectTransform) {
        return;
    }
    Host::RectTransform& rect = *m_rectTransform;
    // Anchors are set before the size, which is applied against the current anchors. The x and y
    // of m_rect serve as the anchored position.
    rect.SetAnchors(m_min, m_max);
    rect.SetPivot(m_pivot);
    rect.SetRotation(Host::FromEuler(m_rotation));
    rect.SetLocalScale(m_scale);
    rect.SetAnchoredPosition({m_rect.x, m_rect.y});
    rect.SetSizeWithCurrentAnchors(Host::kHorizontal, m_rect.width);
    rect.SetSizeWithCurrentAnchors(Host::kVertical, m_rect.height);
}

void AdaptRectTransformToAspectRatio::Describe(Host::Fields& fields) {
    AspectRatioAdapter::Describe(fields);
    fields("rect", m_rect);
    fields("anchorMin", m_min);
    fields("anchorMax", m_max);
    fields("pivot", m_pivot);
    fields("rotation", m_rotation);
    fields("scale", m_scale);
}

void AdaptTransformToAspectRatio::Adapt() {
    // Needs no FindTarget and no null check, as GetTransform gives a reference.
    Host::Transform& transform = GetTransform();
    transform.SetLocalPosition(m_position);
    transform.SetLocalEulerAngles(m_rotation);
    transform.SetLocalScale(m_scale);
}

void AdaptTransformToAspectRatio::Describe(Host::Fields& fields) {
    AspectRatioAdapter::Describe(fields);
    fields("position", m_position);
    fields("rotation", m_rotation);
    fields("scale", m_scale);
}

} // namespace AspectRatioAdapters
} // namespace M3Core
