#pragma once

#include "host/ui/Graphic.h"

namespace M3Core {

/// A goal or a life in a popup's list, with an amount, a tick or a cross.
class HUDEndGameItem : public Host::Component {
public:
    /// Shows the label, too.
    Host::Text& AmountText();
    [[nodiscard]] Host::Transform& ItemParent() const { return *m_itemParent; }
    /// Shows a mark, which hides the amount; hiding it does not bring the amount back.
    void ShowCross(bool enable);
    void ShowTick(bool enable);
    /// Takes the view into the item, where it stays in place.
    void Init(Host::SceneObject& itemObject, bool cross, bool tick);
    /// Without a sprite there is no icon.
    void Init(const Host::AssetPtr<Host::Sprite>& sprite, bool cross, bool tick, float scale);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_cross, m_tick;
    Host::Ref<Host::Transform> m_itemParent;
    Host::Ref<Host::Text> m_amountText;
};

/// A booster that comes with extra moves.
class HUDExtraMoveItem : public Host::Component {
public:
    void Init(const Host::AssetPtr<Host::Sprite>& sprite, int amount);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Image> m_itemSprite;
    Host::Ref<Host::Text> m_itemAmount;
};

/// On "OnClick", pops the stack of screens at once.
class HUDCloseButton : public Host::Component {
public:
    void OnClick();

    void DescribeMessages(Host::Messages& messages) override;
};

/// A label with a number of pieces.
class HUDTotalPieces : public Host::Component {
public:
    void Init(int amount) { m_amountText->SetText(std::to_string(amount)); }
    void SetAmountText(Host::Text& label) { m_amountText = label; }

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_amountText;
};

/// The place for a level's stars. The game awards none, so it blanks the picture on its object.
class ScoreStarFromMemory : public Host::Component {
public:
    void OnEnable() override;
};

} // namespace M3Core
