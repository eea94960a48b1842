#pragma once

#include "engine/board/Forward.h"
#include "engine/goals/IGoal.h"
#include "game/widgets/Popup.h"

namespace M3Core {

class BackToMapPopup;
class ExitConfirmationPopup;
class FinalLevelPopup;
class LevelGoal;
class PopupBuyBoosters;
class PopupBuyInGameBooster;
class PopupBuyMoreMoves;
class PopupGoals;
class PopupGoalsComplete;
class PopupPause;
class PopupStorePurchase;
class PopupWin;
class PreLevelStart;

/// Makes the level's popups from their templates. Each is pushed over what its stack holds, and its caller then
/// initialises it.
class Match3PopupUtils {
public:
    using Stack = Orvane::GUIControl::UIStackController;

    static PreLevelStart& CreatePreLevelStart(Stack& stack);
    static PopupGoals& CreatePopupGoals(Stack& stack);
    static PopupGoalsComplete& CreatePopupGoalsComplete(Stack& stack);
    static PopupWin& CreatePopupWin(Stack& stack);
    static PopupPause& CreatePopupPause(Stack& stack);
    static PopupBuyMoreMoves& CreatePopupBuyMoreMoves(Stack& stack);
    static PopupBuyBoosters& CreatePopupBuyBoosters(Stack& stack);
    static PopupStorePurchase& CreateStorePurchase(Stack& stack);
    static PopupBuyInGameBooster& CreatePopupBuyInGameBooster(Stack& stack);
    static BackToMapPopup& CreateBackToMapPopup(Stack& stack);
    static ExitConfirmationPopup& CreateExitConfirmationPopup(Stack& stack);
    static FinalLevelPopup& CreateFinalLevelPopup(Stack& stack);

    /// Makes a view of the goal from a template that carries a `LevelGoal`. A goal bound to a tagged area also shows
    /// that area's own goal.
    static LevelGoal& SetupLevelGoal(const Host::SceneObject& goalTemplate, const Vesk::Level& level,
                                     Vesk::Goals::IGoal& goal, Host::Transform& parent);

    /// Makes views of the level's goals in rows, of which each after the first takes one goal more. Goals beyond the
    /// last row are not shown.
    static std::vector<LevelGoal*> SetupGoalRows(const Host::SceneObject& goalTemplate, const Vesk::Level& level,
                                                 const std::vector<Host::Ref<Host::Transform>>& rows, int goalsPerRow);
};

} // namespace M3Core
