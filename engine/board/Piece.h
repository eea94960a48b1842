/*
 * Declares the piece that occupies a single cell, joining three concerns: rules that read its
 * state and layers, an activation carried on by coroutines, and movement of its view, much of
 * which is passed to `PieceMotion`.
 */
#pragma once

#include "engine/board/IPiece.h"
#include "engine/board/PieceMotion.h"
#include "support/Coroutine.h"

#include <optional>

namespace Vesk {

/// A piece that fills one cell. Make it with `std::make_shared`, then `AddToSlot` it.
class Piece final : public IPiece {
public:
    /// Only a coloured kind keeps `color`. Without a `targetColor`, `color` serves as that in any case.
    Piece(Board& board, const Data::Piece::PieceTypeData* type, int color, int targetColor = kNoColor);

    // The same for each kind and colour.
    [[nodiscard]] int Score() const override { return 30; }
    [[nodiscard]] bool Equals(const IPiece& other) const override;
    [[nodiscard]] std::shared_ptr<IPiece> Clone() const override;

    void SetIsMoving(bool value) override;
    [[nodiscard]] bool IsBouncing() const override { return m_motion.IsBouncing(); }
    // The clock's time when the piece was last set moving; the end of a move does not change it.
    [[nodiscard]] float LastMovementTime() const override { return m_lastMovementTime; }

    [[nodiscard]] bool CanBeActivated(const ISlot* slot) const override;
    [[nodiscard]] bool CanBeSwapped() const override;
    [[nodiscard]] bool CanBeMatched() const override;

    void AddToSlot(ISlot& slot) override;
    bool Activate(ISlot& slot) override;
    // Skips the check that `Activate` makes first, and refuses only a piece already marked for
    // destruction.
    bool ActivatePiece(ISlot& slot) override;
    void Dispose() override;

    void OnReplaced(ISlot& slot) override;
    void OnGenerated(ISlot& slot) override;
    void OnMadeInvalidSwap(ISlot& slot) override;
    void OnMadeValidSwap(ISlot& slot) override;

    void AddView(ISlot& slot) override;
    void UpdateView(Callback callback, float duration = 0.0f) override;
    void UpdateViewTeleport(Callback callback, bool isMoving, bool isFalling) override;
    void Fall(int fallingSlot) override;
    void StopFallingState(ISlot& slot) override;
    void StopBouncing() override { m_motion.StopBouncing(); }
    void MoveToCombine(const Host::Curve& positionCurve, const Host::Curve& scaleCurve, float duration,
                       Callback callback) override;

private:
    /// Keeps the piece alive in a routine that goes on after the piece has left its cell.
    using Self = std::shared_ptr<Piece>;

    // Bouncing is not tested, so a piece that has landed can be swapped or matched while it still
    // bounces.
    [[nodiscard]] bool IsAtRest() const { return !IsFalling() && !IsMoving() && !WillBeDestroyed(); }
    // Null when the cell is to be left empty.
    [[nodiscard]] const Data::Piece::PieceTypeData* Successor() const;

    template <class Hook>
    void ForEachBehaviour(Hook hook);
    [[nodiscard]] float RunBehaviours(ISlot& slot);
    // No value means not collected; 0 means collected without a wait.
    [[nodiscard]] std::optional<float> OnCollected(ISlot& slot);
    [[nodiscard]] float GetOnReplacedByMatchDelay(ISlot& slot);
    [[nodiscard]] float OnActivated(ISlot& slot);
    void ClearSlot(ISlot& slot);

    // These are member coroutines whose frames hold a bare `this`, so `self` must be passed even
    // where the body does not use it. The cell is kept by reference and has to outlast them.
    Support::Coroutine Run(Self self, ISlot& slot);
    Support::Coroutine ClearSlotRoutine(Self self, ISlot& slot);
    Support::Coroutine DestroyPiece(Self self, ISlot& slot, float delay);

    PieceMotion m_motion;
    // Stays 0 until the first move, also in a clone.
    float m_lastMovementTime = 0.0f;
};

} // namespace Vesk
