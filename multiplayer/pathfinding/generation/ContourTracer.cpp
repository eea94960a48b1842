/*
 * Turns labelled spans into closed loops of corner indices, gathered by region. A scan over the
 * spans picks up each border edge, meaning one side of one span, that no loop has covered yet, and
 * the walk follows it until it meets an edge already traced. Corners are made on demand and shared
 * at once with the spans joined round the same point, so a neighbouring region that comes by later
 * finds the same index instead of adding its own.
 */
#include "multiplayer/pathfinding/generation/CompactHeightfield.h"
#include "multiplayer/pathfinding/generation/ContourSet.h"

#include <algorithm>

namespace Navigation {
namespace {

/// Where in its cell the edge along each side starts.
constexpr std::array<int, kCellSides> kEdgeStartX = {0, 0, 1, 1};
// With both tables, a lone cell at X 5, Z 7 gets the corners (5, 7), (5, 8), (6, 8) and (6, 7) for
// its sides in order.
constexpr std::array<int, kCellSides> kEdgeStartZ = {0, 1, 1, 0};
constexpr int kNoCorner = -1;

/// Walks round every region and hole, one cell edge at a time.
class ContourTracer {
public:
    explicit ContourTracer(const CompactHeightfield& field)
        : m_field(field), m_spans(field.Spans()),
          m_set{field.Grid(), {}, std::vector<RegionContours>(field.RegionCount())},
          m_traced(m_spans.size() * kCellSides), m_cornerAtStart(m_spans.size() * kCellSides, kNoCorner) {}

    // Moves the finished set out, so a tracer is good for one call.
    ContourSet Trace() && {
        // Spans come row by row, so the first border met of a region is its outline and all later ones are holes.
        for (int span = 0; span < std::ssize(m_spans); ++span) {
            if (m_spans[span].Region == CompactHeightfield::NoRegion) {
                continue;
            }
            for (int side = 0; side < kCellSides; ++side) {
                if (const Edge edge{span, side}; IsBorder(edge) && !m_traced[edge.Index()]) {
                    RegionContours& region = m_set.Regions[m_spans[span].Region];
                    region.Contours.push_back(Follow(edge));
                    region.Area = m_spans[span].Area;
                    region.Tag = m_field.TagOf(m_spans[span]);
                }
            }
        }
        return std::move(m_set);
    }

private:
    struct Edge {
        int Span;
        int Side;

        [[nodiscard]] std::size_t Index() const { return static_cast<std::size_t>(Span) * kCellSides + Side; }
    };

    [[nodiscard]] bool IsBorder(Edge edge) const {
        // A wall gives `NoRegion`, which differs from the number of a real region, so walls count
        // as borders too. This needs a span that has a region itself.
        return m_field.RegionBeside(edge.Span, edge.Side) != m_spans[edge.Span].Region;
    }

    Contour Follow(Edge edge) {
        Contour contour;
        while (!m_traced[edge.Index()]) {
            m_traced[edge.Index()] = true;
            contour.push_back({CornerAtStart(edge), m_field.RegionBeside(edge.Span, edge.Side)});
            edge.Side = NextSide(edge.Side);
            // Turns about the corner where the last edge ended. A side that is no border leads to
            // a span of the same region, so the neighbour index is valid there.
            while (!IsBorder(edge)) {
                edge = {m_spans[edge.Span].Neighbors[edge.Side], PreviousSide(edge.Side)};
            }
        }
        return contour;
    }

    int CornerAtStart(Edge edge) {
        if (m_cornerAtStart[edge.Index()] == kNoCorner) {
            const CompactHeightfield::Span& span = m_spans[edge.Span];
            m_set.Corners.push_back({span.X + kEdgeStartX[edge.Side], span.Floor, span.Z + kEdgeStartZ[edge.Side]});
            ShareNewCorner(edge);
        }
        return m_cornerAtStart[edge.Index()];
    }

    /// Gives the newest corner to all spans that are joined round it, and lifts it to the highest of them.
    void ShareNewCorner(Edge edge) {
        // `NoSpan` has to be ruled out first, as it makes no valid index. A slot already filled
        // ends the recursion, which would otherwise circle the corner without end.
        if (edge.Span == CompactHeightfield::NoSpan || m_cornerAtStart[edge.Index()] != kNoCorner) {
            return;
        }
        const CompactHeightfield::Span& span = m_spans[edge.Span];
        if (span.Region == CompactHeightfield::NoRegion) {
            return;
        }
        m_cornerAtStart[edge.Index()] = static_cast<int>(m_set.Corners.size()) - 1;
        m_set.Corners.back().Y = std::max(m_set.Corners.back().Y, span.Floor);
        // Two sides of the span meet at the corner, so it spreads across both. Each neighbour
        // knows the same point as the start of a different side of its own.
        ShareNewCorner({span.Neighbors[edge.Side], PreviousSide(edge.Side)});
        ShareNewCorner({span.Neighbors[PreviousSide(edge.Side)], NextSide(edge.Side)});
    }

    const CompactHeightfield& m_field;
    // Declared before the two vectors, because their sizes are taken from it during construction.
    std::span<const CompactHeightfield::Span> m_spans;
    ContourSet m_set;
    std::vector<bool> m_traced;
    std::vector<int> m_cornerAtStart;
};

} // namespace

ContourSet TraceContours(const CompactHeightfield& field) {
    return ContourTracer(field).Trace();
}

} // namespace Navigation
