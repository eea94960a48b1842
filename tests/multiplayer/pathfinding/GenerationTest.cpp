/*
 * Builds small terrains, generates navigation meshes from them and checks both the shape of the
 * mesh and the paths found on it. ExpectWellFormed tests polygons, links and detail triangles,
 * while the path tests compare Pathfinder with two independent grids that search the terrain
 * itself. ReferenceGrid serves scenes with one ground level, and StoreyGrid serves scenes where
 * surfaces lie above each other. Scene tables feed the parameterised fixtures, which build terrain
 * first, then the mesh, then any grid or query over them. The remaining tests cover single
 * generation settings, voxel filters, area volumes and refused input.
 */
#include "multiplayer/pathfinding/Pathfinder.h"
#include "multiplayer/pathfinding/generation/CompactHeightfield.h"
#include "multiplayer/pathfinding/generation/Heightfield.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_pathfinding/Terrain.h"

#include <gmock/gmock.h>

#include <map>
#include <numbers>
#include <queue>
#include <random>

namespace Navigation::Testing {
namespace {

using Geometry::Turn;
using Orvane::Pathfinding::Pathfinder;
using Orvane::Pathfinding::PathExtensions::ToVector3Array;
using Settings = NavMeshGenerationSettings;

// The height of 0.8 is well below the 4 units between storeys in the bridge and spiral scenes, so
// a lookup near one storey does not pick up the next.
constexpr Vector3 kExtents = {1, 0.8f, 1};
constexpr int kMaxNodes = 4096;

// Compares the summed triangle areas with the outline's area. Taking absolute values means
// triangles of either winding count, so an overlap raises the sum and a hole lowers it. Turn and
// SignedArea have to be on the same scale for this to work.
void ExpectDetailCoversPolygon(const NavTile& tile, int index) {
    const NavPoly& poly = tile.Polys[index];
    const Pathfinding::MeshData& detail = tile.DetailMeshes.at(index);
    const auto vertex = [&](int n) {
        // Detail triangles number the polygon's own corners first and the extra detail vertices
        // after them. With four corners, n = 3 is the last corner and n = 5 reads DetailVerts at
        // VertexIndex + 1.
        return n < poly.VertCount ? tile.Corner(poly, n) : tile.DetailVerts.at(detail.VertexIndex + n - poly.VertCount);
    };
    double area = 0;
    for (int i = 0; i < detail.TriangleCount; ++i) {
        const Pathfinding::TriangleData& triangle = tile.DetailTris.at(detail.TriangleIndex + i);
        area +=
            std::abs(Turn(vertex(triangle.VertexHash0), vertex(triangle.VertexHash1), vertex(triangle.VertexHash2)));
    }
    EXPECT_NEAR(area, Geometry::SignedArea(tile.Outline(poly).Points()), 0.01);
}

// Looks at the first tile only. The ASSERT macros return from this function alone, so a calling
// test carries on after a failure here.
void ExpectWellFormed(const TiledNavMesh& mesh) {
    const NavTile& tile = *mesh.Tiles().at(0);
    for (int index = 0; index < tile.PolyCount; ++index) {
        const NavPoly& poly = tile.Polys[index];
        for (int corner = 0; corner < poly.VertCount; ++corner) {
            // Requires a strict turn the same way at each corner, which also rejects corners in a
            // straight line. The last corners ask for indices beyond VertCount, so this relies on
            // Corner wrapping round.
            ASSERT_GT(Turn(tile.Corner(poly, corner), tile.Corner(poly, corner + 1), tile.Corner(poly, corner + 2)), 0)
                << "convex";
        }
        for (const Pathfinding::Link& link : poly.Links) {
            const NavPoly& other = *mesh.TryGetTileAndPolyByRef(link.Reference).value().Poly;
            // A link must be mutual. Both polygons wind the same way, so their shared edge runs in
            // opposite directions: the start of one is the end of the other. The corners are
            // compared exactly, without tolerance.
            const Pathfinding::Link* back = other.LinkTo(tile.PolyRef(index));
            ASSERT_NE(back, nullptr);
            ASSERT_EQ(tile.Corner(poly, link.Edge), tile.Corner(other, back->Edge + 1));
            ASSERT_EQ(tile.Corner(poly, link.Edge + 1), tile.Corner(other, back->Edge));
        }
        ExpectDetailCoversPolygon(tile, index);
    }
}

// Visits both ends and points at most 0.2 apart between them. A length of 0.5 gives 1 + 2 = 3
// steps and four visits. A length of zero still gives one step, so the division is sound and the
// same point is visited twice.
template <typename Visit>
void WalkLine(Vector3 from, Vector3 to, Visit visit) {
    const int steps = 1 + static_cast<int>(Distance(from, to) / 0.2f);
    for (int step = 0; step <= steps; ++step) {
        visit(Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
    }
}

// Returns nothing both when the search fails and when its path ends more than `reach` from the
// target, so a path that stops short counts as no path.
std::optional<std::vector<Vector3>> PathThatArrives(Pathfinder& pathfinder, Vector3 from, Vector3 to,
                                                    float reach = 0.3f) {
    StraightPath path;
    if (!pathfinder.TryGetPath(from, to, path) || Distance(path.Vertices().back().Point.Position, to) > reach) {
        return std::nullopt;
    }
    return ToVector3Array(path);
}

/// Shortest walks over a fine grid, worked out from the obstacles themselves.
class ReferenceGrid {
public:
    static constexpr float Step = 0.25f;

    // Nodes are stored row by row along x. A terrain of size 30 gives 120 nodes a side, and node
    // 121 then lies at x = 0.25, z = 0.25.
    explicit ReferenceGrid(const Terrain& terrain) : m_side(static_cast<int>(terrain.Size / Step)) {
        for (int node = 0; node < m_side * m_side; ++node) {
            Clearances.push_back(terrain.Clearance(Position(node)));
        }
    }

    [[nodiscard]] Vector3 Position(int node) const {
        return {static_cast<float>(node % m_side) * Step, 0, static_cast<float>(node / m_side) * Step};
    }

    /// Infinite for the nodes that an agent of this radius cannot reach.
    [[nodiscard]] std::vector<float> DistancesFrom(int start, float radius) const {
        std::vector<float> distances(Clearances.size(), INFINITY);
        // The queue hands out its largest entry first, so distances are stored negated to make the
        // nearest node come out first.
        std::priority_queue<std::pair<float, int>> queue;
        queue.emplace(0, start);
        while (!queue.empty()) {
            const auto [negated, node] = queue.top();
            queue.pop();
            // A node can be queued several times before it is settled. The first time it comes out
            // carries its shortest distance, and a finite value marks the later copies as stale.
            if (std::isfinite(distances[node])) {
                continue;
            }
            distances[node] = -negated;
            // Four base moves, each turned by quarter circles below, give sixteen directions. For
            // example (2, 1) becomes (2, 1), (-2, -1), (-1, 2) and (1, -2).
            for (const auto& [x, z] : {std::pair(1, 0), {1, 1}, {2, 1}, {1, 2}}) {
                for (const int offset : {x + z * m_side, -x - z * m_side, x * m_side - z, z - x * m_side}) {
                    const int next = node + offset;
                    if (next >= 0 && next < std::ssize(Clearances) && Clearances[next] >= radius &&
                        !std::isfinite(distances[next])) {
                        // Subtracting the move's length keeps the value negated: a diagonal step
                        // from distance 1.0 queues about -1.354.
                        queue.emplace(negated - std::hypot(static_cast<float>(x), static_cast<float>(z)) * Step, next);
                    }
                }
            }
        }
        return distances;
    }

    std::vector<float> Clearances;

private:
    int m_side;
};

// Make is a plain function pointer, so the builders must be lambdas without captures. Name becomes
// part of the test name, where GoogleTest accepts only letters, digits and underscores, and it
// must be unique within its table.
struct Scene {
    const char* Name;
    Terrain (*Make)();
};

class FlatSceneTest : public testing::TestWithParam<Scene> {
protected:
    // Must stay declared before m_mesh, since members are initialised in order of declaration and
    // the mesh is generated from the terrain.
    const Terrain m_terrain = GetParam().Make();
    const TiledNavMesh m_mesh = m_terrain.Generate();
};

TEST_P(FlatSceneTest, PolygonsAreWellFormedAndKeepTheAgentFromWalls) {
    ExpectWellFormed(m_mesh);
    const NavTile& tile = *m_mesh.Tiles()[0];
    for (const NavPoly& poly : tile.Polys) {
        // The height of the first corner decides for the whole polygon; those at height 1 or more
        // are exempt from the clearance check.
        const bool isOnFloor = tile.Corner(poly, 0).Y < 1;
        for (int edge = 0; isOnFloor && edge < poly.VertCount; ++edge) {
            // Samples the whole edge, not just its corners, because an obstacle may come closest
            // to the middle. A failed ASSERT leaves only the lambda, so the walk goes on to the
            // next point.
            WalkLine(tile.Corner(poly, edge), tile.Corner(poly, edge + 1), [&](Vector3 point) {
                ASSERT_GE(m_terrain.Clearance(point), Settings::Default.AgentRadius - 0.01f);
            });
        }
    }
}

TEST_P(FlatSceneTest, PathsAgreeWithAFineGrid) {
    // The mesh ends between the agent's radius and some voxels more from a wall, so a gap of a width in between may go
    // either way.
    constexpr float tight = 0.5f;
    // Clearance is a distance to the nearest wall, so these limits compare with an agent's radius
    // and not with the full width of a gap.
    constexpr float roomy = 1.45f;
    const ReferenceGrid grid(m_terrain);
    Pathfinder pathfinder(m_mesh, kExtents, kMaxNodes);
    // A fixed seed with plain remainders gives the same draws under any standard library, which
    // the standard distribution classes would not promise.
    std::mt19937 random(1);
    // Draws until it hits a node with clearance above 1.9, which is more than any radius searched
    // below, so both ends are valid for all three. The scene must contain such a node, or the loop
    // never ends.
    const auto openNode = [&] {
        for (;;) {
            if (const auto node = static_cast<int>(random() % grid.Clearances.size()); grid.Clearances[node] > 1.9f) {
                return node;
            }
        }
    };

    double ratios = 0;
    int compared = 0;
    for (int round = 0; round < 3; ++round) {
        const int start = openNode();
        // A larger radius can only remove nodes, so whatever the roomy search reaches, the tight
        // one reaches too. The middle radius supplies the length to compare with.
        const std::vector<float> squeezing = grid.DistancesFrom(start, tight);
        const std::vector<float> shortest = grid.DistancesFrom(start, 0.9f);
        const std::vector<float> strolling = grid.DistancesFrom(start, roomy);
        for (int trip = 0; trip < 20; ++trip) {
            const int end = openNode();
            const auto path = PathThatArrives(pathfinder, grid.Position(start), grid.Position(end));
            // A path that was found must be possible at radius 0.5, and a missing path must be
            // impossible at 1.45. A target reachable at 0.5 but not at 1.45 passes either way.
            ASSERT_TRUE(path ? std::isfinite(squeezing[end]) : !std::isfinite(strolling[end]));
            // The same start and end would divide by zero, and an infinite grid distance would add
            // a ratio of 0 and pull the average down.
            if (!path || end == start || !std::isfinite(shortest[end])) {
                continue;
            }
            float length = 0;
            for (std::size_t i = 1; i < path->size(); ++i) {
                length += Distance((*path)[i - 1], (*path)[i]);
                // Walks each leg, so a path with good corners that cuts across a hole in the mesh
                // still fails.
                WalkLine((*path)[i - 1], (*path)[i],
                         [&](Vector3 point) { ASSERT_TRUE(pathfinder.IsPointInNavMesh(point, 0.001f, true)); });
            }
            ratios += length / shortest[end];
            ++compared;
        }
    }
    // Of 60 trips more than 15 must be comparable, which keeps the average meaningful and its
    // divisor above zero.
    ASSERT_GT(compared, 15);
    // The grid is no exact minimum: on open ground its sixteen directions can lengthen a straight
    // walk by nearly 3 percent, so single ratios may fall below 1.
    EXPECT_LT(ratios / compared, 1.1);
    RecordProperty("LengthRatio", std::to_string(ratios / compared));
}

const Scene kScenes[] = {
    {"Pillars",
     [] {
         Terrain terrain(30);
         for (const float z : {6.0f, 15.0f, 24.0f}) {
             for (const float x : {6.0f, 12.0f, 18.0f, 24.0f}) {
                 terrain.AddObstacle(x, z, 1, 1);
             }
         }
         return terrain;
     }},
    {"MazeWithAClosedRoom",
     [] {
         // The three by three block of dots at the lower right is shut in by # cells, so trips
         // into or out of it exercise the case without a path.
         return Terrain::Drawn(4.2f, {".#.......", //
                                      ".#.#####.", ".#.#...#.", "...#.#.#.", "####.#...", ".....####", ".###.#...",
                                      "...#.#...", "##...#..."});
     }},
    {"SparseField", [] { return Terrain::Scattered(36, 20, 3, 1); }},
    {"CrowdedField", [] { return Terrain::Scattered(36, 40, 3, 2); }},
    {"LargeBlocks", [] { return Terrain::Scattered(40, 14, 9, 3); }},
};

// The second argument names each case after its scene, as in
// Scenes/FlatSceneTest.PathsAgreeWithAFineGrid/Pillars, instead of by number.
INSTANTIATE_TEST_SUITE_P(Scenes, FlatSceneTest, testing::ValuesIn(kScenes),
                         [](const auto& info) { return info.param.Name; });

TEST(GenerationTest, StairsAreClimbedOnlyWhenTheStepsAreLowEnough) {
    for (const auto& [rise, climbable] : {std::pair(0.4f, true), {1.2f, false}}) {
        Terrain terrain(24);
        // Each step is one unit deep, except the sixth, which runs from x = 11 to 20 as a landing.
        // Its height is 2.4 for the low rise and 7.2 for the high one.
        for (float step = 1; step <= 6; ++step) {
            terrain.AddPlatform(5 + step, 8, step == 6 ? 20 : 6 + step, 16, step * rise);
        }
        const TiledNavMesh mesh = terrain.Generate();
        ExpectWellFormed(mesh);
        Pathfinder pathfinder(mesh, kExtents, kMaxNodes);
        const Vector3 landing = {16, 6 * rise, 12};
        // The landing must be in the mesh for both rises; otherwise the missing path for high
        // steps could merely mean that there was nothing to arrive at.
        EXPECT_TRUE(pathfinder.IsPointInNavMesh(landing, 0.3f, false));
        EXPECT_EQ(PathThatArrives(pathfinder, {2, 0, 12}, landing).has_value(), climbable);
    }
}

// Ramps rise from x = 4 to 14 and fall from 26 to 36, with a deck at height 4 between them. The
// ground floor that Terrain starts with remains underneath.
Terrain BridgeOverAFloor() {
    Terrain terrain(40);
    terrain.AddQuad({4, 0, 17}, {4, 0, 23}, {14, 4, 23}, {14, 4, 17});
    terrain.AddPlatform(14, 17, 26, 23, 4);
    terrain.AddQuad({26, 4, 17}, {26, 4, 23}, {36, 0, 23}, {36, 0, 17});
    return terrain;
}

TEST(GenerationTest, ABridgeAndTheFloorUnderItAreSeparateGround) {
    const TiledNavMesh mesh = BridgeOverAFloor().Generate();
    ExpectWellFormed(mesh);
    Pathfinder pathfinder(mesh, kExtents, kMaxNodes);

    // Two points mean a single straight leg, so the deck overhead neither blocks nor bends the
    // path on the floor.
    EXPECT_EQ(PathThatArrives(pathfinder, {20, 0, 10}, {20, 0, 30}).value().size(), 2U)
        << "straight through underneath";
    // The target is straight above the start, so a right path has to go out beyond x = 7 or x = 33
    // to get onto a ramp.
    EXPECT_THAT(PathThatArrives(pathfinder, {20, 0, 20}, {20, 4, 20}).value(),
                testing::Contains(testing::Truly([](Vector3 point) { return std::abs(point.X - 20) > 13; })))
        << "round by the foot of a ramp";
    // The ramp climbs 0.4 per unit, so at x = 7.5 it is only 1.4 above the floor.
    EXPECT_FALSE(pathfinder.IsPointInNavMesh({7.5f, 0, 20}, 0.5f, false)) << "no headroom under the ramp";
}

/// A fine grid with a node for every surface that has headroom, worked out from the triangles themselves.
class StoreyGrid {
public:
    static constexpr float Step = 0.25f;

    explicit StoreyGrid(const Terrain& terrain) {
        for (int z = 0; static_cast<float>(z) * Step < terrain.Size; ++z) {
            for (int x = 0; static_cast<float>(x) * Step < terrain.Size; ++x) {
                AddColumn(terrain, x, z);
            }
        }
        // Nodes lacking a neighbour on any of the four sides. They are the sources from which the
        // clearance of the others is measured.
        std::vector<int> rim;
        for (int node = 0; node < std::ssize(Nodes); ++node) {
            if (!Beside(node, 1, 0) || !Beside(node, -1, 0) || !Beside(node, 0, 1) || !Beside(node, 0, -1)) {
                rim.push_back(node);
            }
        }
        // The search below reads Clearances while working out their values. Filling them with
        // zeros first keeps its indexing valid and lets each node pass a radius of 0.
        Clearances.resize(Nodes.size());
        Clearances = DistancesFrom(rim, 0);
        for (float& clearance : Clearances) {
            // A rim node's centre is half a step inside its cell's border, so rim nodes end at
            // 0.125 and their direct neighbours at 0.375.
            clearance += Step / 2;
        }
    }

    /// The node within a step of the point's height, in the column that holds it.
    [[nodiscard]] std::optional<int> NodeAt(Vector3 point) const {
        // Rounding down, not towards zero, sends x = -0.1 to column -1, which does not exist,
        // instead of to column 0. An empty range then yields no node.
        const auto [first, last] = m_columns.equal_range(
            {static_cast<int>(std::floor(point.X / Step)), static_cast<int>(std::floor(point.Z / Step))});
        const auto found = std::find_if(first, last, [&](const auto& entry) {
            return std::abs(Nodes[entry.second].Y - point.Y) <= Settings::Default.MaxClimb;
        });
        return found == last ? std::nullopt : std::optional(found->second);
    }

    /// Measured in the ground plane, and infinite for the nodes that an agent of this radius cannot reach.
    [[nodiscard]] std::vector<float> DistancesFrom(const std::vector<int>& starts, float radius) const {
        std::vector<float> distances(Nodes.size(), INFINITY);
        std::priority_queue<std::pair<float, int>> queue;
        // All starts enter at distance 0, so each node gets the distance to its nearest start.
        // That is how one search from the whole rim yields the clearances.
        for (const int start : starts) {
            queue.emplace(0, start);
        }
        while (!queue.empty()) {
            const auto [negated, node] = queue.top();
            queue.pop();
            if (std::isfinite(distances[node])) {
                continue;
            }
            distances[node] = -negated;
            for (const auto& [a, b] : {std::pair(1.0f, 0.0f), {1, 1}, {2, 1}, {1, 2}}) {
                for (const auto& [x, z] : {std::pair(a, b), {-a, -b}, {-b, a}, {b, -a}}) {
                    // Beside looks near the current node's height, so a move can climb or drop at
                    // most MaxClimb and cannot jump to another storey.
                    const auto next = Beside(node, x, z);
                    if (next && Clearances[*next] >= radius && !std::isfinite(distances[*next])) {
                        queue.emplace(negated - std::hypot(x, z) * Step, *next);
                    }
                }
            }
        }
        return distances;
    }

    // An index here also addresses Clearances and is the value stored in m_columns, so the three
    // must stay in step.
    std::vector<Vector3> Nodes;
    /// How far each node lies from a wall, a drop or a low ceiling.
    std::vector<float> Clearances;

private:
    void AddColumn(const Terrain& terrain, int x, int z) {
        const Vector3 center = {(static_cast<float>(x) + 0.5f) * Step, 0, (static_cast<float>(z) + 0.5f) * Step};
        // The infinite entry acts as a ceiling above the topmost surface, which therefore always
        // has headroom. In a column without triangles it stands alone and no node is added.
        std::vector<float> heights = {INFINITY};
        for (const auto& [a, b, c] : terrain.Triangles) {
            if (Geometry::OutlineContains(std::array{a, b, c}, center)) {
                Geometry::HeightProbe probe(center);
                probe.Add(a, b, c);
                heights.push_back(probe.Height().value());
            }
        }
        std::ranges::sort(heights);
        for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
            // Also removes duplicates: if the centre lies on an edge shared by two triangles,
            // heights 0, 0 and infinity leave a gap of 0 that drops the first and keeps the
            // second.
            if (heights[i + 1] - heights[i] >= Settings::Default.AgentHeight) {
                // Has to come before the push_back, because the current size is the index the new
                // node is about to get.
                m_columns.emplace(std::pair(x, z), static_cast<int>(Nodes.size()));
                Nodes.push_back({center.X, heights[i], center.Z});
            }
        }
    }

    [[nodiscard]] std::optional<int> Beside(int node, float x, float z) const {
        return NodeAt(Nodes[node] + Vector3{x, 0, z} * Step);
    }

    // A column holds one entry for each storey. Entries with equal keys keep their order of
    // insertion, so they run from the lowest surface up.
    std::multimap<std::pair<int, int>, int> m_columns;
};

/// Calls `visit` with the mesh's ground under each point of the line, staying on the storey where it starts.
template <typename Visit>
void FollowGround(NavMeshQuery& query, Vector3 from, Vector3 to, Visit visit) {
    float height = from.Y;
    WalkLine(from, to, [&](Vector3 point) {
        const auto ground = query.FindNearestPoly({point.X, height, point.Z}, kExtents, {});
        // Allows a sideways error of 0.001, as the comparison is between squares. On failure only
        // the lambda returns, and `height` keeps the last good value.
        ASSERT_TRUE(ground && GroundDistanceSquared(ground->Position, point) < 1e-6) << "off the mesh";
        // Carrying the height along lets the lookup follow a ramp: at a slope of 0.4, points 0.2
        // apart differ by just 0.08.
        height = ground->Position.Y;
        visit(ground->Position);
    });
}

// The base class is built first, so its terrain and mesh are ready for the grid and the query.
// Tests declared for FlatSceneTest are not run again for this fixture.
class StoreySceneTest : public FlatSceneTest {
protected:
    const StoreyGrid m_grid{m_terrain};
    NavMeshQuery m_query{m_mesh, 1};
};

TEST_P(StoreySceneTest, PolygonsAreWellFormedAndKeepTheAgentFromDropsAndLowCeilings) {
    ExpectWellFormed(m_mesh);
    const NavTile& tile = *m_mesh.Tiles()[0];
    for (const NavPoly& poly : tile.Polys) {
        for (int edge = 0; edge < poly.VertCount; ++edge) {
            FollowGround(m_query, tile.Corner(poly, edge), tile.Corner(poly, edge + 1), [&](Vector3 point) {
                // The clearance belongs to the centre of the cell, while the point may be up to
                // half a step away along each axis, hence the allowance.
                EXPECT_GE(m_grid.Clearances[m_grid.NodeAt(point).value()],
                          Settings::Default.AgentRadius - StoreyGrid::Step / 2);
            });
        }
    }
}

TEST_P(StoreySceneTest, PathsAgreeWithAFineGrid) {
    std::vector<int> open[2];
    for (int node = 0; node < std::ssize(m_grid.Nodes); ++node) {
        if (m_grid.Clearances[node] > 1.9f) {
            // The comparison serves as an index: list 0 holds the ground floor and list 1 anything
            // higher, ramps included. Both lists must end up non-empty, since openNode takes a
            // remainder by their size.
            open[m_grid.Nodes[node].Y > 0].push_back(node);
        }
    }
    std::mt19937 random(1);
    const auto openNode = [&](int raised) { return open[raised][random() % open[raised].size()]; };
    Pathfinder pathfinder(m_mesh, kExtents, kMaxNodes);

    double ratios = 0;
    int arrived = 0;
    int failed = 0;
    for (int round = 0; round < 4; ++round) {
        // Starts alternate by round and ends by trip, so all four pairings of ground and raised
        // nodes occur.
        const int start = openNode(round % 2);
        const std::vector<float> shortest = m_grid.DistancesFrom({start}, 0.9f);
        for (int trip = 0; trip < 20; ++trip) {
            const int end = openNode(trip % 2);
            // The mesh smooths stairs into a slope, which passes a tread up to a step above or below it.
            const auto path =
                PathThatArrives(pathfinder, m_grid.Nodes[start], m_grid.Nodes[end], Settings::Default.MaxClimb);
            // Unlike the flat test this leaves no band for doubtful gaps, so these scenes must not
            // contain passages of borderline width.
            ASSERT_EQ(path.has_value(), std::isfinite(shortest[end]));
            failed += !path;
            if (!path || end == start) {
                continue;
            }
            for (std::size_t i = 1; i < path->size(); ++i) {
                // Height is left out because the grid measures in the ground plane too. Each leg
                // is divided separately, and the shares add up to the ratio of the whole path.
                ratios += std::sqrt(GroundDistanceSquared((*path)[i - 1], (*path)[i])) / shortest[end];
                FollowGround(m_query, (*path)[i - 1], (*path)[i], [](Vector3) {});
            }
            ++arrived;
        }
    }
    ASSERT_GT(arrived, 15);
    // Shows that some trips did involve the platform nothing leads to, so the missing paths were
    // tested as well.
    EXPECT_GT(failed, 0);
    EXPECT_LT(ratios / arrived, 1.1);
    RecordProperty("LengthRatio", std::to_string(ratios / arrived));
}

// Each has a platform that nothing leads to.
const Scene kStoreyScenes[] = {
    {"Stairs",
     [] {
         Terrain terrain(30);
         // Treads are two units deep and rise 0.6 each; the fifth runs on from x = 13 to 24 at
         // height 3.
         for (float step = 1; step <= 5; ++step) {
             terrain.AddPlatform(3 + 2 * step, 6, step == 5 ? 24 : 5 + 2 * step, 14, step * 0.6f);
         }
         terrain.AddPlatform(10, 20, 17, 27, 4);
         return terrain;
     }},
    {"Bridge",
     [] {
         Terrain terrain = BridgeOverAFloor();
         terrain.AddPlatform(10, 29, 17, 36, 4);
         return terrain;
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenes, StoreySceneTest, testing::ValuesIn(kStoreyScenes),
                         [](const auto& info) { return info.param.Name; });

TEST(GenerationTest, ASpiralRampIsWalkedAllTheWayUp) {
    // One turn climbs 4 units around the centre (12, 12), so 1.5 turns give a height of 6.
    const auto at = [](float radius, float turns) {
        const float angle = turns * 2 * std::numbers::pi_v<float>;
        return Vector3{12 + radius * std::cos(angle), turns * 4, 12 + radius * std::sin(angle)};
    };
    Terrain terrain(24);
    // 1/32 is exact in binary, so the sum does not drift and the loop adds exactly 96 quads whose
    // edges meet.
    for (float turns = 0; turns < 3; turns += 1.0f / 32) {
        terrain.AddQuad(at(2, turns), at(8, turns), at(8, turns + 1.0f / 32), at(2, turns + 1.0f / 32));
    }
    // Regions this large would each cover several turns if nothing stopped them.
    const TiledNavMesh mesh = terrain.Generate({.MergedRegionSize = 100000});
    ExpectWellFormed(mesh);
    Pathfinder pathfinder(mesh, kExtents, kMaxNodes);
    for (float turns = 0.2f; turns < 2.9f; turns += 0.1f) {
        EXPECT_TRUE(PathThatArrives(pathfinder, {22, 0, 2}, at(5, turns) + Vector3{0, 0.15f, 0})) << turns;
    }
}

TEST(GenerationTest, TheDetailMeshFollowsHills) {
    const auto ground = [](float x, float z) { return Vector3{x, 2 + std::sin(x / 3) + std::cos(z / 4), z}; };
    Terrain terrain(30);
    // Removes the flat floor that Terrain starts with, leaving the hills as the only ground.
    terrain.Triangles.clear();
    for (float z = 0; z < 30; ++z) {
        for (float x = 0; x < 30; ++x) {
            terrain.AddQuad(ground(x, z), ground(x, z + 1), ground(x + 1, z + 1), ground(x + 1, z));
        }
    }
    const auto worstError = [&](const TiledNavMesh& mesh) {
        ExpectWellFormed(mesh);
        NavMeshQuery query(mesh, 1);
        float worst = 0;
        // Stays 3 units inside the terrain, away from the outer border, where the mesh is drawn
        // in.
        for (float z = 3; z < 27; z += 0.7f) {
            for (float x = 3; x < 27; x += 0.7f) {
                worst = std::max(
                    worst, Distance(query.FindNearestPoly(ground(x, z), {1, 5, 1}, {}).value().Position, ground(x, z)));
            }
        }
        return worst;
    };
    EXPECT_LT(worstError(terrain.Generate()), 0.5f);
    // Without sampling the error must be large, which proves that the hills are steep enough for
    // the check above to mean something.
    EXPECT_GT(worstError(terrain.Generate({.SampleDistance = 0})), 1.0f);
}

TEST(GenerationTest, RubbleGivesWellFormedMeshesUnderAnySettings) {
    std::mt19937 random(5);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    // Gives hundredths below the limit: upTo(2) ranges from 0 to 1.99. The draws sit in braced
    // lists, which are evaluated from left to right, so each round is reproducible.
    const auto upTo = [&](int limit) { return static_cast<float>(below(limit * 100)) / 100; };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Terrain terrain(12);
        for (int i = 0; i < 25; ++i) {
            const Vector3 corner = {upTo(10), upTo(5), upTo(10)};
            terrain.Triangles.push_back(
                {corner, corner + Vector3{upTo(5), upTo(1), upTo(1)}, corner + Vector3{upTo(1), upTo(2), upTo(5)}});
        }
        // The ranges include the extremes: a radius of 0, no sampling, and a climb that may exceed
        // the agent's height. VertsPerPoly runs from 3 to 6, short of the 7 that is refused in a
        // later test.
        ExpectWellFormed(terrain.Generate({.MaxClimb = upTo(2),
                                           .AgentHeight = 0.3f + upTo(1),
                                           .AgentRadius = 0.2f * static_cast<float>(below(2)),
                                           .MinRegionSize = below(4),
                                           .MergedRegionSize = below(900),
                                           .MaxEdgeError = upTo(8),
                                           .VertsPerPoly = 3 + below(4),
                                           .SampleDistance = below(5)}));
    }
}

TEST(GenerationTest, EdgesAreCutToLengthOnlyWhereTheFlagsAsk) {
    const std::array volumes = {BoxVolume(10, 5, 20, 25, Area(3))};
    const auto longestEdges = [&](ContourBuildFlags flags) {
        const TiledNavMesh mesh = NavMesh::Generate(Terrain(30).Triangles, {.ContourFlags = flags}, volumes);
        const NavTile& tile = *mesh.Tiles()[0];
        bool longWall = false;
        bool longAreaBorder = false;
        for (const NavPoly& poly : tile.Polys) {
            for (int edge = 0; edge < poly.VertCount; ++edge) {
                // Edges over about 3.6 count as long; the extra 0.01 in the factor keeps an edge
                // of exactly that length from counting through rounding.
                const bool isLong = Distance(tile.Corner(poly, edge), tile.Corner(poly, edge + 1)) > 12.01f * 0.3f;
                // Neis holds 0 for an edge without a neighbour and otherwise the neighbour's index
                // plus one, hence the subtraction on the next line. Long edges between polygons of
                // the same area are ignored.
                longWall |= isLong && poly.Neis[edge] == 0;
                longAreaBorder |= isLong && poly.Neis[edge] != 0 && tile.Polys[poly.Neis[edge] - 1].Area != poly.Area;
            }
        }
        return std::pair(longWall, longAreaBorder);
    };
    EXPECT_EQ(longestEdges(ContourBuildFlags::None), std::pair(true, true));
    EXPECT_EQ(longestEdges(ContourBuildFlags::TessellateWallEdges), std::pair(false, true));
    EXPECT_EQ(longestEdges(ContourBuildFlags::TessellateAreaEdges), std::pair(true, false));
}

TEST(GenerationTest, SmallIslandsAreDroppedAndSmallRegionsMerged) {
    Terrain terrain(12);
    terrain.AddPlatform(4, 4, 7.5f, 7.5f, 5);
    // The platform is 3.5 units square at height 5. It must survive a minimum of 8 and vanish at
    // 40.
    const auto hasIsland = [&](int minRegionSize) {
        const TiledNavMesh mesh = terrain.Generate({.MinRegionSize = minRegionSize});
        return Pathfinder(mesh, kExtents, 1).IsPointInNavMesh({5.75f, 5, 5.75f}, 1, true);
    };
    EXPECT_TRUE(hasIsland(8));
    EXPECT_FALSE(hasIsland(40));

    // Two rooms of 25 cells and the door between them.
    Heightfield solid(VoxelGrid({{0, 0, 0}, {11, 5, 5}}, 1, 1));
    for (int cell = 0; cell < 55; ++cell) {
        // Column 5 is left empty except in row 2, so 25 + 1 + 25 cells are filled.
        if (cell % 11 != 5 || cell / 11 == 2) {
            solid.AddSpan(cell % 11, cell / 11, {0, 1, Area::Default});
        }
    }
    CompactHeightfield field(solid, 2, 1);
    field.BuildDistanceField();
    // Each room has 25 cells, which is above a merge size of 20 and below one of 30, so the
    // regions stay apart here and join in the second build.
    field.BuildRegions(0, 0, 20);
    EXPECT_EQ(field.RegionCount(), 2);
    field.BuildRegions(0, 0, 30);
    EXPECT_EQ(field.RegionCount(), 1);
}

TEST(GenerationTest, AnObstacleOneStepUpBecomesWalkableButDoesNotCarryTheNext) {
    Heightfield solid(VoxelGrid({{0, 0, 0}, {1, 20, 1}}, 1, 1));
    for (const Heightfield::Span span : {Heightfield::Span{0, 1, Area(9)}, {2, 4, Area::Null}, {5, 7, Area::Null}}) {
        solid.AddSpan(0, 0, span);
    }
    // The tops are at 1, 4 and 7, each 3 above the last. The second span takes area 9 from
    // walkable ground; the third stays null because the span below it was not walkable to begin
    // with.
    solid.FilterLowHangingWalkableObstacles(3);
    EXPECT_EQ(solid.Column(0, 0)[1].Area, Area(9));
    EXPECT_EQ(solid.Column(0, 0)[2].Area, Area::Null);
}

TEST(GenerationTest, VolumesMarkTheGroundInOrder) {
    ConvexVolume overhead = BoxVolume(0, 0, 30, 30, Area(6));
    overhead.Hmin = 0.8f;
    // Order matters where boxes overlap: at (12, 12) area 4 replaces area 3, but at (23, 23) area
    // 4 does not revive ground already made null. The fourth box lies off the terrain and the last
    // begins above the floor, so neither may show up in the results.
    const std::array volumes = {BoxVolume(20, 20, 26, 26, Area::Null), BoxVolume(4, 4, 14, 14, Area(3)),
                                BoxVolume(10, 10, 28, 28, Area(4)), BoxVolume(-90, -90, -50, 50, Area(5)), overhead};
    const TiledNavMesh mesh =
        NavMesh::Generate(Terrain(30).Triangles, {}, volumes, [](Area area) { return area.Id + 1; });
    ExpectWellFormed(mesh);
    NavMeshQuery query(mesh, 1);
    // Returns 0 where no polygon is near. The flags are the area's number plus one, so marked
    // ground cannot be mistaken for missing ground.
    const auto flagsAt = [&](float x, float z) {
        const Vector3 point = {x, 0, z};
        const auto nearest = query.FindNearestPoly(point, kExtents, {});
        return nearest && Distance(nearest->Position, point) < 0.5f
                   ? mesh.TryGetTileAndPolyByRef(nearest->Polygon)->Poly->Flags
                   : 0;
    };
    EXPECT_EQ(flagsAt(2, 20), 256);
    EXPECT_EQ(flagsAt(6, 6), 4);
    EXPECT_EQ(flagsAt(12, 12), 5);
    EXPECT_EQ(flagsAt(23, 23), 0);
}

// A quotient that is whole on paper can land just beside it in floating point, and rounding then
// shifts it by one voxel, so exact counts are pinned.
TEST(GenerationTest, VoxelCountsDivideInSinglePrecision) {
    EXPECT_EQ(Settings::Default.VoxelAgentRadius(), 3);
    EXPECT_EQ(Settings::Default.VoxelAgentHeight(), 10);
    EXPECT_EQ(Settings::Default.VoxelMaxClimb(), 4);
}

TEST(GenerationTest, UnusableInputIsRefused) {
    // In order: no triangles, a single point, a line, a coordinate that is not a number, a huge
    // ground extent and a huge height.
    const std::vector<Triangle3> geometries[] = {
        {},
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {{{0, 0, 0}, {5, 0, 5}, {9, 0, 9}}},
        {{{0, 0, 0}, {0, 0, 9}, {NAN, 0, 0}}},
        {{{0, 0, 0}, {0, 0, 1e30f}, {1e30f, 0, 0}}},
        {{{0, 0, 0}, {0, 1e30f, 9}, {9, 0, 0}}},
    };
    for (const auto& triangles : geometries) {
        EXPECT_THROW((void)NavMesh::Generate(triangles, {}), Support::ArgumentException);
    }
    // Each entry spoils one field and leaves the rest at their defaults. The first must name its
    // type, because the list's element type is deduced from it.
    for (const Settings& settings : {Settings{.CellSize = 0},
                                     {.CellHeight = NAN},
                                     {.AgentRadius = 1e9f},
                                     {.VertsPerPoly = 7},
                                     {.SampleDistance = -1}}) {
        EXPECT_THROW((void)Terrain(10).Generate(settings), Support::ArgumentException);
    }
}

TEST(GenerationTest, IndexedTrianglesHonourOffsetsAndStride) {
    const std::vector<Vector3> vertices = {{0}, {1}, {2}, {3}, {4}, {5}};
    const std::vector<int> indices = {9, 2, 0, 1};
    // Reading starts at indices[1], giving 2, 0, 1. Each is doubled by the stride and shifted by
    // the offset of 1, which selects vertices 5, 1 and 3.
    const Triangle3 triangle = TriangleEnumerable::FromIndexedVector3(vertices, indices, 1, 2, 1, 1).at(0);
    EXPECT_EQ((std::array{triangle.A.X, triangle.B.X, triangle.C.X}), (std::array{5.0f, 1.0f, 3.0f}));
    // Starting from indices[0] picks 9, beyond the six vertices.
    EXPECT_THROW((void)TriangleEnumerable::FromIndexedVector3(vertices, indices, 0, 1, 0, 1),
                 Support::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Navigation::Testing
