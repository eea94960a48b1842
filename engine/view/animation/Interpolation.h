#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"

namespace Vesk::Data::Piece {

/// A flight path.
class AInterpolate : public Host::Asset {
public:
    /// `t` goes from 0 at the origin to 1 at the target, and is not clamped.
    [[nodiscard]] virtual Host::Vector3 Run(Host::Vector3 origin, Host::Vector3 target, float t) const = 0;
};

/// A wide swing that leaves up and to the left, and then bends to the target's half of the world.
class CubicBezierInterpolation final : public AInterpolate {
public:
    [[nodiscard]] Host::Vector3 Run(Host::Vector3 origin, Host::Vector3 target, float t) const override;
    [[nodiscard]] static Host::Vector3 CalculateCubicBezier(Host::Vector3 p0, Host::Vector3 p1, Host::Vector3 p2,
                                                            Host::Vector3 p3, float t);
};

/// An arc that bows upwards.
class QuadraticBezierInterpolation final : public AInterpolate {
public:
    /// How far its middle lies from the straight line.
    [[nodiscard]] float MidDeviation() const { return m_midDeviation; }
    void SetMidDeviation(float value) { m_midDeviation = value; }

    [[nodiscard]] Host::Vector3 Run(Host::Vector3 origin, Host::Vector3 target, float t) const override;
    [[nodiscard]] static Host::Vector3 CalculateQuadraticBezier(Host::Vector3 p0, Host::Vector3 p1, Host::Vector3 p2,
                                                                float t);

    void Describe(Host::Fields& fields) override;

private:
    float m_midDeviation = 2;
};

} // namespace Vesk::Data::Piece
