#pragma once

#include "game/economy/BoosterModels.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/views/ResourceViews.h"
#include "game/level/popups/PausePopups.h"

namespace Host {
class CanvasGroup;
}

namespace M3Core {

/// A booster that comes with extra moves.
class HUDExtraMoveItem : public Host::Component {
public:
    void Init(const Host::AssetPtr<Host::Sprite>& sprite, int amount);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Image> m_itemSprite;
    Host::Ref<Host::Text> m_itemAmount;
};

/// Sells more moves when the last one is spent. The only other way out is to quit the level.
class PopupBuyMoreMoves : public StakesPopup {
public:
    void Init(const ExtraMoveConfig& offer);
    void OnClose() override { OnQuit(); }

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override;

private:
    struct BoosterAmount {
        BoosterKind booster;
        int amount = 0;
    };

    void SetupExtraItems();
    void OnBuyMoreMovements();
    void OnBuySuccess();
    /// Lets the board show through until the next press.
    void OnMinimize() { SetMinimized(true); }
    void SetMinimized(bool minimized);

    Host::Ref<Host::CanvasGroup> m_canvas;
    Host::Ref<Host::Text> m_priceText, m_movesText;
    Host::Ref<Host::SceneObject> m_crossSeparator;
    Host::Ref<HUDExtraMoveItem> m_extraItemTemplate;
    Host::Ref<Host::Transform> m_extraItemsParent;
    Host::Ref<PlayerResourceView> m_foodView;

    ExtraMoveConfig m_extraMoveConfig;
    std::vector<BoosterAmount> m_extraBoosterList;
    bool m_minimized = false;
};

} // namespace M3Core
