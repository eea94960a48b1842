/*
 * Shows the player's coins and lives on the HUD and in labels, and opens the store or the lives
 * popup from it. A view is bound to one resource key by Init and from then on redraws when the
 * resources manager reports a change. The event does not say which resource changed, so each view
 * reads its own amount again. The HUD starts both of its views, one for coins and one for lives.
 */
#include "game/economy/views/ResourceViews.h"

#include "framework/core/dependency/Services.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/PopupCreationUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "game/widgets/TimeFormatUtils.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

using GameResources::ResourcesManager;
using Orvane::Dependency::Services;

void PlayerResourceView::Init(std::string resourceKey) {
    m_resourceKey = std::move(resourceKey);
    // The manager has to be in place before the subscription and the first update, which both go
    // through it.
    m_gameManager = Services::Resolve<GameManager>().get();
    m_gameManager->ResourcesManager->OnResourceModified.Add(this, &PlayerResourceView::UpdateLabels);
    // The event comes only with a change, so the starting amount is fetched here.
    UpdateLabels();
}

void PlayerResourceView::UpdateLabels() {
    m_amountLabel->SetText(FormatCount(m_gameManager->ResourcesManager->GetResourceAmount(m_resourceKey)));
}

void PlayerResourceView::Describe(Host::Fields& fields) {
    fields("amountLabel", m_amountLabel);
}

void LivesPlayerView::UpdateLabels() {
    // Init has not run yet, so there is nothing to read from.
    if (!m_gameManager) {
        return;
    }
    PlayerResourceView::UpdateLabels();
    const Lives::LivesManager& lives = *m_gameManager->LivesManager;
    const bool infinite = lives.HasInfiniteLives();
    // Infinite lives have a countdown of their own, which takes the place of the wait for the next
    // life.
    const auto seconds = static_cast<double>(infinite ? lives.CooldownInfiniteLives() : lives.CooldownNextLife());
    m_infiniteIcon->SetActive(infinite);
    // The "full" text gives way to infinite lives, so a player who has both sees the time that is
    // left of the infinite ones.
    m_progressLabel->SetText(lives.HasMaxLives() && !infinite ? Translate(LocalizationKeys::kHUDFullLivesKey)
                                                              : TimeFormatUtils::DigitalFormatTime(seconds));
}

void LivesPlayerView::OnOpenBuyLives() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    // Repeated taps play the sound but do not stack a second popup.
    if (!Popups().IsStacked<NotEnoughLivesPopup>()) {
        PopupCreationUtils::CreateNotEnoughLivesPopup().Init();
    }
}

void LivesPlayerView::Describe(Host::Fields& fields) {
    PlayerResourceView::Describe(fields);
    fields("progressLabel", m_progressLabel);
    fields("infiniteIcon", m_infiniteIcon);
}

void LivesPlayerView::DescribeMessages(Host::Messages& messages) {
    messages("OnOpenBuyLives", this, &LivesPlayerView::OnOpenBuyLives);
}

void HUDPlayerResources::EnableHUD(bool enabled) {
    // Despite its name, this view shows the coins: Start binds it to that resource.
    m_foodView->Owner().SetActive(enabled);
    m_livesView->Owner().SetActive(enabled);
}

void HUDPlayerResources::OnOpenStore() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Services::Resolve<GameManager>()->CoinsManager->OpenStore();
}

void HUDPlayerResources::Describe(Host::Fields& fields) {
    fields("foodView", m_foodView);
    fields("livesView", m_livesView);
}

void HUDPlayerResources::DescribeMessages(Host::Messages& messages) {
    messages("OnOpenStore", this, &HUDPlayerResources::OnOpenStore);
}

void HUDPlayerResources::Start() {
    // The script processor is optional; without it the handler is not registered, but the views
    // below still start.
    if (const auto processor = Services::Resolve<Orvane::ScriptEvents::IScriptEventProcessor>()) {
        processor->RegisterHandler(kHandlerName, {this, &HUDPlayerResources::OnEnableHUDEvent});
    }
    m_foodView->Init(ResourcesManager::kCoinsResource);
    m_livesView->Init(ResourcesManager::kLivesResource);
}

void ResourceLabelComponent::Init(const std::string& amount, const Host::AssetPtr<Host::Sprite>& image) {
    m_resourceImage->SetSprite(image);
    // The overload for the amount alone does the rest, so the label is set in one place.
    Init(amount);
}

void ResourceLabelComponent::Describe(Host::Fields& fields) {
    fields("labelAmount", m_labelAmount);
    fields("resourceImage", m_resourceImage);
}

} // namespace M3Core
