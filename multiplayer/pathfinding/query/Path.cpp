/*
 * Edits the list of corridor polygons with its cost, and the vertex list of a straight path.
 */
#include "multiplayer/pathfinding/query/Path.h"

#include <algorithm>

namespace Navigation::Pathfinding {

void Path::Clear() {
    m_polygons.clear();
    m_cost = 0;
}

void Path::Reverse() {
    std::ranges::reverse(m_polygons);
}

bool StraightPath::AppendVertex(const StraightPathVertex& vertex) {
    if (!m_vertices.empty() &&
        Distance(m_vertices.back().Point.Position, vertex.Point.Position) <= SamePositionDistance) {
        // The newcomer wins, so its flags and polygon replace the old vertex's.
        m_vertices.pop_back();
    }
    m_vertices.push_back(vertex);
    return vertex.Flags != StraightPathFlags::End;
}

} // namespace Navigation::Pathfinding
