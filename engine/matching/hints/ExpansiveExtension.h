#pragma once

#include "engine/matching/hints/FollowPathAnimationExtension.h"
#include "engine/matching/hints/GravityHintPaths.h"

namespace Vesk::GravityHints {

/// Lets a marker start others on the paths beside its own, and repeats short paths while a long one still runs.
class ExpansiveExtension final : public FollowPathAnimationExtension {
public:
    void OnReachedNextTarget(GravityHintPaths& paths, FollowPathAnimation& animRunner, Board& board,
                             BoardModel& boardModel, Vector2Int coords) const override;

    /// By how many cells the first main path through that cell is shorter than the first of all; -1 without one.
    [[nodiscard]] static int DiffBetweenLongestPathAndPathForCoords(std::span<const HintPath> paths, Vector2Int coords);
};

} // namespace Vesk::GravityHints
