#pragma once

#include "multiplayer/physics/shapes/Shape.h"

namespace Rigid::Collision::Shapes {

/// A box around the origin, given by its full edge lengths.
class BoxShape final : public Shape {
public:
    explicit BoxShape(const RVector& size) { SetSize(size); }
    BoxShape(float length, float height, float width) : BoxShape(RVector(length, height, width)) {}

    [[nodiscard]] const RVector& Size() const { return m_size; }
    void SetSize(const RVector& size);

    [[nodiscard]] RVector SupportMapping(const RVector& direction) const override;
    [[nodiscard]] RBBox GetBoundingBox(const RMatrix& orientation) const override;

private:
    [[nodiscard]] MassProperties CalculateMassInertia() const override { return SolidBox(m_size); }

    RVector m_size;
    RVector m_halfSize;
};

/// A ball around the origin.
class SphereShape final : public Shape {
public:
    explicit SphereShape(float radius) { SetRadius(radius); }

    [[nodiscard]] float Radius() const { return m_radius; }
    void SetRadius(float radius);

    [[nodiscard]] RVector SupportMapping(const RVector& direction) const override;
    [[nodiscard]] RBBox GetBoundingBox(const RMatrix& orientation) const override;

private:
    [[nodiscard]] MassProperties CalculateMassInertia() const override;

    float m_radius = 0;
};

/// A capsule along the Y axis. Its length leaves out the two caps.
class CapsuleShape final : public Shape {
public:
    CapsuleShape(float length, float radius);

    [[nodiscard]] float Length() const { return m_length; }
    [[nodiscard]] float Radius() const { return m_radius; }
    void SetLength(float length);
    void SetRadius(float radius);

    [[nodiscard]] RVector SupportMapping(const RVector& direction) const override;

private:
    [[nodiscard]] MassProperties CalculateMassInertia() const override;

    float m_length;
    float m_radius;
};

/// A cylinder along the Y axis.
class CylinderShape final : public Shape {
public:
    CylinderShape(float height, float radius);

    [[nodiscard]] float Height() const { return m_height; }
    [[nodiscard]] float Radius() const { return m_radius; }
    void SetHeight(float height);
    void SetRadius(float radius);

    [[nodiscard]] RVector SupportMapping(const RVector& direction) const override;

private:
    [[nodiscard]] MassProperties CalculateMassInertia() const override;

    float m_height;
    float m_radius;
};

/// The point of a ball around the origin that lies farthest along the direction; the centre when there is no direction.
[[nodiscard]] inline RVector BallSupport(const RVector& direction, float radius) {
    return direction.IsZero() ? RVector::Zero : RVector::Normalize(direction) * radius;
}

} // namespace Rigid::Collision::Shapes
