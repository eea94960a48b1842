/*
 * Turns a solid heightfield into the walkable floors on top of it, each linked to at most one
 * floor on each of its four sides. The constructor fills m_spans column by column and then links
 * them; later steps change spans in place and never reorder them, so indices stay valid. Erode
 * takes away ground near walls, MarkConvexPolyArea gives the remaining ground areas and tags, and
 * BuildDistanceField measures how far each span lies from the edge of its kind of ground. The
 * distances rest on the marks, so they are built last.
 */
#include "multiplayer/pathfinding/generation/CompactHeightfield.h"

#include "multiplayer/pathfinding/generation/Heightfield.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Navigation {
namespace {

constexpr int kStraightStep = 2;
constexpr int kDiagonalStep = 3;
// Far above any real distance, yet small enough that adding a step does not overflow an int.
constexpr int kFarFromEdge = 1 << 28;

} // namespace

CompactHeightfield::CompactHeightfield(const Heightfield& solid, int agentHeight, int maxClimb) : m_grid(solid.Grid()) {
    // Column c owns the spans from entry c up to entry c + 1, so columns with 2, 0 and 1 spans
    // give 0, 2, 2, 3. The loops must visit columns in the order of ColumnIndex, which Column uses
    // to look them up.
    m_columnStarts.push_back(0);
    for (int z = 0; z < m_grid.Length; ++z) {
        for (int x = 0; x < m_grid.Width; ++x) {
            const auto column = solid.Column(x, z);
            for (std::size_t i = 0; i < column.size(); ++i) {
                // Only walkable tops become floors, but the ceiling is asked of the whole column,
                // unwalkable spans included.
                if (column[i].Area.IsWalkable()) {
                    const int ceiling = Heightfield::CeilingAbove(column, i);
                    m_spans.push_back(
                        {.X = x, .Z = z, .Floor = column[i].Top, .Ceiling = ceiling, .Area = column[i].Area});
                }
            }
            m_columnStarts.push_back(static_cast<int>(m_spans.size()));
        }
    }
    for (int index = 0; index < std::ssize(m_spans); ++index) {
        // Half the sides are enough, because Connect writes the link in both directions.
        for (int side = 0; side < kCellSides / 2; ++side) {
            Connect(index, side, agentHeight, maxClimb);
        }
    }
}

void CompactHeightfield::Connect(int index, int side, int agentHeight, int maxClimb) {
    Span& span = m_spans[index];
    for (const int candidate : Column(span.X + kSideStepX[side], span.Z + kSideStepZ[side])) {
        Span& other = m_spans[candidate];
        // The height shared by both spaces: floor 10 with ceiling 30 beside floor 13 with ceiling
        // 25 leaves 25 - 13 = 12. An agent 10 high that climbs 4 can pass, as the floors differ by
        // 3.
        const int opening = std::min(span.Ceiling, other.Ceiling) - std::max(span.Floor, other.Floor);
        int& wayBack = other.Neighbors[OppositeSide(side)];
        // The last test keeps links one to one: a floor already taken from this side is skipped,
        // and the first candidate that fits wins.
        if (opening >= agentHeight && std::abs(other.Floor - span.Floor) <= maxClimb && wayBack == NoSpan) {
            span.Neighbors[side] = candidate;
            wayBack = index;
            return;
        }
    }
}

std::ranges::iota_view<int, int> CompactHeightfield::Column(int x, int z) const {
    // An empty range outside the grid lets callers ask for the cell beside a border cell without a
    // check.
    if (!m_grid.Contains(x, z)) {
        return {};
    }
    const int column = m_grid.ColumnIndex(x, z);
    return std::views::iota(m_columnStarts[column], m_columnStarts[column + 1]);
}

int CompactHeightfield::SpanOfRegion(int x, int z, int region) const {
    for (const int index : Column(x, z)) {
        if (m_spans[index].Region == region) {
            return index;
        }
    }
    return NoSpan;
}

