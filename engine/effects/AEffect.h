#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"
#include "support/Coroutine.h"

namespace Vesk::Data::Piece {

/// What a special piece, a blocker or a booster does when it fires. One asset serves every board.
class AEffect : public Host::Asset {
public:
    /// Ends when the board has been changed; animations may go on. `piece` and `view` may be null, and `coords` are
    /// the cells of whatever fires.
    [[nodiscard]] virtual Support::Coroutine Run(std::shared_ptr<IPiece> piece, ViewRef view,
                                                 std::vector<Vector2Int> coords, Board& board) const = 0;
};

} // namespace Vesk::Data::Piece
