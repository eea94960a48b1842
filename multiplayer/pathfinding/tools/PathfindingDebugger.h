#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"
#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"
#include "multiplayer/pathfinding/query/Path.h"

#include <functional>
#include <memory>
#include <utility>

namespace Orvane::Pathfinding {

/// Shows meshes and paths as lines.
class IPathfindingDebugger {
public:
    virtual ~IPathfindingDebugger() = default;

    virtual void SetColor(float r, float g, float b, float a) = 0;
    /// Draws nothing for a reference that the mesh does not know.
    virtual void DrawNavPoly(const Navigation::TiledNavMesh& mesh, Navigation::NavPolyId reference) = 0;
    virtual void DrawNavPoly(const Navigation::NavTile& tile, const Navigation::NavPoly& poly) = 0;
    virtual void DrawNavMesh(const Navigation::TiledNavMesh& mesh) = 0;
    virtual void DrawStraightPath(const Navigation::StraightPath& path) = 0;
};

/// Draws with the host's debug lines, which last one frame.
class PathfindingHostDebugger : public IPathfindingDebugger {
public:
    /// When set, only the polygons that it accepts are drawn.
    std::function<bool(const Navigation::NavPoly&)> NavPolyConditionalDraw;

    void SetColor(float r, float g, float b, float a) override { m_color = {r, g, b, a}; }
    void DrawNavPoly(const Navigation::TiledNavMesh& mesh, Navigation::NavPolyId reference) override;
    void DrawNavPoly(const Navigation::NavTile& tile, const Navigation::NavPoly& poly) override;
    void DrawNavMesh(const Navigation::TiledNavMesh& mesh) override;
    void DrawStraightPath(const Navigation::StraightPath& path) override;

    [[nodiscard]] static Host::Vector3 GetHostPoint(int index, const Navigation::StraightPath& path);

private:
    Host::Color m_color{1, 0, 0, 1};
};

/// Draws one mesh every frame. Its children are the geometry that the mesh was made from, and are hidden.
class NavMeshDebugDrawer : public Host::Component {
public:
    /// The agent that the mesh was made for, as a note for authors.
    float AgentHeight = 2;
    float AgentRadius = 0.6f;
    Host::Color Color{1, 0, 0, 1};
    bool DebugDraw = true;

    [[nodiscard]] const std::shared_ptr<const Navigation::TiledNavMesh>& NavMesh() const { return m_mesh; }
    void SetNavMesh(std::shared_ptr<const Navigation::TiledNavMesh> mesh) { m_mesh = std::move(mesh); }

    void Awake() override { HideChildren(); }
    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    void HideChildren();
    void DebugDrawNavMesh();

    std::shared_ptr<const Navigation::TiledNavMesh> m_mesh;
    PathfindingHostDebugger m_debugger;
};

} // namespace Orvane::Pathfinding
