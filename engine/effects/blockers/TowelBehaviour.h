#pragma once

#include "engine/effects/ABlockerBehaviour.h"
#include "host/Math.h"
#include "host/assets/Curve.h"
#include "support/Coroutine.h"

namespace Vesk::Data::Blocker {

/// Gives a long blocker one hit for each cell. A hit rolls up the first child of its view, and then frees a cell.
class TowelBehaviour final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Hit(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Describe(Host::Fields& fields) override;

private:
    void HangAtFarEnd(View::ITransform& view, const ISlot& farEnd) const;
    Support::Coroutine Roll(std::shared_ptr<IBlocker> blocker) const;
    void FreeCell(IBlocker& blocker) const;

    /// What a hit takes off the size, and so the axis of the roll.
    Host::Vector2 m_offset{0.0f};
    Host::Curve m_easing;
    /// It rolls towards its last cell rather than its first.
    bool m_inverse = false;
};

} // namespace Vesk::Data::Blocker
