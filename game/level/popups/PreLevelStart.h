#pragma once

#include "game/core/Forward.h"
#include "game/widgets/Popup.h"
#include "host/ui/Graphic.h"

namespace M3Core {

class BoosterItemCell;

/// Shows a level's goals and the boosters to take into it, and starts it. After a loss it is the offer to retry.
class PreLevelStart : public Popup {
public:
    /// From the map, the engine level must have been built for that level. A replay rebuilds it, and stops game time.
    void Init(int levelIndex, bool replay, bool shouldLoseLife);

    void OnPlayLevel();
    /// A replay leaves for the map.
    void OnClose() override;
    void OnQuit();
    /// Selects the booster that the purchase popup has just sold.
    void BoosterBought(const std::string& boosterId);
    /// Builds the booster cells again as well, so that they show what the player owns now.
    void Reset() override;

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    static constexpr const char* kFunnelAction = "start_click";
    static constexpr float kGoalSmallScale = 2.0f, kGoalBigScale = 2.5f;

    void ReloadBoosters();
    void UpdateBoostersPositions();
    void SetupGoals();
    void OnBoosterClicked(BoosterItemCell& cell);
    void ActivateSelectedBoosters();
    void SendFunnel() const;
    static void StartSession(const GameManager& game, bool replay);

    Host::Ref<BoosterItemCell> m_boosterItem;
    Host::Ref<Host::SceneObject> m_goalTemplate;
    std::vector<Host::Ref<Host::Transform>> m_goalsContainers;
    int m_goalsPerRow = 2;
    Host::Ref<Host::Transform> m_containerBoosterItems;
    Host::Ref<Host::SceneObject> m_playAgainHearth, m_mirelSuccess, m_mirelFail, m_singleLife, m_infiniteLives;
    Host::Ref<Host::Text> m_buttonText, m_headerText, m_difficulty;

    std::shared_ptr<GameManager> m_gameManager;
    std::vector<Host::Ref<BoosterItemCell>> m_boosterItemList;
    int m_currentLevelId = 0;
    bool m_replayLevel = false;
    /// Held while the popup shows, so that the loading screen that Play leads to shows at once.
    std::shared_ptr<const void> m_loadingPicture;
};

} // namespace M3Core
