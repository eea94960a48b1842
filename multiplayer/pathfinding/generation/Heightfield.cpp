/*
 * Turns triangles into vertical runs of solid voxels, then decides which run tops can be walked
 * on. A triangle is cut into rows along Z, each row into cells along X, and the height range left
 * in a cell becomes a span that is merged into its column. The filters change only areas, never
 * the runs themselves. Since the filter for low obstacles can hand an area back to ruled-out
 * ground, running it after the other two could undo their work.
 */
#include "multiplayer/pathfinding/generation/Heightfield.h"

#include <algorithm>
#include <utility>

namespace Navigation {
namespace {

using Axis = float Vector3::*;

/// What is left of a triangle between grid lines.
class Fragment {
public:
    Fragment() = default;
    Fragment(Vector3 a, Vector3 b, Vector3 c) : m_points{a, b, c}, m_count(3) {}

    [[nodiscard]] bool IsEmpty() const { return m_count == 0; }

    [[nodiscard]] std::pair<float, float> Extent(Axis axis) const {
        // Needs at least one point, since an empty range has no minimum or maximum.
        const auto [low, high] = std::ranges::minmax(std::span(m_points.data(), m_count), {}, axis);
        return {low.*axis, high.*axis};
    }

    /// Removes and returns what lies below the line. Points on the line belong to both halves.
    Fragment CutBelow(Axis axis, float line) {
        Fragment below;
        Fragment above;
        for (std::size_t i = 0; i < m_count; ++i) {
            const Vector3 from = m_points[i];
            const Vector3 to = m_points[i + 1 == m_count ? 0 : i + 1];
            const float fromSide = from.*axis - line;
            const float toSide = to.*axis - line;
            if (fromSide <= 0) {
                below.Add(from);
            }
            if (fromSide >= 0) {
                above.Add(from);
            }
            if (fromSide * toSide < 0) {
                // For an edge from 1 to 4 and a line at 2, the sides are -1 and 2, so the crossing
                // lies a third of the way along.
                Vector3 crossing = Lerp(from, to, fromSide / (fromSide - toSide));
                // Interpolation may round, so the coordinate is set to exactly the line, and later
                // cuts there see the point as lying on it.
                crossing.*axis = line;
                below.Add(crossing);
                above.Add(crossing);
            }
        }
        *this = above;
        return below;
    }

private:
    /// Four cuts leave seven corners; a sliver that rounding has bent can have more, all but coincident.
    void Add(Vector3 point) {
        if (m_count < m_points.size()) {
            m_points[m_count++] = point;
        }
    }

