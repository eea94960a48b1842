/*
 * Works out the opening between two linked polygons; Between settles the off-mesh cases itself and
 * leaves ground polygons to Of.
 */
#include "multiplayer/pathfinding/query/Portal.h"

namespace Navigation {

using Pathfinding::Link;

Portal Portal::Of(const TileAndPoly& from, const Link& link) {
    const Vector3 start = from.Tile->Corner(*from.Poly, link.Edge);
    const Vector3 end = from.Tile->Corner(*from.Poly, link.Edge + 1);
    if (link.CoversWholeEdge()) {
        return {start, end};
    }
    // Portion 0 gives the start of the edge and EdgeEnd its end.
    const auto at = [&](int portion) { return Lerp(start, end, static_cast<float>(portion) / Link::EdgeEnd); };
    return {at(link.BMin), at(link.BMax)};
}

std::optional<Portal> Portal::Between(const TileAndPoly& from, const TileAndPoly& to) {
    const Link* link = from.Poly->LinkTo(to.Reference);
    if (!link) {
        return std::nullopt;
    }
    if (from.Poly->IsOffMeshConnection()) {
        const Vector3 landing = from.Tile->Corner(*from.Poly, link->Edge);
        return Portal{landing, landing};
    }
    if (to.Poly->IsOffMeshConnection()) {
        // Only the connection's own link back tells which of its corners touches the ground
        // polygon, so without it there is no portal.
        const Link* back = to.Poly->LinkTo(from.Reference);
        if (!back) {
            return std::nullopt;
        }
        const Vector3 takeOff = to.Tile->Corner(*to.Poly, back->Edge);
        return Portal{takeOff, takeOff};
    }
    return Of(from, *link);
}

} // namespace Navigation