int CompactHeightfield::RegionBeside(int span, int side) const {
    const int neighbor = m_spans[span].Neighbors[side];
    return neighbor == NoSpan ? NoRegion : m_spans[neighbor].Region;
}

int CompactHeightfield::WalkableNeighbor(int span, int side) const {
    const int neighbor = m_spans[span].Neighbors[side];
    // A neighbor whose area has become null counts as missing.
    return neighbor != NoSpan && m_spans[neighbor].Area.IsWalkable() ? neighbor : NoSpan;
}

bool CompactHeightfield::TouchesWall(int span) const {
    for (int side = 0; side < kCellSides; ++side) {
        const int neighbor = WalkableNeighbor(span, side);
        // The second step turns the corner to the diagonal cell; over the four sides this covers
        // all eight cells around, so a missing corner is a wall too.
        if (neighbor == NoSpan || WalkableNeighbor(neighbor, NextSide(side)) == NoSpan) {
            return true;
        }
    }
    return false;
}

void CompactHeightfield::Erode(int radius) {
    // A wave runs inward from the cells that touch a wall. It remembers where it started, so distances are
    // straight-line ones and a corner keeps the agent as far away as a flat wall does.
    struct Wave {
        int Span;
        int OffsetX;
        int OffsetZ;
    };
    const std::int64_t safeDistance = std::int64_t{radius} * radius;
    // Starting at the limit means only strictly nearer spans are reached: with radius 2 the limit
    // is 4, so offset (1, 1) at 2 is eroded and (2, 0) at 4 is kept. Radius 0 erodes nothing.
    std::vector<std::int64_t> distances(m_spans.size(), safeDistance);
    std::vector<Wave> waves;
    const auto reach = [&](Wave wave) {
        const std::int64_t distance =
            std::int64_t{wave.OffsetX} * wave.OffsetX + std::int64_t{wave.OffsetZ} * wave.OffsetZ;
        // A span may be queued again when a nearer wall reaches it; its distance falls each time,
        // so the waves come to an end.
        if (wave.Span != NoSpan && distance < distances[wave.Span]) {
            distances[wave.Span] = distance;
            waves.push_back(wave);
        }
    };

    // All walls are found before any area is cleared, or the erosion would take its own work for
    // new walls.
    for (int index = 0; index < std::ssize(m_spans); ++index) {
        if (TouchesWall(index)) {
            reach({index, 0, 0});
        }
    }
    for (std::size_t next = 0; next < waves.size(); ++next) {
        // Copied, because reach appends to the vector and may move its elements.
        const Wave wave = waves[next];
        Span& span = m_spans[wave.Span];
        span.Area = Area::Null;
        for (int side = 0; side < kCellSides; ++side) {
            reach({span.Neighbors[side], wave.OffsetX + kSideStepX[side], wave.OffsetZ + kSideStepZ[side]});
        }
    }
}

void CompactHeightfield::MarkConvexPolyArea(const ConvexVolume& volume) {
    using Geometry::Truncate;
    const BBox3 box = BBox3::Around(volume.Vertices);
    const Vector3 low = m_grid.ToVoxels({box.Min.X, volume.Hmin, box.Min.Z});
    const Vector3 high = m_grid.ToVoxels({box.Max.X, volume.Hmax, box.Max.Z});
    const int tagIndex = TagIndexOf(volume.Tag);

    // Cut to the grid, so a volume wholly outside it marks nothing.
    for (int z = std::max(Truncate(low.Z), 0); z <= std::min(Truncate(high.Z), m_grid.Length - 1); ++z) {
        for (int x = std::max(Truncate(low.X), 0); x <= std::min(Truncate(high.X), m_grid.Width - 1); ++x) {
            // The cell's center decides, so a cell that the outline only clips stays as it was.
            const Vector3 center = m_grid.ToWorld({static_cast<float>(x) + 0.5f, 0, static_cast<float>(z) + 0.5f});
            if (!OutlineContains(volume.Vertices, center)) {
                continue;
            }
            for (const int index : Column(x, z)) {
                Span& span = m_spans[index];
                // Eroded spans are not walkable and stay null. Where volumes overlap, the later
                // one wins, unless an earlier one made the ground unwalkable.
                if (span.Area.IsWalkable() && span.Floor >= Truncate(low.Y) && span.Floor <= Truncate(high.Y)) {
                    span.Area = volume.Area;
                    span.TagIndex = tagIndex;
                }
            }
        }
    }
}