    std::array<Vector3, 8> m_points;
    std::size_t m_count = 0;
};

/// Calls `visit(cell, slice)` for each cell in [0, cellCount) along the axis that the fragment reaches into.
template <typename Visit>
void ForEachSlice(Fragment fragment, Axis axis, int cellCount, Visit visit) {
    const auto [low, high] = fragment.Extent(axis);
    const int first = Geometry::Truncate(std::floor(low));
    // An extent from 1.2 to 3.7 covers cells 1 to 3. One that ends exactly at 4 stops at cell 3,
    // while a flat one at 3 still gets cell 3.
    const int last = std::max(first, Geometry::Truncate(std::ceil(high)) - 1);
    // Drops the part before the grid, which would otherwise end up in the slice of cell 0.
    if (first < 0) {
        fragment.CutBelow(axis, 0);
    }
    // Each cut takes its slice off the fragment, so the cells have to be visited in ascending
    // order.
    for (int cell = std::max(first, 0); cell <= std::min(last, cellCount - 1); ++cell) {
        if (const Fragment slice = fragment.CutBelow(axis, static_cast<float>(cell + 1)); !slice.IsEmpty()) {
            visit(cell, slice);
        }
    }
}

} // namespace

Heightfield::Heightfield(const VoxelGrid& grid) : m_grid(grid), m_columns(grid.ColumnCount()) {}

// The result is a view into the column's own storage, so adding a span to that column can
// invalidate it.
std::span<const Heightfield::Span> Heightfield::Column(int x, int z) const {
    return m_grid.Contains(x, z) ? m_columns[m_grid.ColumnIndex(x, z)] : std::span<const Span>();
}

int Heightfield::CeilingAbove(std::span<const Span> column, std::size_t index) {
    return index + 1 < column.size() ? column[index + 1].Bottom : VoxelGrid::Sky;
}

void Heightfield::RasterizeTriangle(const Triangle3& triangle, Area area) {
    const Fragment whole(m_grid.ToVoxels(triangle.A), m_grid.ToVoxels(triangle.B), m_grid.ToVoxels(triangle.C));
    ForEachSlice(whole, &Vector3::Z, m_grid.Length, [&](int z, const Fragment& row) {
        ForEachSlice(row, &Vector3::X, m_grid.Width, [&](int x, const Fragment& cell) {
            const auto [low, high] = cell.Extent(&Vector3::Y);
            const int bottom = Geometry::Truncate(std::floor(low));
            // Heights from 2.3 to 4.1 fill voxels 2 to 4, giving a top of 5. A flat piece at
            // exactly 5 still gets one voxel, with its top at 6.
            AddSpan(x, z, {bottom, std::max(bottom + 1, Geometry::Truncate(std::ceil(high))), area});
        });
    });
}

void Heightfield::AddSpan(int x, int z, Span span) {
    std::vector<Span>& column = m_columns.at(m_grid.ColumnIndex(x, z));
    // Finds the first span that reaches up to the new one. The search relies on the column being
    // sorted with a gap between spans, which the merge below preserves: adding 5 to 7 onto 2 to 5
    // leaves a single span from 2 to 7.
    const auto first = std::ranges::lower_bound(column, span.Bottom, {}, &Span::Top);
    auto last = first;
    for (; last != column.end() && last->Bottom <= span.Top; ++last) {
        // The area has to be settled before the top is raised, as it depends on which top was
        // higher. At equal tops the greater area wins.
        if (last->Top >= span.Top) {
            span.Area = last->Top > span.Top ? last->Area : std::max(last->Area, span.Area);
        }
        span.Bottom = std::min(span.Bottom, last->Bottom);
        span.Top = std::max(span.Top, last->Top);
    }
    column.insert(column.erase(first, last), span);
}

void Heightfield::FilterLedgeSpans(int agentHeight, int maxClimb) {
    for (int z = 0; z < m_grid.Length; ++z) {
        for (int x = 0; x < m_grid.Width; ++x) {
            std::vector<Span>& column = m_columns[m_grid.ColumnIndex(x, z)];
            for (std::size_t index = 0; index < column.size(); ++index) {
                // The test reads only tops and bottoms, so areas already cleared in this pass do
                // not affect later spans.
                if (IsLedge(x, z, index, agentHeight, maxClimb)) {
                    column[index].Area = Area::Null;
                }
            }
        }
    }
}

bool Heightfield::IsLedge(int x, int z, std::size_t index, int agentHeight, int maxClimb) const {
    const int floor = Column(x, z)[index].Top;
    const int ceiling = CeilingAbove(Column(x, z), index);
    int lowestStep = floor;
    int highestStep = floor;
    for (int side = 0; side < kCellSides; ++side) {
        const std::span<const Span> beside = Column(x + kSideStepX[side], z + kSideStepZ[side]);
        // Under a column's lowest span there is nothing to land on.
        if (beside.empty() || std::min(ceiling, beside.front().Bottom) - floor >= agentHeight) {
            return true;
        }
        for (std::size_t other = 0; other < beside.size(); ++other) {
            const int step = beside[other].Top;
            // The space shared by both columns, from the higher floor to the lower ceiling, has to
            // fit the agent. Neighbours more than a climb above are left out as walls, but lower
            // ones count at whatever depth.
            const int opening = std::min(ceiling, CeilingAbove(beside, other)) - std::max(floor, step);
            if (opening >= agentHeight && step - floor <= maxClimb) {
                lowestStep = std::min(lowestStep, step);
                highestStep = std::max(highestStep, step);
            }
        }
    }
    // One comparison covers drops and slopes. With a climb of 2 and a floor at 10, neighbours at 8
    // and 11 are each within reach, yet their difference of 3 rules the ground out.
    return highestStep - lowestStep > maxClimb;
}

void Heightfield::FilterLowHangingWalkableObstacles(int maxClimb) {
    for (std::vector<Span>& column : m_columns) {
        // From the top down, so that an obstacle just made walkable does not carry the one above it.
        for (std::size_t index = column.size(); index-- > 1;) {
            // The loop ends at index 1, so there is always a span below, and columns with fewer
            // than two spans are skipped.
            const Span& below = column[index - 1];
            if (!column[index].Area.IsWalkable() && column[index].Top - below.Top <= maxClimb) {
                column[index].Area = below.Area;
            }
        }
    }
}

void Heightfield::FilterWalkableLowHeightSpans(int agentHeight) {
    for (std::vector<Span>& column : m_columns) {
        for (std::size_t index = 0; index < column.size(); ++index) {
            // With an agent height of 4, a top at 10 under a bottom at 13 leaves only 3 and is
            // ruled out.
            if (CeilingAbove(column, index) - column[index].Top < agentHeight) {
                column[index].Area = Area::Null;
            }
        }
    }
}

} // namespace Navigation
