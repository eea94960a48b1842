#include "multiplayer/pathfinding/generation/CompactHeightfield.h"
#include "multiplayer/pathfinding/generation/ContourSet.h"
#include "multiplayer/pathfinding/generation/Triangulation.h"

#include <algorithm>
#include <utility>

namespace Navigation {
namespace {

/// How many cells a border between like regions may stray. Nobody sees it, so it only has to stay near its ground.
constexpr double kInnerBorderError = 8;

/// Starts from the corners where borders meet and puts traced corners back until every contour is close enough to
/// its ground and no region is tangled. A corner is kept for all regions at once, so neighbours always fit together.
class ContourSimplifier {
public:
    ContourSimplifier(ContourSet& set, const NavMeshGenerationSettings& settings)
        : m_set(set), m_settings(settings), m_kept(set.Corners.size()) {
        // Walls may be approached only by as much as erosion took away beyond the agent's radius.
        const float spare = static_cast<float>(settings.VoxelAgentRadius()) - settings.AgentRadius / settings.CellSize;
        m_wallOverhang = std::clamp(spare, 0.0f, settings.MaxEdgeError);
    }

    void Run() {
        ForEachContour([&](const Contour& contour) { KeepJunctions(contour); });
        ForEachContour([&](const Contour& contour) { AnchorLoop(contour); });
        for (bool changed = true; changed;) {
            changed = false;
            for (const RegionContours& region : m_set.Regions) {
                while (FitToGround(region) || Untangle(region)) {
                    changed = true;
                }
            }
        }
        ForEachContour([&](Contour& contour) {
            std::erase_if(contour, [&](const ContourVertex& vertex) { return !m_kept[vertex.Corner]; });
        });
    }

private:
    /// A straight edge that stands for the traced ones from `First` to `Last`, which may count past the end.
    struct Shortcut {
        const Contour* Traced;
        int First;
        int Last;
        GroundPoint From;
        GroundPoint To;

        [[nodiscard]] const ContourVertex& At(int position) const { return (*Traced)[position % Traced->size()]; }
    };

    /// A traced corner that a shortcut misses.
    struct Miss {
        double Distance = 0;
        int Corner = 0;
    };

    template <typename Visit>
    void ForEachContour(Visit visit) {
        for (RegionContours& region : m_set.Regions) {
            std::ranges::for_each(region.Contours, visit);
        }
    }

    [[nodiscard]] GroundPoint PointOf(const ContourVertex& vertex) const {
        return GroundPoint::Of(m_set.Corners[vertex.Corner]);
    }

    void KeepJunctions(const Contour& contour) {
        int previous = contour.back().Neighbor;
        for (const ContourVertex& vertex : contour) {
            if (std::exchange(previous, vertex.Neighbor) != vertex.Neighbor) {
                m_kept[vertex.Corner] = true;
            }
        }
    }

    /// A contour without junctions starts from its two extremes.
    void AnchorLoop(const Contour& contour) {
        if (std::ranges::count_if(contour, [&](const ContourVertex& vertex) { return m_kept[vertex.Corner]; }) < 2) {
            const auto [first, last] =
                std::ranges::minmax(contour, {}, [&](const ContourVertex& v) { return PointOf(v); });
            m_kept[first.Corner] = true;
            m_kept[last.Corner] = true;
        }
    }

    [[nodiscard]] std::vector<Shortcut> ShortcutsOf(const Contour& contour) const {
        std::vector<Shortcut> shortcuts;
        for (int position = 0; position < std::ssize(contour); ++position) {
            if (m_kept[contour[position].Corner]) {
                shortcuts.push_back({&contour, position, 0, PointOf(contour[position]), {}});
            }
        }
        for (std::size_t i = 0; i < shortcuts.size(); ++i) {
            const Shortcut& next = shortcuts[(i + 1) % shortcuts.size()];
            shortcuts[i].Last = next.First + (next.First <= shortcuts[i].First ? static_cast<int>(contour.size()) : 0);
            shortcuts[i].To = next.From;
        }
        return shortcuts;
    }

    /// The farthest of the corners that are farther from the shortcut than is allowed on their side of it.
    [[nodiscard]] Miss WorstMiss(const Shortcut& shortcut, double allowedLeft = 0, double allowedRight = 0) const {
        Miss worst;
        for (int position = shortcut.First + 1; position < shortcut.Last; ++position) {
            const GroundPoint point = PointOf(shortcut.At(position));
            const double distance = DistanceToSegment(shortcut.From, shortcut.To, point);
            const double allowed = Geometry::Turn(shortcut.From, shortcut.To, point) > 0 ? allowedLeft : allowedRight;
            if (distance > allowed && distance > worst.Distance) {
                worst = {distance, shortcut.At(position).Corner};
            }
        }
        return worst;
    }

