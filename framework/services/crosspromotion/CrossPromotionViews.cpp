/*
 * Runs the cross promotion's icon, its popup and the banner cells, and reports what the player
 * sees and presses to one shared CrossPromotionManager. Pressing the icon asks the manager to open
 * the popup; pressing a cell hands the manager a callback that closes it again. Init or InitCell
 * has to run first, since the press and close handlers do nothing until a manager is set.
 */
#include "framework/services/crosspromotion/CrossPromotionViews.h"

#include "framework/core/utils/TimeUtils.h"
#include "framework/services/crosspromotion/CrossPromotionManager.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

#include <cmath>

namespace Orvane::CrossPromotion {

BaseCrossPromoButtonController* BaseCrossPromoButtonController::Create(std::shared_ptr<CrossPromotionManager> manager,
                                                                       const Host::SceneObject& original,
                                                                       Host::Transform* parent, bool rescale) {
    Host::SceneObject& icon = Host::Instantiate(original, parent, Host::Keep::Local);
    icon.GetTransform().SetLocalPosition(Host::Vector3(0));
    icon.GetTransform().SetLocalScale(Host::Vector3(1));
    auto* button = icon.GetComponent<BaseCrossPromoButtonController>();
    // A template without this component still leaves its copy under the parent, but the caller
    // gets null and no impression is reported.
    if (button != nullptr) {
        button->Init(std::move(manager), rescale);
    }
    return button;
}

// The manager must not be null, as the impression is sent at once. The base ignores the rescale
// flag.
void BaseCrossPromoButtonController::Init(std::shared_ptr<CrossPromotionManager> manager, bool) {
    m_manager = std::move(manager);
    m_manager->SendIconImpressedEvent();
}

void BaseCrossPromoButtonController::OnPressButton() {
    if (m_manager) {
        m_manager->SendIconClickedEvent();
        m_manager->TryOpenPopup();
    }
}

void BaseCrossPromoButtonController::DescribeMessages(Host::Messages& messages) {
    messages("OnPressButton", this, &BaseCrossPromoButtonController::OnPressButton);
}

void BaseCrossPromoCellController::InitCell(std::shared_ptr<CrossPromotionManager> manager,
                                            BaseCrossPromoPopupController& popup, int bannerId, int position) {
    m_manager = std::move(manager);
    m_popup = &popup;
    m_bannerId = bannerId;
    m_position = position;
    // Without promotion data, or with an id it does not hold, the cell counts neither as the
    // current game nor as new.
    const CrossPromotionBannerData* banner = m_manager->Data() ? m_manager->Data()->BannerInfo.Find(bannerId) : nullptr;
    m_selfGame = banner != nullptr && banner->CurrentGame;
    m_isNew = banner != nullptr && banner->ShowRibbon;
    if (m_newGameFlag) {
        m_newGameFlag->SetActive(m_isNew);
    }
}

void BaseCrossPromoCellController::OnButtonPressed() {
    if (!m_manager || !m_popup) {
        return;
    }
    // The activity view is shown for another game and hidden for the current one. The callback
    // keeps its own reference to the popup and tests it, because the popup may be gone by the time
    // the manager calls back.
    m_popup->SetActivityView(!m_selfGame);
    m_manager->SendBannerClickedEvent(m_bannerId, m_position, !m_selfGame, m_selfGame, [popup = m_popup] {
        if (popup) {
            popup->OnClose();
        }
    });
}

void BaseCrossPromoCellController::SendVisibilityEvent() {
    // The manager is tested first, so a call before InitCell does not use up the single report.
    if (m_manager && !std::exchange(m_sentTrack, true)) {
        m_manager->SendBannerImpressedEvent(m_bannerId, m_position);
    }
}

void BaseCrossPromoCellController::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("newGameFlag", m_newGameFlag);
}

void BaseCrossPromoPopupController::Init(std::shared_ptr<CrossPromotionManager> manager,
                                         std::function<void()> closeCallback) {
    m_manager = std::move(manager);
    m_closeCallback = std::move(closeCallback);
    m_timeOpened = Utils::TimeUtils::Timestamp();
    SetActivityView(false);
    // Margins come before SetPopupSize and CreateCells so that the overrides of those two can read
    // them.
    SetMargins();
    SetPopupSize();
    CreateCells();
    m_manager->SendPopupImpressedEvent();
}

void BaseCrossPromoPopupController::OnClose() {
    if (!m_manager) {
        return;
    }
    // The close callback may destroy this popup, so manager and callback are copied to locals and
    // no member is touched after the call.
    const auto manager = m_manager;
    manager->SendPopupClosedEvent(Utils::TimeUtils::Timestamp() - m_timeOpened);
    if (const auto close = m_closeCallback) {
        close();
    }
    manager->DisposePopupTextures();
}

void BaseCrossPromoPopupController::SetActivityView(bool visible) {
    if (m_activityView) {
        m_activityView->SetActive(visible);
    }
}

void BaseCrossPromoPopupController::SetMargins() {
    // The phones of that shape have little room around the popup.
    const Host::Vector2 screen = GetScreenSize();
    // A ratio within 0.01 of 1.5 takes the small margins: 960 by 640 gives 47 and 23, while 1136
    // by 640 is 1.775 and gets 135 and 60. A height of zero skips the division and takes the
    // defaults.
    const bool narrow = screen.y > 0 && std::abs(screen.x / screen.y - 1.5f) < 0.01f;
    m_minHorizontalMargin = static_cast<float>(narrow ? _iphone4HorizontalMargin : _defaultHorizontalMargin);
    m_minVerticalMargin = static_cast<float>(narrow ? _iphone4VerticalMargin : _defaultVerticalMargin);
}

void BaseCrossPromoPopupController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("activityView", m_activityView);
}

void BaseCrossPromoPopupController::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnClose", this, &BaseCrossPromoPopupController::OnClose);
}

} // namespace Orvane::CrossPromotion
