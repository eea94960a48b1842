/*
 * Draws navigation polygons, whole meshes and straight paths as debug lines, and shows an assigned
 * mesh from a scene component. Whole meshes and single polygon references both end in the overload
 * that takes a tile and a polygon, which applies the filter and draws the edges. The component
 * passes its colour on before each draw.
 */
#include "multiplayer/pathfinding/tools/PathfindingDebugger.h"

#include "host/assets/Fields.h"
#include "host/render/DebugDraw.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/pathfinding/tools/HostModelExtensions.h"
#include "multiplayer/pathfinding/tools/NavMeshExtension.h"

namespace Orvane::Pathfinding {

using namespace Navigation;
using HostModelExtensions::ToHost;

void PathfindingHostDebugger::DrawNavPoly(const TiledNavMesh& mesh, NavPolyId reference) {
    if (const auto found = mesh.TryGetTileAndPolyByRef(reference)) {
        DrawNavPoly(*found->Tile, *found->Poly);
    }
}

void PathfindingHostDebugger::DrawNavPoly(const NavTile& tile, const NavPoly& poly) {
    // An empty `std::function` throws when called, so it is tested first.
    if (NavPolyConditionalDraw && !NavPolyConditionalDraw(poly)) {
        return;
    }
    // For a triangle, the last edge asks for corners 2 and 3, so closing the outline relies on
    // `Corner` counting round to the first.
    for (int corner = 0; corner < poly.VertCount; ++corner) {
        Host::GetDebugDraw().DrawLine(ToHost(tile.Corner(poly, corner)), ToHost(tile.Corner(poly, corner + 1)),
                                      m_color);
    }
}

void PathfindingHostDebugger::DrawNavMesh(const TiledNavMesh& mesh) {
    NavMeshExtension::IteratePolys(mesh, [&](const NavTile& tile, const NavPoly& poly) { DrawNavPoly(tile, poly); });
}

void PathfindingHostDebugger::DrawStraightPath(const StraightPath& path) {
    // Starting at 1 gives each point a predecessor: 4 points make 3 lines, and a path of one point
    // or none draws nothing.
    for (int index = 1; index < path.Count(); ++index) {
        Host::GetDebugDraw().DrawLine(GetHostPoint(index - 1, path), GetHostPoint(index, path), m_color);
    }
}

Host::Vector3 PathfindingHostDebugger::GetHostPoint(int index, const StraightPath& path) {
    return ToHost(path[index].Point.Position);
}

void NavMeshDebugDrawer::Update() {
    // The mesh is null until `SetNavMesh` supplies one.
    if (DebugDraw && m_mesh) {
        DebugDrawNavMesh();
    }
}

void NavMeshDebugDrawer::HideChildren() {
    // The loop runs over a copy, so a change to the child list during `SetActive` cannot disturb
    // it. As `Awake` makes the call, children added later are not hidden by it.
    for (const Host::Transform* child : std::vector(GetTransform().Children())) {
        child->Owner().SetActive(false);
    }
}

void NavMeshDebugDrawer::DebugDrawNavMesh() {
    m_debugger.SetColor(Color.r, Color.g, Color.b, Color.a);
    m_debugger.DrawNavMesh(*m_mesh);
}

void NavMeshDebugDrawer::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("agentHeight", AgentHeight);
    fields("agentRadius", AgentRadius);
    fields("color", Color);
    fields("debugDraw", DebugDraw);
}

} // namespace Orvane::Pathfinding
