/*
 * Shows what happens to blockers: their creation, hits, taps, destruction and collection. Most
 * hooks start a routine on one of the board's runners and return at once; those for destruction
 * also return how long the blocker stays. The assets themselves stay constant, and what they must
 * remember is kept per board in StateOf. Routines that outlive the call hold a view or a shared
 * blocker.
 */
#include "engine/effects/blockers/BlockerAnimations.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "engine/effects/blockers/GrowingBehaviour.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/render/SpriteRenderer.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Blocker {

using Support::Coroutine;

namespace {

// Starts as false for each board, which keeps CreateAnimation silent there until its Initialize
// has been called.
struct Initialized {
    bool value = false;
};

// A layer on a piece plays for whichever cell is passed. Another blocker that covers four cells
// plays once, even if the hook is called for all four.
bool PlaysFor(const ISlot& slot, const IBlocker& blocker) {
    return blocker.Type().PieceBlocker() || IsFirstCell(slot, blocker);
}

// For a layer on a piece this is the parent of its view. A missing view stays null.
ViewRef AnimatedViewOf(const IBlocker& blocker) {
    const ViewRef view = blocker.View();
    return view && blocker.Type().PieceBlocker() ? view->Parent() : view;
}

void PlayOnce(const AnimationDataList& animations, const ISlot& slot, const IBlocker& blocker) {
    if (PlaysFor(slot, blocker)) {
        Play(animations, AnimatedViewOf(blocker), 0, blocker.GetBoard());
    }
}

// The first neighbour of the same family wins, so with several of them the order of
// kStraightDirections decides. A kind that does not grow, or one without such a neighbour, gets 0.
int GrowthDirectionIndex(const ISlot& slot, const Board& board, const BlockerTypeData& type) {
    if (FindBehaviour<GrowingBehaviour>(type) == nullptr) {
        return 0;
    }
    for (const Direction direction : kStraightDirections) {
        if (FindOfFamily(board, slot.GetNeighbor(direction), type) != nullptr) {
            return IndexOf(Direction::Straight, direction);
        }
    }
    return 0;
}

} // namespace

void AnimatedBehaviour::Describe(Host::Fields& fields) {
    fields("m_animations", m_animations);
}

void CreateAnimation::Initialize(Board& board, IBlocker&, Matches::IColorValidator&) const {
    board.StateOf<Initialized>(*this).value = true;
}

void CreateAnimation::OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const {
    // A blocker that has been hit obeys m_onHit, and an untouched one m_onCreate.
    if (board.StateOf<Initialized>(*this).value && (blocker.HasBeenHit() ? m_onHit : m_onCreate)) {
        const int colorIndex = GrowthDirectionIndex(slot, board, blocker.Type());
        // It has taken two steps by the time that the blocker is first drawn.
        board.RunVisualRoutine(m_animations.Run(blocker.View(), colorIndex, board))->Update();
    }
}

void CreateAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_onCreate", m_onCreate);
    fields("m_onHit", m_onHit);
}

float DestroyAnimation::Activate(ISlot& slot, IBlocker& blocker, Board& board) const {
    if (const ViewRef view = AnimatedViewOf(blocker)) {
        // Delays of 0.2 to hide and 0.5 to destroy hide the view at 0.2; with 0.5 for both it is
        // not hidden here. For a layer on a piece, it is the parent view that goes.
        if (HidesBeforeLeaving(m_hideDelay, m_destroyDelay)) {
            board.RunLogicRoutine(HideAfter(Utils::WaitForLogicTime(m_hideDelay), view));
        }
        PlayOnce(m_animations, slot, blocker);
    }
    // Returned without a view as well, so the logic takes equally long whether or not there is
    // anything to show.
    return m_destroyDelay;
}

void DestroyAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_hideDelay", m_hideDelay);
    fields("m_destroyDelay", m_destroyDelay);
}

void HitAnimation::Hit(ISlot& slot, Board&, IBlocker& blocker) const {
    PlayOnce(m_animations, slot, blocker);
}

void TouchAnimation::Touch(ISlot&, Board& board, IBlocker& blocker) const {
    // The throttle is shared by all blockers on the board that use this asset, and it remembers
    // only the last one accepted.
    if (board.StateOf<TouchThrottle>(*this).Accept(blocker, m_secondsBetweenConsecutiveTouches)) {
        Play(m_animations, blocker.View(), 0, board);
    }
}

void TouchAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_secondsBetweenConsecutiveTouches", m_secondsBetweenConsecutiveTouches);
}

