#include "multiplayer/physics/collision/PortalCollide.h"

#include <utility>

namespace Rigid::Collision::PortalCollide {
namespace {

/// A point of the Minkowski difference, shape 2 minus shape 1, with the sum of the two points that produced it.
struct Vertex {
    RVector m;
    RVector sum;
};

/// The shapes overlap when their difference holds the origin. The search looks for a triangle on the surface of the
/// difference, the portal, through which the ray from an inner point to the origin passes.
class PortalSearch {
public:
    PortalSearch(const PlacedShape& shape1, const PlacedShape& shape2) : m_shape1(shape1), m_shape2(shape2) {
        const RVector center1 = shape1.Center();
        const RVector center2 = shape2.Center();
        m_inner = {center2 - center1, center1 + center2};
        if (m_inner.m.IsNearlyZero()) {
            m_inner.m = {0.00001f, 0, 0};
        }
    }

    std::optional<Overlap> Run() {
        if (!ReachPastOrigin(-m_inner.m, m_v1)) {
            return std::nullopt;
        }
        const RVector side = m_v1.m % m_inner.m;
        if (side.IsNearlyZero()) {
            const RVector normal = RVector::Normalize(m_v1.m - m_inner.m);
            return Overlap{m_v1.sum * 0.5f, normal, m_v1.m * normal};
        }
        if (!ReachPastOrigin(side, m_v2) || !DiscoverPortal()) {
            return std::nullopt;
        }
        return RefinePortal();
    }

private:
    [[nodiscard]] Vertex SupportAlong(const RVector& direction) const {
        const RVector point1 = m_shape1.SupportMapTransformed(-direction);
        const RVector point2 = m_shape2.SupportMapTransformed(direction);
        return {point2 - point1, point1 + point2};
    }

    /// False when the direction separates the shapes.
    bool ReachPastOrigin(const RVector& direction, Vertex& vertex) const {
        vertex = SupportAlong(direction);
        return vertex.m * direction > 0;
    }

    bool DiscoverPortal() {
        const RVector& inner = m_inner.m;
        if (((m_v1.m - inner) % (m_v2.m - inner)) * inner > 0) {
            std::swap(m_v1, m_v2);
        }
        for (int pass = 0; pass <= MaximumIterations; ++pass) {
            if (!ReachPastOrigin((m_v1.m - inner) % (m_v2.m - inner), m_v3)) {
                return false;
            }
            if ((m_v1.m % m_v3.m) * inner < 0) {
                m_v2 = m_v3;
            } else if ((m_v3.m % m_v2.m) * inner < 0) {
                m_v1 = m_v3;
            } else {
                return true;
            }
        }
        return false;
    }

    std::optional<Overlap> RefinePortal() {
        bool hit = false;
        float penetration = 0;
        for (int pass = 1;; ++pass) {
            RVector normal = (m_v2.m - m_v1.m) % (m_v3.m - m_v1.m);
            if (normal.IsNearlyZero()) {
                return Overlap{RVector::Zero, normal, penetration};
            }
            normal.Normalize();
            hit = hit || normal * m_v1.m >= 0;

            const Vertex beyond = SupportAlong(normal);
            penetration = beyond.m * normal;
            const bool onSurface = (beyond.m - m_v3.m) * normal <= CollideEpsilon;
            if (onSurface || penetration <= 0 || pass > MaximumIterations) {
                return hit ? std::optional(Overlap{ContactPoint(normal), normal, penetration}) : std::nullopt;
            }
            VertexToReplace(beyond) = beyond;
        }
    }

    /// The corner to give up for the new one, so that the ray still passes through the portal.
    Vertex& VertexToReplace(const Vertex& replacement) {
        const RVector divider = replacement.m % m_inner.m;
        if (divider * m_v1.m >= 0) {
            return divider * m_v2.m >= 0 ? m_v1 : m_v3;
        }
        return divider * m_v3.m >= 0 ? m_v2 : m_v1;
    }

    /// Weighs the points on the shapes with the barycentric coordinates of the origin.
    [[nodiscard]] RVector ContactPoint(const RVector& normal) const {
        const RVector &m0 = m_inner.m, &m1 = m_v1.m, &m2 = m_v2.m, &m3 = m_v3.m;
        float b0 = (m1 % m2) * m3;
        float b1 = (m3 % m2) * m0;
        float b2 = (m0 % m1) * m3;
        float b3 = (m2 % m1) * m0;
        if (b0 + b1 + b2 + b3 <= 0) {
            b0 = 0;
            b1 = (m2 % m3) * normal;
            b2 = (m3 % m1) * normal;
            b3 = (m1 % m2) * normal;
        }
        return (b0 * m_inner.sum + b1 * m_v1.sum + b2 * m_v2.sum + b3 * m_v3.sum) * (0.5f / (b0 + b1 + b2 + b3));
    }

    const PlacedShape& m_shape1;
    const PlacedShape& m_shape2;
    Vertex m_inner;
    Vertex m_v1, m_v2, m_v3;
};

} // namespace

std::optional<Overlap> Detect(const PlacedShape& shape1, const PlacedShape& shape2) {
    return PortalSearch(shape1, shape2).Run();
}

} // namespace Rigid::Collision::PortalCollide
