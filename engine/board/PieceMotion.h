#pragma once

#include "engine/board/Forward.h"
#include "support/Coroutine.h"

namespace Vesk {

/// The fall, bounce and teleport of one piece, or of one part of a big piece.
class PieceMotion {
public:
    PieceMotion(Board& board, IPiece& piece) : m_board(board), m_piece(piece) {}

    /// Starts a fall by one cell. `mayOvershoot` lets the view pass the cell's centre in its last frame.
    void Fall(int fallingSlot, bool mayOvershoot);
    /// In cells per second. It grows with every cell of a fall.
    [[nodiscard]] float GetFallSpeed() const;
    [[nodiscard]] float GetFallDuration() const { return 1.0f / GetFallSpeed(); }

    void Teleport(Callback callback, bool isMoving, bool isFalling);

    /// Swings the view on along its last fall and back, by a tenth of that step for each unit of `speed`.
    [[nodiscard]] Support::Coroutine Bounce(float speed) const;
    void StartBouncing(Support::Coroutine bounce);
    void StopBouncing();
    [[nodiscard]] bool IsBouncing() const;

private:
    Board& m_board;
    IPiece& m_piece;
    Host::Vector2 m_lastFallingDirection{0.0f};
    int m_fallingSlot = 0;
    std::shared_ptr<Utils::IRoutine> m_bouncingRoutine;
};

} // namespace Vesk
