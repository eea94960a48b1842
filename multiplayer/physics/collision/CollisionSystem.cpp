/*
 * Tests pairs of bodies for contact and casts rays at single bodies. Detect sorts a pair by
 * whether each shape is made of pieces, picks the pieces near the other body, and sends each
 * combination through DetectConvex. That raises CollisionDetected for an overlap, or tries a
 * speculative contact when the shapes are apart. Raycast walks pieces in the same way but keeps
 * just the closest hit.
 */
#include "multiplayer/physics/collision/CollisionSystem.h"

#include "multiplayer/physics/collision/PortalCollide.h"
#include "multiplayer/physics/dynamics/RigidBody.h"
#include "multiplayer/physics/shapes/TriangleMeshShape.h"

namespace Rigid::Collision {
namespace {

using Shapes::Multishape;

PlacedShape Place(const ISupportMappable& piece, const RigidBody& body) {
    return {piece, body.Orientation(), body.Position()};
}

/// The pieces of a body's multi-shape that lie near another body.
struct NearbyPieces {
    Multishape::WorkingClone clone;
    int count;

    NearbyPieces(const RigidBody& body, const RigidBody& other)
        : clone(body.GetShape()->AsMultishape()->RequestWorkingClone()) {
        // Pieces are stored in the body's own space, so the other's world box is brought there
        // first. With the body unrotated at x = 10, a box from x = 11 to 12 becomes 1 to 2.
        RBBox box = other.BoundingBox();
        box.InverseTransform(body.Position(), body.Orientation());
        count = clone->Prepare(box);
    }

