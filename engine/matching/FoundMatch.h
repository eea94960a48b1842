#pragma once

#include "engine/board/Forward.h"

namespace Vesk {

/// Cells that a rule accepts as a match, and the special that they leave.
struct FoundMatch {
    int Weight = 0;
    /// Null when the match leaves none.
    const Data::Piece::PieceTypeData* ReplacementPiece = nullptr;
    Vector2Int ReplacementCoords;
    /// For a shape, the cell at which its pattern was found comes first.
    std::vector<Vector2Int> Coords;
};

} // namespace Vesk
