#pragma once

#include "engine/level/boosters/BoosterTypeData.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::Data::Boosters {

/// Exchanges the pieces of two cells, which need not touch or make a match.
class SwapBoosterTypeData final : public BoosterTypeData {
public:
    /// Follows each of the two pieces.
    TemplateRef Template;
    Host::AssetPtr<Piece::Animation::AnimationData> SlotAnimation1, SlotAnimation2;
    int MaxDistance = 10;
    /// Otherwise a diagonal step counts as one.
    bool Manhattan = false;
    /// The markers on the first cell, and on those that it may be swapped with.
    TemplateRef SelectionHighligth, AdjacentHighligth;
    float AnimationDelay = 0;
    /// Each frame counts as one logic step.
    float AnimationTime = 1;
    float SwapDelay = 0;
    float SwapDuration = 2;

    [[nodiscard]] std::shared_ptr<Vesk::Boosters::IBooster> CreateBoosterInstance(Board& board) const override;

    void Describe(Host::Fields& fields) override;
};

} // namespace Vesk::Data::Boosters