    // Returns the same clone each time, so the next Select also changes what an earlier reference
    // stands for.
    const Multishape& Select(int index) const {
        clone->SetCurrentShape(index);
        return *clone;
    }
};

/// The deepest point of each shape, moved onto the line through the overlap's point along its normal.
std::pair<RVector, RVector> FindSupportPoints(const PlacedShape& shape1, const PlacedShape& shape2,
                                              const PortalCollide::Overlap& overlap) {
    // Vector times vector is the dot product, and the normal must be of unit length. With the
    // overlap's point at the origin and normal (0, 1, 0), a support of (3, -0.2, 1) lands on (0,
    // -0.2, 0).
    const auto ontoLine = [&](const RVector& support) {
        return overlap.point + overlap.normal * ((support - overlap.point) * overlap.normal);
    };
    // The normal points from shape 2 towards shape 1, so shape 1 reaches deepest against it and
    // shape 2 along it.
    return {ontoLine(shape1.SupportMapTransformed(-overlap.normal)),
            ontoLine(shape2.SupportMapTransformed(overlap.normal))};
}

} // namespace

bool CollisionSystem::RaisePassedBroadphase(IBroadphaseEntity& a, IBroadphaseEntity& b) const {
    // Handlers share this one flag by reference, so the last to write it decides; without handlers
    // the pair passes.
    bool passed = true;
    PassedBroadphase.Raise(a, b, passed);
    return passed;
}

void CollisionSystem::Detect(RigidBody& body1, RigidBody& body2) {
    if (body1.IsLeavingWorld() || body2.IsLeavingWorld()) {
        return;
    }
    const bool isMulti1 = body1.GetShape()->AsMultishape() != nullptr;
    const bool isMulti2 = body2.GetShape()->AsMultishape() != nullptr;
    if (isMulti1 && isMulti2) {
        DetectBetweenMultishapes(body1, body2);
    } else if (isMulti1) {
        DetectAgainstMultishape(body1, body2);
    } else if (isMulti2) {
        // The arguments are swapped, so the event names the mesh's body as body1 and its normal
        // points towards the mesh, whatever order the caller used.
        DetectAgainstMultishape(body2, body1);
    } else {
        DetectConvex(body1, *body1.GetShape(), body2, *body2.GetShape());
    }
}

void CollisionSystem::DetectBetweenMultishapes(RigidBody& body1, RigidBody& body2) {
    // Two separate clones are needed, because piece1 must stay selected while the inner loop moves
    // through the other body's pieces.
    const NearbyPieces pieces1(body1, body2);
    const NearbyPieces pieces2(body2, body1);
    for (int i = 0; i < pieces1.count; ++i) {
        const Multishape& piece1 = pieces1.Select(i);
        for (int k = 0; k < pieces2.count; ++k) {
            DetectConvex(body1, piece1, body2, pieces2.Select(k));
        }
    }
}

void CollisionSystem::DetectAgainstMultishape(RigidBody& multiBody, RigidBody& other) {
    const NearbyPieces pieces(multiBody, other);
    for (int i = 0; i < pieces.count; ++i) {
        const Multishape& piece = pieces.Select(i);
        // The normal belongs to the currently selected triangle, so it has to be fetched after
        // Select, once per piece.
        DetectConvex(multiBody, piece, other, *other.GetShape(), TriangleNormal(multiBody, piece));
    }
}

void CollisionSystem::DetectConvex(RigidBody& body1, const ISupportMappable& piece1, RigidBody& body2,
                                   const ISupportMappable& piece2, const std::optional<RVector>& surfaceNormal) {
    const PlacedShape shape1 = Place(piece1, body1);
    const PlacedShape shape2 = Place(piece2, body2);
    if (const auto overlap = PortalCollide::Detect(shape1, shape2)) {
        // A collapsed portal has neither point nor normal, and solving such a contact would turn both bodies into NaN.
        if (!overlap->normal.IsNearlyZero()) {
            // The support points use the overlap's own normal even when a surface normal was
            // given, since that one need not be of unit length. The surface normal replaces only
            // the reported direction.
            const auto [point1, point2] = FindSupportPoints(shape1, shape2, *overlap);
            CollisionDetected.Raise(
                {body1, body2, point1, point2, surfaceNormal.value_or(overlap->normal), overlap->penetration});
        }
    } else if (EnableSpeculativeContacts || body1.EnableSpeculativeContacts || body2.EnableSpeculativeContacts) {
        DetectSpeculative(body1, shape1, body2, shape2);
    }
}

void CollisionSystem::DetectSpeculative(RigidBody& body1, const PlacedShape& shape1, RigidBody& body2,
                                        const PlacedShape& shape2) {
    const auto [point1, point2, normal] = GJKCollide::ClosestPoints(shape1, shape2);
    const RVector gap = point2 - point1;
    // Compares the gap with how far the bodies move relative to each other, in squares to avoid a
    // root: a gap of 1 against a relative sweep of 1.5 passes, as 1 < 2.25.
    const bool withinReach = gap.LengthSquared() < (body1.SweptDirection() - body2.SweptDirection()).LengthSquared();
    // The gap runs from body 1 to body 2 and the normal the other way, so separated shapes give a
    // negative value. A gap of (0, -1, 0) with normal (0, 1, 0) gives -1.
    if (const float penetration = gap * normal; withinReach && penetration < 0) {
        CollisionDetected.Raise({body1, body2, point1, point2, normal, penetration});
    }
}

std::optional<RVector> CollisionSystem::TriangleNormal(const RigidBody& body, const ISupportMappable& piece) const {
    const auto* mesh = dynamic_cast<const Shapes::TriangleMeshShape*>(&piece);
    // A degenerate triangle has no usable normal, so the caller falls back on the one its own test
    // found.
    if (!UseTriangleMeshNormal || mesh == nullptr || mesh->CollisionNormal().IsNearlyZero()) {
        return std::nullopt;
    }
    // Rotated but not moved, because a normal is a direction; its length is left as it was.
    return RVector::Transform(mesh->CollisionNormal(), body.Orientation());
}

std::optional<RaycastHit> CollisionSystem::Raycast(RigidBody& body, const RVector& rayOrigin,
                                                   const RVector& rayDirection) const {
    if (!body.BoundingBox().RayIntersect(rayOrigin, rayDirection)) {
        return std::nullopt;
    }
    std::optional<RaycastHit> closest;
    // Expects the piece to be selected already. The ray stays in world space because Place puts
    // the piece there, and fractions from different pieces can therefore be compared directly.
    const auto cast = [&](const ISupportMappable& piece) {
        const auto hit = GJKCollide::Raycast(Place(piece, body), rayOrigin, rayDirection);
        if (hit && (!closest || hit->fraction < closest->fraction)) {
            const auto inwards = TriangleNormal(body, piece);
            // The triangle's normal points into the mesh, as contacts need it, so it is negated to
            // face out of the surface that was hit.
            closest = {&body, inwards ? -*inwards : hit->normal, hit->fraction};
        }
    };
    if (const Multishape* multishape = body.GetShape()->AsMultishape()) {
        const auto clone = multishape->RequestWorkingClone();
        // The origin is moved and rotated into the body's space, whereas the direction is only
        // rotated.
        const int count =
            clone->Prepare(body.ToLocal(rayOrigin), RVector::TransposedTransform(rayDirection, body.Orientation()));
        for (int i = 0; i < count; ++i) {
            clone->SetCurrentShape(i);
            cast(*clone);
        }
    } else {
        cast(*body.GetShape());
    }
    return closest;
}

} // namespace Rigid::Collision
