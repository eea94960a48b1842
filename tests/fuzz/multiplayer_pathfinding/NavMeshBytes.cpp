/*
 * Hands the input to three parsers in turn and runs queries over a navigation mesh that parses.
 * Each parser gets a reader of its own and starts again at the first byte, so one input reaches
 * all three. The queries run outside the try block, so whatever they throw ends the run as a
 * finding.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/pathfinding/query/NavMeshQuery.h"
#include "multiplayer/pathfinding/storage/NavMeshSerializer.h"
#include "multiplayer/pathfinding/tools/NavMeshBuildUtils.h"
#include "multiplayer/pathfinding/tools/NavMeshExtension.h"
#include "multiplayer/pathfinding/tools/NavmeshAreaSettings.h"

namespace {

using namespace Navigation;
using namespace Orvane;
using namespace Orvane::Pathfinding;

// Support::Exception counts as a refusal and gives nullopt; an exception of another kind passes
// through.
template <class T>
std::optional<T> TryParse(IO::IReadParser<T>&& parser, const IO::Bytes& bytes) {
    try {
        IO::SystemBinaryReader reader(bytes);
        return parser.Parse(reader);
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

/// Whatever the parser accepts has to be safe to query.
void QueryBetweenPolygons(const TiledNavMesh& mesh) {
    const NavQueryFilter filter;
    NavMeshQuery query(mesh, 64);
    NavPoint previous;
    NavMeshExtension::IteratePolys(mesh, [&](const NavTile& tile, const NavPoly& poly) {
        const Vector3 corner = poly.VertCount > 0 ? tile.Corner(poly, 0) : Vector3{};
        // The polygon's index is its distance from the start of tile.Polys, so poly has to be a
        // reference into that array and not a copy.
        const NavPoint point = {tile.PolyRef(static_cast<int>(&poly - tile.Polys.data())), corner};
        (void)query.FindNearestPoly(corner, {3, 3, 3}, filter);
        Path corridor;
        StraightPath path;
        RaycastHit hit;
        query.FindPath(previous, point, filter, corridor);
        // Follows the corridor that FindPath has just filled, so it must come before Raycast,
        // which is handed the same variable.
        query.FindStraightPath(previous.Position, corner, corridor, path, PathBuildFlags::AllCrossingVertices);
        query.Raycast(previous, corner, filter, RaycastOptions::UseCosts, hit, corridor);
        previous = point;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IO::Bytes bytes(data, data + size);
    TryParse(NavmeshAreaSettingsParser(), bytes);
    TryParse(IO::NetworkShareableParser<NavMeshBuildUtils::Mesh>(), bytes);
    if (const auto mesh = TryParse(NavMeshParser(), bytes)) {
        QueryBetweenPolygons(*mesh);
    }
    return 0;
}
