#pragma once

#include "engine/board/Forward.h"
#include "engine/view/animation/AnimationData.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <optional>

// What effects and behaviours share for showing things.
namespace Vesk::Data {

using Piece::Animation::AnimationDataList;

/// The colour by which animations pick their variant: the piece's own, or else its target colour.
/// Nothing without a piece of a coloured kind.
[[nodiscard]] std::optional<int> ColorIndexOf(const IPiece* piece);

/// Starts the list on the board's visual runner.
void Play(const AnimationDataList& animations, ViewRef view, int colorIndex, Board& board);

/// Plays each animation on the view that the piece has when that animation starts.
[[nodiscard]] Support::Coroutine PlayOnPiece(const AnimationDataList& animations, std::shared_ptr<IPiece> piece,
                                             int colorIndex, Board& board);

/// A view that reads as null once it is disposed. A plain `ViewRef` would follow it to its next owner in the pool.
class BorrowedView {
public:
    explicit BorrowedView(ViewRef view);
    BorrowedView(const BorrowedView&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_view); }
    View::ITransform* operator->() const { return m_view.operator->(); }

private:
    ViewRef m_view;
    Support::Subscription m_disposal;
};

/// Hides the view, if it is still there when `wait` has ended.
[[nodiscard]] Support::Coroutine HideAfter(Support::Coroutine wait, ViewRef view);

/// A negative delay means never, and one that is not shorter than the stay on the board would come too late.
[[nodiscard]] inline bool HidesBeforeLeaving(float hideDelay, float stay) {
    return hideDelay >= 0.0f && hideDelay < stay;
}

/// Keeps repeated taps on one thing from restarting its animation.
class TouchThrottle {
public:
    /// A tap that is turned down does not prolong the pause.
    [[nodiscard]] bool Accept(const Support::Object& touched, float secondsBetweenTouches);

private:
    Support::LifeWatch m_lastTouched;
    float m_lastTouchedTime = 0.0f;
};

} // namespace Vesk::Data
