/*
 * Divides the walkable spans of a heightfield into numbered regions by writing a region number
 * into each span. Spans are sorted into levels by distance; the flood starts at the highest, lets
 * existing regions claim what they border, and opens new regions on what is left. Small islands
 * are then dropped, small regions merged into neighbors, and the numbers made gapless. A region is
 * kept twice, as labels on spans and as a member list, and the two must agree between steps.
 */
#include "multiplayer/pathfinding/generation/CompactHeightfield.h"

#include <algorithm>
#include <utility>

namespace Navigation {

/// Grows regions by watershed: open ground floods first, and regions meet where it narrows.
///
/// Every region is kept a plain sheet. Seen from above it never covers itself, lies beside itself only where the
/// agent can step across, and never touches itself at just a corner. Its outlines are therefore simple and apart
/// from each other, which the later stages rely on.
class CompactHeightfield::RegionBuilder {
public:
    RegionBuilder(CompactHeightfield& field, int borderSize)
        : m_field(field), m_spans(field.m_spans), m_flooded(m_spans.size()) {
        for (int index = 0; index < std::ssize(m_spans); ++index) {
            Span& span = m_spans[index];
            span.Region = NoRegion;
            // Counts the cells to the nearest edge of the grid, 0 in the outermost row: a
            // borderSize of 3 leaves out margins 0, 1 and 2. Those spans enter no level, so they
            // are never flooded or claimed.
            const int margin =
                std::min({span.X, span.Z, field.m_grid.Width - 1 - span.X, field.m_grid.Length - 1 - span.Z});
            if (span.Area.IsWalkable() && margin >= borderSize) {
                // Distances 6 and 7 both fall into level 3.
                const auto level = static_cast<std::size_t>(span.Distance / 2);
                m_levels.resize(std::max(m_levels.size(), level + 1));
                m_levels[level].push_back(index);
            }
        }
    }

    void Flood() {
        for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level) {
            FloodLevel(*level);
        }
    }

    void DropIslandsBelow(int size) {
        std::vector<bool> seen(m_members.size());
        for (int start = 0; start < std::ssize(m_members); ++start) {
            if (seen[start]) {
                continue;
            }
            const std::vector<int> island = CollectIsland(start, seen);
            // The size is that of the whole island, so small regions survive on large ground: with
            // a limit of 50, touching regions of 10 and 45 spans both stay.
            std::ptrdiff_t total = 0;
            for (const int region : island) {
                total += std::ssize(m_members[region]);
            }
            if (total < size) {
                for (const int region : island) {
                    // The emptied list keeps its place, so the other region numbers stay valid
                    // until Renumber.
                    Label(std::exchange(m_members[region], {}), NoRegion);
                }
            }
        }
    }

    // Repeats until a pass merges nothing, because a merge changes which regions border each
    // other. Each merge empties one region for good, so the loop ends. Empty regions have no
    // neighbors and are passed over.
    void MergeRegionsBelow(int size) {
        for (bool merged = true; merged;) {
            merged = false;
            for (int region = 0; region < std::ssize(m_members); ++region) {
                if (std::ssize(m_members[region]) < size) {
                    merged |= MergeIntoNeighbor(region);
                }
            }
        }
    }

    /// Closes the gaps in the numbering and returns the number of regions.
    int Renumber() {
        // With lists of 5, 0 and 3 spans, region 2 becomes region 1.
        std::erase_if(m_members, [](const std::vector<int>& members) { return members.empty(); });
        for (int region = 0; region < std::ssize(m_members); ++region) {
            Label(m_members[region], region);
        }
        return static_cast<int>(m_members.size());
    }

private:
    struct Claim {
        int Span;
        int Region;
    };

    // The whole level is marked as flooded before any claim is settled, because Take passes claims
    // on only to flooded spans.
    void FloodLevel(const std::vector<int>& level) {
        for (const int index : level) {
            m_flooded[index] = true;
            for (int side = 0; side < kCellSides; ++side) {
                if (const int region = m_field.RegionBeside(index, side); region != NoRegion) {
                    m_claims.push_back({index, region});
                }
            }
        }
        SettleClaims();

        // What no region has reached is a basin of its own.
        for (const int index : level) {
            if (m_spans[index].Region == NoRegion) {
                m_members.emplace_back();
                // Taken without asking Fits, which needs a first member to compare with. Settling
                // at once lets the new region spread through the level before the next span is
                // tried; otherwise each leftover span would open a region.
                Take({index, static_cast<int>(m_members.size()) - 1});
                SettleClaims();
            }
        }
    }

    /// First come, first served, so that all regions advance at the same pace.
    void SettleClaims() {
        // Take appends to the list during this loop, so it runs by index and copies each claim
        // before the storage can move.
        for (std::size_t next = 0; next < m_claims.size(); ++next) {
            const Claim claim = m_claims[next];
            // A refused claim is dropped, but the region claims the span again whenever it takes
            // another neighbor of it.
            if (m_spans[claim.Span].Region == NoRegion && Fits(claim.Span, claim.Region)) {
                Take(claim);
            }
        }
        m_claims.clear();
    }

