#pragma once

#include "engine/board/BoardStrategies.h"

namespace Vesk::Matches {

/// Draws by weight among the level's colours that a variant finds valid.
class WeightedColorValidator : public IColorValidator {
public:
    void Initialize(Board& board, RandomGenerator& randomGenerator) override;
    /// Draws once, unless no colour is valid. Colours that weigh nothing are never given.
    int FindValidColor(ISlot& slot, AvailableMatches availableMatches, int bannedColor = kNoColor) override;

private:
    const Data::LevelData* m_levelData = nullptr;
    RandomGenerator* m_randomGenerator = nullptr;
};

/// Gives a piece another colour, unnoticed, until the end of the scope.
class [[nodiscard]] TrialColor {
public:
    TrialColor(IPiece& piece, int color);
    TrialColor(const TrialColor&) = delete;
    ~TrialColor();

private:
    IPiece& m_piece;
    int m_ownColor;
};

} // namespace Vesk::Matches
