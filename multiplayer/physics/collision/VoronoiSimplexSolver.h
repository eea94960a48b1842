#pragma once

#include "multiplayer/physics/Rigid.h"

#include <array>
#include <optional>
#include <span>

namespace Rigid::Collision {

/// Holds up to four points of a Minkowski difference, finds the point of their hull that is closest to the origin, and
/// drops the vertices that this point does not need.
class VoronoiSimplexSolver {
public:
    /// w = p - q, with p on the first shape and q on the second.
    struct Vertex {
        RVector w, p, q;
    };

    void Reset() { *this = {}; }

    /// Whether w is a vertex or was the last one added. Adding such a point again would make a search cycle.
    [[nodiscard]] bool InSimplex(const RVector& w) const;
    /// The simplex must not be full.
    void AddVertex(const RVector& w, const RVector& p, const RVector& q);
    /// For a first shape that is a single point, which has moved.
    void MoveFirstPoints(const RVector& p);

    /// Zero when the simplex encloses the origin. Nothing when it is empty or too flat to tell.
    [[nodiscard]] std::optional<RVector> Closest();
    /// The closest vector that was last found, whether valid or not.
    [[nodiscard]] const RVector& BackupClosest() const { return m_closest.w; }
    /// The points on the two shapes that give the closest vector.
    [[nodiscard]] std::pair<RVector, RVector> ComputePoints();

    [[nodiscard]] int NumVertices() const { return m_numVertices; }
    [[nodiscard]] bool EmptySimplex() const { return m_numVertices == 0; }
    [[nodiscard]] bool FullSimplex() const { return m_numVertices == 4; }
    [[nodiscard]] std::span<const Vertex> GetSimplex() const { return std::span(m_vertices).first(m_numVertices); }
    /// The largest squared length among the vertices.
    [[nodiscard]] float MaxVertex() const;

private:
    struct SubSimplexClosestResult;

    bool UpdateClosestVectorAndPoints();
    bool SolveTetrahedron();
    bool Adopt(const SubSimplexClosestResult& result);
    void ReduceVertices(const SubSimplexClosestResult& result);
    void RemoveVertex(int index);

    [[nodiscard]] SubSimplexClosestResult ClosestPtPointSegment() const;
    [[nodiscard]] SubSimplexClosestResult ClosestPtPointTriangle(int a, int b, int c) const;
    [[nodiscard]] Vertex Blend(const SubSimplexClosestResult& result) const;

    std::array<Vertex, 4> m_vertices;
    int m_numVertices = 0;
    RVector m_lastW{1e30f};
    Vertex m_closest;
    bool m_validClosest = false;
    bool m_needsUpdate = true;
};

} // namespace Rigid::Collision
