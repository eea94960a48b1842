#pragma once

#include "engine/effects/PieceBehaviour.h"
#include "engine/effects/Presentation.h"
#include "host/assets/Curve.h"

namespace Vesk::Data::Piece::Behaviour {

/// The base of the behaviours that play one list of animations on a piece.
class AnimatedBehaviour : public PieceBehaviour {
public:
    void Describe(Host::Fields& fields) override;

protected:
    AnimatedBehaviour() = default;

    void Animate(Board& board, const IPiece& piece) const;

    AnimationDataList m_animations;
};

/// The base of those that also say when a leaving piece is hidden, and when its cell is free for the next.
class LeavingAnimation : public AnimatedBehaviour {
public:
    void Describe(Host::Fields& fields) override;

protected:
    LeavingAnimation() = default;

    /// Answers how long the piece stays.
    float ScheduleDeparture(Board& board, ISlot& slot, IPiece& piece) const;

private:
    float m_hideDelay = -1;
    float m_clearSlotDelay = 0;
};

/// Plays when the piece is matched or hit.
class DestroyAnimation final : public LeavingAnimation {
public:
    float OnActivated(Board& board, ISlot& slot, IPiece& piece) const override;
};

/// Plays instead when a goal counts the piece.
class CollectedByObjectiveAnimation final : public LeavingAnimation {
public:
    bool OnCollected(Board& board, ISlot& slot, IPiece& piece, float& delay) const override;
};

/// Draws the pieces of a match together into the cell in which they make a special.
class CreateSpecialAnimation final : public PieceBehaviour {
public:
    float OnReplacedByMatch(Board& board, ISlot& slot, IPiece& piece, Host::Vector3 targetPosition) const override;
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Move(std::shared_ptr<IPiece> piece, Host::Vector3 targetPosition) const;

    Host::Curve m_specialCreationEasing;
    float m_specialCreationDuration = 0;
    float m_delayPieceMovement = 0;
    AnimationDataList m_matchedPiecesAnimations;
    /// For the piece that stands in that cell already.
    AnimationDataList m_replacedPieceAnimations;
};

/// Plays on a piece that has taken another one's place, such as a new special.
class CreateAnimation final : public AnimatedBehaviour {
public:
    void OnReplaced(Board& board, ISlot& slot, IPiece& piece) const override;
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine AnimateInPlace(Board& board, ISlot& slot, ViewRef view) const;

    /// The piece does not fall until the animations have ended.
    bool m_blockGravity = false;
};

/// Plays on a piece that comes out of a generator.
class GenerateAnimation final : public AnimatedBehaviour {
public:
    void OnGenerated(Board& board, ISlot&, IPiece& piece) const override { Animate(board, piece); }
};

/// Plays when the player taps the piece.
class TouchAnimation final : public AnimatedBehaviour {
public:
    void OnTouched(Board& board, ISlot& slot, IPiece& piece) const override;
    void Describe(Host::Fields& fields) override;

private:
    float m_secondsBetweenConsecutiveTouches = 0;
};

/// Plays on the moved piece of a swap that is accepted.
class ValidSwapAnimation final : public AnimatedBehaviour {
public:
    void OnMadeValidSwap(Board& board, ISlot&, IPiece& piece) const override { Animate(board, piece); }
};

/// Plays on the moved piece of a swap that comes back.
class InvalidSwapAnimation final : public AnimatedBehaviour {
public:
    void OnMadeInvalidSwap(Board& board, ISlot&, IPiece& piece) const override { Animate(board, piece); }
};

} // namespace Vesk::Data::Piece::Behaviour
