/*
 * Turns the contours of regions into convex polygons that share vertices and know their
 * neighbours. Each region is cut up on its own, and its corners are then mapped to vertices common
 * to the whole mesh. Neighbours are paired in one pass at the end, once the polygons of all
 * regions exist. Edges inside a region name that region as the one behind them, so the same
 * pairing serves them and the edges between regions.
 */
#include "multiplayer/pathfinding/generation/PolyMesh.h"

#include "multiplayer/pathfinding/generation/Triangulation.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace Navigation {
namespace {

/// Cuts one region into triangles and joins them again, longest shared edge first, as far as they stay convex.
class ConvexPartition {
public:
    // Points are numbered straight through all contours: loops of 4 and 3 corners get 0 to 3 and 4
    // to 6. The triangles use these numbers to index `m_points` and `m_vertices`, so both must be
    // filled in the order of the loops.
    ConvexPartition(const ContourSet& set, const RegionContours& region, int maxCorners) : m_maxCorners(maxCorners) {
        std::vector<std::vector<GroundPoint>> loops;
        for (const Contour& contour : region.Contours) {
            std::vector<GroundPoint>& loop = loops.emplace_back();
            for (const ContourVertex& vertex : contour) {
                loop.push_back(GroundPoint::Of(set.Corners[vertex.Corner]));
                m_points.push_back(loop.back());
                m_vertices.push_back(vertex);
            }
        }
        const Triangulation triangulation(loops);
        for (const Triangulation::Triangle& triangle : triangulation.Triangles()) {
            m_pieces.emplace_back(triangle.begin(), triangle.end());
            ClaimEdges(m_pieces.size() - 1);
        }
        // The list is made once, before any join. Joining removes inner edges but adds none, so
        // one attempt for each is enough.
        for (const Edge& edge : InnerEdgesLongestFirst()) {
            TryJoinAcross(edge);
        }
    }

    /// The polygons, with `ownRegion` as the neighbour behind every edge that was not part of a contour.
    [[nodiscard]] std::vector<Contour> Polygons(int ownRegion) const {
        std::vector<Contour> polygons;
        for (const Piece& piece : m_pieces) {
            // This piece was merged into another one.
            if (piece.empty()) {
                continue;
            }
            Contour& polygon = polygons.emplace_back();
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const ContourVertex& vertex = m_vertices[piece[i]];
                // An edge is inner when some piece also claims it in the opposite direction.
                // Otherwise it comes from a contour, and its start vertex already knows the region
                // behind it.
                const bool isInner = m_pieceLeftOf.contains({piece[(i + 1) % piece.size()], piece[i]});
                polygon.push_back({vertex.Corner, isInner ? ownRegion : vertex.Neighbor});
            }
        }
        return polygons;
    }

private:
    using Edge = std::pair<int, int>;
    using Piece = std::vector<int>;

    // Files each directed edge under the piece on its left. After a join this also redirects the
    // edges taken over from the absorbed piece.
    void ClaimEdges(std::size_t index) {
        const Piece& piece = m_pieces[index];
        for (std::size_t i = 0; i < piece.size(); ++i) {
            m_pieceLeftOf[{piece[i], piece[(i + 1) % piece.size()]}] = index;
        }
    }

    [[nodiscard]] std::vector<Edge> InnerEdgesLongestFirst() const {
        std::vector<Edge> edges;
        for (const auto& [edge, piece] : m_pieceLeftOf) {
            // An inner edge is on file in both directions, and the comparison keeps just one of
            // them.
            if (edge.first < edge.second && m_pieceLeftOf.contains({edge.second, edge.first})) {
                edges.push_back(edge);
            }
        }
        std::ranges::sort(edges, {}, [&](const Edge& edge) {
            // Negated lengths put the longest edge first. Equal lengths fall back on the point
            // numbers, which keeps the result the same from run to run.
            return std::pair(-Geometry::GroundDistanceSquared(m_points[edge.first], m_points[edge.second]), edge);
        });
        return edges;
    }

