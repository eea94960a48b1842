#include "multiplayer/pathfinding/query/NavMeshQuery.h"
#include "multiplayer/pathfinding/query/Portal.h"

#include <algorithm>

namespace Navigation {
namespace {

using Geometry::Turn;

constexpr double kOnPortalDistanceSquared = 1e-6;

/// A portal as the walker sees it.
struct Gate {
    Vector3 Left;
    Vector3 Right;
    /// The polygon behind it, and the flag of a corner made here.
    NavPolyId Entered;
    StraightPathFlags Flags = StraightPathFlags::None;
    bool ChangesArea = false;
};

/// A position over the polygon keeps its height, unless it is on another floor, as an end that was not reached may be.
Vector3 ClampToPolygon(const TileAndPoly& polygon, Vector3 position) {
    const Pathfinding::PolyOutline outline = polygon.Tile->Outline(*polygon.Poly);
    if (!OutlineContains(outline.Points(), position)) {
        return ClosestPointOnOutline(outline.Points(), position);
    }
    if (const float ground = polygon.HeightAt(position); std::abs(position.Y - ground) > polygon.Tile->WalkableClimb) {
        position.Y = ground;
    }
    return position;
}

Gate MakeGate(const TileAndPoly& from, const TileAndPoly& to, Portal portal) {
    // Stored meshes may wind either way.
    if (Geometry::SignedArea(from.Tile->Outline(*from.Poly).Points()) < 0) {
        std::swap(portal.First, portal.Second);
    }
    const auto flags = to.Poly->IsOffMeshConnection() ? StraightPathFlags::OffMeshConnection : StraightPathFlags::None;
    return {portal.Second, portal.First, to.Reference, flags, from.Poly->Area != to.Poly->Area};
}

/// Narrows a funnel gate by gate; where one side would cross the other, the path turns.
class Funnel {
public:
    /// The last gate is the end point.
    Funnel(std::span<const Gate> gates, PathBuildFlags options, StraightPath& path)
        : m_gates(gates), m_options(options), m_path(path) {}

    void Pull(Vector3 start) {
        Restart({start, kBeforeGates});
        for (int index = StartsOnFirstGate() ? 1 : 0; index < std::ssize(m_gates); ++index) {
            if (const std::optional<Side> corner = Pass(index)) {
                AppendCorner(*corner);
                index = corner->GateIndex;
            }
        }
    }

private:
    static constexpr int kBeforeGates = -1;

    struct Side {
        Vector3 Point;
        int GateIndex = kBeforeGates;
    };

    void Restart(Side apex) { m_apex = m_left = m_right = apex; }

    [[nodiscard]] bool IsAtApex(Vector3 point) const {
        return GroundDistanceSquared(point, m_apex.Point) <=
               StraightPath::SamePositionDistance * StraightPath::SamePositionDistance;
    }

    /// Seen from a point on it, a gate has no left and right.
    [[nodiscard]] bool StartsOnFirstGate() const {
        const Gate& gate = m_gates.front();
        const Vector3 nearest = ClosestPointOnSegment(gate.Left, gate.Right, m_apex.Point);
        return gate.Left != gate.Right && GroundDistanceSquared(nearest, m_apex.Point) < kOnPortalDistanceSquared;
    }

    /// The corner that the gate forces, if any. A gate that is one point is a corner even when it lies straight ahead.
    std::optional<Side> Pass(int index) {
        const Gate& gate = m_gates[index];
        if (!Narrow(m_right, m_left, {gate.Right, index}, 1)) {
            return m_left;
        }
        if (!Narrow(m_left, m_right, {gate.Left, index}, -1)) {
            return m_right;
        }
        return gate.Left == gate.Right ? std::optional(Side{gate.Left, index}) : std::nullopt;
    }

    /// Moves a side in to the candidate, unless that widens the funnel. False when it would cross the other side.
    bool Narrow(Side& side, const Side& other, Side candidate, double inward) const {
        if (!IsAtApex(side.Point) && Turn(m_apex.Point, side.Point, candidate.Point) * inward < 0) {
            return true;
        }
        if (!IsAtApex(other.Point) && !IsAtApex(candidate.Point) &&
            Turn(m_apex.Point, other.Point, candidate.Point) * inward > 0) {
            return false;
        }
        side = candidate;
        return true;
    }

    void AppendCorner(Side corner) {
        for (int index = m_apex.GateIndex + 1; index < corner.GateIndex; ++index) {
            AppendCrossing(m_gates[index], corner.Point);
        }
        Restart(corner);
        const Gate& gate = m_gates[corner.GateIndex];
        m_path.AppendVertex({{gate.Entered, corner.Point}, gate.Flags});
    }

    void AppendCrossing(const Gate& gate, Vector3 target) {
        if (m_options == PathBuildFlags::None ||
            (m_options == PathBuildFlags::AreaCrossingVertices && !gate.ChangesArea)) {
            return;
        }
        const double left = Turn(m_apex.Point, target, gate.Left);
        const double right = Turn(m_apex.Point, target, gate.Right);
        if (left == right) {
            return;
        }
        const Vector3 crossing =
            Lerp(gate.Left, gate.Right, static_cast<float>(std::clamp(left / (left - right), 0.0, 1.0)));
        // One at the apex would replace the apex's vertex and lose its flag.
        if (!IsAtApex(crossing)) {
            m_path.AppendVertex({{gate.Entered, crossing}, StraightPathFlags::None});
        }
    }

    std::span<const Gate> m_gates;
    PathBuildFlags m_options;
    StraightPath& m_path;
    Side m_apex;
    Side m_left;
    Side m_right;
};

} // namespace

bool NavMeshQuery::FindStraightPath(Vector3 start, Vector3 end, const Path& corridor, StraightPath& path,
                                    PathBuildFlags options) const {
    path.Clear();
    auto current = corridor.Count() > 0 ? m_mesh.TryGetTileAndPolyByRef(corridor[0]) : std::nullopt;
    if (!current || !m_mesh.TryGetTileAndPolyByRef(corridor.Polygons().back())) {
        return false;
    }
    start = ClampToPolygon(*current, start);
    path.AppendVertex({{current->Reference, start}, StraightPathFlags::Start});

    std::vector<Gate> gates;
    gates.reserve(corridor.Polygons().size());
    auto lastFlags = StraightPathFlags::End;
    for (const NavPolyId reference : corridor.Polygons().subspan(1)) {
        const auto next = m_mesh.TryGetTileAndPolyByRef(reference);
        const auto portal = next ? Portal::Between(*current, *next) : std::nullopt;
        if (!portal) {
            lastFlags = StraightPathFlags::None;
            break;
        }
        gates.push_back(MakeGate(*current, *next, *portal));
        current = next;
    }
    end = ClampToPolygon(*current, end);
    gates.push_back({end, end, current->Reference, lastFlags});
    Funnel(gates, options, path).Pull(start);
    return true;
}

} // namespace Navigation
