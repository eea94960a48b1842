#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"

#include <optional>

namespace Host {
class SceneObject;
} // namespace Host

namespace M3Core {

class GameManager;

/// The lower and the upper corner of the bounds of a board's cells, in the world of the main camera, and the level's
/// HUD, which is up while the board is played.
struct BoardCells {
    Host::Vector3 low, high;
    Host::Ref<Host::SceneObject> shownBy;
};

/// Where the running level's cells in play lie, measured from their views as the board's highlights do, or none while
/// no level shows its board.
[[nodiscard]] std::optional<BoardCells> CellsInPlay(const GameManager* game);

} // namespace M3Core
