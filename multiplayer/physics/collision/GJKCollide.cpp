/*
 * Answers distance, ray and point queries on convex shapes by asking them for support points
 * alone. Each query feeds differences of support points to its own VoronoiSimplexSolver, takes the
 * simplex point closest to the origin as the next search direction v, and stops when v is nearly
 * zero, the solver gives up or MaxIterations is reached. The three differ in what they do when a
 * plane across v separates the operands.
 */
#include "multiplayer/physics/collision/GJKCollide.h"

#include "multiplayer/physics/collision/VoronoiSimplexSolver.h"

namespace Rigid::Collision::GJKCollide {
namespace {

/// Adds p - q to the simplex and gives the vector that is then closest to the origin.
std::optional<RVector> Advance(VoronoiSimplexSolver& solver, const RVector& p, const RVector& q) {
    // A vertex the solver already knows is not added again, as it would flatten the simplex;
    // Closest then repeats its last answer.
    if (const RVector w = p - q; !solver.InSimplex(w)) {
        solver.AddVertex(w, p, q);
    }
    return solver.Closest();
}

/// The same, but a simplex that has become too flat to go on with starts over from the new vertex.
RVector AdvanceOrRestart(VoronoiSimplexSolver& solver, const RVector& p, const RVector& q) {
    if (const auto closest = Advance(solver, p, q)) {
        return *closest;
    }
    solver.Reset();
    solver.AddVertex(p - q, p, q);
    return p - q;
}

RVector UnitOrAsItIs(const RVector& v) {
    return v.LengthSquared() > RVector::ZeroEpsilonSq ? RVector::Normalize(v) : v;
}

} // namespace

Separation ClosestPoints(const PlacedShape& shape1, const PlacedShape& shape2) {
    const RVector apart = shape1.position - shape2.position;
    const RVector start1 = shape1.SupportMapTransformed(-apart);
    const RVector start2 = shape2.SupportMapTransformed(apart);

    VoronoiSimplexSolver solver;
    RVector v = start1 - start2;
    for (int pass = 0; pass < MaxIterations && v.LengthSquared() > 0.00001f; ++pass) {
        const auto closest = Advance(solver, shape1.SupportMapTransformed(-v), shape2.SupportMapTransformed(v));
        if (!closest) {
            break;
        }
        v = *closest;
    }
    // The simplex is still empty when the first two support points nearly coincide and the loop
    // never ran, so those points are the answer.
    const auto [point1, point2] = solver.EmptySimplex() ? std::pair(start1, start2) : solver.ComputePoints();
    return {point1, point2, UnitOrAsItIs(v)};
}

std::optional<RayHit> Raycast(const PlacedShape& shape, const RVector& origin, const RVector& direction) {
    VoronoiSimplexSolver solver;
    RVector normal;
    float lambda = 0;
    RVector x = origin;
    RVector v = x - shape.SupportMapTransformed(direction);
    for (int pass = 0; pass < MaxIterations && v.LengthSquared() > 0.000001f; ++pass) {
        const RVector support = shape.SupportMapTransformed(v);
        if (const float gap = v * (x - support); gap > 0) {
            // A plane parts x from the shape, so the ray may skip ahead to that plane.
            const float approach = v * direction;
            // A ray that does not run against v can never cross the plane. This also keeps the
            // division below away from zero.
            if (approach >= -RMath::Epsilon) {
                return std::nullopt;
            }
            // For a unit sphere at the origin and a ray from (5, 0, 0) along (-2, 0, 0), v is (6,
            // 0, 0), gap 24 and approach -12, so lambda becomes 2 and x (1, 0, 0).
            lambda -= gap / approach;
            x = origin + direction * lambda;
            normal = v;
            // The stored differences were taken from the old x and have to follow it before the
            // next vertex goes in.
            solver.MoveFirstPoints(x);
        }
        v = AdvanceOrRestart(solver, x, support);
    }
    return RayHit{lambda, UnitOrAsItIs(normal)};
}

bool Pointcast(const PlacedShape& shape, const RVector& point) {
    const RVector outwards = point - shape.Center();
    VoronoiSimplexSolver solver;
    RVector v = point - shape.SupportMapTransformed(point);
    for (int pass = 0; pass < MaxIterations && v.LengthSquared() > 0.0001f; ++pass) {
        const RVector support = shape.SupportMapTransformed(v);
        if (v * (point - support) > 0) {
            if (v * outwards >= -RVector::ZeroEpsilonSq) {
                return false;
            }
            solver.Reset();
        }
        const auto closest = Advance(solver, point, support);
        if (!closest) {
            break;
        }
        v = *closest;
    }
    // Reached whenever no separating plane turned up, so running out of passes or a flat simplex
    // also counts as inside.
    return true;
}

} // namespace Rigid::Collision::GJKCollide
