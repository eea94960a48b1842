#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/SelectorData.h"

namespace Vesk::Data::Piece {

enum class TargetedSelectorStrategies { Goal, BestBlocker, BestPiece, RandomBlocker, RandomPiece, None };

enum class PreferredArea { insideRadius, outsideRadius, allBoard };
constexpr std::string_view EnumNames(PreferredArea) {
    return "insideRadius outsideRadius allBoard";
}

enum class RadiusType { normal, manhattan };
constexpr std::string_view EnumNames(RadiusType) {
    return "normal manhattan";
}

/// The cells that may become a target. Without an area it looks at the whole board.
struct TargetedSelectorFilter {
    const AssetList<PieceTypeData>& forbiddenPieces;
    const AssetList<Blocker::BlockerTypeData>& forbiddenBlockers;
    int forbiddenColor = kNoColor;
    bool willReplacePiece = false;
    PreferredArea area = PreferredArea::allBoard;
    Vector2Int origin{0};
    int radius = 0;
    RadiusType radiusType = RadiusType::normal;

    [[nodiscard]] bool RunOnOneSlot(const ISlot* slot) const;
    /// Keeps the order.
    [[nodiscard]] SlotList Run(SlotList slots) const;

private:
    [[nodiscard]] bool IsInArea(const ISlot& slot) const;
    [[nodiscard]] bool IsForbidden(const ISlot& slot) const;
    [[nodiscard]] bool CanBeTargeted(const ISlot& slot) const;
};

/// Picks single cells, each by a strategy that is drawn by weight. A target is out of the reach of other picks until
/// it is reset. When there is none at all, the selection holds the origin.
class TargetedSelector final : public SelectorData {
public:
    /// For each cell of whatever fires.
    [[nodiscard]] int TargetsCount() const { return m_targetsCount; }
    void SetTargetsCount(int value) { m_targetsCount = value; }
    [[nodiscard]] const AssetList<PieceTypeData>& ForbiddenPieces() const { return m_forbiddenPieces; }
    [[nodiscard]] const AssetList<Blocker::BlockerTypeData>& ForbiddenBlockers() const { return m_forbiddenBlockers; }
    [[nodiscard]] int ForbiddenColor() const { return m_forbiddenColor; }

    void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
             int heightOffset) const override;
    void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board, Selection& selection) const override;
    /// The same with another count than its own.
    void AddTargets(int count, std::span<const Vector2Int> cells, Board& board, Selection& selection) const;
    void ResetSelected(const SlotList& selected) const override;
    void Describe(Host::Fields& fields) override;

private:
    void AddTargetsFrom(Vector2Int origin, int count, const Modifiers::ModifierTypeData* spread, Board& board,
                        Selection& selection) const;
    [[nodiscard]] ISlot* FindTarget(Vector2Int origin, Board& board) const;
    [[nodiscard]] ISlot* TryStrategies(const TargetedSelectorFilter& filter, Board& board) const;
    [[nodiscard]] ISlot* RunStrategy(TargetedSelectorStrategies strategy, const TargetedSelectorFilter& filter,
                                     Board& board) const;

    int m_targetsCount = 0;
    int m_preferredRadius = 0;
    PreferredArea m_preferredArea = PreferredArea::insideRadius;
    RadiusType m_radiusType = RadiusType::normal;
    // The weights of the strategies
    int m_goalAssistProbability = 0;
    int m_bestBlockerAssistProbability = 0;
    int m_bestPieceAssistProbability = 0;
    int m_randomBlockerAssistProbability = 0;
    int m_randomPieceAssistProbability = 0;
    /// A target must hold a piece that stays where it is.
    bool m_willReplacePiece = false;
    /// A target's piece neither falls nor swaps until it is hit.
    bool m_blockSlot = false;
    /// When no strategy finds anything, an empty cell will do as well.
    bool m_selectEmptySlots = false;
    AssetList<PieceTypeData> m_forbiddenPieces;
    AssetList<Blocker::BlockerTypeData> m_forbiddenBlockers;
    int m_forbiddenColor = kNoColor;
};

} // namespace Vesk::Data::Piece
