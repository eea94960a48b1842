#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/view/animation/Interpolation.h"
#include "host/assets/Curve.h"
#include "support/Coroutine.h"

namespace Vesk::Data::Blocker {

/// Lets a destroyed blocker escape: another one appears elsewhere, while a graphic flies there.
/// Unless the level forces the destination, it is drawn at random, and not from the board's seed.
class JumpingBehaviour final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;

    /// False when it needs a possible move to land in, and the board has none.
    [[nodiscard]] bool CanJump(const Board& board) const;

    void Describe(Host::Fields& fields) override;

private:
    void Jump(IBlocker& blocker) const;
    [[nodiscard]] ISlot* FindTargetSlotFrom(const ISlot& origin, const Board& board) const;
    [[nodiscard]] SlotList GetTargetSlots(const ISlot& origin, const Board& board) const;
    [[nodiscard]] bool CanJumpOnSlot(const ISlot& slot) const;
    Support::Coroutine ReplaceBlocker(std::shared_ptr<IBlocker> blocker, ISlot& destination) const;
    Support::Coroutine AnimateBlocker(Host::Vector3 start, Host::Vector3 end, Host::Vector3 scale,
                                      ViewRef graphic) const;

    /// What lands. Without it the blocker does not jump.
    Host::AssetPtr<BlockerTypeData> m_replacementBlocker;
    bool m_doJumpInPossibleMatches = false;
    /// It lands at least two columns and two rows away.
    bool m_avoidSameColumnRow = false;
    /// Preferred, rather: when no cell holds one of them, another will do.
    AssetList<Piece::PieceTypeData> m_allowedPieces;
    AssetList<BlockerTypeData> m_restrictedBlockers;
    float m_jumpDuration = 0;
    Host::Curve m_easing;
    /// Drawn facing left.
    TemplateRef m_motionGfxTemplate;
    Host::AssetPtr<Piece::AInterpolate> m_motionGfxInterpolation;
    float m_motionJumpScale = 1.15f;
};

} // namespace Vesk::Data::Blocker
