#pragma once

#include "engine/matching/BoardInitializerBase.h"

namespace Vesk {

/// Fills the swap board: as far as it can with no ready match, and with a possible move.
class Match3BoardInitializer final : public BoardInitializerBase {
public:
    void InitializeDatabase(Matches::IColorGroupDatabase&) override {}

private:
    void AssignColorSetToSlots(const SlotList& slots, std::vector<int>& colors) override;
    bool InitializeRandomColor(ISlot& slot) override;
    void InitializeColors() override;

    void EnsureAvailableMatchesOnAllStages();
    /// Paints a move around the cell, whatever else that does.
    bool OverrideNeighbors(ISlot& slot);
    [[nodiscard]] bool MayBeOverridden(const ISlot* slot) const;
};

} // namespace Vesk
