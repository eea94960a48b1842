/*
 * Finds the point closest to the origin on a simplex of one to four vertices, each a difference w
 * = p - q. Adding or moving vertices only marks the result stale; Closest solves on demand,
 * picking the corner, edge, face or interior that holds the nearest point. The vertices which do
 * not span that feature are then dropped, so the next vertex extends the smallest simplex that
 * matters. The same weights blend p and q, which yields the matching points on the two shapes.
 */
#include "multiplayer/physics/collision/VoronoiSimplexSolver.h"

#include <algorithm>
#include <limits>

namespace Rigid::Collision {

/// A point of the simplex, as weights of the vertices that span its corner, edge or face.
struct VoronoiSimplexSolver::SubSimplexClosestResult {
    std::array<float, 4> barycentricCoords{};
    std::array<bool, 4> usedVertices{};

    // Vertices that are not listed keep weight 0 and count as unused, so ReduceVertices drops
    // them.
    SubSimplexClosestResult(std::initializer_list<std::pair<int, float>> weights) {
        for (const auto& [vertex, weight] : weights) {
            barycentricCoords[vertex] = weight;
            usedVertices[vertex] = true;
        }
    }

    static SubSimplexClosestResult Corner(int vertex) { return {{vertex, 1.f}}; }
    static SubSimplexClosestResult Edge(int from, int to, float t) { return {{from, 1 - t}, {to, t}}; }

