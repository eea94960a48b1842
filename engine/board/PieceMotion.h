#pragma once

#include "engine/board/Forward.h"
#include "support/Coroutine.h"

namespace Host {
struct Curve;
} // namespace Host

namespace Vesk {

/// The fall, bounce and teleport of one piece, or of one part of a big piece.
class PieceMotion {
public:
    PieceMotion(Board& board, IPiece& piece) : m_board(board), m_piece(piece) {}
    PieceMotion(const PieceMotion&) = delete;
    ~PieceMotion();

    /// Starts a fall by one cell. `mayOvershoot` lets the view pass the cell's centre in its last frame.
    void Fall(int fallingSlot, bool mayOvershoot);
    /// In cells per second. It grows with every cell of a fall.
    [[nodiscard]] float GetFallSpeed() const;
    [[nodiscard]] float GetFallDuration() const { return 1.0f / GetFallSpeed(); }

    void Teleport(Callback callback, bool isMoving, bool isFalling);

    /// Swings the view on along its last fall and back, by a tenth of that step for each unit of `speed`.
    [[nodiscard]] Support::Coroutine Bounce(float speed) const { return Land(false, speed); }
    /// Carries the view on from where its fall left it to the cell's centre at the fall's pace, then bounces by the
    /// fall's speed as it is then.
    [[nodiscard]] Support::Coroutine SettleAndBounce() const { return Land(true, 0.0f); }
    void StartBouncing(Support::Coroutine bounce);
    void StopBouncing();
    [[nodiscard]] bool IsBouncing() const;

private:
    /// Both movements of a landing in one routine, since every landing starts one.
    [[nodiscard]] Support::Coroutine Land(bool settleFirst, float speed) const;

    Board& m_board;
    IPiece& m_piece;
    Host::Vector2 m_lastFallingDirection{0.0f};
    int m_fallingSlot = 0;
    std::shared_ptr<Utils::IRoutine> m_bouncingRoutine;
};

/// A curve with fewer than two keys stands for no easing at all.
[[nodiscard]] bool IsEasing(const Host::Curve& curve);
/// Puts a view, if there is one, at its parent's origin.
void SnapToCenter(ViewRef view);
/// The slide of a swap, with the settings' easing, and their duration unless one is given. `view` is asked in every
/// frame; the slide ends early, and still calls back, once there is none.
[[nodiscard]] Support::Coroutine SlideToCenter(std::function<ViewRef()> view, const Data::SettingsData& settings,
                                               float duration, Callback callback);
/// Hides a piece that is firing after its kind's delay, or never when that is negative.
[[nodiscard]] Support::Coroutine HidePiece(std::shared_ptr<IPiece> piece);

} // namespace Vesk
