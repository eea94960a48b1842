/*
 * Drives a booster's cell from three flags: locked, free for a time, and selected. Init settles
 * the first two and draws the cell. A click does not change the selection here; it is only
 * reported, and UpdateSelectedState is left to the listener. Each frame Update checks a running
 * free use and turns the cell back into an ordinary one when the time is up. Init must come before
 * the selection calls, which use the inventory and booster it stores.
 */
#include "game/level/popups/BoosterItemCell.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "game/economy/BoostersManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Texts.h"
#include "game/widgets/TimeFormatUtils.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"

namespace M3Core {

void BoosterItemCell::Init(std::shared_ptr<BoostersManager> inventory, const BoosterConfig& booster, int currentLevel,
                           int indexButton) {
    m_boostersManager = std::move(inventory);
    // Only the address is kept, so the config must outlive the cell.
    m_booster = &booster;
    m_boosterActive->SetName(m_boosterActive->Name() + "_" + std::to_string(indexButton));
    m_imageResource->SetSprite(booster.Type()->SpriteUI());
    // Either condition opens the booster. With an unlock level of 10, level 10 is enough, and
    // level 9 needs the inventory to report it unlocked. A locked cell returns before the free use
    // is looked up.
    if (currentLevel < booster.UnlockLevel && !m_boostersManager->IsBoosterUnlocked(booster.Id())) {
        m_unlockLevelText->SetText(Translate(LocalizationKeys::kLevelX, booster.UnlockLevel));
        SetDisableState();
        return;
    }
    // Comes before the calls below because they read it: with a free use running,
    // UpdateSelectedState(false) still selects the cell.
    m_unlimited = m_boostersManager->IsSemidurableActive(booster.Id());
    UpdateBoosterState(m_boostersManager->GetBoosterAmount(booster.Id()));
    UpdateSelectedState(false);
    UpdateSemidurable();
}

void BoosterItemCell::SetDisableState() {
    m_inactive = true;
    m_boosterInactive->SetActive(true);
    m_boosterActive->SetActive(false);
}

// Changes the views but not m_isSelected, so both calls in this class are followed by
// UpdateSelectedState, which brings the two together.
void BoosterItemCell::UpdateBoosterState(int amount) {
    m_boosterInactive->SetActive(false);
    m_boosterActive->SetActive(true);
    m_boosterHasEnoughObj->SetActive(amount > 0);
    m_boosterShop->SetActive(amount < 1);
    m_boosterAmount->SetText(std::to_string(amount));
    m_boosterSelected->SetActive(false);
    m_boosterUnlimited->SetActive(m_unlimited);
}

void BoosterItemCell::UpdateSelectedState(bool active) {
    if (m_inactive) {
        return;
    }
    const int amount = m_boostersManager->GetBoosterAmount(m_booster->Id());
    m_isSelected = active || m_unlimited;
    m_boosterAmount->SetText(std::to_string(amount));
    // A free use counts as selected and gets the selected background, but shows its own mark
    // instead of the selection's. The amount and the shop appear only on an unselected cell: with
    // 3 owned the amount, with 0 the shop.
    m_boosterSelected->SetActive(m_isSelected && !m_unlimited);
    m_boosterHasEnoughObj->SetActive(!m_isSelected && amount > 0);
    m_boosterShop->SetActive(!m_isSelected && amount < 1);
    m_boosterUnlimited->SetActive(m_unlimited);
    m_bgButton->SetSprite(m_isSelected ? m_selectedState : m_buttonNormalState);
    // Raised last, so that listeners find the flags and views already up to date.
    OnBoosterStateChange();
}

void BoosterItemCell::UpdatePosition(Host::Vector3 offset) {
    m_contentTransform->SetLocalPosition(m_contentTransform->LocalPosition() + offset);
}

void BoosterItemCell::UpdateSemidurable() {
    if (!m_unlimited) {
        return;
    }
    const int remaining = m_boostersManager->GetSemidurableRemainingTime(m_booster->Id());
    m_boosterTimer->SetText(remaining > 0 ? TimeFormatUtils::DigitalFormatTime(remaining) : "");
    if (remaining <= 0) {
        // Must be cleared before the two updates, or they would show the free use again and force
        // the selection. The cell then stays selected if at least one booster is owned; otherwise
        // it shows the shop.
        m_unlimited = false;
        UpdateBoosterState(m_boostersManager->GetBoosterAmount(m_booster->Id()));
        UpdateSelectedState(m_boostersManager->HasEnoughBoosters(m_booster->Id(), 1));
    }
}

void BoosterItemCell::Describe(Host::Fields& fields) {
    fields("contentTransform", m_contentTransform);
    fields("imageResource", m_imageResource);
    fields("bgButton", m_bgButton);
    fields("boosterInactive", m_boosterInactive);
    fields("boosterActive", m_boosterActive);
    fields("boosterHasEnoughObj", m_boosterHasEnoughObj);
    fields("boosterSelected", m_boosterSelected);
    fields("boosterShop", m_boosterShop);
    fields("boosterUnlimited", m_boosterUnlimited);
    fields("unlockLevelText", m_unlockLevelText);
    fields("boosterAmount", m_boosterAmount);
    fields("boosterTimer", m_boosterTimer);
    fields("buttonNormalState", m_buttonNormalState);
    fields("selectedState", m_selectedState);
}

void BoosterItemCell::DescribeMessages(Host::Messages& messages) {
    messages("OnBoosterClick", this, &BoosterItemCell::OnBoosterClick);
}

} // namespace M3Core
