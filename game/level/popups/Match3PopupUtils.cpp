/*
 * Builds the level's popups and the goal views that some of them list. A Create method pushes the
 * template at its path on the given stack and returns the popup under its own type, still without
 * its data. SetupGoalRows spreads a level's goals over row containers and makes each view through
 * SetupLevelGoal, which popups with a list of their own call directly.
 */
#include "game/level/popups/Match3PopupUtils.h"

#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/FinalLevelPopup.h"
#include "game/level/popups/GoalPopups.h"
#include "game/level/popups/PausePopups.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/popups/PreLevelStart.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"

namespace M3Core {

PreLevelStart& Match3PopupUtils::CreatePreLevelStart(Stack& stack) {
    return PushPopup<PreLevelStart>("Match3/PreLevelStart", stack);
}

PopupGoals& Match3PopupUtils::CreatePopupGoals(Stack& stack) {
    return PushPopup<PopupGoals>("Match3/GoalsPopup", stack);
}

PopupGoalsComplete& Match3PopupUtils::CreatePopupGoalsComplete(Stack& stack) {
    return PushPopup<PopupGoalsComplete>("Match3/GoalsCompletePopup", stack);
}

PopupWin& Match3PopupUtils::CreatePopupWin(Stack& stack) {
    return PushPopup<PopupWin>("Match3/WinPopup", stack);
}

PopupPause& Match3PopupUtils::CreatePopupPause(Stack& stack) {
    return PushPopup<PopupPause>("Match3/PausePopup", stack);
}

PopupBuyMoreMoves& Match3PopupUtils::CreatePopupBuyMoreMoves(Stack& stack) {
    return PushPopup<PopupBuyMoreMoves>("Match3/BuyMoreMovesPopup", stack);
}

PopupBuyBoosters& Match3PopupUtils::CreatePopupBuyBoosters(Stack& stack) {
    return PushPopup<PopupBuyBoosters>("Match3/BuyBoostersPopup", stack);
}

PopupStorePurchase& Match3PopupUtils::CreateStorePurchase(Stack& stack) {
    return PushPopup<PopupStorePurchase>("Match3/StorePurchasePopup", stack);
}

PopupBuyInGameBooster& Match3PopupUtils::CreatePopupBuyInGameBooster(Stack& stack) {
    return PushPopup<PopupBuyInGameBooster>("Match3/BuyInGameBoosterPopup", stack);
}

BackToMapPopup& Match3PopupUtils::CreateBackToMapPopup(Stack& stack) {
    return PushPopup<BackToMapPopup>("Match3/BackToMapPopup", stack);
}

ExitConfirmationPopup& Match3PopupUtils::CreateExitConfirmationPopup(Stack& stack) {
    return PushPopup<ExitConfirmationPopup>("Match3/ExitConfirmationPopup", stack);
}

FinalLevelPopup& Match3PopupUtils::CreateFinalLevelPopup(Stack& stack) {
    return PushPopup<FinalLevelPopup>("Match3/FinalLevelPopup", stack);
}

// The new view becomes a child of `parent`; the reference returned does not own it.
LevelGoal& Match3PopupUtils::SetupLevelGoal(const Host::SceneObject& goalTemplate, const Vesk::Level& level,
                                            Vesk::Goals::IGoal& goal, Host::Transform& parent) {
    auto& view = Host::Instantiate(goalTemplate, &parent).RequireComponent<LevelGoal>();
    // A tag leads to the level's modifier for it, which the view is given along with the goal.
    // Other goals are set up from themselves alone.
    if (const auto tag = Match3LevelUtils::TryGetCompositeGoalTag(goal)) {
        view.SetupTaggedGoal(level.FindGoalTaggedModifier(*tag), goal);
    } else {
        view.Setup(goal);
    }
    return view;
}

// `goalsPerRow` has to be at least 1: with 0 the first goal would already fall in row 1.
std::vector<LevelGoal*> Match3PopupUtils::SetupGoalRows(const Host::SceneObject& goalTemplate, const Vesk::Level& level,
                                                        const std::vector<Host::Ref<Host::Transform>>& rows,
                                                        int goalsPerRow) {
    std::vector<LevelGoal*> views;
    for (const auto& goal : level.Goals()->Goals()) {
        // The number of views made so far is the next goal's index. With 2 per row, goals 0 and 1
        // give 1/3 and 2/3, so row 0; goals 2 to 4 give row 1, and goal 5 gives 6/3, row 2.
        const int row = (Support::Count(views) + 1) / (goalsPerRow + 1);
        // Tested before `rows` is indexed. Two containers at 2 per row hold 2 + 3 = 5 goals, and a
        // sixth ends the loop.
        if (row >= Support::Count(rows)) {
            break;
        }
        // A row is switched on when a goal lands in it, so a container that gets none keeps the
        // state it had.
        rows[row]->Owner().SetActive(true);
        views.push_back(&SetupLevelGoal(goalTemplate, level, *goal, *rows[row]));
    }
    return views;
}

} // namespace M3Core
