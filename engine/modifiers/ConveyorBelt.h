#pragma once

#include "engine/data/modifiers/TransportData.h"
#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

/// One cell of a belt. After each of the player's moves it tells its group where its piece is to go.
class ConveyorBelt final : public BaseModifier, public Support::IDisposable {
public:
    ConveyorBelt(const Data::Modifiers::ModifierTypeData& type, const Data::Modifiers::ConveyorBeltData& data,
                 ISlot& slot, Board& board);

    [[nodiscard]] ISlot& Origin() const { return m_origin; }
    /// Null where it leads off the board, and for a tail that has no head yet.
    [[nodiscard]] ISlot* Destination() const { return m_destination; }
    void SetDestination(ISlot* slot) { m_destination = slot; }
    [[nodiscard]] bool IsHead() const { return m_data->IsHead(); }
    [[nodiscard]] bool IsTail() const { return m_data->IsTail(); }
    [[nodiscard]] Direction GetDirection() const { return m_data->GetDirection(); }
    [[nodiscard]] int GetConveyorGroup() const { return m_data->ConveyorGroup(); }

    void Dispose() override;

private:
    void OnBoardStartedIdling(bool destabilizeStartedByMovement);
    void OnBoardMoveDone(bool byMovement, bool wasBoardIdling);
    void Report();

    Host::AssetPtr<Data::Modifiers::ConveyorBeltData> m_data;
    ISlot& m_origin;
    ISlot* m_destination;
};

} // namespace Vesk::Modifiers
