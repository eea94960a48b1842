#pragma once

#include "engine/board/Forward.h"

#include <span>

/// Carries out a match that has been found. Every coordinate must name a cell of the board.
namespace Vesk::Matches::MatchActivator {

/// Activates the cells as matched, and spreads to all of them what is spread on one. With a `replacementType`, the
/// piece at `originCoords` leaves such a special behind.
void Activate(Board& board, const Data::Piece::PieceTypeData* replacementType, std::span<const Vector2Int> matchCoords,
              Vector2Int originCoords);

/// Uses up the specials in those cells, without firing them, for one of `replacementType`, which fires at once.
void ReplaceAndActivate(Board& board, const Data::Piece::PieceTypeData& replacementType,
                        std::span<const Vector2Int> matchCoords, Vector2Int originCoords, int color, int targetColor);

} // namespace Vesk::Matches::MatchActivator
