/*
 * Builds a flat triangle mesh along a list of points. The editing methods only change the stored
 * values and raise m_changed; LateUpdate lowers it and refills the mesh as a mitred ribbon or as
 * separate quads. Both kinds are made of vertex pairs across the line, with two triangles joining
 * one pair to the next.
 */
#include "game/meta/map/Line.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"

namespace M3Core {
namespace {

using Host::Normalized;
using Host::Vector2;
using Support::Count;

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Vector2 Left(Vector2 v) {
    return {-v.y, v.x};
}

void AddPair(Host::MeshRenderer& mesh, Vector2 first, Vector2 second, float firstU, float v) {
    mesh.vertices.push_back({{first, 0}, {firstU, v}});
    mesh.vertices.push_back({{second, 0}, {1 - firstU, v}});
}

// Needs at least two pairs in the mesh. With six vertices v is 2, so the triangles are 2-3-4 and
// 5-4-3, which share the edge 3-4 and wind the same way.
void JoinLastPairs(Host::MeshRenderer& mesh) {
    const int v = Count(mesh.vertices) - 4;
    mesh.indices.insert(mesh.indices.end(), {v, v + 1, v + 2, v + 3, v + 2, v + 1});
}

} // namespace

void Line::AddPoint(Vector2 point) {
    m_points.push_back(point);
    m_changed = true;
}

void Line::ChangePoint(int index, Vector2 point) {
    if (index >= 0 && index < Count(m_points)) {
        // The exchange returns the old point, so writing an equal one causes no rebuild, and |=
        // keeps a change that is already pending. An index out of range is ignored.
        m_changed |= std::exchange(m_points[index], point) != point;
    }
}

void Line::Clear() {
    m_points.clear();
    m_changed = true;
}

void Line::SetThickness(float thickness) {
    m_changed |= std::exchange(m_thickness, thickness) != thickness;
}

void Line::Describe(Host::Fields& fields) {
    fields("type", m_type);
    fields("smooth", m_smooth);
    fields("smoothPower", m_smoothPower);
    fields("points", m_points);
    fields("thickness", m_thickness);
    fields("loop", m_loop);
}

void Line::LateUpdate() {
    if (!std::exchange(m_changed, false)) {
        return;
    }
    auto& mesh = Owner().RequireComponent<Host::MeshRenderer>();
    mesh.vertices.clear();
    mesh.indices.clear();
    // The mesh has been emptied by now, so a line with fewer than two points disappears. PointAt
    // relies on there being two when it extends an end.
    if (m_points.size() >= 2) {
        m_type == ConnectionType::Thread ? RefreshThread(mesh) : RefreshBrick(mesh);
    }
}

// For an open line through (0, 0) and (1, 0), index -1 gives (-1, 0), so the end pair stands
// square to its segment.
Vector2 Line::PointAt(const Points& points, int index) const {
    if (index < 0) {
        return m_loop ? points.back() : 2.0f * points[0] - points[1];
    }
    if (index >= Count(points)) {
        return m_loop ? points.front() : 2.0f * points.back() - points[points.size() - 2];
    }
    return points[index];
}

// Each segment becomes a cubic Bezier curve sampled from its start up to, but not including, its
// end, which the next segment supplies. Three points with m_smooth 4 give 4 + 4 samples plus the
// last point, 9 in all.
Line::Points Line::Smoothed() const {
    // Across the bend's bisector, facing on. On a straight run there is no bisector, and the curve's handles lie on
    // its points.
    const auto tangent = [this](std::size_t i) {
        if (i == 0 || i + 1 == m_points.size()) {
            return Vector2();
        }
        const Vector2 ahead = m_points[i + 1] - m_points[i];
        const Vector2 bisector = Normalized(Normalized(m_points[i - 1] - m_points[i]) + Normalized(ahead));
        const Vector2 across(bisector.y, -bisector.x);
        return glm::dot(across, ahead) < 0 ? -across : across;
    };
    Points smoothed;
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const Vector2 from = m_points[i];
        const Vector2 to = m_points[i + 1];
        const float reach = glm::distance(from, to) * m_smoothPower;
        for (int step = 0; step < m_smooth; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(m_smooth);
            const float s = 1 - t;
            smoothed.push_back(s * s * s * from + 3 * s * s * t * (from + tangent(i) * reach) +
                               3 * s * t * t * (to - tangent(i + 1) * reach) + t * t * t * to);
        }
    }
    smoothed.push_back(m_points.back());
    return smoothed;
}

void Line::RefreshThread(Host::MeshRenderer& mesh) const {
    // With two points both tangents are zero and the curve would be a straight line, so smoothing
    // is left out.
    const Points points = m_smooth > 1 && m_points.size() > 2 ? Smoothed() : m_points;
    float length = 0;
    // A loop takes one more turn, back at point 0, so that its last pair closes the ribbon.
    for (int i = 0; i < Count(points) + (m_loop ? 1 : 0); ++i) {
        const int at = i % Count(points);
        const Vector2 back = Normalized(PointAt(points, at - 1) - points[at]);
        const Vector2 ahead = Normalized(PointAt(points, at + 1) - points[at]);
        // Along the bend's bisector, and far enough to keep the width through it.
        const Vector2 side = Normalized(Left(back - ahead));
        // The half width is divided by the cosine between the mitre and the segment's normal: at a
        // right angle that is 0.707, so the offset grows by 1.41. The floor of 0.01 limits the
        // spike at a hairpin to 50 times the thickness.
        const Vector2 offset = side * (m_thickness / 2 / std::max(glm::dot(side, Left(back)), 0.01f));
        length += i > 0 ? glm::distance(PointAt(points, at - 1), points[at]) : 0;
        AddPair(mesh, points[at] - offset, points[at] + offset, 1, length);
        if (i > 0) {
            JoinLastPairs(mesh);
        }
    }
    // The total length is known only now; dividing by it makes v run from 0 to 1 along the ribbon.
    // A line of zero length gets 0 instead of a division by zero.
    for (Host::MeshVertex& vertex : mesh.vertices) {
        vertex.uv.y = length > 0 ? vertex.uv.y / length : 0;
    }
}

void Line::RefreshBrick(Host::MeshRenderer& mesh) const {
    for (int i = 0; i < Count(m_points); ++i) {
        // Point i closes the segment that starts at i - 1. Four points give Chain the segments
        // 0-1, 1-2 and 2-3, with 3-0 added in a loop, and Brick 0-1 and 2-3.
        if (m_type == ConnectionType::Chain ? i > 0 || m_loop : i % 2 == 1) {
            const Vector2 from = PointAt(m_points, i - 1);
            const Vector2 side = Normalized(Left(m_points[i] - from)) * (m_thickness / 2);
            AddPair(mesh, from + side, from - side, 0, 0);
            AddPair(mesh, m_points[i] + side, m_points[i] - side, 0, 1);
            JoinLastPairs(mesh);
        }
    }
}

} // namespace M3Core