    bool Keep(Miss miss) {
        if (miss.Distance > 0) {
            m_kept[miss.Corner] = true;
        }
        return miss.Distance > 0;
    }

    bool FitToGround(const RegionContours& region) {
        bool changed = false;
        for (const Contour& contour : region.Contours) {
            for (const Shortcut& shortcut : ShortcutsOf(contour)) {
                changed |= FitShortcut(region, shortcut);
            }
        }
        return changed;
    }

    bool FitShortcut(const RegionContours& region, const Shortcut& shortcut) {
        const double error = m_settings.MaxEdgeError;
        const int neighbor = shortcut.At(shortcut.First).Neighbor;
        if (neighbor == CompactHeightfield::NoRegion) {
            return Keep(WorstMiss(shortcut, m_wallOverhang, error)) ||
                   Tessellate(shortcut, ContourBuildFlags::TessellateWallEdges);
        }
        if (const RegionContours& other = m_set.Regions[neighbor];
            other.Area != region.Area || other.Tag != region.Tag) {
            return Keep(WorstMiss(shortcut, error, error)) ||
                   Tessellate(shortcut, ContourBuildFlags::TessellateAreaEdges);
        }
        return Keep(WorstMiss(shortcut, kInnerBorderError, kInnerBorderError));
    }

    bool Tessellate(const Shortcut& shortcut, ContourBuildFlags kind) {
        const double limit = m_settings.MaxEdgeLength;
        const bool wanted = (m_settings.ContourFlags | kind) == m_settings.ContourFlags && limit >= 1;
        if (!wanted || Geometry::GroundDistanceSquared(shortcut.From, shortcut.To) <= limit * limit) {
            return false;
        }
        m_kept[shortcut.At((shortcut.First + shortcut.Last) / 2).Corner] = true;
        return true;
    }

    /// Traced contours are never tangled, so there is always a corner to put back.
    bool Untangle(const RegionContours& region) {
        std::vector<std::vector<Shortcut>> loops;
        std::vector<Shortcut> all;
        for (const Contour& contour : region.Contours) {
            loops.push_back(ShortcutsOf(contour));
            all.insert(all.end(), loops.back().begin(), loops.back().end());
        }
        return SeparateCollisions(all) || RestoreNesting(loops);
    }

    bool SeparateCollisions(const std::vector<Shortcut>& shortcuts) {
        bool changed = false;
        for (auto a = shortcuts.begin(); a != shortcuts.end(); ++a) {
            for (auto b = a + 1; b != shortcuts.end(); ++b) {
                if (SegmentsCollide(a->From, a->To, b->From, b->To)) {
                    changed |= KeepWorstMiss(std::span(a, 1), std::span(b, 1));
                }
            }
        }
        return changed;
    }

    /// Without any collision a loop can still have turned inside out, or have jumped over a hole.
    bool RestoreNesting(const std::vector<std::vector<Shortcut>>& loops) {
        for (std::size_t index = 0; index < loops.size(); ++index) {
            const bool isOutline = index == 0;
            std::vector<GroundPoint> points;
            for (const Shortcut& shortcut : loops[index]) {
                points.push_back(shortcut.From);
            }
            if ((Geometry::SignedArea(points) > 0) != isOutline) {
                return KeepWorstMiss(loops[index], {});
            }
            for (std::size_t hole = 1; hole < loops.size(); ++hole) {
                if (hole != index && Geometry::OutlineContains(points, loops[hole].front().From) != isOutline) {
                    return KeepWorstMiss(loops[index], loops[hole]);
                }
            }
        }
        return false;
    }

    bool KeepWorstMiss(std::span<const Shortcut> some, std::span<const Shortcut> others) {
        Miss worst;
        for (const std::span<const Shortcut> shortcuts : {some, others}) {
            for (const Shortcut& shortcut : shortcuts) {
                worst = std::ranges::max(worst, WorstMiss(shortcut), {}, &Miss::Distance);
            }
        }
        return Keep(worst);
    }

    ContourSet& m_set;
    const NavMeshGenerationSettings& m_settings;
    std::vector<bool> m_kept;
    double m_wallOverhang = 0;
};

} // namespace

ContourSet BuildContourSet(const CompactHeightfield& field, const NavMeshGenerationSettings& settings) {
    ContourSet set = TraceContours(field);
    ContourSimplifier(set, settings).Run();
    return set;
}

} // namespace Navigation
