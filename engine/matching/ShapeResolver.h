#pragma once

#include "engine/matching/ColorGroupResolver.h"
#include "engine/matching/ShapeFinder.h"

namespace Vesk::Matches {

/// The swap board's resolver: whenever a cell settles, the shapes in its group are matched.
class ShapeResolver final : public ColorGroupResolver {
public:
    bool ActivateMatchesOnSlot(ISlot& slot) override;
    std::vector<Vector2Int> FindMatchFromSlot(Board& board, ISlot& slot) override;

private:
    void OnSlotStabilized(ISlot& slot) override;
    /// None while a member of the group is still falling.
    [[nodiscard]] std::vector<FoundMatch> FindShapesAt(const Board& board, const ISlot& slot) const;

    ShapeFinder m_shapeFinder;
};

} // namespace Vesk::Matches
