#pragma once

#include "engine/board/IBlocker.h"
#include "support/Coroutine.h"

#include <map>

namespace Vesk {

/// A layer on one cell. It takes hits, counts moves, may follow a goal of its own, and when it is destroyed leaves
/// the next layer of its chain. Protection is counted in rendered frames.
class Blocker : public IBlocker {
public:
    /// Makes a `Blocker` or a `MultislotBlocker`, as the placement's kind demands; `AddToSlot` it next.
    /// One that `hasBeenHit` starts out protected. Throws for a placement without a kind.
    [[nodiscard]] static std::shared_ptr<IBlocker> Create(const Data::Blocker::BlockerData& placement, Board& board,
                                                          bool hasBeenHit = false);

    [[nodiscard]] Board& GetBoard() const override { return m_board; }
    [[nodiscard]] const Data::Blocker::BlockerTypeData& Type() const override { return m_type; }
    [[nodiscard]] const SlotList& Slots() const override { return m_slots; }
    void SetSlots(SlotList slots) override { m_slots = std::move(slots); }
    [[nodiscard]] Vector2Int Size() const override { return m_size; }
    [[nodiscard]] ViewRef View() const override { return m_view; }
    void SetView(ViewRef view) override { m_view = view; }
    [[nodiscard]] const Data::GoalData* Goal() const override { return m_goalData.get(); }
    [[nodiscard]] Goals::IGoal* CurrentGoal() const override { return m_goal.get(); }
    [[nodiscard]] const std::vector<Vector2Int>& DefaultTargetsOffset() const override { return m_targetsOffset; }

    [[nodiscard]] int Hits() const override { return m_hits; }
    void SetHits(int hits) override { m_hits = hits; }
    [[nodiscard]] int RemainingTurns() const override { return m_remainingTurns; }
    void SetRemainingTurns(int turns) override { m_remainingTurns = turns; }
    [[nodiscard]] int Color() const override { return m_color; }
    void SetColor(int color) override { m_color = color; }
    [[nodiscard]] bool HasBeenHit() const override { return m_hasBeenHit; }
    void SetHasBeenHit(bool value) override { m_hasBeenHit = value; }
    [[nodiscard]] bool StoppedEffect() const override { return m_stoppedEffect; }
    void SetStoppedEffect(bool value) override { m_stoppedEffect = value; }
    [[nodiscard]] bool HasBeenActivated() const override { return m_activated; }
    [[nodiscard]] bool IsProtected() const override;
    [[nodiscard]] bool IsDisposed() const override { return m_isDisposed; }
    [[nodiscard]] int CompareTo(const IBlocker& other) const override;

    [[nodiscard]] bool CanActivate(const ISlot& slot, const SlotList* slots) override;
    [[nodiscard]] bool CanBeHit(const ISlot& slot, const SlotList* slots) override;
    [[nodiscard]] bool CanSwap(const ISlot* origin, const ISlot& slot) override;
    [[nodiscard]] bool BlocksMatches(const ISlot& origin, const ISlot* destination) override;
    [[nodiscard]] bool BlockContainPiece(const ISlot& origin, const IPiece* piece) override;
    [[nodiscard]] bool CanStopEffect(ISlot& slot, Direction direction) override;
    [[nodiscard]] bool ProtectsPiece() override;

    void AddToSlot(ISlot& slot) override;
    void AddView(ISlot& slot) override;
    bool Activate(ISlot& slot, const SlotList* slots, int activatedByColor) override;
    void ForceActivate(ISlot& slot, bool effect, bool doReplace) override;
    void CancelActivation() override { m_activated = false; }
    void Vacate(ISlot& slot) override;
    bool PlayRevealAnimation() override;
    void RunStableBehaviourOnStartedIdling(bool destabilizeStartedByMovement) override;
    void RunStableBehaviourOnMoveDone(bool byMovement, bool isBoardStable) override;
    void RelocateTo(ISlot& targetSlot, float duration, Callback callback) override;
    void Dispose() override;

protected:
    Blocker(const Data::Blocker::BlockerData& placement, Board& board, bool hasBeenHit);

