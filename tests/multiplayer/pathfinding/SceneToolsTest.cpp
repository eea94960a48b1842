/*
 * Checks the scene side of pathfinding: reading floors and markers out of a level, turning them
 * into a navigation mesh, and drawing meshes and paths as debug lines. The fixture builds small
 * levels under m_level, where markers take their corners from child objects. Lines are collected
 * in one of two ways: TakeLines after direct draw calls, or a LineRecorder component when
 * RunFrames drives the drawer.
 */
#include "framework/core/utils/ExportConfiguration.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/render/DebugDraw.h"
#include "host/render/Shapes.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/pathfinding/Pathfinder.h"
#include "multiplayer/pathfinding/Types.h"
#include "multiplayer/pathfinding/tools/ConvexVolumeMarker.h"
#include "multiplayer/pathfinding/tools/NavMeshExtension.h"
#include "multiplayer/pathfinding/tools/NavmeshAreaSettings.h"
#include "multiplayer/pathfinding/tools/PathfindingDebugger.h"
#include "multiplayer/pathfinding/tools/PathfindingHostUtils.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_pathfinding/Terrain.h"

#include <gmock/gmock.h>

namespace Orvane::Pathfinding {
namespace {

using namespace Navigation;
using Host::SceneObject;
using Navigation::Testing::HandMadeMesh;
using testing::ElementsAre;

TEST(ConvexHullTest, OnlyRealCornersAreKeptWhateverThePointsRepeat) {
    // A hull lists point indices, starting at the lowest x and z and ignoring height. In the first
    // case point 0 is the middle of a square and drops out, leaving 4, 2, 1, 3. Of coinciding
    // points the first index stays: in the third case points 1 and 3 are equal and 1 is listed.
    // Points along an edge are left out.
    const std::pair<std::vector<Vector3>, std::vector<int>> cases[] = {
        {{{1, 0, 1}, {2, 0, 2}, {2, 0, 0}, {0, 0, 2}, {0, 0, 0}}, {4, 2, 1, 3}},
        {{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {2, 1}},
        {{{0, 0, 1}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 5, 0}, {0, 0, 2}, {1, 0, 1}}, {1, 2, 5}},
        {{{3, 0, 3}, {3, 1, 3}}, {0}},
        {{}, {}},
    };
    for (const auto& [points, hull] : cases) {
        EXPECT_EQ(ConvexVolumeMarker::ConvexHull(points), hull);
    }
}

/// Keeps the lines of the last frame, which the host forgets once it has drawn them.
struct LineRecorder : Host::Component {
    // Replaces the list each frame, so a frame without drawing leaves it empty.
    void LateUpdate() override { Lines = Host::GetDebugDraw().Lines(); }

    std::vector<Host::DebugDraw::Line> Lines;
};

class NavSceneTest : public ::Testing::HostTest {
protected:
    static SceneObject& AddChild(SceneObject& parent, Host::Vector3 position) {
        SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
        child.GetTransform().SetLocalPosition(position);
        return child;
    }

    /// A square of 10 by 10 metres.
    static void AddFloor(SceneObject& parent, Host::Vector3 position) {
        SceneObject& floor = AddChild(parent, position);
        floor.GetTransform().SetLocalScale({10, 1, 10});
        auto& mesh = floor.AddComponent<Host::MeshRenderer>();
        // A unit square, stretched by the scale of 10; the position is its corner with the lowest
        // x and z.
        mesh.vertices = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 1}}, {{1, 0, 0}}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
    }

    static ConvexVolumeMarker& AddMarker(SceneObject& parent, const std::vector<Host::Vector3>& points) {
        SceneObject& object = AddChild(parent, {});
        for (const Host::Vector3& point : points) {
            AddChild(object, point);
        }
        return object.AddComponent<ConvexVolumeMarker>();
    }

    // Swaps in an empty DebugDraw, so each call returns just the lines drawn since the last one.
    static std::vector<Host::DebugDraw::Line> TakeLines() { return std::exchange(Host::GetDebugDraw(), {}).Lines(); }

    SceneObject& m_level = SceneObject::Create("Level");
};

