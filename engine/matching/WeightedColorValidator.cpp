/*
 * Draws a colour for a slot from the level's pieces, and lends a piece another colour for a trial.
 * Initialize must come first, as the draw uses the pointers that it keeps without owning them.
 */
#include "engine/matching/WeightedColorValidator.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"

namespace Vesk::Matches {

void WeightedColorValidator::Initialize(Board& board, RandomGenerator& randomGenerator) {
    m_levelData = &board.GetLevelData();
    m_randomGenerator = &randomGenerator;
}

int WeightedColorValidator::FindValidColor(ISlot& slot, AvailableMatches availableMatches, int bannedColor) {
    // A copy, so that erasing leaves the level's own list whole.
    auto candidates = m_levelData->AvailablePieces();
    std::erase_if(candidates, [&](const auto& entry) {
        return entry.Color() == bannedColor || !IsColorValidForSlot(slot, entry.Color(), availableMatches);
    });
    const int index = candidates.empty() ? -1 : Utils::Extensions::Next(candidates, *m_randomGenerator);
    return index >= 0 ? candidates[index].Color() : kNoColor;
}

// The old colour is read before the body sets the new one. The piece must outlive this object.
TrialColor::TrialColor(IPiece& piece, int color) : m_piece(piece), m_ownColor(piece.Color()) {
    m_piece.SetColor(color);
}

TrialColor::~TrialColor() {
    m_piece.SetColor(m_ownColor);
}

} // namespace Vesk::Matches
