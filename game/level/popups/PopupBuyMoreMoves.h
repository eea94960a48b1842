#pragma once

#include "game/economy/ExtraMoveManager.h"
#include "game/economy/views/ResourceViews.h"
#include "game/level/popups/PausePopups.h"

namespace M3Core {

/// Sells more moves when they have run out. The only other way on is to give up.
class PopupBuyMoreMoves : public GoalListPopup {
public:
    /// Without an offer there is nothing to buy.
    void Init(std::function<void(int moves)> callbackBuyMovements, const ExtraMoveConfig* extraMoveConfig);

    /// With too few coins the store opens, and the offer stays.
    void OnBuyMoreMovements();
    /// Asks whether to give up.
    void OnQuit();
    /// As its close button asks whether to give up; while it shows the board, as a press there brings the offer back.
    void OnClose() override;
    /// Shows the board until the next press.
    void OnMinimize();
    /// Takes the offer away unbought, as when the level is won after all, and the question of giving up with it.
    void Withdraw();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override;

private:
    struct BoosterAmount {
        BoosterKind Booster;
        int Amount = 0;
    };

    void ShowOffer();
    void SetupExtraItems();
    void AdaptItemsLayoutToAspect();
    [[nodiscard]] BoosterAmount DecideBooster(const ExtraMoveConfig::BoosterAmount& entry) const;
    void OnBuySuccess();
    /// The game shows no adverts.
    void OnWatchVideoAd() {}
    void SetSeeThrough(bool seeThrough);

    Host::Ref<Host::SceneObject> m_offerGroup, m_videoGroup, m_paidGroup, m_crossSeparator;
    std::vector<Host::Ref<Host::Text>> m_priceText, m_movesText;
    Host::Ref<Host::Text> m_movesVideoText;
    Host::Ref<HUDExtraMoveItem> m_extraItemTemplate;
    Host::Ref<Host::RectTransform> m_extraItemsParent;
    Host::Ref<PlayerResourceView> m_foodView;

    std::shared_ptr<GameManager> m_gameManager;
    ExtraMoveConfig m_extraMoveConfig;
    std::function<void(int)> m_callbackBuyMovements;
    /// Decided when it opens, so that what is shown is what is given.
    std::vector<BoosterAmount> m_extraBoosterList;
    std::optional<int> m_minimizedInFrame;
    /// The question of giving up that this offer asked, while it stands.
    Host::Ref<ExitConfirmationPopup> m_exitConfirmation;
};

} // namespace M3Core
