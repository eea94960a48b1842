/*
 * Measures the box around the running level's cells by growing it over the views of the active
 * slots, and gives no result when the level, its board, the board's view or the HUD is absent.
 */
#include "game/level/scene/BoardCells.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/scene/LevelController.h"

namespace M3Core {

std::optional<BoardCells> CellsInPlay(const GameManager* game) {
    const Vesk::Level* level = game != nullptr && game->MainLevelController.Get() != nullptr && game->LevelManager
                                   ? game->LevelManager->CurrentLevel().get()
                                   : nullptr;
    const Vesk::Board* board = level != nullptr ? level->CurrentBoard() : nullptr;
    if (board == nullptr || board->View() == nullptr) {
        return std::nullopt;
    }
    const HUDMatch3InGame* hud = game->MainLevelController->LevelHUD();
    if (hud == nullptr) {
        return std::nullopt;
    }
    // Positions are cell centres, so half a cell is added on each side; depth gets no margin.
    const Host::Vector3 half(board->View()->SlotSize() * 0.5f, 0);
    std::optional<BoardCells> cells;
    for (const Vesk::ISlot* slot : board->GetActiveSlots()) {
        const Vesk::ViewRef view = slot != nullptr ? slot->View() : nullptr;
        if (!view) {
            continue;
        }
        const Host::Vector3 position = view->Position();
        // The first cell starts the box, so the world's origin is not drawn in. Cells of size 1
        // centred at (0, 0) and (2, 1) give corners (-0.5, -0.5) and (2.5, 1.5).
        cells = cells ? BoardCells{glm::min(cells->low, position - half), glm::max(cells->high, position + half),
                                   &hud->Owner()}
                      : BoardCells{position - half, position + half, &hud->Owner()};
    }
    // Still empty when no active slot has a view.
    return cells;
}

} // namespace M3Core
