#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "support/Coroutine.h"

// The small rules about what happens when a blocker is destroyed.
namespace Vesk::Data::Blocker {

/// Collects the piece that it held, if that is of one of some kinds.
class AutoCollect final : public ABlockerBehaviour {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    AssetList<Piece::PieceTypeData> m_collectablePieces;
};

/// Switches the gravity of its cell off for a while, so that whatever is or comes there stays.
class BlockGravityAfterDestroy final : public ABlockerBehaviour {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine BlockProperties(ISlot& slot) const;

    float m_duration = 0;
};

/// It stays on its cell for a while.
class DelayedDestructionBehaviour final : public ABlockerBehaviour {
public:
    float Activate(ISlot&, IBlocker&, Board&) const override { return m_delay; }
    void Describe(Host::Fields& fields) override;

private:
    float m_delay = 0;
};

/// Hits the straight neighbours that hold a linked kind, which may pass it on in turn.
class ChainDestroy : public ABlockerBehaviour {
public:
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

protected:
    [[nodiscard]] SlotList SelectAdjacent(const ISlot& slot) const;
    [[nodiscard]] IBlocker* LinkedBlockerIn(const ISlot* slot) const;

private:
    AssetList<BlockerTypeData> m_linkedTypes;
    int m_damage = 1;
};

/// A chain that cannot be hit until all its blockers are on their last layer, and may then go off by itself.
class ChainDestroyIfAdjacentsCanDestroy final : public ChainDestroy {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    bool CanActivate(const ISlot& slot, IBlocker& blocker, const SlotList* slots) const override;
    void Describe(Host::Fields& fields) override;

private:
    /// The blocker itself, and every linked one that is connected to its cell.
    [[nodiscard]] std::vector<const IBlocker*> GetLinkedBlockers(const ISlot& slot, const IBlocker& blocker) const;
    Support::Coroutine ExplodeSlots(std::shared_ptr<IBlocker> blocker) const;

    bool m_destroyWhenLastBlockerIsLayerOne = true;
};

} // namespace Vesk::Data::Blocker
