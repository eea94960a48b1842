/*
 * Holds the helpers by which effects and behaviours start animations, hide views and limit taps.
 * Play hands a whole list to the visual runner, while PlayOnPiece is a routine that goes through
 * its list one entry at a time.
 */
#include "engine/effects/Presentation.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/PieceTypeData.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/ViewWatch.h"
#include "host/Clock.h"

namespace Vesk::Data {

using Support::Coroutine;

std::optional<int> ColorIndexOf(const IPiece* piece) {
    if (piece == nullptr || piece->Type() == nullptr || !piece->Type()->Colored()) {
        return std::nullopt;
    }
    return piece->Color() != kNoColor ? piece->Color() : piece->TargetColor();
}

void Play(const AnimationDataList& animations, ViewRef view, int colorIndex, Board& board) {
    if (!animations.empty()) {
        board.RunVisualRoutine(animations.Run(view, colorIndex, board));
    }
}

Coroutine PlayOnPiece(const AnimationDataList& animations, std::shared_ptr<IPiece> piece, int colorIndex,
                      Board& board) {
    for (const auto& animation : animations) {
        if (animation) {
            co_yield animation->Run(piece->View(), colorIndex, board);
        }
    }
}

// The subscription is made from m_view, so m_view must stay declared before it.
BorrowedView::BorrowedView(ViewRef view) : m_view(view), m_disposal(ForgetOnDisposal(m_view)) {}

Coroutine HideAfter(Coroutine wait, ViewRef view) {
    // Borrowed before the wait, so that a disposal during it is noticed and nothing is hidden.
    const BorrowedView borrowed(view);
    co_yield wait;
    if (borrowed) {
        borrowed->Hide();
    }
}

bool TouchThrottle::Accept(const Support::Object& touched, float secondsBetweenTouches) {
    const float now = Host::GetClock().Time();
    // With 0.5 seconds, taps at 1.0, 1.3 and 1.6 are accepted, refused and accepted, as 1.6 is
    // measured from 1.0.
    if (!Host::Approximately(secondsBetweenTouches, 0.0f) && touched.Watch() == m_lastTouched &&
        now - m_lastTouchedTime <= secondsBetweenTouches) {
        return false;
    }
    m_lastTouched = touched.Watch();
    m_lastTouchedTime = now;
    return true;
}

} // namespace Vesk::Data
