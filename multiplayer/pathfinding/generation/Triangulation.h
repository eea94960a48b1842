#pragma once

#include "multiplayer/pathfinding/mesh/Geometry.h"

#include <array>
#include <compare>
#include <map>
#include <utility>
#include <vector>

namespace Navigation {

/// A point of the ground plane, in cells. Doubles keep all tests on cell corners exact.
struct GroundPoint {
    double X = 0;
    double Z = 0;

    [[nodiscard]] static GroundPoint Of(PolyVertex vertex) {
        return {static_cast<double>(vertex.X), static_cast<double>(vertex.Z)};
    }

    auto operator<=>(const GroundPoint&) const = default;
};

[[nodiscard]] double DistanceToSegment(GroundPoint a, GroundPoint b, GroundPoint point);

/// Whether the segments ab and cd have any point in common other than one shared end.
[[nodiscard]] bool SegmentsCollide(GroundPoint a, GroundPoint b, GroundPoint c, GroundPoint d);

/// The constrained Delaunay triangulation of a polygon with holes: its triangles are as plump as the edges allow.
class Triangulation {
public:
    /// Point numbers, with the inside on the left.
    using Triangle = std::array<int, 3>;

    /// Takes the outline and then the holes, each with the inside on its left and touching nothing.
    /// Points are numbered in the order given.
    explicit Triangulation(const std::vector<std::vector<GroundPoint>>& loops);

    [[nodiscard]] const std::vector<Triangle>& Triangles() const { return m_triangles; }

    /// Whether no triangle lies behind this edge of a triangle.
    [[nodiscard]] bool IsBorder(int from, int to) const { return !m_leftOf.contains({to, from}); }

    /// Adds a point under the next number. Refuses one that is not well inside, or that is there already.
    bool Insert(GroundPoint point);

private:
    using Edge = std::pair<int, int>;
    using Ring = std::vector<int>;

    [[nodiscard]] double Turn(int a, int b, int c) const;
    [[nodiscard]] Ring JoinHoles(std::vector<Ring> rings) const;
    [[nodiscard]] std::size_t FindBridge(const std::vector<Ring>& rings, int holePoint) const;
    [[nodiscard]] bool FacesInward(const Ring& ring, std::size_t position, int target) const;
    void ClipEars(Ring ring);
    [[nodiscard]] bool IsEar(const Ring& ring, const Triangle& ear) const;
    void Store(std::size_t slot, Triangle triangle);
    [[nodiscard]] int Apex(Edge edge) const;
    [[nodiscard]] bool ShouldFlip(int a, int b, int left, int right) const;
    void FlipSuspectEdges();

    std::vector<GroundPoint> m_points;
    std::vector<Triangle> m_triangles;
    /// The slot of the triangle on the left of each directed edge.
    std::map<Edge, std::size_t> m_leftOf;
    std::vector<Edge> m_suspectEdges;
};

} // namespace Navigation
