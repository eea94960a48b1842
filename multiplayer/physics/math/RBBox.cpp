/*
 * Builds, tests and refits boxes held as a minimum and a maximum corner. The segment and ray tests
 * share one slab routine and differ only in how far along the direction they may reach. Refitting
 * after a rotation keeps the faces on the axes, so turning a box there and back can leave it
 * larger than before.
 */
#include "multiplayer/physics/math/RBBox.h"

#include <limits>
#include <utility>

namespace Rigid::LinearMath {
namespace {

bool Encloses(const RBBox& box, const RVector& min, const RVector& max) {
    return box.Min.X <= min.X && max.X <= box.Max.X && box.Min.Y <= min.Y && max.Y <= box.Max.Y && box.Min.Z <= min.Z &&
           max.Z <= box.Max.Z;
}

/// Whether origin + t × direction lies in the box for some t from 0 to `exit`.
bool PassesSlabs(const RBBox& box, const RVector& origin, const RVector& direction, float exit) {
    float enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A component this small counts as parallel to the faces. Dividing by it would blow up, so
        // the origin itself has to lie between them; the negated test also rejects a NaN origin.
        if (direction[axis] * direction[axis] < RVector::ZeroEpsilonSq) {
            if (!(origin[axis] >= box.Min[axis] && origin[axis] <= box.Max[axis])) {
                return false;
            }
            continue;
        }
        float near = (box.Min[axis] - origin[axis]) / direction[axis];
        float far = (box.Max[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the Max face first.
        if (near > far) {
            std::swap(near, far);
        }
        if (near > exit || far < enter) {
            return false;
        }
        // Keeps the stretch of t that lies inside all the slabs so far. A slab from 1 to 3 with
        // origin 0 and direction 4 gives 0.25 to 0.75; with direction 0.5 it begins at 2, past the
        // end of a segment.
        enter = RMath::Max(enter, near);
        exit = RMath::Min(exit, far);
    }
    return true;
}

} // namespace

RBBox::RBBox(const RVector& min, const RVector& max, const RQuaternion& rotation)
    : Min(min), Max(max), RotationInverse(RQuaternion::Inverse(rotation)) {}

RBBox RBBox::CreateFromPoints(std::span<const RVector> points) {
    // Starts inside out so that the first point sets both corners. Without points the box is
    // returned that way.
    RBBox box(RVector::MaxValue, RVector::MinValue);
    for (const RVector& point : points) {
        box.AddPoint(point);
    }
    return box;
}

float RBBox::Perimeter() const {
    const RVector d = Size();
    return 2 * (d.X * d.Y + d.X * d.Z + d.Y * d.Z);
}

std::array<RVector, 8> RBBox::GetCorners() const {
    return {{{Min.X, Max.Y, Max.Z},
             {Max.X, Max.Y, Max.Z},
             {Max.X, Min.Y, Max.Z},
             {Min.X, Min.Y, Max.Z},
             {Min.X, Max.Y, Min.Z},
             {Max.X, Max.Y, Min.Z},
             {Max.X, Min.Y, Min.Z},
             {Min.X, Min.Y, Min.Z}}};
}

RBBox::ContainmentType RBBox::Contains(const RBBox& box) const {
    if (!Overlaps(box)) {
        return ContainmentType::Disjoint;
    }
    return Encloses(*this, box.Min, box.Max) ? ContainmentType::Contains : ContainmentType::Intersects;
}

RBBox::ContainmentType RBBox::Contains(const RVector& point) const {
    // Turns the point back about the centre, into the frame in which Min and Max hold. A zero
    // quaternion misses the shortcut, but RotateVector then returns its argument unchanged.
    const RVector local =
        RotationInverse == RQuaternion::Identity ? point : Center() + RotationInverse.RotateVector(point - Center());
    return Encloses(*this, local, local) ? ContainmentType::Contains : ContainmentType::Disjoint;
}

bool RBBox::SegmentIntersect(const RVector& origin, const RVector& direction) const {
    return PassesSlabs(*this, origin, direction, 1);
}

bool RBBox::RayIntersect(const RVector& origin, const RVector& direction) const {
    return PassesSlabs(*this, origin, direction, std::numeric_limits<float>::max());
}

void RBBox::AddPoint(const RVector& point) {
    Min = RVector::Min(Min, point);
    Max = RVector::Max(Max, point);
}

void RBBox::Grow(const RVector& margin) {
    Min -= margin;
    Max += margin;
}

void RBBox::Sweep(const RVector& displacement) {
    Min += RVector::Min(displacement, RVector::Zero);
    Max += RVector::Max(displacement, RVector::Zero);
}

void RBBox::Transform(const RMatrix& orientation) {
    const RVector center = RVector::Transform(Center(), orientation);
    // Absolute elements add up the reach of each half extent whatever its sign. Half extents of 2,
    // 1 and 0, turned 45° about Z, reach 2.12 along X.
    const RVector halfExtents = RVector::Transform(Size() * 0.5f, RMath::Absolute(orientation));
    Min = center - halfExtents;
    Max = center + halfExtents;
}

void RBBox::InverseTransform(const RVector& position, const RMatrix& orientation) {
    Min -= position;
    Max -= position;
    // The transpose undoes a pure rotation, but no scale. The position has to come off first,
    // because the rotation is about the origin.
    Transform(RMatrix::Transpose(orientation));
}

float RBBoxExtensions::GetDistanceSquaredToPointIgnoreY(const RBBox& box, const RVector& point) {
    const float dx = RMath::Max(box.Min.X - point.X, point.X - box.Max.X, 0);
    const float dz = RMath::Max(box.Min.Z - point.Z, point.Z - box.Max.Z, 0);
    return dx * dx + dz * dz;
}

} // namespace Rigid::LinearMath
