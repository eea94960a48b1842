#pragma once

#include "engine/matching/BoardInitializerBase.h"

namespace Vesk {

/// Fills the tap board: groups form freely, and every stage gets one if it can.
class Match2BoardInitializer final : public BoardInitializerBase {
public:
    void InitializeDatabase(Matches::IColorGroupDatabase& colorGroupDatabase) override {
        m_colorGroupDatabase = &colorGroupDatabase;
    }

private:
    void AssignColorSetToSlots(const SlotList& slots, std::vector<int>& colors) override;
    bool InitializeRandomColor(ISlot& slot) override { return InitializeAnyColor(slot); }
    void InitializeColors() override;

    void EnsureAvailableMatchesOnAllStages();

    Matches::IColorGroupDatabase* m_colorGroupDatabase = nullptr;
};

} // namespace Vesk
