/*
 * Gives the cross promotion's icon, banner cell and popup their common behaviour and leaves layout
 * to subclasses. A concrete popup supplies the screen size, the popup size and the cells, which
 * Init asks for in a fixed order. Cells point back to their popup and share its manager, so a
 * press on a banner can show the popup's activity view and later close it.
 */
#pragma once

#include "framework/ui/controllers/UIViewController.h"
#include "host/scene/Component.h"

namespace Host {
class Transform;
}

namespace Orvane::CrossPromotion {

class CrossPromotionManager;
class BaseCrossPromoPopupController;

/// The icon that opens the promotion's popup.
class BaseCrossPromoButtonController : public Host::Component {
public:
    /// Places a copy of the template under the parent and initialises its button.
    static BaseCrossPromoButtonController* Create(std::shared_ptr<CrossPromotionManager> manager,
                                                  const Host::SceneObject& original, Host::Transform* parent,
                                                  bool rescale);

    // Create calls this on the new copy, so an override that still wants the impression reported
    // has to call the base.
    virtual void Init(std::shared_ptr<CrossPromotionManager> manager, bool rescale);
    void OnPressButton();

    void DescribeMessages(Host::Messages& messages) override;

protected:
    std::shared_ptr<CrossPromotionManager> m_manager;
};

/// One banner of the popup.
class BaseCrossPromoCellController : public Host::Component {
public:
    virtual void InitCell(std::shared_ptr<CrossPromotionManager> manager, BaseCrossPromoPopupController& popup,
                          int bannerId, int position);
    // Runs on every Update. An override can call SendVisibilityEvent whenever the banner is in
    // view, since repeated calls report nothing more.
    virtual void CheckVisibility() {}
    virtual void SetBannerGrey() {}
    virtual void SetBannerWhite() {}

    void OnClickBanner() { OnButtonPressed(); }
    void OnButtonPressed();
    /// Once for each cell.
    void SendVisibilityEvent();

    void Update() override { CheckVisibility(); }
    void Describe(Host::Fields& fields) override;

protected:
    // Optional: InitCell switches it only when it is set.
    Host::Ref<Host::SceneObject> m_newGameFlag;
    int m_bannerId = 0;
    int m_position = 0;
    // Decides what a press does to the activity view and is passed on with the click event;
    // InitCell derives it from the banner's data.
    bool m_selfGame = false;
    bool m_isNew = false;
    std::shared_ptr<CrossPromotionManager> m_manager;
    Host::Ref<BaseCrossPromoPopupController> m_popup;
    // Set by the first report and not reset by InitCell, so a cell that is initialised again does
    // not report a second impression.
    bool m_sentTrack = false;
};

/// The popup that lists the promoted games, sized from the screen and the promotion.
class BaseCrossPromoPopupController : public GUIControl::UIViewController {
public:
    static constexpr int _iphone4HorizontalMargin = 47;
    static constexpr int _defaultHorizontalMargin = 135;
    static constexpr int _iphone4VerticalMargin = 23;
    static constexpr int _defaultVerticalMargin = 60;

    BaseCrossPromoPopupController() { IsFullScreen = false; }

    // An override should set up whatever its SetPopupSize and CreateCells need before it calls the
    // base, which calls both.
    virtual void Init(std::shared_ptr<CrossPromotionManager> manager, std::function<void()> closeCallback);
    virtual Host::Vector2 GetScreenSize() const = 0;
    virtual Host::Vector2 GetPopupSize() const = 0;
    virtual void SetPopupSize() = 0;
    virtual void CreateCells() = 0;

    /// Reports the time shown, lets the close callback take the popup away, and lets go of the pictures.
    void OnClose();
    // Closing through the controller takes the same path as the OnClose message, so both report
    // the time shown.
    void Close() override { OnClose(); }
    void SetActivityView(bool visible);

    [[nodiscard]] const std::shared_ptr<CrossPromotionManager>& Manager() const { return m_manager; }
    [[nodiscard]] float MinHorizontalMargin() const { return m_minHorizontalMargin; }
    [[nodiscard]] float MinVerticalMargin() const { return m_minVerticalMargin; }
    [[nodiscard]] float CellWidth() const { return m_cellWidth; }
    [[nodiscard]] float CellHeight() const { return m_cellHeight; }

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

protected:
    void SetMargins();

    Host::Ref<Host::SceneObject> m_activityView;
    std::shared_ptr<CrossPromotionManager> m_manager;
    // Both are zero until SetMargins has run inside Init.
    float m_minHorizontalMargin = 0, m_minVerticalMargin = 0;
    // This class only hands these out and does not compute them, so they stay zero unless a
    // subclass sets them.
    float m_cellWidth = 0, m_cellHeight = 0;
    std::function<void()> m_closeCallback;
    // Taken in Init; OnClose subtracts it from the current timestamp to get the time shown.
    std::int64_t m_timeOpened = 0;
};

} // namespace Orvane::CrossPromotion
