/*
 * Small HUD pieces: an end-of-game goal item, an extra-move reward, a close button, a total label
 * and a star image that starts blank. In the goal item, the amount label and the cross or tick
 * share the display: showing a mark hides the label, and asking for the label brings it back.
 */
#include "game/level/hud/HUDItems.h"

#include "framework/core/dependency/Services.h"
#include "framework/ui/controllers/UIStackController.h"
#include "host/assets/Fields.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

namespace M3Core {

// Asking for the label also shows it, so a caller that wants the amount next to a mark must ask
// after Init, which may have hidden it.
Host::Text& HUDEndGameItem::AmountText() {
    m_amountText->Owner().SetActive(true);
    return *m_amountText;
}

// Switching the cross off does not bring the amount back.
void HUDEndGameItem::ShowCross(bool enable) {
    m_cross->SetActive(enable);
    if (enable) {
        m_amountText->Owner().SetActive(false);
    }
}

void HUDEndGameItem::ShowTick(bool enable) {
    m_tick->SetActive(enable);
    if (enable) {
        m_amountText->Owner().SetActive(false);
    }
}

void HUDEndGameItem::Init(Host::SceneObject& itemObject, bool cross, bool tick) {
    ShowCross(cross);
    ShowTick(tick);
    // Keeping the world placement means the object does not jump when it changes parent.
    itemObject.GetTransform().SetParent(m_itemParent.Get(), Host::Keep::World);
}

void HUDEndGameItem::Init(const Host::AssetPtr<Host::Sprite>& sprite, bool cross, bool tick, float scale) {
    ShowCross(cross);
    ShowTick(tick);
    // Without a sprite the marks are still set, but no icon is created.
    if (sprite) {
        Host::RectTransform& icon = Host::RectTransform::CreateObject("Icon", m_itemParent.Get());
        icon.SetLocalScale(Host::Vector3(scale));
        icon.Owner().AddComponent<Host::Image>().SetSprite(sprite);
    }
}

void HUDEndGameItem::Describe(Host::Fields& fields) {
    fields("cross", m_cross);
    fields("tick", m_tick);
    fields("itemParent", m_itemParent);
    fields("amountText", m_amountText);
}

void HUDExtraMoveItem::Init(const Host::AssetPtr<Host::Sprite>& sprite, int amount) {
    m_itemSprite->SetSprite(sprite);
    // A single item shows no count: 1 hides the label, 3 shows "x3".
    m_itemAmount->Owner().SetActive(amount > 1);
    m_itemAmount->SetText("x" + std::to_string(amount));
}

void HUDExtraMoveItem::Describe(Host::Fields& fields) {
    fields("itemSprite", m_itemSprite);
    fields("itemAmount", m_itemAmount);
}

void HUDCloseButton::OnClick() {
    // Pops the UI stack itself and names no popup, so it acts on the stack's current state.
    Orvane::Dependency::Services::Resolve<Orvane::GUIControl::UIStackController>()->PopImmediate();
}

void HUDCloseButton::DescribeMessages(Host::Messages& messages) {
    messages("OnClick", this, &HUDCloseButton::OnClick);
}

void HUDTotalPieces::Describe(Host::Fields& fields) {
    fields("amountText", m_amountText);
}

// Runs on every enabling, so a sprite set earlier does not reappear. The image is also disabled,
// and whoever sets its next sprite must enable it again.
void ScoreStarFromMemory::OnEnable() {
    if (auto* image = Owner().GetComponent<Host::Image>()) {
        image->SetEnabled(false);
        image->SetSprite(nullptr);
    }
    if (auto* renderer = Owner().GetComponent<Host::SpriteRenderer>()) {
        renderer->sprite = nullptr;
    }
}

} // namespace M3Core
