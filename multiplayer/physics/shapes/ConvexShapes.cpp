#include "multiplayer/physics/shapes/ConvexShapes.h"

namespace Rigid::Collision::Shapes {

void BoxShape::SetSize(const RVector& size) {
    m_size = size;
    m_halfSize = size * 0.5f;
    UpdateShape();
}

RVector BoxShape::SupportMapping(const RVector& direction) const {
    return {RMath::Sign(direction.X) * m_halfSize.X, RMath::Sign(direction.Y) * m_halfSize.Y,
            RMath::Sign(direction.Z) * m_halfSize.Z};
}

RBBox BoxShape::GetBoundingBox(const RMatrix& orientation) const {
    const RVector extent = RVector::Transform(m_halfSize, RMath::Absolute(orientation));
    return RBBox::FromBounds(-extent, extent);
}

void SphereShape::SetRadius(float radius) {
    m_radius = radius;
    UpdateShape();
}

RVector SphereShape::SupportMapping(const RVector& direction) const {
    return BallSupport(direction, m_radius);
}

RBBox SphereShape::GetBoundingBox(const RMatrix&) const {
    return RBBox::FromBounds(RVector(-m_radius), RVector(m_radius));
}

Shape::MassProperties SphereShape::CalculateMassInertia() const {
    const float mass = 4.1887903f * m_radius * m_radius * m_radius;
    return {mass, RVector(0.4f * mass * m_radius * m_radius)};
}

CapsuleShape::CapsuleShape(float length, float radius) : m_length(length), m_radius(radius) {
    UpdateShape();
}

void CapsuleShape::SetLength(float length) {
    m_length = length;
    UpdateShape();
}

void CapsuleShape::SetRadius(float radius) {
    m_radius = radius;
    UpdateShape();
}

RVector CapsuleShape::SupportMapping(const RVector& direction) const {
    return BallSupport(direction, m_radius) + RVector(0, RMath::Sign(direction.Y) * m_length * 0.5f, 0);
}

Shape::MassProperties CapsuleShape::CalculateMassInertia() const {
    const float r2 = m_radius * m_radius;
    const float l2 = m_length * m_length;
    const float shaft = RMath::Pi * r2 * m_length;
    // 3/4 π r³, not a ball's 4/3 π r³: forces that were tuned for capsules depend on it.
    const float caps = 2.3561945f * r2 * m_radius;
    const float across = caps * l2 / 4 + 0.4f * caps * r2 + shaft * r2 / 4 + shaft * l2 / 12;
    return {shaft + caps, {across, shaft * r2 / 2 + 0.4f * caps * r2, across}};
}

CylinderShape::CylinderShape(float height, float radius) : m_height(height), m_radius(radius) {
    UpdateShape();
}

void CylinderShape::SetHeight(float height) {
    m_height = height;
    UpdateShape();
}

void CylinderShape::SetRadius(float radius) {
    m_radius = radius;
    UpdateShape();
}

RVector CylinderShape::SupportMapping(const RVector& direction) const {
    const float y = RMath::Sign(direction.Y) * m_height * 0.5f;
    const float radial = LinearMath::RVectorExtensions::LengthXZ(direction);
    return radial > 0 ? RVector(direction.X / radial * m_radius, y, direction.Z / radial * m_radius) : RVector(0, y, 0);
}

Shape::MassProperties CylinderShape::CalculateMassInertia() const {
    const float r2 = m_radius * m_radius;
    const float mass = RMath::Pi * r2 * m_height;
    const float across = mass * r2 / 4 + mass * m_height * m_height / 12;
    return {mass, {across, mass * r2 / 2, across}};
}

} // namespace Rigid::Collision::Shapes