    // Each piece is rotated to begin where the shared edge ends for it, and its last point is
    // dropped because the other piece supplies it. For edge (0, 2) between 0, 2, 3 and 0, 1, 2,
    // the parts 2, 3 and 0, 1 give 2, 3, 0, 1.
    void TryJoinAcross(Edge edge) {
        const std::size_t left = m_pieceLeftOf.at(edge);
        const std::size_t right = m_pieceLeftOf.at({edge.second, edge.first});
        Piece joined;
        for (const auto& [index, start] : {std::pair(left, edge.second), std::pair(right, edge.first)}) {
            const Piece& piece = m_pieces[index];
            std::ranges::rotate_copy(piece, std::ranges::find(piece, start), std::back_inserter(joined));
            joined.pop_back();
        }
        if (std::ssize(joined) <= m_maxCorners && IsStrictlyConvex(joined)) {
            m_pieces[left] = std::move(joined);
            // Emptied instead of erased, since the edge map refers to pieces by their index.
            m_pieces[right].clear();
            ClaimEdges(left);
        }
    }

    /// A straight corner would let two polygons share two edges, and a path knows only one portal between them.
    [[nodiscard]] bool IsStrictlyConvex(const Piece& piece) const {
        const auto at = [&](std::size_t i) { return m_points[piece[i % piece.size()]]; };
        for (std::size_t i = 0; i < piece.size(); ++i) {
            if (Geometry::Turn(at(i), at(i + 1), at(i + 2)) <= 0) {
                return false;
            }
        }
        return true;
    }

    int m_maxCorners;
    std::vector<GroundPoint> m_points;
    std::vector<ContourVertex> m_vertices;
    std::vector<Piece> m_pieces;
    std::map<Edge, std::size_t> m_pieceLeftOf;
};

/// Pairs up the edges of the polygons. Equal ends are not enough: the two lips of a cliff can have those too.
void ConnectNeighbors(std::vector<PolyMesh::Polygon>& polygons, const std::vector<Contour>& outlines) {
    // Edges still waiting for a partner, by start, end, own region and region behind; the value is
    // the polygon and its edge.
    std::map<std::tuple<int, int, int, int>, std::pair<int, std::size_t>> unpaired;
    for (int index = 0; index < std::ssize(polygons); ++index) {
        PolyMesh::Polygon& polygon = polygons[index];
        const Contour& outline = outlines[index];
        polygon.Neighbors.assign(outline.size(), PolyMesh::NoNeighbor);
        for (std::size_t edge = 0; edge < outline.size(); ++edge) {
            const auto [from, regionBehind] = outline[edge];
            const int to = outline[(edge + 1) % outline.size()].Corner;
            // The partner runs the other way with the regions swapped. Edge 4 to 7 of region 1
            // before region 2 is filed as {4, 7, 1, 2}, which is what edge 7 to 4 of region 2
            // looks up. Taking the entry out lets an edge pair only once; edges left over keep
            // `NoNeighbor`.
            if (const auto twin = unpaired.extract({to, from, regionBehind, polygon.Region})) {
                const auto [other, otherEdge] = twin.mapped();
                polygon.Neighbors[edge] = other;
                polygons[other].Neighbors[otherEdge] = index;
            } else {
                unpaired[{from, to, polygon.Region, regionBehind}] = {index, edge};
            }
        }
    }
}

} // namespace

PolyMesh::PolyMesh(const ContourSet& contours, int vertsPerPoly) : Grid(contours.Grid) {
    // Shared by all regions, so that polygons meeting at a corner use the same vertex.
    std::map<int, int> vertexOfCorner;
    std::vector<Contour> outlines;
    for (int index = 0; index < std::ssize(contours.Regions); ++index) {
        const RegionContours& region = contours.Regions[index];
        // The index passed here must equal `polygon.Region` below, or edges inside a region would
        // find no partner.
        for (Contour& outline : ConvexPartition(contours, region, vertsPerPoly).Polygons(index)) {
            Polygon& polygon = Polys.emplace_back();
            polygon.Region = index;
            polygon.Area = region.Area;
            polygon.Tag = region.Tag;
            for (const ContourVertex& vertex : outline) {
                const auto [entry, isNew] = vertexOfCorner.try_emplace(vertex.Corner, static_cast<int>(Verts.size()));
                if (isNew) {
                    Verts.push_back(contours.Corners[vertex.Corner]);
                }
                polygon.Vertices.push_back(entry->second);
            }
            // Kept in step with `Polys`, because `ConnectNeighbors` reads both by the same index.
            outlines.push_back(std::move(outline));
        }
    }
    ConnectNeighbors(Polys, outlines);
}

} // namespace Navigation
