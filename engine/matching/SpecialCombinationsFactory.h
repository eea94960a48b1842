#pragma once

#include "engine/board/Forward.h"

/// The table of what two specials become when they meet.
namespace Vesk::Matches::SpecialCombinationsFactory {

/// Loads "Combinations/Combinations", unless that has been done.
void Initialize();
/// Whether any entry names that kind as one of its two.
[[nodiscard]] bool IsCombinable(const Data::Piece::PieceTypeData* pieceType);
/// The result of the first entry for these two, in either order; null when there is none.
[[nodiscard]] const Data::Piece::PieceTypeData* GetCombination(const Data::Piece::PieceTypeData* pieceType1,
                                                               const Data::Piece::PieceTypeData* pieceType2);

} // namespace Vesk::Matches::SpecialCombinationsFactory
