/*
 * Builds the cells that show the store's offers: a copy of a template is filled from a catalogue
 * item, and a click on it passes the product id to a handler that the caller supplied. Creation
 * fills the common part first, then calls a virtual hook in which a bundle cell adds its name,
 * lives and boosters. A cell keeps the product id but not the item, so a changed offer needs a new
 * cell. Containers are emptied by a free function before they are filled again.
 */
#include "game/store/StoreItemCell.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "framework/core/utils/TimeUtils.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostersManager.h"
#include "game/store/StoreManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

// The component on the template decides whether bundle contents appear, through the virtual
// `InitExtraData`; the item's `IsBundle` is not consulted.
void StoreItemCell::Create(const Host::SceneObject& cellTemplate, Host::Transform& parent, const StoreItemConfig& item,
                           const GameManager& game, PurchaseHandler onPurchaseSelected) {
    auto& cell = Host::Instantiate(cellTemplate, &parent).RequireComponent<StoreItemCell>();
    cell.Owner().SetName(item.StoreId);
    cell.OnInit(item, game.StoreManager->GetFormattedPriceByProductId(item.StoreId));
    cell.InitExtraData(item, *game.BoostersManager);
    cell.m_onPurchaseSelected = std::move(onPurchaseSelected);
}

void StoreItemCell::OnInit(const StoreItemConfig& item, const std::string& formattedPrice) {
    m_productId = item.StoreId;
    m_price->SetText(formattedPrice);
    m_bundleImage->SetSprite(Host::GetResources().Load<Host::Sprite>(kResourcePacks + item.Image));
    // An item whose picture did not load shows no image at all.
    m_bundleImage->SetEnabled(m_bundleImage->GetSprite() != nullptr);
    m_goldReward->InitWithRichText(FormatCount(item.CoinsReward), "<sprite=0>");
}

void StoreItemCell::OnPurchaseClick() {
    Host::GetAudio().PlaySound(AudioIds::GoldPurchase);
    // Calling an empty `std::function` throws, so a cell without a handler just plays the sound.
    if (m_onPurchaseSelected) {
        m_onPurchaseSelected(m_productId);
    }
}

void StoreItemCell::Describe(Host::Fields& fields) {
    fields("price", m_price);
    fields("bundleImage", m_bundleImage);
    fields("goldReward", m_goldReward);
}

void StoreItemCell::DescribeMessages(Host::Messages& messages) {
    messages("OnPurchaseClick", this, &StoreItemCell::OnPurchaseClick);
}

// Amounts count for each booster of a sort: a reward of 3 with four pre-game boosters makes four
// labels of 3. The lives have their own container, which is hidden when the item gives none.
void StoreItemBundleCell::InitExtraData(const StoreItemConfig& item, const BoostersManager& boosters) {
    const auto& units = Orvane::Utils::TimeUtils::Labels();
    m_bundleName->SetText(Translate(item.StoreName));
    m_semidurableContainer->SetActive(item.LivesReward > 0);
    m_textSemidurable->SetText(std::to_string(item.LivesReward) + units.MinLocalized);

    const auto show = [this](const Host::SceneObject& original, const BoosterConfig& booster, const std::string& text) {
        // A booster without type data has no sprite to show and gets no label.
        if (const BoosterKind kind = booster.Type()) {
            Host::Instantiate(original, &m_gridLayoutGroup->GetTransform())
                .RequireComponent<ResourceLabelComponent>()
                .Init(text, kind->SpriteUI());
        }
    };
    const auto showEach = [&](const std::vector<BoosterConfig>& kinds, int amount) {
        if (amount <= 0) {
            return;
        }
        for (const BoosterConfig& booster : kinds) {
            show(*m_boosterTemplate, booster, Translate(LocalizationKeys::kAmountKey, amount));
        }
    };
    showEach(boosters.GetPreGameBoosters(), item.PreGameBoostersReward);
    showEach(boosters.GetInGameBoosters(), item.InGameBoostersReward);
    if (item.SemiDurablesReward > 0) {
        for (const BoosterConfig* booster : boosters.GetSemidurableBoosters()) {
            show(*m_semidurableTemplate, *booster, std::to_string(item.SemiDurablesReward) + units.HourLocalized);
        }
    }
}

void StoreItemBundleCell::Describe(Host::Fields& fields) {
    StoreItemCell::Describe(fields);
    fields("gridLayoutGroup", m_gridLayoutGroup);
    fields("boosterTemplate", m_boosterTemplate);
    fields("semidurableTemplate", m_semidurableTemplate);
    fields("semidurableContainer", m_semidurableContainer);
    fields("textSemidurable", m_textSemidurable);
    fields("bundleName", m_bundleName);
}

void DestroyCells(Host::SceneObject& container) {
    // Loops over a copy of the child list, so that removing cells cannot upset the iteration.
    for (Host::Transform* cell : std::vector(container.GetTransform().Children())) {
        // Switched off first, so the cell is out of the layout even if its destruction comes
        // later.
        cell->Owner().SetActive(false);
        Host::Destroy(&cell->Owner());
    }
}

} // namespace M3Core
