#include "game/Types.h"

#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/BoosterItemCell.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/FinalLevelPopup.h"
#include "game/level/popups/GoalPopups.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/level/scene/Feedback.h"
#include "game/level/scene/LevelController.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

void RegisterLevelTypes(Host::TypeRegistry& types) {
    types.Add<LevelController, Feedback>();
    types.Add<HUDMatch3InGame, LevelDataView, LevelGoal, HUDGoal, BoostersDataView, HUDBooster>();
    types.Add<PreLevelStart, BoosterItemCell, PopupBuyBoosters, PopupBuyInGameBooster>();
    types.Add<PopupGoals, PopupGoalsComplete, PopupWin, FinalLevelPopup>();
    types.Add<PopupPause, ExitConfirmationPopup, PopupBuyMoreMoves, HUDEndGameItem, HUDExtraMoveItem>();
}

} // namespace M3Core
