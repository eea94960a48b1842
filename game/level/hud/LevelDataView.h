#pragma once

#include "game/core/Forward.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"

namespace Vesk {
class Level;
}

namespace M3Core {

/// Counts a label up, by at most one coin a frame, and bounces the coin.
class GoldLabelAnimation : public Host::Component {
public:
    void InitGoldAnimation(Host::Transform& goldImage, Host::Text& label, int goldInitial, int goldFinished);
    void IncrementGoldAnimation(int gold);

    void Update() override;

private:
    void DoBouncing();

    Host::Ref<Host::Transform> m_goldImage;
    Host::Ref<Host::Text> m_amountGoldLabel;
    int m_currentAmountGold = 0;
    int m_goldFinishAnimation = 0;
    float m_deltaTime = 0;
    bool m_isBouncing = false;
};

/// The level's number, moves and goals; once the goals are met, the coins collected.
class LevelDataView : public Host::Component {
public:
    void Init(Vesk::Level& level, std::shared_ptr<GameManager> game);
    void OnGoalsComplete();

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    void ClearGoals();
    void SetupGoals();
    void UpdateMoves();
    void UpdateCollectedCoins();

    Host::Ref<Host::SceneObject> m_goalTemplate, m_goldContainer;
    Host::Ref<Host::Transform> m_goalsParent, m_coinObject;
    Host::Ref<Host::Text> m_movesText, m_levelText, m_amountGoldLabel;

    std::shared_ptr<GameManager> m_gameManager;
    Host::Ref<Vesk::Level> m_level;
    Host::Ref<GoldLabelAnimation> m_goldLabelAnimation;
    std::vector<Host::Ref<Host::SceneObject>> m_goalObjects;
    int m_previousCoinsCollected = 0;
};

} // namespace M3Core
