/*
 * Shows a popup with a scrolling list of banners. SetPopupSize shapes the popup so that
 * PopupHeightFactor cells are in view, and leaves the cell measures that CreateCells gives to the
 * prototype, so sizing must come before creation. The prototype is then cloned for each banner,
 * and InitCell fills the clone with pictures and works out its place in the list. CheckVisibility
 * compares that place with the scroll position.
 */
#include "game/widgets/CrossPromo.h"

#include "framework/services/crosspromotion/CrossPromotionManager.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

#include <cmath>

namespace M3Core {
namespace {

using Host::Vector2;
using Orvane::CrossPromotion::CrossPromotionManager;

constexpr Host::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Host::Color kWhite{1, 1, 1, 1};

} // namespace

void CrossPromoUIUtils::SetImage(Host::Image* image, const std::shared_ptr<const Host::Texture>& texture) {
    if (image == nullptr || !texture) {
        return;
    }
    const auto sprite = Host::Sprite::FromTexture(texture);
    sprite->pivot = _defaultSpritePivot;
    image->SetSprite(sprite);
}

void CrossPromoCellController::InitCell(std::shared_ptr<CrossPromotionManager> manager,
                                        Orvane::CrossPromotion::BaseCrossPromoPopupController& popup, int bannerId,
                                        int position) {
    BaseCrossPromoCellController::InitCell(manager, popup, bannerId, position);
    const auto& data = *manager->Data();
    const float banners = static_cast<float>(data.BannerInfo.size());
    // The part of the list's height that one cell takes, counting the separators between cells.
    // Three banners with a separator ratio of 0.5 give 1 / (3 + 1) = 0.25.
    const float share = 1 / (banners + m_separatorRatio * (banners - 1));
    // A point just above the middle of the cell, on a scale from 0 at the bottom of the list to 1
    // at its top. In the same example position 1 gives 1 - 0.375 - 0.1225 = 0.5025.
    m_visibilityPointInScroll = 1 - static_cast<float>(position) * share * (1 + m_separatorRatio) - 0.49f * share;

    if (const auto* banner = data.BannerInfo.Find(bannerId)) {
        CrossPromoUIUtils::SetImage(m_bannerImage.Get(), manager->GetTexture2DForPopupImage(banner->BgImage));
        CrossPromoUIUtils::SetImage(m_iconImage.Get(), manager->GetTexture2DForPopupImage(banner->IconImage));
        CrossPromoUIUtils::SetImage(m_buttonImage.Get(), manager->GetTexture2DForPopupImage(banner->ButtonTextImage));
    }
    for (const Host::Ref<Host::Button>& button : m_buttons) {
        if (button) {
            // Cleared first, so that a second InitCell does not make one click count twice.
            button->Clicked.Clear();
            button->Clicked.Add(this, &CrossPromoCellController::OnClickBanner);
        }
    }
}

void CrossPromoCellController::CheckVisibility() {
    if (!m_manager || !m_manager->Data() || !m_scrollContainer || m_manager->Data()->BannerInfo.empty()) {
        return;
    }
    // The height of the view as a part of the list: a factor of 1.5 and three banners give 0.5.
    // The test for an empty list above keeps this from dividing by zero.
    const float shown = m_manager->Data()->PopupHeightFactor / static_cast<float>(m_manager->Data()->BannerInfo.size());
    const float scrolled = m_scrollContainer->NormalizedPosition().y;
    // The left side is the lower edge of the view, measured down from the top. With 0.5 shown and
    // the list at its top, where scrolled is 1, it is 0.5 and reaches a point of 0.5025, which
    // lies at a depth of 0.4975. The upper edge is not tested, so a cell scrolled past still
    // counts.
    if (shown + (1 - shown) * (1 - scrolled) >= 1 - m_visibilityPointInScroll) {
        SendVisibilityEvent();
    }
}

void CrossPromoCellController::SetBannerGrey() {
    if (m_bannerImage) {
        m_bannerImage->color = kGrey;
    }
}

void CrossPromoCellController::SetBannerWhite() {
    if (m_bannerImage) {
        m_bannerImage->color = kWhite;
    }
}

void CrossPromoCellController::SetElementsSize(float width, float height, Host::RectTransform* separator,
                                               float separatorRatio) {
    const float scale = width / _defaultBannerWidth;
    m_separatorRatio = separatorRatio;
    auto& layout = Owner().GetOrAddComponent<Host::LayoutElement>();
    // Axis 0 is the width and axis 1 the height.
    layout.SetMinSize(0, width);
    layout.SetPreferredSize(0, width);
    layout.SetMinSize(1, height);
    layout.SetPreferredSize(1, height);
    if (separator != nullptr) {
        auto& separatorLayout = separator->Owner().GetOrAddComponent<Host::LayoutElement>();
        separatorLayout.SetMinSize(0, width);
        separatorLayout.SetPreferredSize(0, width);
        separatorLayout.SetMinSize(1, height * separatorRatio);
        separatorLayout.SetPreferredSize(1, height * separatorRatio);
    }

    const float iconEdge = (_iconSize + _iconMargin) * scale;
    if (m_iconImage) {
        auto& icon = static_cast<Host::RectTransform&>(m_iconImage->GetTransform());
        icon.SetAnchors({0, 1}, {0, 1});
        // Offsets run from the top left corner, with y negative downwards: an icon of 100 with a
        // margin of 10 at scale 2 spans (20, -220) to (220, -20).
        icon.SetOffsets({_iconMargin * scale, -iconEdge}, {iconEdge, -_iconMargin * scale});
    }
    if (m_newGameFlag) {
        auto* ribbon = dynamic_cast<Host::RectTransform*>(&m_newGameFlag->GetTransform());
        if (ribbon != nullptr && ribbon->OffsetMin().y != 0) {
            // Scales the ribbon so that its lower edge lines up with the icon's: a minimum of
            // (-50, -110) with an edge of 220 is doubled to (-100, -220). The test for 0 above
            // guards this division.
            const float factor = std::abs(iconEdge / ribbon->OffsetMin().y);
            const Vector2 min = ribbon->OffsetMin(), max = ribbon->OffsetMax();
            ribbon->SetAnchors({1, 1}, {1, 1});
            ribbon->SetOffsets({-std::abs(factor * min.x), -iconEdge},
                               {std::abs(factor * max.x), std::abs(factor * max.y)});
        }
    }
    if (m_buttonContainer) {
        // Half the button's height, capped at three quarters of the height of its centre above the
        // bottom, so the lower edge stays above it. For a height of 200 and a percent of 0.2 the
        // cap is 30, which makes a button of 180 by 60.
        const float half = 0.75f * std::min(_buttonHeight * scale, _buttonBottomMarginToCenterPercent * height);
        const Vector2 centre{_buttonLeftMarginToCenterPercent, _buttonBottomMarginToCenterPercent};
        m_buttonContainer->SetAnchors(centre, centre);
        m_buttonContainer->SetOffsets({-3 * half, -half}, {3 * half, half});
    }
}

void CrossPromoCellController::Describe(Host::Fields& fields) {
    BaseCrossPromoCellController::Describe(fields);
    fields("scrollContainer", m_scrollContainer);
    fields("bannerImage", m_bannerImage);
    fields("iconImage", m_iconImage);
    fields("buttonImage", m_buttonImage);
    fields("buttonContainer", m_buttonContainer);
    fields("buttons", m_buttons);
    // Set on the prototype when it is sized, and carried into every copy of it.
    fields("separatorRatio", m_separatorRatio);
}

void CrossPromoPopupController::Init(std::shared_ptr<CrossPromotionManager> manager,
                                     std::function<void()> closeCallback) {
    BaseCrossPromoPopupController::Init(manager, std::move(closeCallback));
    CrossPromoUIUtils::SetImage(m_titleImage.Get(),
                                manager->GetTexture2DForPopupImage(manager->Data()->PopupTitleImage));
    if (m_closeButton) {
        m_closeButton->Clicked.Clear();
        m_closeButton->Clicked.Add(this, &CrossPromoPopupController::OnClose);
    }
}

Vector2 CrossPromoPopupController::GetScreenSize() const {
    return {static_cast<float>(Host::GetScreen().width), static_cast<float>(Host::GetScreen().height)};
}

Vector2 CrossPromoPopupController::GetPopupSize() const {
    return m_mainContainer ? GetSize(*m_mainContainer) : Vector2(0);
}

void CrossPromoPopupController::SetPopupSize() {
    // Measured before, because the wanted ratio needs the cell height, and again afterwards,
    // because the new popup size can change the width of the list.
    UpdateCellMeasures();
    const Vector2 size = GetSizeToFit(CalculateDesiredAspecRatio());
    if (m_mainContainer) {
        m_mainContainer->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        m_mainContainer->SetOffsets(-size / 2.0f, size / 2.0f);
    }
    UpdateCellMeasures();
}

void CrossPromoPopupController::CreateCells() {
    if (!m_cellPrototype) {
        return;
    }
    m_cellPrototype->Owner().SetActive(false);
    if (m_separatorPrototype) {
        m_separatorPrototype->Owner().SetActive(false);
    }
    // Sized before it is copied, so that the clones take the sizes along.
    m_cellPrototype->SetElementsSize(m_cellWidth, m_cellHeight, m_separatorPrototype.Get(), m_separatorCellRatio);
    int position = 0;
    for (const auto& [uid, banner] : m_manager->Data()->BannerInfo) {
        // A separator precedes each cell but the first, so three banners get two.
        if (position > 0 && m_separatorPrototype) {
            Clone(m_separatorPrototype->Owner());
        }
        Clone(m_cellPrototype->Owner())
            .GetComponent<CrossPromoCellController>()
            ->InitCell(m_manager, *this, uid, position);
        ++position;
    }
}

void CrossPromoPopupController::Update() {
    // The list has its size only after a layout pass.
    if (m_framesUntilTop > 0 && --m_framesUntilTop == 0 && m_cellContainer) {
        // Reached when the counter falls to 0 and not on the frames after, so later scrolling is
        // left alone. StopMovement keeps leftover motion from carrying the list off its top.
        if (auto* scroll = m_cellContainer->Owner().GetComponent<Host::ScrollRect>()) {
            scroll->SetNormalizedPosition(1, 1);
            scroll->StopMovement();
        }
    }
}

void CrossPromoPopupController::Describe(Host::Fields& fields) {
    BaseCrossPromoPopupController::Describe(fields);
    fields("mainContainer", m_mainContainer);
    fields("cellContainer", m_cellContainer);
    fields("cellPrototype", m_cellPrototype);
    fields("separatorPrototype", m_separatorPrototype);
    fields("separatorCellRatio", m_separatorCellRatio);
    fields("titleImage", m_titleImage);
    fields("closeButton", m_closeButton);
}

Vector2 CrossPromoPopupController::GetSize(const Host::RectTransform& rect) const {
    const Vector2 size{rect.GetRect().width, rect.GetRect().height};
    if (size.x != 0 || size.y != 0) {
        return size;
    }
    // A rect without a size yet is estimated from its anchors: a span of 0.8 by 0.8 on a reference
    // of 1000 by 2000 gives 800 by 1600.
    return GetOriginalSize(rect);
}

Vector2 CrossPromoPopupController::GetOriginalSize(const Host::RectTransform& rect) const {
    return (rect.AnchorMax() - rect.AnchorMin()) * ReferenceResolution();
}

Vector2 CrossPromoPopupController::ReferenceResolution() const {
    const auto* canvas = Owner().GetComponentInParent<Host::Canvas>();
    return canvas != nullptr ? canvas->RootCanvas().referenceResolution : GetScreenSize();
}

void CrossPromoPopupController::UpdateCellMeasures() {
    const auto& data = *m_manager->Data();
    m_cellWidth = m_cellContainer ? GetSize(*m_cellContainer).x : 0;
    m_cellHeight = m_cellWidth / data.AspectRatio;
}

float CrossPromoPopupController::CalculateDesiredAspecRatio() const {
    const float factor = m_manager->Data()->PopupHeightFactor;
    // The cells in view plus the separators between them: a factor of 2.5, a cell height of 100
    // and a separator ratio of 0.1 give 250 + 10 * 2 = 270.
    const float list = m_cellHeight * factor + m_cellHeight * m_separatorCellRatio * (std::ceil(factor) - 1);
    const float containerHeight = m_cellContainer ? GetSize(*m_cellContainer).y : 0;
    const Vector2 popup = GetPopupSize();
    // Scales the whole popup as the list has to change: if 270 is wanted, and the list is 300 high
    // in a popup of 400, the result is 360.
    const float height = containerHeight > 0 ? list / containerHeight * popup.y : list;
    // Falls back on 1 and not 0, since GetSizeToFit divides by the ratio.
    return height > 0 ? popup.x / height : 1;
}

Vector2 CrossPromoPopupController::GetSizeToFit(float ratio) const {
    const Vector2 reference = ReferenceResolution();
    const float width = reference.x - 2 * m_minHorizontalMargin;
    const float height = reference.y - 2 * m_minVerticalMargin;
    // The largest box of that ratio inside the margins: with 1000 by 800 free, a ratio of 1 would
    // need a height of 1000, so the height sets the limit and the result is 800 by 800.
    return width / ratio > height ? Vector2(height * ratio, height) : Vector2(width, width / ratio);
}

Host::SceneObject& CrossPromoPopupController::Clone(const Host::SceneObject& prototype) {
    Host::Transform* parent = prototype.GetTransform().Parent();
    Host::SceneObject& clone = Host::Instantiate(prototype, parent, Host::Keep::Local);
    clone.GetTransform().SetLocalScale(prototype.GetTransform().LocalScale());
    clone.SetActive(true);
    return clone;
}

} // namespace M3Core
