#pragma once

#include "engine/data/modifiers/TransportData.h"
#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

/// Makes what falls out of its cell arrive in a distant one, by relinking the two. While the exit is blocked, both have
/// their ordinary neighbours.
class Teleport final : public BaseModifier {
public:
    /// The board must have a cell at the placement's destination.
    Teleport(const Data::Modifiers::TeleportTypeData& type, const Data::Modifiers::TeleportData& data, ISlot& slot,
             Board& board);

    /// Draws the entry and the exit, and answers null.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    /// Removes both views. The links stay as they are.
    bool RemoveView(ISlot& slot) override;

private:
    void OnSlotUnstable(ISlot& slot);
    [[nodiscard]] bool IsExitFree() const;
    void SetTeleporting(bool isTeleporting);
    void SetNeighbors(Direction directions, ISlot& origin, const ISlot& destination) const;

    const AnimationList& m_destinationAnimations;
    ISlot& m_slot;
    ISlot& m_destination;
    bool m_isInvisible;
    bool m_teleportAnimation;
    bool m_isTeleporting = false;
};

} // namespace Vesk::Modifiers
