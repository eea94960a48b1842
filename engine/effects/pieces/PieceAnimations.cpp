/*
 * Plays animations on pieces as they leave, merge, appear or are touched, and times the board
 * changes that go with them. Changes to what a cell holds run as logic routines, while hiding,
 * moving and animating run as visual ones. The leaving and merging hooks give their delay back to
 * the caller at once, while the routines they started carry on. The behaviours are const, so what
 * must be remembered between calls lives in the board's state.
 */
#include "engine/effects/pieces/PieceAnimations.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Piece::Behaviour {

using Support::Coroutine;

namespace {

/// In the world. A piece that is nearer than this to where a special is made stands in that cell.
constexpr float kSamePlace = 0.01f;

// Kept for each board and behaviour, and starts at colour 0.
struct LastColor {
    int index = 0;
};

Coroutine ClearSlot(ISlot& slot, std::shared_ptr<IPiece> piece, float delay) {
    co_yield Utils::WaitForLogicTime(delay);
    // During the wait another piece may have taken the cell, and that one must stay. Holding
    // `piece` keeps its address from being reused, so the comparison is reliable. A negative delay
    // never clears the cell.
    if (slot.GetPiece() == piece.get() && delay >= 0.0f) {
        slot.Clear();
    }
}

} // namespace

void AnimatedBehaviour::Animate(Board& board, const IPiece& piece) const {
    Play(m_animations, piece.View(), 0, board);
}

void AnimatedBehaviour::Describe(Host::Fields& fields) {
    fields("m_animations", m_animations);
}

float LeavingAnimation::ScheduleDeparture(Board& board, ISlot& slot, IPiece& piece) const {
    if (HidesBeforeLeaving(m_hideDelay, m_clearSlotDelay)) {
        board.RunVisualRoutine(HideAfter(Utils::WaitForTime(m_hideDelay), piece.View()));
    }
    // When the piece or its type names a replacement, no clearing is scheduled, though the delay
    // is returned all the same.
    if (piece.ReplacementPiece() == nullptr && piece.Type()->ReplacementPiece() == nullptr) {
        board.RunLogicRoutine(ClearSlot(slot, Support::Shared(&piece), m_clearSlotDelay));
    }
    return m_clearSlotDelay;
}

void LeavingAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_hideDelay", m_hideDelay);
    fields("m_clearSlotDelay", m_clearSlotDelay);
}

float DestroyAnimation::OnActivated(Board& board, ISlot& slot, IPiece& piece) const {
    const float delay = ScheduleDeparture(board, slot, piece);
    if (piece.View()) {
        // A piece without a view skips its animations but still reports its delay.
        Play(m_animations, piece.View(), ColorIndexOf(&piece).value_or(kNoColor), board);
    }
    return delay;
}

bool CollectedByObjectiveAnimation::OnCollected(Board& board, ISlot& slot, IPiece& piece, float& delay) const {
    delay = ScheduleDeparture(board, slot, piece);
    board.RunVisualRoutine(PlayOnPiece(m_animations, Support::Shared(&piece), ColorIndexOf(&piece).value_or(0), board));
    return true;
}

float CreateSpecialAnimation::OnReplacedByMatch(Board& board, ISlot&, IPiece& piece,
                                                Host::Vector3 targetPosition) const {
    int& colorIndex = board.StateOf<LastColor>(*this).index;
    // A piece without a colour takes the last one seen: after a piece of colour 3, a colourless
    // one plays with 3.
    colorIndex = ColorIndexOf(&piece).value_or(colorIndex);
    if (const ViewRef view = piece.View()) {
        const bool travels = glm::distance(view->Position(), targetPosition) > kSamePlace;
        if (travels) {
            board.RunVisualRoutine(Move(Support::Shared(&piece), targetPosition));
        }
        Play(travels ? m_matchedPiecesAnimations : m_replacedPieceAnimations, view, colorIndex, board);
    }
    // The piece already standing in the cell reports the same time as those that travel. A delay
    // of 0.1 and a duration of 0.3 give 0.4.
    return m_delayPieceMovement + m_specialCreationDuration;
}

Coroutine CreateSpecialAnimation::Move(std::shared_ptr<IPiece> piece, Host::Vector3 targetPosition) const {
    if (m_delayPieceMovement > 0.0f) {
        co_yield Utils::WaitForTime(m_delayPieceMovement);
    }
    // It stays so, since the piece leaves the board next.
    piece->SetIsMoving(true);
    // Read after the delay, so the move starts from wherever the piece is by then.
    const Host::Vector3 start = piece->View() ? piece->View()->Position() : targetPosition;
    // A duration of 0 never enters the loop, so the division below is never by 0. The view is
    // tested again after each yield, and a hidden one ends the move.
    for (float elapsed = 0.0f; elapsed < m_specialCreationDuration && piece->View() && piece->View()->IsActive();) {
        const float t = View::Ease(m_specialCreationEasing, elapsed / m_specialCreationDuration);
        // Unclamped, so that an easing curve can overshoot the target and come back.
        piece->View()->SetPosition(Host::LerpUnclamped(start, targetPosition, t));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
}

void CreateSpecialAnimation::Describe(Host::Fields& fields) {
    fields("m_specialCreationEasing", m_specialCreationEasing);
    fields("m_specialCreationDuration", m_specialCreationDuration);
    fields("m_delayPieceMovement", m_delayPieceMovement);
    fields("m_matchedPiecesAnimations", m_matchedPiecesAnimations);
    fields("m_replacedPieceAnimations", m_replacedPieceAnimations);
}

void CreateAnimation::OnReplaced(Board& board, ISlot& slot, IPiece& piece) const {
    board.RunVisualRoutine(AnimateInPlace(board, slot, piece.View()));
}

Coroutine CreateAnimation::AnimateInPlace(Board& board, ISlot& slot, ViewRef view) const {
    // The selected mark is what holds the piece in place. It comes off after the yield, once the
    // animations have run.
    slot.SetIsSelected(m_blockGravity);
    co_yield m_animations.Run(view, 0, board);
    slot.SetIsSelected(false);
}

void CreateAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_blockGravity", m_blockGravity);
}

void TouchAnimation::OnTouched(Board& board, ISlot&, IPiece& piece) const {
    // The throttle lives in the board's state, so touches are limited for each board separately.
    if (board.StateOf<TouchThrottle>(*this).Accept(piece, m_secondsBetweenConsecutiveTouches)) {
        Animate(board, piece);
    }
}

void TouchAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_secondsBetweenConsecutiveTouches", m_secondsBetweenConsecutiveTouches);
}

} // namespace Vesk::Data::Piece::Behaviour
