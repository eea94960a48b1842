/*
 * Makes the level scene's components, HUD pieces and popups known to the host's type registry. The
 * types are handed over as template arguments, so a type can be added here only once its header is
 * among the includes below, directly or through another header.
 */
#include "game/Types.h"

#include "game/level/hud/BoostersDataView.h"
#include "game/level/hud/HUDAreaGoal.h"
#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/hud/LevelDataView.h"
#include "game/level/popups/BoosterItemCell.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/FinalLevelPopup.h"
#include "game/level/popups/GoalPopups.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/level/scene/BoardFeedback.h"
#include "game/level/scene/LevelController.h"
#include "game/level/scene/Match3Utils.h"
#include "game/level/scene/Shaker.h"
#include "game/level/scene/SuggestionHandler.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

// The calls are grouped by role: scene control, visual feedback, the HUD, goals, end items and
// then popups. The registry belongs to the caller, and nothing is kept here once the function
// returns.
void RegisterLevelTypes(Host::TypeRegistry& types) {
    types.Add<LevelController, SuggestionHandler, Match3Utils, BoardCamera>();
    types.Add<Feedback, Shaker, ShakeConfig, ShakeType, SlotHighlighter, SlotHighlightConfig>();
    types.Add<HighlightPieceController, VFXWinLayer, SpreadAssetChanger>();
    types.Add<HUDMatch3InGame, UI::HUDMatch3Pause, LevelDataView, BoostersDataView, HUDBooster>();
    types.Add<LevelGoal, HUDGoal, HUDAreaGoal, HUDAreaGoalContainer>();
    types.Add<HUDEndGameItem, HUDExtraMoveItem, HUDCloseButton, HUDTotalPieces, ScoreStarFromMemory>();
    types.Add<PreLevelStart, BoosterItemCell, PopupBuyBoosters, PopupBuyInGameBooster, FinalLevelPopup>();
    types.Add<PopupGoals, PopupGoalsComplete, PopupWin>();
    types.Add<PopupPause, ExitConfirmationPopup, BackToMapPopup, PopupBuyMoreMoves>();
}

} // namespace M3Core
