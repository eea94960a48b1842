/*
 * Runs navigation queries on meshes of known geometry and checks the resulting vertices, costs and
 * hit ratios. Three settings supply the meshes: a small hand-made one whose results can be worked
 * out by hand, a river built from area volumes, and scattered terrain. Pathfinder tests pass plain
 * positions. Tests that need the corridor or the size of the node pool drive NavMeshQuery
 * directly: FindNearestPoly, then FindPath, then FindStraightPath along the corridor just found.
 */
#include "multiplayer/pathfinding/Pathfinder.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_pathfinding/Terrain.h"

#include <gmock/gmock.h>

#include <random>

namespace Navigation::Testing {
namespace {

using Orvane::Pathfinding::Pathfinder;
using Orvane::Pathfinding::PathExtensions::ToVector3Array;
using testing::ElementsAre;
using enum StraightPathFlags;

constexpr Vector3 kExtents = {1, 1, 1};

// Compares positions within 1e-4 but flags exactly. The listener prints the position alone, so a
// failure whose printed position agrees comes from the flags.
MATCHER_P4(IsVertex, x, y, z, flags, "") {
    *result_listener << arg.Point.Position.X << ' ' << arg.Point.Position.Y << ' ' << arg.Point.Position.Z;
    return Distance(arg.Point.Position, Vector3(x, y, z)) < 1e-4f && arg.Flags == flags;
}

class HandMadeMeshTest : public testing::Test {
protected:
    std::vector<StraightPathVertex> PathBetween(Vector3 from, Vector3 to) {
        EXPECT_TRUE(m_pathfinder.TryGetPath(from, to, m_path));
        return {m_path.Vertices().begin(), m_path.Vertices().end()};
    }

