/*
 * Moves a piece's view in step with its logic state, through coroutines that the board runs. A
 * fall starts two side by side: one clears the moving flag when the fall's time is up, the other
 * carries the view and stops early once that flag is gone. The fall also records the direction and
 * the step count from which a later landing takes its reach and pace. Views can vanish between
 * frames, so the routines ask for them again after a wait.
 */
#include "engine/board/PieceMotion.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/assets/Curve.h"

#include <algorithm>
#include <cmath>

namespace Vesk {

using Host::Vector2;
using Host::Vector3;
using Support::Coroutine;

namespace {

/// Each half of a teleport takes a fifth of a second.
constexpr float kTeleportRate = 5.0f;

float DeltaTime() {
    return Host::GetClock().DeltaTime();
}

void Complete(const Callback& callback) {
    if (callback) {
        callback();
    }
}

/// Waits as `Utils::WaitForLogicTime` does, in its own frame: a fall starts one of these for every cell, and a nested
/// wait would cost a second routine frame each time.
Coroutine FallLogic(std::shared_ptr<IPiece> piece, float duration) {
    const float step = Data::SettingsData::StepTime();
    // One step is taken off up front and one at each poll, until less than half a step is left,
    // which rounds to whole steps. With a step of 0.02 and a duration of 0.1 the wait starts at
    // 0.08 and ends at the fourth poll, near 0.
    duration -= step;
    co_yield Support::WaitUntil{[&duration, step] {
        duration -= step;
        return !(duration >= step * 0.5f);
    }};
    piece->SetIsMoving(false);
}

/// Does not snap at its end: when the logic finishes first, the next fall or the landing carries the view on.
Coroutine FallAnimation(std::shared_ptr<IPiece> piece, float duration, bool mayOvershoot) {
    const Vector3 start = piece->View() ? piece->View()->LocalPosition() : Vector3(0.0f);
    // `IsMoving` turns false when `FallLogic` ends, so the view may stop short of the centre. With
    // overshoot, 0.21 s of a 0.2 s fall gives t = 1.05 and puts the view a twentieth of the way
    // past it.
    for (float elapsed = 0.0f; piece->View() && piece->IsMoving() && elapsed < duration;) {
        elapsed += DeltaTime();
        const float t = mayOvershoot ? elapsed / duration : Host::Clamp01(elapsed / duration);
        piece->View()->SetLocalPosition(Host::LerpUnclamped(start, Vector3(0.0f), t));
        co_yield {};
    }
}

Coroutine Rescale(std::shared_ptr<IPiece> piece, Vector3 from, Vector3 to) {
    for (float progress = 0.0f; piece->View() && progress < 1.0f;) {
        progress += kTeleportRate * DeltaTime();
        piece->View()->SetScale(Host::Lerp(from, to, progress));
        co_yield {};
    }
}

Coroutine TeleportAnimation(std::shared_ptr<IPiece> piece, Callback callback) {
    const Vector3 scale = piece->View() ? piece->View()->Scale() : Vector3(1.0f);
    co_yield Rescale(piece, scale, Vector3(0.0f));
    // The jump happens between shrinking and growing back, when the view has no size to be seen
    // at.
    SnapToCenter(piece->View());
    co_yield Rescale(piece, Vector3(0.0f), scale);
    Complete(callback);
}

} // namespace

PieceMotion::~PieceMotion() {
    // `Land` is a member coroutine and reads this object through `this`, so a bounce must not
    // outlive it.
    StopBouncing();
}

void PieceMotion::Fall(int fallingSlot, bool mayOvershoot) {
    // The view already hangs under the new cell, at its old place.
    m_lastFallingDirection = m_piece.View() ? -Vector2(m_piece.View()->LocalPosition()) : Vector2(0.0f);
    m_piece.SetHorizontalSwap(std::abs(m_lastFallingDirection.x) > std::abs(m_lastFallingDirection.y));
    StopBouncing();
    // Reads `IsFalling` before it is set below: a fall that goes on counts one more step, a new
    // one starts from `fallingSlot`. A new fall with 0 gives 1, and its next cell gives 2.
    m_fallingSlot = (m_piece.IsFalling() ? m_fallingSlot : fallingSlot) + 1;
    m_piece.SetIsMoving(true);
    m_piece.SetIsFalling(true);

    const auto piece = Support::Shared(&m_piece);
    m_board.RunLogicRoutine(FallLogic(piece, GetFallDuration()));
    m_board.RunVisualRoutine(FallAnimation(piece, GetFallDuration(), mayOvershoot));
}

float PieceMotion::GetFallSpeed() const {
    const Data::SettingsData& settings = m_board.GetSettingsData();
    // With an initial speed of 2, an acceleration of 1 and a limit of 4, steps 1, 2 and 3 run at
    // 3, 4 and 4 cells per second.
    const float speed = settings.Acceleration() * static_cast<float>(m_fallingSlot) + settings.InitialSpeed();
    return std::min(std::max(speed, 0.0f), settings.MaxSpeed());
}

void PieceMotion::Teleport(Callback callback, bool isMoving, bool isFalling) {
    StopBouncing();
    m_piece.SetIsMoving(isMoving);
    m_piece.SetIsFalling(isFalling);
    m_board.RunVisualRoutine(TeleportAnimation(Support::Shared(&m_piece), std::move(callback)));
}

Coroutine PieceMotion::Land(bool settleFirst, float speed) const {
    if (settleFirst) {
        if (m_piece.View() && m_board.View() != nullptr) {
            const Vector3 start = m_piece.View()->LocalPosition();
            // The time for one cell, scaled by the part still to go: half a slot at 5 cells per
            // second takes 0.1 s. A view already at the centre gives 0 and skips the loop.
            const float duration = GetFallDuration() * glm::length(start) / m_board.View()->SlotSize().x;
            for (float elapsed = 0.0f; m_piece.View() && elapsed < duration;) {
                elapsed += DeltaTime();
                m_piece.View()->SetLocalPosition(Host::Lerp(start, Vector3(0.0f), elapsed / duration));
                co_yield {};
            }
            SnapToCenter(m_piece.View());
        }
        speed = GetFallSpeed();
    }
    const Data::SettingsData& settings = m_board.GetSettingsData();
    if (!IsEasing(settings.BounceEasing())) {
        // Without an easing the bounce still lasts one frame and leaves the view where it is.
        co_yield {};
        co_return;
    }
    const Vector2 target = m_lastFallingDirection * (speed / 10.0f);
    for (float elapsed = 0.0f; elapsed < settings.BounceDuration() && m_piece.View();) {
        const float t = settings.BounceEasing().Evaluate(elapsed / settings.BounceDuration());
        m_piece.View()->SetLocalPosition(Vector3(target * t, 0.0f));
        elapsed += DeltaTime();
        co_yield {};
    }
}

void PieceMotion::StartBouncing(Coroutine bounce) {
    // A piece can land again without having fallen, and only the last bounce could be stopped later.
    StopBouncing();
    m_bouncingRoutine = m_board.RunVisualRoutine(std::move(bounce));
}

void PieceMotion::StopBouncing() {
    if (const auto routine = std::exchange(m_bouncingRoutine, nullptr)) {
        routine->Stop();
    }
}

bool PieceMotion::IsBouncing() const {
    // A finished bounce stays in the field until the next stop, hence the second test.
    return m_bouncingRoutine && !m_bouncingRoutine->IsDone();
}

bool IsEasing(const Host::Curve& curve) {
    return curve.Length() >= 2;
}

void SnapToCenter(ViewRef view) {
    if (view) {
        view->SetLocalPosition(Vector3(0.0f));
    }
}

Coroutine SlideToCenter(std::function<ViewRef()> view, const Data::SettingsData& settings, float duration,
                        Callback callback) {
    const float total = duration > 0.0f ? duration : settings.SwappingDuration();
    // A slide without length skips the loop below, so this wait makes it last one frame before it
    // snaps and calls back.
    if (total <= 0.0f) {
        co_yield {};
    }
    const Vector2 start = view() ? Vector2(view()->LocalPosition()) : Vector2(0.0f);
    for (float elapsed = 0.0f; elapsed < total && view();) {
        const float t = View::Ease(settings.SwapEasing(), elapsed / total);
        view()->SetLocalPosition(Vector3(Host::LerpUnclamped(start, Vector2(0.0f), t), 0.0f));
        elapsed += DeltaTime();
        co_yield {};
    }
    SnapToCenter(view());
    Complete(callback);
}

Coroutine HidePiece(std::shared_ptr<IPiece> piece) {
    if (const float delay = piece->Type()->HidePieceDelay(); delay >= 0.0f) {
        co_yield Utils::WaitForLogicTime(delay);
        if (piece->View()) {
            piece->View()->Hide();
        }
    }
}

} // namespace Vesk
