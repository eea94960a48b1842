#pragma once

#include "engine/matching/ColorGroupResolver.h"
#include "engine/matching/ShapeFinder.h"

namespace Vesk::Matches {

/// The swap board's resolver: whenever a cell settles, the shapes in its group are matched.
class ShapeResolver final : public ColorGroupResolver {
public:
    void Initialize(Board& board, Events::MatchEvents& events) override;
    bool ActivateMatchesOnSlot(ISlot& slot) override;
    std::vector<Vector2Int> FindMatchFromSlot(Board& board, ISlot& slot) override;

private:
    void OnSlotStabilized(ISlot& slot) override;
    void OnSlotDestabilized(ISlot& slot) override;
    [[nodiscard]] bool WaitsForFallingPiece(const ISlot& slot) const;
    /// The group may be null.
    bool ActivateShapesIn(const ColorGroup* group);
    /// None while a member of the group is still falling.
    [[nodiscard]] std::vector<FoundMatch> FindShapesAt(const Board& board, const ISlot& slot) const;
    [[nodiscard]] std::vector<FoundMatch> FindShapesIn(const Board& board, const ColorGroup* group) const;

    ShapeFinder m_shapeFinder;
    /// Cells that have settled in a group of which a piece is still falling.
    SlotList m_waiting;
};

} // namespace Vesk::Matches