void CollectedAnimation::SendOff(ISlot& slot, IBlocker& blocker, int colorIndex, SlotList targets) const {
    Board& board = blocker.GetBoard();
    if (HidesBeforeLeaving(m_hideDelay, m_clearSlotDelay)) {
        board.RunVisualRoutine(HideAfter(Utils::WaitForLogicTime(m_hideDelay), blocker.View()));
    }
    // The animations start from the cell's view rather than the blocker's. Only they are limited
    // to the first cell; the hiding above is not.
    if (PlaysFor(slot, blocker)) {
        board.RunVisualRoutine(m_animations.Run(slot.View(), colorIndex, board, std::move(targets)));
    }
}

void CollectedAnimation::Describe(Host::Fields& fields) {
    AnimatedBehaviour::Describe(fields);
    fields("m_hideDelay", m_hideDelay);
    fields("m_clearSlotDelay", m_clearSlotDelay);
}

float CollectedByObjectiveAnimation::Activate(ISlot& slot, IBlocker& blocker, Board& board) const {
    SendOff(slot, blocker, 0, {});
    // A blocker that has a replacement is not taken out of the cell here.
    if (blocker.Type().ReplacementBlocker() == nullptr) {
        board.RunLogicRoutine(ClearSlot(slot, Support::Shared(&blocker)));
    }
    return m_clearSlotDelay;
}

// The shared pointer keeps the blocker alive through the wait. The slot is held by reference only,
// so it must outlast the routine.
Coroutine CollectedByObjectiveAnimation::ClearSlot(ISlot& slot, std::shared_ptr<IBlocker> blocker) const {
    co_yield Utils::WaitForLogicTime(m_clearSlotDelay);
    // A negative delay leaves the blocker in its cell, while 0 still clears it.
    if (m_clearSlotDelay >= 0.0f) {
        blocker->Vacate(slot);
    }
}

void BlockerRevealAnimation::PlayRevealAnimation(Board& board, IBlocker& blocker) const {
    Play(m_animations, blocker.View(), 0, board);
}

void StopEffectAnimation::PlayStopEffectAnimation(ISlot& slot, IBlocker& blocker, Board&, int matchColor) const {
    // A colour that has no entry plays nothing.
    if (const AnimationDataList* animations = m_colorAnimations.Find(matchColor)) {
        PlayOnce(*animations, slot, blocker);
    }
}

void StopEffectAnimation::Describe(Host::Fields& fields) {
    fields("m_colorAnimations", m_colorAnimations);
}

void SpriteSheetAnimationBehaviour::OnBlockerViewAddedToSlot(ISlot&, Board& board, IBlocker& blocker) const {
    board.RunVisualRoutine(Animate(blocker.View()));
}

Coroutine SpriteSheetAnimationBehaviour::Animate(ViewRef view) const {
    Host::Ref<Host::SpriteRenderer> renderer = view ? view->GetComponent<Host::SpriteRenderer>() : nullptr;
    if (!renderer) {
        co_return;
    }
    // Takes the renderer out as it restores the picture, so a second call does nothing. After a
    // disposal the empty renderer also ends the loop below.
    const auto restore = [&, resting = renderer->sprite] {
        if (const auto shown = std::exchange(renderer, nullptr)) {
            shown->sprite = resting;
        }
    };
    // The view's next owner must find its own picture on it.
    const Support::Subscription disposal = view->Disposed.Subscribe(restore);
    for (std::size_t index = 0; index < m_sprites.size() && renderer; ++index) {
        renderer->sprite = m_sprites[index];
        // Four pictures in one second get 0.25 seconds each. An empty list never gets here, so the
        // division is never by zero.
        co_yield Utils::WaitForTime(m_duration / static_cast<float>(m_sprites.size()));
    }
    restore();
    co_yield {};
}

void SpriteSheetAnimationBehaviour::Describe(Host::Fields& fields) {
    fields("m_duration", m_duration);
    fields("m_sprites", m_sprites);
}

float DelayedHideOnDestroy::Activate(ISlot&, IBlocker& blocker, Board& board) const {
    if (const ViewRef view = blocker.View()) {
        // Detached first, so that the blocker no longer leads to the view. Moving it under the
        // board then frees it from its former parent.
        blocker.SetView(nullptr);
        view->SetParent(board.View()->GetBoard());
        board.RunVisualRoutine(DisposeLater(view));
    }
    return 0.0f;
}

Coroutine DelayedHideOnDestroy::DisposeLater(ViewRef view) const {
    co_yield Utils::WaitForTime(m_delay);
    if (view) {
        view->Dispose();
    }
}

void DelayedHideOnDestroy::Describe(Host::Fields& fields) {
    fields("m_delay", m_delay);
}

} // namespace Vesk::Data::Blocker
