#include "multiplayer/physics/shapes/Shape.h"

namespace Rigid::Collision::Shapes {
namespace {

/// A triangle of directions on the unit sphere.
struct Patch {
    RVector u1, u2, u3;
    int generation = 0;
};

std::vector<Patch> Octahedron() {
    constexpr RVector left = RVector::Left, right = RVector::Right, down = RVector::Down, up = RVector::Up,
                      back = RVector::Backward, front = RVector::Forward;
    return {{front, right, up},   {back, up, right},   {up, back, left},   {left, front, up},
            {front, down, right}, {back, right, down}, {down, left, back}, {left, down, front}};
}

void PushQuarters(std::vector<Patch>& stack, const Patch& patch) {
    const RVector u12 = RVector::Normalize((patch.u1 + patch.u2) * 0.5f);
    const RVector u23 = RVector::Normalize((patch.u2 + patch.u3) * 0.5f);
    const RVector u31 = RVector::Normalize((patch.u3 + patch.u1) * 0.5f);
    const int next = patch.generation + 1;
    stack.insert(
        stack.end(),
        {{patch.u1, u12, u31, next}, {u12, patch.u2, u23, next}, {u31, u23, patch.u3, next}, {u23, u31, u12, next}});
}

} // namespace

RBBox Shape::GetBoundingBox(const RMatrix& orientation) const {
    const RVector worldAxes[] = {orientation.Column1(), orientation.Column2(), orientation.Column3()};
    RBBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.Min[axis] = worldAxes[axis] * SupportMapping(-worldAxes[axis]);
        box.Max[axis] = worldAxes[axis] * SupportMapping(worldAxes[axis]);
    }
    return box;
}

void Shape::MakeHull(std::vector<RVector>& points, int generationThreshold) const {
    const int generations = generationThreshold < 0 ? 4 : generationThreshold;
    std::vector<Patch> stack = Octahedron();
    while (!stack.empty()) {
        const Patch patch = stack.back();
        stack.pop_back();
        const RVector p1 = SupportMapping(patch.u1);
        const RVector p2 = SupportMapping(patch.u2);
        const RVector p3 = SupportMapping(patch.u3);
        const float longestEdge =
            RMath::Max((p2 - p1).LengthSquared(), (p3 - p2).LengthSquared(), (p1 - p3).LengthSquared());
        if (longestEdge > 0 && patch.generation < generations) {
            PushQuarters(stack, patch);
        } else if (((p3 - p1) % (p2 - p1)).LengthSquared() > RMath::Epsilon) {
            points.insert(points.end(), {p1, p2, p3});
        }
    }
}

void Shape::UpdateShape() {
    m_boundingBox = GetBoundingBox(RMatrix::Identity);
    const auto [mass, inertiaDiagonal] = CalculateMassInertia();
    m_mass = mass;
    m_inertia = RMatrix::Diagonal(inertiaDiagonal);
    ShapeUpdated.Raise();
}

Shape::MassProperties Shape::SolidBox(const RVector& size) {
    const auto [x, y, z] = size;
    const float mass = x * y * z;
    return {mass, mass / 12 * RVector(y * y + z * z, x * x + z * z, x * x + y * y)};
}

} // namespace Rigid::Collision::Shapes