int CompactHeightfield::TagIndexOf(const GroundTag& tag) {
    // A tag not found gives the list's size, which is just the place where it is then added.
    const auto index = static_cast<int>(std::ranges::find(m_tags, tag) - m_tags.begin());
    if (index == std::ssize(m_tags)) {
        m_tags.push_back(tag);
    }
    return index;
}

void CompactHeightfield::BuildDistanceField() {
    for (Span& span : m_spans) {
        // A span with a side missing or marked differently lies on the edge, at 0. Any other has
        // all four neighbors, which the steps below rely on when they index without a check.
        const bool inside = std::ranges::all_of(
            span.Neighbors, [&](int neighbor) { return neighbor != NoSpan && m_spans[neighbor].IsMarkedLike(span); });
        span.Distance = inside ? kFarFromEdge : 0;
    }
    // Each sweep looks at the two sides, and the diagonals after them, that it has already passed.
    for (Span& span : m_spans) {
        RelaxDistance(span, 3);
    }
    for (auto span = m_spans.rbegin(); span != m_spans.rend(); ++span) {
        RelaxDistance(*span, 1);
    }
    SmoothDistances();
}

void CompactHeightfield::RelaxDistance(Span& span, int firstSide) {
    // Edge spans may lack neighbors, so they must leave before the lookups below.
    if (span.Distance == 0) {
        return;
    }
    for (const int side : {firstSide, NextSide(firstSide)}) {
        const Span& neighbor = m_spans[span.Neighbors[side]];
        // With a neighbor at 2 and the diagonal at 0, the straight way gives 4 and the diagonal
        // one 3, so 3 stays.
        span.Distance = std::min(span.Distance, neighbor.Distance + kStraightStep);
        if (const int diagonal = neighbor.Neighbors[PreviousSide(side)]; diagonal != NoSpan) {
            span.Distance = std::min(span.Distance, m_spans[diagonal].Distance + kDiagonalStep);
        }
    }
}

/// Averages each distance with the eight around it: every bump in the field would become a region of its own.
void CompactHeightfield::SmoothDistances() {
    // Collected apart and written back at the end, so that every average reads unsmoothed values.
    std::vector<int> smoothed;
    smoothed.reserve(m_spans.size());
    for (const Span& span : m_spans) {
        // Spans at the edge or one step from it keep their distance; those at 0 may also have no
        // neighbor to read.
        if (span.Distance <= kStraightStep) {
            smoothed.push_back(span.Distance);
            continue;
        }
        int sum = span.Distance;
        for (int side = 0; side < kCellSides; ++side) {
            const Span& neighbor = m_spans[span.Neighbors[side]];
            const int diagonal = neighbor.Neighbors[NextSide(side)];
            // A missing diagonal is replaced by the span's own distance, which keeps the count at
            // nine.
            sum += neighbor.Distance + (diagonal == NoSpan ? span : m_spans[diagonal]).Distance;
        }
        // Adding 4 rounds to the nearest whole number: a sum of 49 gives 5, and 50 gives 6.
        smoothed.push_back((sum + 4) / 9);
    }
    for (std::size_t index = 0; index < m_spans.size(); ++index) {
        m_spans[index].Distance = smoothed[index];
    }
}

} // namespace Navigation