    [[nodiscard]] bool IsValid() const {
        // NaN fails this comparison too, so weights from a division by zero are rejected along
        // with negative ones.
        return std::ranges::all_of(barycentricCoords, [](float weight) { return weight >= 0; });
    }
};

namespace {

/// Whether the plane through a, b and c parts the origin from d. Nothing when d lies nearly in the plane.
std::optional<bool> PointOutsideOfPlane(const RVector& a, const RVector& b, const RVector& c, const RVector& d) {
    const RVector normal = (b - a) % (c - a);
    const float sideOfOrigin = -a * normal;
    const float sideOfD = (d - a) * normal;
    // Among large shapes, rounding alone exceeds the fixed limit.
    const float rounding = 1e-10f * (b - a).LengthSquared() * (c - a).LengthSquared() * (d - a).LengthSquared();
    // sideOfD grows with the cube of the size, so its square is held against a product of three
    // squared lengths. With three perpendicular edges of length 10 that limit is 1e-4 and
    // outweighs the fixed one; with edges of length 1 it is 1e-10 and does not.
    if (sideOfD * sideOfD < RMath::Max(9.999999e-9f, rounding)) {
        return std::nullopt;
    }
    return sideOfOrigin * sideOfD < 0;
}

} // namespace

bool VoronoiSimplexSolver::InSimplex(const RVector& w) const {
    // The newest vertex counts even after a reduction has dropped it; otherwise a search could add
    // and lose the same point on every pass.
    return w == m_lastW || std::ranges::any_of(GetSimplex(), [&](const Vertex& vertex) { return vertex.w == w; });
}

void VoronoiSimplexSolver::AddVertex(const RVector& w, const RVector& p, const RVector& q) {
    m_vertices.at(m_numVertices) = {w, p, q};
    ++m_numVertices;
    m_lastW = w;
    m_needsUpdate = true;
}

void VoronoiSimplexSolver::MoveFirstPoints(const RVector& p) {
    for (Vertex& vertex : m_vertices) {
        // Each q stays as it was, and w is derived again to keep w = p - q.
        vertex = {p - vertex.q, p, vertex.q};
    }
    m_needsUpdate = true;
}

std::optional<RVector> VoronoiSimplexSolver::Closest() {
    if (m_needsUpdate) {
        // Failure is remembered as well, so asking again without a change costs nothing and gives
        // the same answer.
        m_needsUpdate = false;
        m_validClosest = UpdateClosestVectorAndPoints();
    }
    return m_validClosest ? std::optional(m_closest.w) : std::nullopt;
}

std::pair<RVector, RVector> VoronoiSimplexSolver::ComputePoints() {
    (void)Closest();
    return {m_closest.p, m_closest.q};
}

// The largest squared length among the vertices, not the length itself; 0 for an empty simplex.
float VoronoiSimplexSolver::MaxVertex() const {
    float largest = 0;
    for (const Vertex& vertex : GetSimplex()) {
        largest = RMath::Max(largest, vertex.w.LengthSquared());
    }
    return largest;
}

bool VoronoiSimplexSolver::UpdateClosestVectorAndPoints() {
    switch (m_numVertices) {
    case 1: return Adopt(SubSimplexClosestResult::Corner(0));
    case 2: return Adopt(ClosestPtPointSegment());
    case 3: return Adopt(ClosestPtPointTriangle(0, 1, 2));
    case 4: return SolveTetrahedron();
    // An empty simplex has no closest point, and m_closest is left alone.
    default: return false;
    }
}

bool VoronoiSimplexSolver::SolveTetrahedron() {
    // Each row names the three corners of a face and then the vertex opposite it.
    constexpr int facesAndOpposites[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
    std::optional<SubSimplexClosestResult> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& [a, b, c, d] : facesAndOpposites) {
        const auto outside = PointOutsideOfPlane(m_vertices[a].w, m_vertices[b].w, m_vertices[c].w, m_vertices[d].w);
        if (!outside.has_value()) {
            // The flat simplex keeps all four vertices, so it has to be reset before it can take
            // another.
            return false;
        }
        // Only a face with the origin on its outer side can hold the closest point. Several may
        // qualify, and the nearest wins.
        if (!*outside) {
            continue;
        }
        const SubSimplexClosestResult onFace = ClosestPtPointTriangle(a, b, c);
        if (const float distance = Blend(onFace).w.LengthSquared(); distance < bestDistance) {
            bestDistance = distance;
            best = onFace;
        }
    }
    if (best) {
        return Adopt(*best);
    }
    // No face has the origin outside, so the tetrahedron encloses it. Only w is set; p and q stay
    // from the last blend.
    m_closest.w = RVector::Zero;
    return true;
}

bool VoronoiSimplexSolver::Adopt(const SubSimplexClosestResult& result) {
    // Blending has to come before the reduction, because the weights go by vertex position and
    // removal moves vertices.
    m_closest = Blend(result);
    ReduceVertices(result);
    return result.IsValid();
}

void VoronoiSimplexSolver::ReduceVertices(const SubSimplexClosestResult& result) {
    // Runs downwards because RemoveVertex fills the gap with the last vertex, which by then has
    // been checked and kept. With 0 and 3 used out of four, vertex 3 moves to slot 2, then to slot
    // 1.
    for (int index = m_numVertices - 1; index >= 0; --index) {
        if (!result.usedVertices[index]) {
            RemoveVertex(index);
        }
    }
}

void VoronoiSimplexSolver::RemoveVertex(int index) {
    m_vertices[index] = m_vertices[--m_numVertices];
}

VoronoiSimplexSolver::SubSimplexClosestResult VoronoiSimplexSolver::ClosestPtPointSegment() const {
    const RVector edge = m_vertices[1].w - m_vertices[0].w;
    const float along = edge * -m_vertices[0].w;
    // Two coinciding vertices give 0 here, so the division below never sees a zero length.
    if (along <= 0) {
        return SubSimplexClosestResult::Corner(0);
    }
    // This is the squared length, matching the scale of along. From (1, -1, 0) to (1, 3, 0), along
    // is 4 and length 16, so t is 0.25 and the closest point (1, 0, 0).
    const float length = edge.LengthSquared();
    return along < length ? SubSimplexClosestResult::Edge(0, 1, along / length) : SubSimplexClosestResult::Corner(1);
}

// Tests the corners first, then the edges, and takes the face only when all of those fail. The
// result's indices are positions in m_vertices, not places within the triangle.
VoronoiSimplexSolver::SubSimplexClosestResult VoronoiSimplexSolver::ClosestPtPointTriangle(int a, int b, int c) const {
    using Result = SubSimplexClosestResult;
    const RVector ab = m_vertices[b].w - m_vertices[a].w;
    const RVector ac = m_vertices[c].w - m_vertices[a].w;

    // How far the origin lies along the two edges, seen from each corner.
    const float abFromA = ab * -m_vertices[a].w, acFromA = ac * -m_vertices[a].w;
    const float abFromB = ab * -m_vertices[b].w, acFromB = ac * -m_vertices[b].w;
    const float abFromC = ab * -m_vertices[c].w, acFromC = ac * -m_vertices[c].w;
    if (abFromA <= 0 && acFromA <= 0) {
        return Result::Corner(a);
    }
    if (abFromB >= 0 && acFromB <= abFromB) {
        return Result::Corner(b);
    }
    if (acFromC >= 0 && abFromC <= acFromC) {
        return Result::Corner(c);
    }

    // The barycentric coordinates of the origin's projection, not yet normalised.
    const float weightA = abFromB * acFromC - abFromC * acFromB;
    const float weightB = abFromC * acFromA - abFromA * acFromC;
    const float weightC = abFromA * acFromB - abFromB * acFromA;
    if (weightC <= 0 && abFromA >= 0 && abFromB <= 0) {
        // The divisor equals the squared length of the edge: 4 from a and -12 from b give 4 / 16,
        // a quarter of the way to b.
        return Result::Edge(a, b, abFromA / (abFromA - abFromB));
    }
    if (weightB <= 0 && acFromA >= 0 && acFromC <= 0) {
        return Result::Edge(a, c, acFromA / (acFromA - acFromC));
    }
    // How far the origin lies from b towards c, and below from c towards b, both along the edge
    // between them; their sum is its squared length.
    const float pastB = acFromB - abFromB;
    const float beforeC = abFromC - acFromC;
    if (weightA <= 0 && pastB >= 0 && beforeC >= 0) {
        return Result::Edge(b, c, pastB / (pastB + beforeC));
    }
    const float scale = 1 / (weightA + weightB + weightC);
    return {{a, weightA * scale}, {b, weightB * scale}, {c, weightC * scale}};
}

VoronoiSimplexSolver::Vertex VoronoiSimplexSolver::Blend(const SubSimplexClosestResult& result) const {
    Vertex blend;
    for (int index = 0; index < m_numVertices; ++index) {
        blend.p += m_vertices[index].p * result.barycentricCoords[index];
        blend.q += m_vertices[index].q * result.barycentricCoords[index];
    }
    blend.w = blend.p - blend.q;
    return blend;
}

} // namespace Rigid::Collision
