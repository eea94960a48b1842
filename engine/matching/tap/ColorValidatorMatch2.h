#pragma once

#include "engine/matching/WeightedColorValidator.h"

namespace Vesk::Matches {

/// Judges a colour on the tap board, where a group is a move and never a ready match.
class ColorValidatorMatch2 final : public WeightedColorValidator {
public:
    bool IsColorValidForSlot(ISlot& slot, int color, AvailableMatches availableMatches) override;
};

} // namespace Vesk::Matches
