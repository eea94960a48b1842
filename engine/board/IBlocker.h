#pragma once

#include "engine/board/Forward.h"

namespace Vesk {

/// A layer on a cell or on a piece. Always owned by a `shared_ptr`; `Blocker::Create` makes one.
/// Wherever it appears, `slots` is the selection of the effect behind a hit, and null for any other hit.
class IBlocker : public Support::IDisposable {
public:
    [[nodiscard]] virtual Board& GetBoard() const = 0;
    [[nodiscard]] virtual const Data::Blocker::BlockerTypeData& Type() const = 0;
    /// The covered cells, column by column from the top left. Empty until it is placed; kept after it is removed.
    [[nodiscard]] virtual const SlotList& Slots() const = 0;
    virtual void SetSlots(SlotList slots) = 0;
    [[nodiscard]] virtual Vector2Int Size() const = 0;
    [[nodiscard]] virtual ViewRef View() const = 0;
    virtual void SetView(ViewRef view) = 0;
    /// The placement's own goal, or null.
    [[nodiscard]] virtual const Data::GoalData* Goal() const = 0;
    /// The running form of that goal, for a kind that is destroyed by it.
    [[nodiscard]] virtual Goals::IGoal* CurrentGoal() const = 0;
    [[nodiscard]] virtual const std::vector<Vector2Int>& DefaultTargetsOffset() const = 0;

    [[nodiscard]] virtual int Hits() const = 0;
    virtual void SetHits(int hits) = 0;
    /// Moves until it destroys itself; -1 for never.
    [[nodiscard]] virtual int RemainingTurns() const = 0;
    virtual void SetRemainingTurns(int turns) = 0;
    [[nodiscard]] virtual int Color() const = 0;
    virtual void SetColor(int color) = 0;
    [[nodiscard]] virtual bool HasBeenHit() const = 0;
    virtual void SetHasBeenHit(bool value) = 0;
    /// It stopped an effect, and has not shown that yet.
    [[nodiscard]] virtual bool StoppedEffect() const = 0;
    virtual void SetStoppedEffect(bool value) = 0;
    /// Its destruction has begun.
    [[nodiscard]] virtual bool HasBeenActivated() const = 0;
    /// It ignores hits for the moment.
    [[nodiscard]] virtual bool IsProtected() const = 0;
    [[nodiscard]] virtual bool IsDisposed() const = 0;
    /// By the weight of the kinds: negative when this one is lighter.
    [[nodiscard]] virtual int CompareTo(const IBlocker& other) const = 0;

    // Rules: the kind's flags combined with the answers of its behaviours

    [[nodiscard]] virtual bool CanActivate(const ISlot& slot, const SlotList* slots) = 0;
    [[nodiscard]] virtual bool CanBeHit(const ISlot& slot, const SlotList* slots) = 0;
    /// `slot` is the layer's cell, and `origin` the other cell of the swap, if there is one.
    [[nodiscard]] virtual bool CanSwap(const ISlot* origin, const ISlot& slot) = 0;
    [[nodiscard]] virtual bool BlocksMatches(const ISlot& origin, const ISlot* destination) = 0;
    [[nodiscard]] virtual bool BlockContainPiece(const ISlot& origin, const IPiece* piece) = 0;
    [[nodiscard]] virtual bool CanStopEffect(ISlot& slot, Direction direction) = 0;
    [[nodiscard]] virtual bool ProtectsPiece() = 0;

    // Life

    /// `slot` is the top left cell. A blocker that no cell takes disposes itself.
    virtual void AddToSlot(ISlot& slot) = 0;
    virtual void AddView(ISlot& slot) = 0;
    /// A hit: takes one of `Hits`, or destroys it on the last. False when the hit is ignored.
    virtual bool Activate(ISlot& slot, const SlotList* slots, int activatedByColor) = 0;
    /// Destroys it on all its cells whatever protects it, unless its destruction has begun already.
    virtual void ForceActivate(ISlot& slot, bool effect, bool doReplace) = 0;
    virtual void CancelActivation() = 0;
    /// Frees a cell ahead of the removal that is under way, which still reports it. Does nothing on a piece.
    virtual void Vacate(ISlot& slot) = 0;
    /// Asks the kind's first behaviour only. False when there is none.
    virtual bool PlayRevealAnimation() = 0;
    virtual void RunStableBehaviourOnStartedIdling(bool destabilizeStartedByMovement) = 0;
    virtual void RunStableBehaviourOnMoveDone(bool byMovement, bool isBoardStable) = 0;
    /// Moves the whole shape so that its first cell is `targetSlot`.
    virtual void RelocateTo(ISlot& targetSlot, float duration, Callback callback) = 0;
};

/// Inserts a layer by weight, after those that weigh the same.
void AddLayer(BlockerList& layers, IBlocker& blocker);
/// False when the list does not hold it.
bool RemoveLayer(BlockerList& layers, const IBlocker& blocker);
[[nodiscard]] bool HoldsLayer(const BlockerList& layers, const IBlocker& blocker);

} // namespace Vesk