    TiledNavMesh m_mesh = HandMadeMesh();
    Pathfinder m_pathfinder{m_mesh, kExtents, 16};
    StraightPath m_path;
};

TEST_F(HandMadeMeshTest, APathInOnePolygonJoinsTheNearestPoints) {
    EXPECT_THAT(PathBetween({-0.5f, 0.5f, 1}, {2, 0, 2}),
                ElementsAre(IsVertex(0, 0, 1, Start), IsVertex(2, 0, 2, End)));
    EXPECT_THAT(PathBetween({2, 0, 2}, {2, 0.5f, 2}), ElementsAre(IsVertex(2, 0, 2, End)));
}

TEST_F(HandMadeMeshTest, APathTurnsAtTheEndOfAPartialLinkInEitherWinding) {
    // The east polygon meets the edge x = 10 only up to z = 4, so the way from (9, 0, 9) has to
    // bend at (10, 0, 4).
    EXPECT_THAT(PathBetween({9, 0, 9}, {19, 0, 3}),
                ElementsAre(IsVertex(9, 0, 9, Start), IsVertex(10, 0, 4, None), IsVertex(19, 0, 3, End)));
    EXPECT_THAT(PathBetween({19, 0, 3}, {9, 0, 9}),
                ElementsAre(IsVertex(19, 0, 3, Start), IsVertex(10, 0, 4, None), IsVertex(9, 0, 9, End)));
    EXPECT_THAT(PathBetween({10, 0, 2}, {19, 0, 3}), ElementsAre(IsVertex(10, 0, 2, Start), IsVertex(19, 0, 3, End)));
}

TEST_F(HandMadeMeshTest, AJumpIsAnnouncedEvenWhenItLiesStraightAhead) {
    // The route keeps x = 5 throughout, so no corner forces a vertex. The take-off at z = 8 and
    // the landing at z = 5 must be listed anyway.
    EXPECT_THAT(PathBetween({5, 0, 9}, {5, 5, 3}),
                ElementsAre(IsVertex(5, 0, 9, Start), IsVertex(5, 0, 8, OffMeshConnection), IsVertex(5, 5, 5, None),
                            IsVertex(5, 5, 3, End)));
}

TEST_F(HandMadeMeshTest, ACorridorWithAGapGivesThePathUpToIt) {
    const NavMeshQuery query(m_mesh, 1);
    Path corridor;
    EXPECT_FALSE(query.FindStraightPath({}, {}, corridor, m_path));
    // These two polygons share no link, so the path stops on the first one at the point nearest
    // the target: (5, 5, 3) clamped to the edge x = 10 gives (10, 0, 3), without the End flag.
    corridor.Add(m_mesh.Tiles()[2]->PolyRef(0));
    corridor.Add(m_mesh.Tiles()[0]->PolyRef(1));
    ASSERT_TRUE(query.FindStraightPath({15, 0, 1}, {5, 5, 3}, corridor, m_path));
    EXPECT_THAT(m_path.Vertices(), ElementsAre(IsVertex(15, 0, 1, Start), IsVertex(10, 0, 3, None)));
}

TEST_F(HandMadeMeshTest, ARayPassesOnlyTheLinkedPartOfAnEdge) {
    RaycastHit hit;
    ASSERT_TRUE(m_pathfinder.TryRayCast({5, 0, 2}, {15, 0, 2}, hit));
    EXPECT_EQ(hit.T, RaycastHit::NoHit);
    // The ray is 20 long and meets the unlinked part of the edge at x = 10, so T is 5 / 20 = 0.25.
    // The next one is 4 long and stops at z = 4, giving 2 / 4 = 0.5.
    ASSERT_TRUE(m_pathfinder.TryRayCast({5, 0, 7}, {25, 0, 7}, hit));
    EXPECT_EQ(hit, (RaycastHit{0.25f, {-1, 0, 0}, 2}));
    ASSERT_TRUE(m_pathfinder.TryRayCast({15, 0, 2}, {15, 0, 6}, hit));
    EXPECT_EQ(hit, (RaycastHit{0.5f, {0, 0, -1}, 2}));
}

TEST_F(HandMadeMeshTest, CostsAddDistanceTimesAreaCostAndThePolygonsOwn) {
    NavTile& east = *m_mesh.Tiles()[2];
    east.Polys[0].Area = Area(2);
    east.Polys[0].Cost = 100;
    NavQueryFilter filter;
    filter.SetAreaCost(Area(2), 3);
    NavMeshQuery query(m_mesh, 16);
    const NavPoint start = {m_mesh.Tiles()[0]->PolyRef(0), {5, 0, 2}};
    const NavPoint end = {east.PolyRef(0), {14, 0, 2}};
    Path corridor;
    ASSERT_TRUE(query.FindPath(start, end, filter, corridor));
    // Five units at the default cost of 1, four at cost 3, then the polygon's own 100 once: 117.
    // The ray below must arrive at the same sum.
    EXPECT_FLOAT_EQ(corridor.Cost(), 5 + 4 * 3 + 100);
    RaycastHit hit;
    ASSERT_TRUE(query.Raycast(start, end.Position, filter, RaycastOptions::UseCosts, hit, corridor));
    EXPECT_FLOAT_EQ(corridor.Cost(), 5 + 4 * 3 + 100);

    EXPECT_FALSE(query.FindPath(start, NavPoint::Null, filter, corridor));
    EXPECT_EQ(corridor.Count(), 0);
    EXPECT_FALSE(query.Raycast(NavPoint::Null, {}, filter, RaycastOptions::None, hit, corridor));
}

TEST_F(HandMadeMeshTest, ThePointTestMayIgnoreHeightAndExcludesItsRange) {
    // Sideways the point is 0.25 off the mesh, within 0.5. With the height of 0.75 counted, the
    // distance is about 0.79 and out of range.
    EXPECT_TRUE(m_pathfinder.IsPointInNavMesh({-0.25f, 0.75f, 1}, 0.5f, true));
    EXPECT_FALSE(m_pathfinder.IsPointInNavMesh({-0.25f, 0.75f, 1}, 0.5f, false));
    EXPECT_FALSE(m_pathfinder.IsPointInNavMesh({-0.5f, 0, 1}, 0.5f, true));
}

TEST_F(HandMadeMeshTest, FailedCallsClearTheirResults) {
    PathBetween({1, 0, 1}, {2, 0, 2});
    // Without an include flag no polygon passes the filter, so both calls fail. Path and hit are
    // filled beforehand; otherwise the checks could pass on untouched results.
    m_pathfinder.SetIncludeFlags(0);
    EXPECT_FALSE(m_pathfinder.TryGetPath({1, 0, 1}, {2, 0, 2}, m_path));
    EXPECT_EQ(m_path.Count(), 0);
    RaycastHit hit = {1, {1, 1, 1}, 1};
    EXPECT_FALSE(m_pathfinder.TryRayCast({1, 0, 1}, {2, 0, 2}, hit));
    EXPECT_EQ(hit, RaycastHit{});
    EXPECT_THROW(m_pathfinder.SetAreaCost(Area::Null, 2), Support::ArgumentException);
}

/// A river runs across the floor between x = 12 and x = 18, with a ford at its far end.
class RiverTest : public testing::Test {
protected:
    static constexpr Area kWater{1};
    static constexpr Area kFord{2};
    static constexpr Vector3 kWest = {4, 0, 4};
    static constexpr Vector3 kEast = {26, 0, 4};

