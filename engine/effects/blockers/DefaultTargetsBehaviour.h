#pragma once

#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/ActionData.h"
#include "engine/effects/selectors/TargetedSelector.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::Data::Blocker {

/// Fires an action at cells that the level has chosen for the blocker: when it is destroyed, or after moves.
class DefaultTargetsBehaviour final : public ABlockerBehaviour {
public:
    /// After which moves it fires.
    enum class StableModes { Always, OnHit, OnNoHit };
    friend constexpr std::string_view EnumNames(StableModes) { return "Always OnHit OnNoHit"; }

    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void OnStartedIdling(Board& board, IBlocker& blocker, bool destabilizeStartedByMovement) const override;
    void Describe(Host::Fields& fields) override;

private:
    void UpdateBehaviour(Board& board, IBlocker& blocker) const;
    Support::Coroutine Run(Board& board, std::shared_ptr<IBlocker> blocker) const;
    [[nodiscard]] Piece::Selection SelectTargets(Board& board, const IBlocker& blocker) const;
    [[nodiscard]] Piece::TargetedSelectorFilter Filter() const;
    void ResetSelected(const SlotList& selected) const;

    bool m_triggerOnStable = false;
    StableModes m_stableMode = StableModes::Always;
    /// Makes up for the targets that the level's cells do not give. Its own settings replace the last four here.
    Host::AssetPtr<Piece::TargetedSelector> m_selector;
    Host::AssetPtr<Piece::ActionData> m_action;
    Host::AssetPtr<Piece::Animation::AnimationData> m_animations;
    int m_numberOfTargets = 0;
    AssetList<Piece::PieceTypeData> m_forbiddenPieces;
    AssetList<BlockerTypeData> m_forbiddenBlockers;
    int m_forbiddenColor = kNoColor;
};

} // namespace Vesk::Data::Blocker
