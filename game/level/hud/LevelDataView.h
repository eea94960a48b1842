#pragma once

#include "engine/board/Forward.h"
#include "game/core/Forward.h"
#include "host/animation/Tween.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Counts a label up by at most one coin a frame, and bounces the coin beside it.
class GoldLabelAnimation : public Host::Component {
public:
    void InitGoldAnimation(Host::Transform& goldImage, Host::Text& label, int goldInitial, int goldFinished);
    void IncrementGoldAnimation(int gold);

    void Update() override;

private:
    static constexpr float kScale = 0.1f;
    /// Of one bounce, in seconds.
    static constexpr float kTimeScaling = 1.05f;
    static constexpr float kUpdateTime = 1.0f / 60;

    void DoBouncing();
    void OnFinishBouncing() { m_isBouncing = false; }

    Host::Ref<Host::Transform> m_goldImage;
    Host::Ref<Host::Text> m_amountGoldLabel;
    int m_currentAmountGold = 0, m_goldFinishAnimation = 0;
    float m_deltaTime = 0;
    bool m_isBouncing = false;
};

/// The level's number, moves and goals; once these are met, the coins collected take their place.
class LevelDataView : public Host::Component {
public:
    void Init(Vesk::Level& level);
    void OnGoalsComplete();
    /// Lets the coins follow-up count the collected coins before the goals are met, so that a counting label added
    /// later starts from them.
    void StartGoldAnimation() { m_startFinishAnimation = true; }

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

    Host::Ref<Vesk::Level> m_level;
    std::shared_ptr<Coins::CoinsManager> m_coins;
    Host::Ref<GoldLabelAnimation> m_goldLabelAnimation;
    std::vector<Host::Ref<Host::SceneObject>> m_goalObjects;
    int m_previousCoinsCollected = 0;
    bool m_startFinishAnimation = false;
};

} // namespace M3Core
