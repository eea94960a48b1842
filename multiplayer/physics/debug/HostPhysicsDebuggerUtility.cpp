/*
 * Breaks shapes down into straight segments and sends them to the host's debug drawer through one
 * small helper. A shape is first laid out around its own origin, with the up axis choosing which
 * coordinate is its height, and its points are then moved into the world by the placement. Rotated
 * leaves the scale out and Transformed includes it, so code that uses Rotated has to multiply the
 * scale in beforehand if it is to count. Round outlines are built either by the ellipse helper or
 * by the arc function, which works in world space and knows no placement.
 */
#include "multiplayer/physics/debug/HostPhysicsDebuggerUtility.h"

#include "host/render/DebugDraw.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <cmath>

namespace Orvane::Physics::HostPhysicsDebuggerUtility {
namespace {

constexpr int kEllipseSegments = 4125;
/// Radians, so the line goes round some 57 times in chords of 5 degrees.
constexpr float kEllipseSweep = 360;
// A full ring comes out as about 36 chords.
constexpr float kCircleStepDegrees = 10;
// Measured to either side of the centre, so a plane's lines are 200 units long for unit
// directions.
constexpr float kPlaneExtent = 100;
constexpr float kMarkSize = 0.05f;

void Line(Vector3 from, Vector3 to, Color color) {
    Host::GetDebugDraw().DrawLine(from, to, color);
}

/// The unit vector of the up axis, or of one that many places after it.
Vector3 Axis(int upAxis, int after = 0) {
    // Checked before the sum below is used as an index, where a negative value could reach outside
    // the vector.
    if (upAxis < 0 || upAxis > 2) {
        throw Support::ArgumentOutOfRangeException("An up axis has to be 0, 1 or 2.");
    }
    Vector3 axis(0);
    // Wraps round, so for an up axis of 2 the next one is (2 + 1) % 3 = 0, which is x.
    axis[(upAxis + after) % 3] = 1;
    return axis;
}

// Both counts are cast first, because an integer division would give 0 for each step before the
// last: 1 of 4 has to be 0.25.
float Share(int step, int steps) {
    return static_cast<float>(step) / static_cast<float>(steps);
}

// The two vectors are the half axes from the centre, with angle 0 at the first. The scale is not
// applied here, so callers multiply it into them.
void Ellipse(const Placement& at, Vector3 first, Vector3 second, Color color) {
    Vector3 previous = at.Rotated(first);
    for (int step = 1; step <= kEllipseSegments; ++step) {
        const float angle = kEllipseSweep * Share(step, kEllipseSegments);
        const Vector3 point = at.Rotated(first * std::cos(angle) + second * std::sin(angle));
        Line(std::exchange(previous, point), point, color);
    }
}

// The centre and axes are turned into world space here, as the arc takes no placement. The arc's
// second direction is the cross product of its normal and axis, which for unit axes in this cyclic
// order is the axis two places after the up axis; radiusB is measured along it.
void Ring(const Placement& at, Vector3 center, int upAxis, float radiusA, float radiusB, Color color) {
    DebugDrawArc(at.Rotated(center), at.rotation * Axis(upAxis), at.rotation * Axis(upAxis, 1), radiusA, radiusB, 0,
                 Two_PI, color, false, kCircleStepDegrees);
}

} // namespace

void DebugDrawBox(const Placement& at, Vector3 maxVec, Color color) {
    for (int axis = 0; axis < 3; ++axis) {
        for (const float u : {-1.f, 1.f}) {
            for (const float v : {-1.f, 1.f}) {
                // For each axis, the four sign pairs pick the four edges parallel to it, 12 in
                // all. With axis 0, u = 1 and v = -1 the middle is (0, 1, -1), and the edge runs
                // from (-1, 1, -1) to (1, 1, -1), times maxVec.
                const Vector3 middle = u * Axis(axis, 1) + v * Axis(axis, 2);
                Line(at.Transformed((middle - Axis(axis)) * maxVec), at.Transformed((middle + Axis(axis)) * maxVec),
                     color);
            }
        }
    }
}

void DebugDrawSphere(const Placement& at, Vector3 radius, Color color) {
    // Multiplied per component, so a radius of 1 with a scale of (2, 1, 1) gives an ellipsoid that
    // is twice as long in x.
    const Vector3 scaled = radius * at.scale;
    Ellipse(at, Axis(0) * scaled, Axis(1) * scaled, color);
    Ellipse(at, Axis(0) * scaled, Axis(2) * scaled, color);
    Ellipse(at, Axis(1) * scaled, Axis(2) * scaled, color);
}

void DebugDrawCapsule(const Placement& at, float radius, float halfHeight, int upAxis, Color color) {
    const Vector3 top = Axis(upAxis) * halfHeight;
    // The spheres are centred on the ends of the straight part, so at scale 1 a radius of 1 and a
    // halfHeight of 2 reach 3 units from the middle.
    for (const Vector3& cap : {-top, top}) {
        DebugDrawSphere({at.Transformed(cap), at.rotation, at.scale}, Vector3(radius), color);
    }
    for (const int after : {1, 2}) {
        for (const float side : {radius, -radius}) {
            const Vector3 offset = Axis(upAxis, after) * side;
            Line(at.Rotated(offset - top), at.Rotated(offset + top), color);
        }
    }
}

void DebugDrawCylinder(const Placement& at, float radius, float halfHeight, int upAxis, Color color) {
    const Vector3 top = Axis(upAxis) * halfHeight * at.scale;
    const Vector3 rim = Axis(upAxis, 1) * radius * at.scale;
    for (const Vector3& side : {rim, -rim}) {
        Line(at.Rotated(side + top), at.Rotated(side - top), color);
    }
    for (const Vector3& center : {-top, top}) {
        Ring(at, center, upAxis, glm::length(rim), glm::length(rim), color);
    }
}

void DebugDrawCone(const Placement& at, float radius, float height, int upAxis, Color color) {
    // The position is halfway up the cone: a height of 4 puts the tip at 2 and the base at -2
    // along the up axis.
    const Vector3 apex = Axis(upAxis) * (height * 0.5f) * at.scale;
    const Vector3 rim1 = Axis(upAxis, 1) * radius * at.scale;
    const Vector3 rim2 = Axis(upAxis, 2) * radius * at.scale;
    for (const Vector3& rim : {rim1, -rim1, rim2, -rim2}) {
        Line(at.Rotated(apex), at.Rotated(rim - apex), color);
    }
    // The base takes one radius from each rim vector, so it becomes an ellipse when the scale
    // differs between those axes.
    Ring(at, -apex, upAxis, glm::length(rim1), glm::length(rim2), color);
}

void DebugDrawPlane(const Placement& at, Vector3 planeNormal, float planeConst, Color color) {
    // For a unit normal this is the point of the plane nearest to the shape's origin: (0, 1, 0)
    // with a constant of 3 gives (0, 3, 0). Both lines cross there.
    const Vector3 origin = planeNormal * planeConst;
    const auto [vec1, vec2] = GetPlaneSpaceVector(planeNormal);
    for (const Vector3& along : {vec1, vec2}) {
        Line(at.Rotated(origin + along * kPlaneExtent), at.Rotated(origin - along * kPlaneExtent), color);
    }
}

void DebugDrawRope(const Placement& at, Vector3 begin, Vector3 end, int res, Color color) {
    // There are res + 1 equal pieces, so a res of 3 puts knots at 0, 0.25, 0.5, 0.75 and 1.
    const auto knot = [&](int index) { return at.Transformed(Host::Lerp(begin, end, Share(index, res + 1))); };
    for (int index = 0; index <= res + 1; ++index) {
        // The last knot gets its marks but has no piece after it.
        if (index <= res) {
            Line(knot(index), knot(index + 1), color);
        }
        // The marks are added after the transform, so they keep their size and direction whatever
        // the placement.
        for (const Vector3& mark : {Vector3(kMarkSize, kMarkSize, 0), Vector3(0, kMarkSize, kMarkSize)}) {
            Line(knot(index) - mark, knot(index) + mark, color);
        }
    }
}

void DebugDrawPatch(const Placement& at, Vector3 c00, Vector3 c01, Vector3 c10, Vector3 c11, int resX, int resY,
                    Color color) {
    // With a resolution of 1 the shares below would divide by zero.
    if (resX < 2 || resY < 2) {
        return;
    }
    // Blends across first on both edges, then along between the two results. With a resX of 5, x =
    // 2 lies at a share of 0.5.
    const auto node = [&](int x, int y) {
        const float across = Share(x, resX - 1);
        return at.Transformed(
            Host::Lerp(Host::Lerp(c00, c10, across), Host::Lerp(c01, c11, across), Share(y, resY - 1)));
    };
    for (int y = 0; y < resY; ++y) {
        for (int x = 0; x < resX; ++x) {
            const Vector3 corners[] = {node(x, y), node(x + 1, y), node(x + 1, y + 1), node(x, y + 1)};
            for (int side = 0; side < 4; ++side) {
                Line(corners[side], corners[(side + 1) % 4], color);
            }
            // The diagonal splits the cell into two triangles.
            Line(corners[0], corners[2], color);
        }
    }
}

void DebugDrawArc(Vector3 center, Vector3 normal, Vector3 axis, float radiusA, float radiusB, float minAngle,
                  float maxAngle, Color color, bool drawSect, float stepDegrees) {
    // The fraction is cut off, so chords may be longer than asked: 95 degrees in steps of 10 gives
    // 9 chords of about 10.6 degrees. At least one step is kept, since the count is also a divisor
    // below.
    const int steps = std::max(1, Support::Truncate((maxAngle - minAngle) / (stepDegrees * RADS_PER_DEG)));
    const auto point = [&](int step) {
        const float angle = minAngle + (maxAngle - minAngle) * Share(step, steps);
        return center + radiusA * axis * std::cos(angle) + radiusB * glm::cross(normal, axis) * std::sin(angle);
    };
    if (drawSect) {
        Line(center, point(0), color);
    }
    for (int step = 0; step < steps; ++step) {
        Line(point(step), point(step + 1), color);
    }
    if (drawSect) {
        Line(center, point(steps), color);
    }
}

std::pair<Vector3, Vector3> GetPlaneSpaceVector(Vector3 planeNormal) {
    const Vector3& n = planeNormal;
    // Chooses the two components that cannot both be near zero, as a zero vector has no direction
    // to normalise. A normal of (0, 0, 1) takes the first form and gives (0, -1, 0), and the cross
    // product then gives (1, 0, 0).
    const Vector3 first = glm::normalize(std::abs(n.z) > SQRT12 ? Vector3(0, -n.z, n.y) : Vector3(-n.y, n.x, 0));
    return {first, glm::cross(n, first)};
}

} // namespace Orvane::Physics::HostPhysicsDebuggerUtility