    std::vector<Vector3> Cross() {
        StraightPath path;
        EXPECT_TRUE(m_pathfinder.TryGetPath(kWest, kEast, path));
        return ToVector3Array(path);
    }

    // Requires arrival as well as the detour, since TryGetPath also succeeds with a path that ends
    // early. The ford begins at z = 24, and 23 leaves a margin.
    bool TakesTheFord() {
        const std::vector<Vector3> points = Cross();
        return points.back().X == kEast.X && std::ranges::max(points, {}, &Vector3::Z).Z > 23;
    }

    // The volumes overlap from z = 24 on, where the later one wins and makes the ford. Flags
    // become 1 for plain ground, 1 << 1 = 2 for water and 1 << 2 = 4 for the ford; the exclude
    // masks in the tests use these bits.
    TiledNavMesh m_mesh = NavMesh::Generate(
        Terrain(30).Triangles, {}, std::array{BoxVolume(12, 0, 18, 30, kWater), BoxVolume(12, 24, 18, 30, kFord)},
        [](Area area) { return area == Area::Default ? 1 : 1 << area.Id; });
    Pathfinder m_pathfinder{m_mesh, kExtents, 256};
};

TEST_F(RiverTest, CostsSteerThePath) {
    EXPECT_EQ(Cross().size(), 2U);
    m_pathfinder.SetAreaCost(kWater, 50);
    EXPECT_TRUE(TakesTheFord());
    m_pathfinder.SetAreaCost(kWater, -50);
    EXPECT_EQ(Cross().back().X, kEast.X) << "a negative cost must not trap the search";
}

TEST_F(RiverTest, ExcludedGroundIsNeverEnteredEvenAsTheOnlyWay) {
    m_pathfinder.SetExcludeFlags(2);
    EXPECT_TRUE(TakesTheFord());
    RaycastHit hit;
    ASSERT_TRUE(m_pathfinder.TryRayCast(kWest, kEast, hit));
    // The bank at x = 12 lies 8 units along a ray of 22, from x = 4 to x = 26.
    EXPECT_NEAR(hit.T, 8.0f / 22, 0.02f);

    m_pathfinder.SetExcludeFlags(2 | 4);
    EXPECT_LT(Cross().back().X, 12.3f);
}

TEST_F(RiverTest, CrossingVerticesMarkTheBanks) {
    NavMeshQuery query(m_mesh, 256);
    const NavPoint start = query.FindNearestPoly(kWest, kExtents, {}).value();
    const NavPoint end = query.FindNearestPoly(kEast, kExtents, {}).value();
    Path corridor;
    ASSERT_TRUE(query.FindPath(start, end, {}, corridor));
    StraightPath path;
    ASSERT_TRUE(
        query.FindStraightPath(start.Position, end.Position, corridor, path, PathBuildFlags::AreaCrossingVertices));
    // No corner lies on this line; the middle vertices come from the area changes at x = 12 and x
    // = 18. The first of them carries the polygon being entered, hence water.
    EXPECT_THAT(path.Vertices(), ElementsAre(IsVertex(4, 0.1f, 4, Start), IsVertex(12, 0.1f, 4, None),
                                             IsVertex(18, 0.1f, 4, None), IsVertex(26, 0.1f, 4, End)));
    EXPECT_EQ(m_mesh.TryGetTileAndPolyByRef(path[1].Point.Polygon)->Poly->Area, kWater);
}

TEST(QueryTest, ALongCorridorCanListEveryCrossingAndIsCutShortByASmallPool) {
    const TiledNavMesh mesh = Terrain::Scattered(40, 25, 2, 4).Generate();
    NavMeshQuery query(mesh, 1024);
    const NavPoint start = query.FindNearestPoly({3, 0, 3}, {4, 0.5f, 4}, {}).value();
    const NavPoint end = query.FindNearestPoly({37, 0, 37}, {4, 0.5f, 4}, {}).value();
    Path corridor;
    ASSERT_TRUE(query.FindPath(start, end, {}, corridor));
    ASSERT_EQ(corridor.Polygons().back(), end.Polygon);

    StraightPath corners;
    StraightPath crossings;
    query.FindStraightPath(start.Position, end.Position, corridor, corners);
    query.FindStraightPath(start.Position, end.Position, corridor, crossings, PathBuildFlags::AllCrossingVertices);
    EXPECT_GT(crossings.Count(), corners.Count());
    EXPECT_THAT(ToVector3Array(crossings), testing::IsSupersetOf(ToVector3Array(corners)));

    // Six nodes are too few to reach the goal. FindPath still returns true with a partial
    // corridor, so a caller has to compare its last polygon with the target.
    ASSERT_TRUE(NavMeshQuery(mesh, 6).FindPath(start, end, {}, corridor));
    EXPECT_GT(corridor.Count(), 1);
    EXPECT_NE(corridor.Polygons().back(), end.Polygon);
}

TEST(QueryTest, TheTreeMissesNothingAndRaysStopExactlyAtWalls) {
    const Terrain terrain = Terrain::Scattered(30, 15, 3, 6);
    const TiledNavMesh withTree = terrain.Generate();
    const TiledNavMesh withoutTree = terrain.Generate({.BuildBoundingVolumeTree = false});
    NavMeshQuery fast(withTree, 1);
    NavMeshQuery plain(withoutTree, 1);
    Pathfinder pathfinder(withTree, {2, 0.5f, 2}, 1);
    std::mt19937 random(2);
    const auto anywhere = [&] {
        // std::mt19937 gives the same sequence on every platform, so a failing round can be
        // repeated. A draw of 12345 becomes 2345 / 100 = 23.45.
        return Vector3{static_cast<float>(random() % 3000) / 100, 0, static_cast<float>(random() % 3000) / 100};
    };
    for (int round = 0; round < 300; ++round) {
        const Vector3 from = anywhere();
        std::vector<NavPolyId> found;
        std::vector<NavPolyId> expected;
        fast.QueryPolygons(from, kExtents, {}, found);
        plain.QueryPolygons(from, kExtents, {}, expected);
        // The tree may return a few extra polygons but must not lose one.
        ASSERT_THAT(found, testing::IsSupersetOf(expected));
        ASSERT_LT(found.size(), expected.size() + 10);

        const Vector3 to = anywhere();
        if (RaycastHit hit; pathfinder.TryRayCast(from, to, hit)) {
            // T is measured from the snapped point, not the raw one, so this lookup must use the
            // same extents as the pathfinder.
            const Vector3 start = fast.FindNearestPoly(from, {2, 0.5f, 2}, {})->Position;
            const Vector3 stop = Lerp(start, to, std::min(hit.T, 1.0f));
            ASSERT_TRUE(pathfinder.IsPointInNavMesh(stop, 0.001f, true));
            ASSERT_EQ(hit.T == RaycastHit::NoHit, hit.Normal == Vector3{});
            // The normal points back towards the ray, so subtracting it steps 0.01 behind the
            // wall, where there must be no mesh.
            ASSERT_TRUE(hit.T == RaycastHit::NoHit ||
                        !pathfinder.IsPointInNavMesh(stop - hit.Normal * 0.01f, 0.0001f, true));
        }
    }
    EXPECT_FALSE(fast.FindNearestPoly({15, 100, 15}, {30, 1, 30}, {})) << "far above the mesh";
    EXPECT_TRUE(fast.FindNearestPoly({15, 0, 15}, {1e30f, 1e30f, 1e30f}, {}));
}

} // namespace
} // namespace Navigation::Testing
