#pragma once

#include "framework/services/crosspromotion/CrossPromotionViews.h"

namespace Host {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Texture;
} // namespace Host

namespace M3Core {

/// Puts the promotion's pictures on images.
namespace CrossPromoUIUtils {

inline constexpr Host::Vector2 _defaultSpritePivot{0.5f, 0.5f};

/// A missing texture leaves the image as it was.
void SetImage(Host::Image* image, const std::shared_ptr<const Host::Texture>& texture);

} // namespace CrossPromoUIUtils

/// A banner of the popup: background, the game's icon, a button and the new-game ribbon, sized from the width.
class CrossPromoCellController : public Orvane::CrossPromotion::BaseCrossPromoCellController {
public:
    static constexpr float _defaultBannerWidth = 800;
    static constexpr float _iconSize = 128;
    static constexpr float _iconMargin = 10;
    static constexpr float _buttonHeight = 64;
    static constexpr float _buttonLeftMarginToCenterPercent = 0.73f;
    static constexpr float _buttonBottomMarginToCenterPercent = 0.2f;

    void InitCell(std::shared_ptr<Orvane::CrossPromotion::CrossPromotionManager> manager,
                  Orvane::CrossPromotion::BaseCrossPromoPopupController& popup, int bannerId, int position) override;
    void CheckVisibility() override;
    void SetBannerGrey() override;
    void SetBannerWhite() override;

    void SetElementsSize(float width, float height, Host::RectTransform* separator, float separatorRatio);
    [[nodiscard]] float VisibilityPointInScroll() const { return m_visibilityPointInScroll; }

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::ScrollRect> m_scrollContainer;
    Host::Ref<Host::Image> m_bannerImage, m_iconImage, m_buttonImage;
    Host::Ref<Host::RectTransform> m_buttonContainer;
    std::vector<Host::Ref<Host::Button>> m_buttons;
    float m_visibilityPointInScroll = 0;
    float m_separatorRatio = 0;
};

/// The popup of promoted games: a title picture and a scrolling list of banners with separators.
class CrossPromoPopupController : public Orvane::CrossPromotion::BaseCrossPromoPopupController {
public:
    void Init(std::shared_ptr<Orvane::CrossPromotion::CrossPromotionManager> manager,
              std::function<void()> closeCallback) override;
    Host::Vector2 GetScreenSize() const override;
    Host::Vector2 GetPopupSize() const override;
    void SetPopupSize() override;
    void CreateCells() override;

    void OnEnable() override { m_framesUntilTop = 2; }
    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] Host::Vector2 GetSize(const Host::RectTransform& rect) const;
    /// What the anchors give on the virtual screen.
    [[nodiscard]] Host::Vector2 GetOriginalSize(const Host::RectTransform& rect) const;
    [[nodiscard]] Host::Vector2 ReferenceResolution() const;
    void UpdateCellMeasures();
    [[nodiscard]] float CalculateDesiredAspecRatio() const;
    [[nodiscard]] Host::Vector2 GetSizeToFit(float ratio) const;
    Host::SceneObject& Clone(const Host::SceneObject& prototype);

    Host::Ref<Host::RectTransform> m_mainContainer, m_cellContainer, m_separatorPrototype;
    Host::Ref<CrossPromoCellController> m_cellPrototype;
    float m_separatorCellRatio = 0;
    Host::Ref<Host::Image> m_titleImage;
    Host::Ref<Host::Button> m_closeButton;
    int m_framesUntilTop = 0;
};

} // namespace M3Core