    void Take(Claim claim) {
        m_spans[claim.Span].Region = claim.Region;
        m_members[claim.Region].push_back(claim.Span);
        for (const int neighbor : m_spans[claim.Span].Neighbors) {
            if (neighbor != NoSpan && m_flooded[neighbor] && m_spans[neighbor].Region == NoRegion) {
                m_claims.push_back({neighbor, claim.Region});
            }
        }
    }

    /// Whether the region, with the span in it, is still a plain sheet of one area and tag.
    [[nodiscard]] bool Fits(int index, int region) const {
        const Span& span = m_spans[index];
        if (!span.IsMarkedLike(m_spans[m_members[region].front()])) {
            return false;
        }
        for (const int other : m_field.Column(span.X, span.Z)) {
            // During a merge the span already carries the region's label, so it must not count as
            // its own rival.
            if (other != index && m_spans[other].Region == region) {
                return false;
            }
        }
        std::array<int, kCellSides> beside{};
        for (int side = 0; side < kCellSides; ++side) {
            beside[side] = m_field.SpanOfRegion(span.X + kSideStepX[side], span.Z + kSideStepZ[side], region);
            if (beside[side] != NoSpan && beside[side] != span.Neighbors[side]) {
                return false;
            }
        }
        for (int side = 0; side < kCellSides; ++side) {
            const int next = NextSide(side);
            const int x = span.X + kSideStepX[side] + kSideStepX[next];
            const int z = span.Z + kSideStepZ[side] + kSideStepZ[next];
            // For a span at (5, 5), a member at (4, 6) is refused unless the region also holds (4,
            // 5) or (5, 6).
            if (beside[side] == NoSpan && beside[next] == NoSpan && m_field.SpanOfRegion(x, z, region) != NoSpan) {
                return false;
            }
        }
        return true;
    }

    [[nodiscard]] std::vector<int> NeighborsOf(int region) const {
        std::vector<int> neighbors;
        for (const int index : m_members[region]) {
            for (int side = 0; side < kCellSides; ++side) {
                const int other = m_field.RegionBeside(index, side);
                if (other != region && other != NoRegion && std::ranges::find(neighbors, other) == neighbors.end()) {
                    neighbors.push_back(other);
                }
            }
        }
        return neighbors;
    }

    // The growing list is its own queue. Regions are marked as seen when they are added, so none
    // is listed twice.
    std::vector<int> CollectIsland(int start, std::vector<bool>& seen) const {
        std::vector<int> island = {start};
        seen[start] = true;
        for (std::size_t next = 0; next < island.size(); ++next) {
            for (const int neighbor : NeighborsOf(island[next])) {
                if (!seen[neighbor]) {
                    seen[neighbor] = true;
                    island.push_back(neighbor);
                }
            }
        }
        return island;
    }

    // Tries the smallest neighbor first, and the lower number among equals: neighbor 7 with 12
    // spans comes before neighbor 2 with 30.
    bool MergeIntoNeighbor(int region) {
        std::vector<int> neighbors = NeighborsOf(region);
        std::ranges::sort(neighbors, {}, [&](int other) { return std::pair(m_members[other].size(), other); });
        std::vector<int>& members = m_members[region];
        for (const int target : neighbors) {
            // Labels go on before the test so that the members see each other as part of the
            // target. The target's list is still unchanged, so Fits compares them with its own
            // ground. After a failure the next try overwrites the labels, or the line below the
            // loop restores them.
            Label(members, target);
            if (std::ranges::all_of(members, [&](int index) { return Fits(index, target); })) {
                m_members[target].insert(m_members[target].end(), members.begin(), members.end());
                members.clear();
                return true;
            }
        }
        Label(members, region);
        return false;
    }

    void Label(const std::vector<int>& spans, int region) {
        for (const int index : spans) {
            m_spans[index].Region = region;
        }
    }

    const CompactHeightfield& m_field;
    std::vector<Span>& m_spans;
    /// The spans to divide, by their distance from the edge in whole cells.
    std::vector<std::vector<int>> m_levels;
    // Sized from m_spans, which must therefore stay declared before it.
    std::vector<bool> m_flooded;
    std::vector<Claim> m_claims;
    // Indexed by region number.
    std::vector<std::vector<int>> m_members;
};

void CompactHeightfield::BuildRegions(int borderSize, int minRegionSize, int mergedRegionSize) {
    RegionBuilder builder(*this, borderSize);
    builder.Flood();
    builder.DropIslandsBelow(minRegionSize);
    builder.MergeRegionsBelow(mergedRegionSize);
    m_regionCount = builder.Renumber();
}

} // namespace Navigation
