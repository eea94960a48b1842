#pragma once

#include "engine/board/Forward.h"

namespace Vesk::Data::Modifiers {
class ModifierData;
} // namespace Vesk::Data::Modifiers

/// Scatters what a level's groups list over their cells, with the board's generator. What finds no room is dropped.
namespace Vesk::Groups {

void InitializeBlockers(Board& board);
void InitializeBigPieces(Board& board);
void InitializePieces(Board& board, Matches::IColorValidator& colorValidator);
void InitializeModifiers(Board& board);

} // namespace Vesk::Groups

namespace Vesk {

/// Builds, initialises and attaches the modifier of a placement that has a kind. Null when it does not fit there.
std::shared_ptr<Modifiers::IModifier> PlaceModifier(Board& board, ISlot& slot,
                                                    const Data::Modifiers::ModifierData& placement);

} // namespace Vesk