TEST_F(NavSceneTest, ASceneWithAMarkedPondBecomesAMeshThatKeepsWalkersOut) {
    AddFloor(m_level, {0, 0, 0});
    AddFloor(m_level, {10, 0, 0});
    AddMarker(m_level, {{12, 0, 2}, {18, -1, 2}, {15, 0, 5}, {18, 0, 8}, {12, 0, 8}})
        .Owner()
        .AddComponent<Exporter::ExportConfiguration>()
        .Tags.Add("water");

    const NavmeshAreaSettings areas({"water"}, {"swim"});
    const auto pond = PathfindingHostUtils::GetConvexVolumeMarkers(m_level).at(0)->GetExportData().value();
    // Five points go in, but (15, 0, 5) lies inside the outline, so four corners come out. Hmin is
    // the height of the lowest point, -1.
    EXPECT_EQ(std::tuple(pond.Vertices.size(), pond.Hmin, pond.Hmax), std::tuple(4U, -1, 1));
    const std::array volumes = {
        ConvexVolume{pond.Vertices, pond.Hmin, pond.Hmax, areas.ExportArea(pond.Area), pond.Tag}};
    TiledNavMesh mesh = PathfindingHostUtils::CreateNavMesh(m_level, {}, volumes);

    Pathfinder walker(mesh, {1, 1, 1}, 64);
    walker.SetIncludeFlags(NavmeshAreaSettings::GetDefaultFlag());
    EXPECT_TRUE(walker.IsPointInNavMesh({15, 0, 5}, 0.5f, false));
    // Until here the pond has its own area code but still passes the default flag. SetFlags
    // derives the flags from the codes, and the existing walker sees the change in the mesh it was
    // built on.
    NavMeshExtension::SetFlags(mesh, [&](Area area) { return areas.ExportFlags(area); });
    EXPECT_FALSE(walker.IsPointInNavMesh({15, 0, 5}, 0.5f, false));
    EXPECT_TRUE(walker.IsPointInNavMesh({10, 0, 5}, 0.5f, false));

    const PathfindingHostUtils::HostMesh combined = PathfindingHostUtils::CombineSubMeshesToHost(m_level);
    EXPECT_THAT(combined.Indices, ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
    // Vertex 6 is corner (1, 0, 1) of the second floor: scaled by 10 and moved by (10, 0, 0) it
    // becomes (20, 0, 10).
    EXPECT_EQ(combined.Vertices.at(6).position, Host::Vector3(20, 0, 10));
}

TEST_F(NavSceneTest, ContentCanNameAMarkerAndADrawer) {
    // Registration comes before loading because the template refers to its components by name.
    RegisterPathfindingTypes(Host::GetTypes());
    WriteContent("Pond", R"({"$type": "Template", "components": {
        "ConvexVolumeMarker": {"height": 5}, "NavMeshDebugDrawer": {"debugDraw": false}}})");
    const SceneObject& pond = Host::Instantiate(*Host::GetResources().LoadTemplate("Pond"));
    EXPECT_EQ(pond.GetComponent<ConvexVolumeMarker>()->Height, 5);
    EXPECT_FALSE(pond.GetComponent<NavMeshDebugDrawer>()->DebugDraw);
}

TEST_F(NavSceneTest, AMarkerIsFaintAndExportsNothingUntilItEnclosesAnArea) {
    ConvexVolumeMarker& marker = AddMarker(m_level, {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    EXPECT_FALSE(marker.GetExportData());
    marker.DrawGuides();
    EXPECT_EQ(TakeLines().at(0).color, (Host::Color{1, 0, 0, 0.3f}));

    // The three points so far lie on one line. The fourth opens up an area, and the marker picks
    // it up although it is added after the component.
    AddChild(marker.Owner(), {0, 0, 1});
    marker.DrawGuides();
    EXPECT_EQ(TakeLines().at(0).color.a, 1);
    EXPECT_EQ(marker.GetExportData().value().Area, "");
    EXPECT_EQ(marker.GetExportData()->Tag->Count(), 0);
}

TEST_F(NavSceneTest, TheDebuggerDrawsClosedOutlinesAndOpenPaths) {
    const TiledNavMesh mesh = HandMadeMesh();
    PathfindingHostDebugger debugger;
    // The null polygon must add no line: the four counted below belong to the square alone.
    debugger.DrawNavPoly(mesh, NavPolyId::Null);
    debugger.DrawNavPoly(mesh, mesh.Tiles()[0]->PolyRef(0));
    const auto square = TakeLines();
    ASSERT_EQ(square.size(), 4U);
    EXPECT_EQ(square.back().to, square.front().from);

    debugger.NavPolyConditionalDraw = &NavPoly::IsOffMeshConnection;
    debugger.DrawNavMesh(mesh);
    // The jump has two ends, and its closed outline runs there and back.
    EXPECT_EQ(TakeLines().size(), 2U);

    StraightPath path;
    ASSERT_TRUE(Pathfinder(mesh, {1, 1, 1}, 8).TryGetPath({9, 0, 9}, {19, 0, 3}, path));
    debugger.DrawStraightPath(path);
    EXPECT_EQ(TakeLines().size(), 2U);
}

TEST_F(NavSceneTest, TheDrawerHidesItsChildrenAndDrawsOnceItHasAMesh) {
    const SceneObject& child = AddChild(m_level, {});
    const auto& lines = m_level.AddComponent<LineRecorder>().Lines;
    auto& drawer = m_level.AddComponent<NavMeshDebugDrawer>();
    EXPECT_FALSE(child.ActiveSelf());
    RunFrames();
    EXPECT_TRUE(lines.empty());

    drawer.SetNavMesh(std::make_shared<TiledNavMesh>(HandMadeMesh()));
    drawer.Color = {0, 1, 0, 1};
    RunFrames();
    // The jump gives 2 lines, the edges of the ground polygons the other 12.
    ASSERT_EQ(lines.size(), 14U);
    EXPECT_EQ(lines[0].color, drawer.Color);

    drawer.DebugDraw = false;
    RunFrames();
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace Orvane::Pathfinding
