#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"

namespace Vesk::Data::Blocker {

/// Spreads a family of blockers, onto neighbours or in thickness, after each move that cost it none.
///
/// Every blocker reports each move to the asset of its kind. An asset that has heard from all its blockers hands them
/// over to another of the family that is still waiting; the last one grows them all, with its own settings.
class GrowingBehaviour : public ABlockerBehaviour {
public:
    /// By fixed numbers of adjacent and layer growths, or by drawing between the two.
    enum class GrowingModes { Sequential, Probability };
    friend constexpr std::string_view EnumNames(GrowingModes) { return "Sequential Probability"; }

    void Enable(Board& board, IBlocker& blocker) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;
    void OnStartedIdling(Board& board, IBlocker& blocker, bool destabilizeStartedByMovement) const override;
    void OnMoveDone(Board& board, IBlocker& blocker, bool byMovement, bool isBoardStable) const override;

    /// Calls off the growth after this move, or allows it again.
    void LockLinked(Board& board) const;
    void UnLockLinked(Board& board) const;
    /// The next blocker that goes is only replaced by a thicker one, and is no loss.
    void WillDestroy(Board& board) const;

    void Describe(Host::Fields& fields) override;

private:
    struct State;
    using Growth = bool (GrowingBehaviour::*)(const IBlocker&) const;

    [[nodiscard]] State& StateOn(Board& board) const;
    [[nodiscard]] bool HasProbability(Board& board) const;
    [[nodiscard]] bool HasAdjacent(Board& board) const;
    [[nodiscard]] bool HasLayer(Board& board) const;
    /// The asset whose weights and number of growths apply.
    [[nodiscard]] const GrowingBehaviour& ProbabilitySource(Board& board) const;

    void Growing(Board& board, IBlocker& blocker) const;
    bool LinkGrowing(Board& board, const GrowingBehaviour& giver) const;

    void Grow(Board& board, BlockerList blockers) const;
    void GrowAction(Board& board, BlockerList& blockers, Growth action, int limit) const;
    void GrowByProbability(Board& board, BlockerList& blockers) const;
    /// Tries the blockers that may grow until `limit` have grown, and answers how many did.
    int GrowEach(const BlockerList& blockers, int limit, const std::function<bool(const IBlocker&)>& attempt) const;
    [[nodiscard]] bool ShouldGrowAdjacent(Board& board) const;
    [[nodiscard]] bool CanGrowOnSlot(const ISlot& slot) const;
    bool GrowAdjacent(const IBlocker& blocker) const;
    bool GrowLayer(const IBlocker& blocker) const;
    [[nodiscard]] ISlot* GetTargetSlot(Board& board, const ISlot& slot) const;

    GrowingModes m_growingMode = GrowingModes::Sequential;
    int m_adjacentWeight = 0;
    int m_layerWeight = 0;
    int m_growingActions = 0;
    Host::AssetPtr<BlockerTypeData> m_adjacentGrow;
    int m_adjacentActions = 0;
    Host::AssetPtr<BlockerTypeData> m_layerGrow;
    int m_layerActions = 0;
    /// It neither heeds a loss nor tells the family of one.
    bool m_independentGrow = false;
    /// A blocker that shares its cell with one of these does not grow.
    AssetList<BlockerTypeData> m_noGrowBlockers;
};

} // namespace Vesk::Data::Blocker