    /// The part of construction that hands the blocker to others, and so needs it to be shared already.
    virtual void Enable(const Data::Blocker::BlockerData& placement);
    /// Covers the cells that belong to a placement at `slot`.
    virtual void Place(ISlot& slot) { Cover(slot); }
    /// Does nothing when the cell refuses it.
    void Cover(ISlot& slot);
    /// Opens the window in which further hits are ignored. False when this hit falls into such a window.
    virtual bool AcceptHit(const ISlot& slot);
    /// The cells whose removal a destruction through `slot` starts.
    [[nodiscard]] virtual SlotList CellsToLeave(ISlot& slot) const { return {&slot}; }

    Board& m_board;
    Vector2Int m_size{1, 1};
    int m_protectUntil = 0;

private:
    /// Keeps the blocker alive in a routine that goes on after it has left the board.
    using Self = std::shared_ptr<Blocker>;

    template <class Hook>
    void ForEachBehaviour(Hook hook);
    template <class Question>
    [[nodiscard]] bool BehaviourAndCheck(Question question);
    template <class Question>
    [[nodiscard]] bool BehaviourOrCheck(Question question);

    void EvictPiece(ISlot& slot);
    bool RemoveLayerOfSameSet(ISlot& slot);
    bool RegisterOnPiece(ISlot& slot);
    [[nodiscard]] bool IsOnBoard() const;
    [[nodiscard]] bool CanActivateAtAnchor();
    void ConsumeTurn();
    void HitBlocker(ISlot& slot, int activatedByColor);
    void Destroy(ISlot& slot, bool effect, bool doReplace, int activatedByColor);
    void ActivateBlocker(ISlot& slot, bool effect, bool doReplace, int activatedByColor);
    void FireStopEffectAnimation(ISlot& slot, int matchColor);
    Support::Coroutine Run(Self self, ISlot& slot);
    Support::Coroutine RemoveBlocker(Self self, ISlot& slot, float delay, bool doReplace);
    /// Where it lies now, having covered `former` as its cell of that index; null when it has left the board.
    [[nodiscard]] ISlot* FindCell(ISlot& former, int index) const;
    void LeaveCell(ISlot& slot, bool doReplace);
    void ReplaceBlocker(ISlot& slot);

    void CreateGoal();
    void DisposeGoal();
    void FollowGoal();
    void OnBlockerUpdated(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void GoalSubscriptions(bool follow);
    void HandlerUpdate(Goals::IGoal& goal);
    void HandlerComplete(Goals::IGoal& goal);

    const Data::Blocker::BlockerTypeData& m_type;
    std::shared_ptr<const Data::GoalData> m_goalData;
    std::shared_ptr<Goals::IGoal> m_goal;
    std::vector<Vector2Int> m_targetsOffset;
    SlotList m_slots;
    SlotList m_vacated;
    ViewRef m_view;
    int m_hits;
    int m_remainingTurns;
    int m_color = 0;
    bool m_hasBeenHit;
    bool m_stoppedEffect = false;
    bool m_activated = false;
    bool m_followsGoal = false;
    bool m_isDisposed = false;
};

/// A layer over a rectangle of cells, with one view under its top left cell.
class MultislotBlocker final : public Blocker {
public:
    [[nodiscard]] bool CanActivate(const ISlot& activatedSlot, const SlotList* slots) override;
    void AddView(ISlot& slot) override;

private:
    friend class Blocker;
    using Blocker::Blocker;

    void Enable(const Data::Blocker::BlockerData& placement) override;
    void Place(ISlot& slot) override;
    bool AcceptHit(const ISlot& slot) override;
    [[nodiscard]] SlotList CellsToLeave(ISlot&) const override { return Slots(); }
    [[nodiscard]] bool BlockedByBlockers(const BlockerList& layers) const;

    std::map<const ISlot*, int> m_protectSlotUntil;
};

} // namespace Vesk
