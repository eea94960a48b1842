/*
 * Shows a level's number, moves and goals, and replaces the goals with an animated coin counter
 * once they are met. Init binds the level and builds the goal views; after that Update polls the
 * moves and the coins each frame. OnGoalsComplete adds a GoldLabelAnimation, and later rises in
 * the collected coins reach it as increments. Init must run before OnGoalsComplete, which reads
 * the coins manager stored there.
 */
#include "game/level/hud/LevelDataView.h"

#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinsManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
// The shown count and its target both start at goldInitial, and the difference goes in as a first
// increment, which also starts the bounce.
void GoldLabelAnimation::InitGoldAnimation(Host::Transform& goldImage, Host::Text& label, int goldInitial,
                                           int goldFinished) {
    m_goldImage = goldImage;
    m_amountGoldLabel = label;
    m_currentAmountGold = m_goldFinishAnimation = goldInitial;
    IncrementGoldAnimation(goldFinished - goldInitial);
}

// Moves only the target; Update does the counting. Coins that arrive during a bounce extend the
// target without a second punch on the same scale.
void GoldLabelAnimation::IncrementGoldAnimation(int gold) {
    m_goldFinishAnimation += gold;
    if (!m_isBouncing) {
        DoBouncing();
    }
}

void GoldLabelAnimation::DoBouncing() {
    m_isBouncing = true;
    Host::TweenPunchScale(*m_goldImage, Host::Vector3(kScale), kTimeScaling).OnComplete(Support::Weakly(this, [this] {
        OnFinishBouncing();
    }));
}

void GoldLabelAnimation::Update() {
    if (m_currentAmountGold >= m_goldFinishAnimation) {
        return;
    }
    m_deltaTime += Host::GetClock().DeltaTime();
    // The time goes back to zero instead of dropping by kUpdateTime, so a long frame still adds a
    // single coin. At 30 frames a second, 90 coins take about three seconds.
    if (m_deltaTime >= kUpdateTime) {
        m_deltaTime = 0;
        m_amountGoldLabel->SetText(FormatCount(++m_currentAmountGold));
    }
}

void LevelDataView::Init(Vesk::Level& level) {
    const auto game = Orvane::Dependency::Services::Resolve<GameManager>();
    m_level = level;
    m_coins = game->CoinsManager;
    ClearGoals();
    SetupGoals();
    // The index counts from 0: index 11 is shown as level 12.
    m_levelText->SetText(Translate(LocalizationKeys::kLevelX, game->LevelManager->CurrentLevelIndex + 1));
    UpdateMoves();
    UpdateCollectedCoins();
}

void LevelDataView::ClearGoals() {
    // The exchange empties the member before the loop, so the list never holds destroyed views.
    for (const Host::Ref<Host::SceneObject>& view : std::exchange(m_goalObjects, {})) {
        Host::DestroyImmediate(view.Get());
    }
}

void LevelDataView::SetupGoals() {
    for (const auto& goal : m_level->Goals()->Goals()) {
        m_goalObjects.emplace_back(
            Match3PopupUtils::SetupLevelGoal(*m_goalTemplate, *m_level, *goal, *m_goalsParent).Owner());
    }
}

void LevelDataView::OnGoalsComplete() {
    m_goalsParent->Owner().SetActive(false);
    m_goldContainer->SetActive(true);
    // Sets the baseline for UpdateCollectedCoins. The label already counts from 0 to this amount,
    // so with 50 coins and a baseline left at 0 the next Update would add them again and end at
    // 100.
    m_previousCoinsCollected = m_coins->GetCollectedCoins();
    m_goldLabelAnimation = m_goldContainer->GetOrAddComponent<GoldLabelAnimation>();
    m_goldLabelAnimation->InitGoldAnimation(*m_coinObject, *m_amountGoldLabel, 0, m_previousCoinsCollected);
}

void LevelDataView::Describe(Host::Fields& fields) {
    fields("goalTemplate", m_goalTemplate);
    fields("goalsParent", m_goalsParent);
    fields("movesText", m_movesText);
    fields("levelText", m_levelText);
    fields("amountGoldLabel", m_amountGoldLabel);
    fields("goldContainer", m_goldContainer);
    fields("coinObject", m_coinObject);
}

void LevelDataView::Update() {
    if (m_level) {
        UpdateMoves();
        UpdateCollectedCoins();
    }
}

void LevelDataView::UpdateMoves() {
    m_movesText->SetText(std::to_string(m_level->RemainingMoves()));
}

void LevelDataView::UpdateCollectedCoins() {
    if (!m_startFinishAnimation && !m_goldLabelAnimation) {
        return;
    }
    const int collected = m_coins->GetCollectedCoins();
    // The baseline moves even when there is no label to feed. A rise from 50 to 53 passes on 3; a
    // fall passes on nothing, but later rises are measured from the lower count.
    if (const int increase = collected - std::exchange(m_previousCoinsCollected, collected);
        increase > 0 && m_goldLabelAnimation) {
        m_goldLabelAnimation->IncrementGoldAnimation(increase);
    }
}

} // namespace M3Core
