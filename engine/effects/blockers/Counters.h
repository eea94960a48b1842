#pragma once

#include "engine/effects/ABlockerBehaviour.h"

// Numbers that are written on a blocker. The text is a grandchild of its view; without one, nothing shows.
namespace Vesk::Data::Blocker {

/// Shows the moves that the blocker has left.
class TurnsDisplayBehaviour final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot&, Board&, IBlocker& blocker) const override { UpdateCount(blocker); }
    void OnStartedIdling(Board&, IBlocker& blocker, bool) const override { UpdateCount(blocker); }
    void OnMoveDone(Board&, IBlocker& blocker, bool, bool) const override { UpdateCount(blocker); }
    void Describe(Host::Fields& fields) override;

private:
    void UpdateCount(const IBlocker& blocker) const;

    int m_containerIndex = 1;
    int m_textIndex = 0;
};

/// Shows the blocker's own goal, and how much of it is left.
class PoolBehaviour final : public ABlockerBehaviour {
public:
    void Enable(Board& board, IBlocker& blocker) const override;
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    void AddGoalView(const IBlocker& blocker) const;
    void UpdateCount(const IBlocker& blocker, int count) const;
    void StopCounting(const IBlocker& blocker) const;

    int m_floaterIndex = 1;
    int m_textIndex = 0;
};

} // namespace Vesk::Data::Blocker
