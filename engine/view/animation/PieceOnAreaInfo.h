#pragma once

#include "engine/board/Forward.h"
#include "host/Math.h"

namespace Vesk::Data::Piece {

/// One piece in one shock wave: how far the wave can push, scale and tilt it, and how much of that it has applied.
/// A wave only ever adds its own share, so that several can act on a piece at once.
class PieceOnAreaInfo {
public:
    /// The least and the most that a value may reach.
    struct Limits {
        Host::Vector2 low, high;
    };

    /// It takes no part unless the cell has a piece with a view that its layers would let be activated.
    PieceOnAreaInfo(const ISlot& slot, Vector2Int forceOrigin, float force);

    /// False once it was stopped, or its view has gone.
    [[nodiscard]] bool IsAvailable() const;
    /// Steps along rows and columns from the origin; -1 for one that takes no part.
    [[nodiscard]] int Distance() const { return m_distance; }
    [[nodiscard]] float Force() const { return m_force; }
    void SetForce(float force);
    void SetForceOrigin(Vector2Int coords);

    /// These bring the view to a share of the full change. A piece that has been seen moving is never pushed again.
    void UpdateCanDisplace();
    void Push(float share, const Limits& limits);
    void Scale(float share, const Limits& limits);
    void Tilt(float share);
    /// Takes it out of the wave.
    void Stop(bool resetValues);

    /// The step from `currentDiff` to that share of `fullDiff`, shortened so that `current` stays within the limits.
    [[nodiscard]] static Host::Vector3 GetDiffValue(float share, Host::Vector3 current, Host::Vector3 currentDiff,
                                                    Host::Vector3 fullDiff, const Limits& limits);
    /// Folds an angle to at most 45 degrees: none along rows, columns and diagonals, and alternating in between.
    [[nodiscard]] static float GetFinalAngle(float degrees);

private:
    void TiltTo(Host::Quaternion rotation);

    std::shared_ptr<IPiece> m_piece;
    ViewRef m_view;
    Vector2Int m_coords;
    int m_distance = -1;
    float m_force = 0;
    /// Away from the origin.
    Host::Vector2 m_direction;
    bool m_isAvailable = false;
    bool m_canDisplace = true;

    Host::Vector3 m_positionDiffMax, m_positionDiffCurrent;
    Host::Vector3 m_scaleDiffMax, m_scaleDiffCurrent;
    Host::Quaternion m_rotationDisplaced, m_rotationCurrent;
};

} // namespace Vesk::Data::Piece
