#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/ActionData.h"
#include "engine/effects/SelectorData.h"
#include "engine/view/animation/AnimationData.h"

namespace Vesk::Data::Piece {

/// Hits the cells, group by group.
class ActivateAction : public ActionData {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
    void Describe(Host::Fields& fields) override;

protected:
    void Hit(ISlot& slot, const SlotList& selected, IPiece* source) const;

private:
    int m_damage = 1;
    /// Painted on the cells that it hits; may be null.
    Host::AssetPtr<Modifiers::ModifierTypeData> m_spreadType;
};

/// Waits as long as all the cells would take, and then hits them at once. Those that stand in a match go as a match.
class DelayedActivateAction final : public ActivateAction {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
};

/// Gives the coloured pieces the firing piece's colour, or one of its own.
class RecolorAction final : public ActionData {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] bool Recolor(ISlot& slot, const IPiece* source, Board& board) const;

    bool m_replacePieceColor = false;
    /// `kNoColor` draws one for each piece.
    int m_color = 0;
};

/// Turns the pieces into other kinds, and may then fire them one by one. The first cell, usually that of the firing
/// piece, is never replaced.
class ReplacePieceAction final : public ActionData {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
    void Describe(Host::Fields& fields) override;

private:
    void Replace(ISlot& slot, const SlotList& selected, const IPiece* source, Board& board) const;
    Support::Coroutine ActivateInTurn(SlotList selected) const;

    PieceTypeDataWeightedList m_targetPieces;
    bool m_selfActivate = false;
    float m_selfActivateDelay = 0;
    float m_selfActivateInterval = 0;
    /// The drawn entry's colour, rather than the firing piece's.
    bool m_replacePieceColor = false;
};

/// Puts a blocker into each cell.
class ReplaceBlockerAction final : public ActionData {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
    void Describe(Host::Fields& fields) override;

private:
    [[nodiscard]] const Blocker::BlockerTypeData* DrawKind(RandomGenerator& random) const;

    Blocker::BlockerTypeDataWeightedList m_targetBlockers;
};

/// Fires a whole effect from each cell, one cell after the other.
class SpecialAction final : public ActionData {
public:
    Support::Coroutine Run(std::shared_ptr<IPiece> piece, Board& board, SlotList selected,
                           std::vector<int> groups) const override;
    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<SelectorData> m_selector;
    Host::AssetPtr<ActionData> m_action;
    Animation::AnimationDataList m_animations;
};

} // namespace Vesk::Data::Piece
