/*
 * Builds an upright volume from the positions of a marker's children, then exports it or draws it
 * as debug lines. `CalculateData` fills the shared corners and height range, and `GetExportData`
 * and `DrawGuides` both run it before they test the result. `Draw` works from whatever was
 * calculated last. The corners come from a walk round the outermost points in the ground plane, so
 * the order of the children does not shape the outline.
 */
#include "multiplayer/pathfinding/tools/ConvexVolumeMarker.h"

#include "framework/core/utils/ExportConfiguration.h"
#include "host/assets/Fields.h"
#include "host/render/DebugDraw.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/pathfinding/tools/HostModelExtensions.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Orvane::Pathfinding {
namespace {

using Navigation::Vector3;

constexpr float kCornerRadius = 0.1f;
constexpr float kInvalidAlpha = 0.3f;

void DrawWireSphere(Host::Vector3 center, float radius, Host::Color color) {
    constexpr int segments = 12;
    // One circle for each pair of axes: X with Y, Y with Z, and Z with X, where the remainder
    // turns axis 3 back into 0.
    for (int axis = 0; axis < 3; ++axis) {
        const auto pointAt = [&](int step) {
            // The product is a float before the division, so no step is rounded away: step 3 of 12
            // gives a quarter turn. Step 12 is a full turn and closes the circle.
            const float angle = 2 * Host::kPi * static_cast<float>(step) / segments;
            Host::Vector3 point = center;
            point[axis] += radius * std::cos(angle);
            point[(axis + 1) % 3] += radius * std::sin(angle);
            return point;
        };
        for (int step = 0; step < segments; ++step) {
            Host::GetDebugDraw().DrawLine(pointAt(step), pointAt(step + 1), color);
        }
    }
}

/// The point that has none to its left as seen from the corner. Of several in line, only the farthest is a corner.
int NextHullCorner(std::span<const Vector3> points, Vector3 corner) {
    // Point 0 may be the corner itself. Its turn with any other point is then zero, so the first
    // point at a distance replaces it.
    int best = 0;
    for (int index = 1; index < std::ssize(points); ++index) {
        const bool isInLine = Turn(corner, points[best], points[index]) == 0;
        const bool isFarther =
            GroundDistanceSquared(corner, points[index]) > GroundDistanceSquared(corner, points[best]);
        // With corners at (0,0), (1,0), (2,0), (2,2) and (0,2) in X and Z, the point (1,0) loses
        // to a farther one in line and never enters the hull. A duplicate is not farther, so the
        // lower index stays.
        if (ConvexVolumeMarker::Left(corner, points[best], points[index]) || (isInLine && isFarther)) {
            best = index;
        }
    }
    return best;
}

} // namespace

void ConvexVolumeMarker::CalculateData() {
    std::vector<Vector3> points;
    for (const Host::Transform* child : GetTransform().Children()) {
        points.push_back(HostModelExtensions::ToPathfinding(child->Position()));
    }
    // `std::ranges::min` must not be given an empty range.
    if (points.empty()) {
        return;
    }
    m_min = std::ranges::min(points, {}, &Vector3::Y).Y;
    // With the lowest child at 1.5 and a `Height` of 2, the volume spans 1.5 to 3.5. Higher
    // children do not raise the top.
    m_max = m_min + Height;
    m_vertices.clear();
    for (const int index : ConvexHull(points)) {
        m_vertices.push_back(points[index]);
    }
}

std::optional<ConvexVolumeMarker::ExportData> ConvexVolumeMarker::GetExportData() {
    CalculateData();
    // Children that all lie in one line leave two hull corners, and children at one spot leave
    // one, so neither gives a volume.
    if (!ValidateData()) {
        return std::nullopt;
    }
    const auto* configuration = Owner().GetComponent<Exporter::ExportConfiguration>();
    const auto tags = std::make_shared<Utils::TagSet>(configuration ? configuration->Tags : Utils::TagSet());
    return ExportData{m_vertices, m_min, m_max, tags->Count() > 0 ? tags->ToArray().front() : "", tags};
}

void ConvexVolumeMarker::DrawGuides() {
    CalculateData();
    Draw(ValidateData());
}

void ConvexVolumeMarker::Draw(bool valid) {
    Color.a = valid ? 1 : kInvalidAlpha;
    const auto cornerAt = [&](std::size_t index, float height) {
        // The remainder joins the last corner to the first. It cannot divide by zero, as the loop
        // below does not run without corners.
        const Vector3 corner = m_vertices[index % m_vertices.size()];
        return Host::Vector3(corner.X, height, corner.Z);
    };
    for (std::size_t index = 0; index < m_vertices.size(); ++index) {
        Host::GetDebugDraw().DrawLine(cornerAt(index, m_min), cornerAt(index, m_max), Color);
        for (const float height : {m_min, m_max}) {
            DrawWireSphere(cornerAt(index, height), kCornerRadius, Color);
            Host::GetDebugDraw().DrawLine(cornerAt(index, height), cornerAt(index + 1, height), Color);
        }
    }
}

std::vector<int> ConvexVolumeMarker::ConvexHull(std::span<const Vector3> points) {
    std::vector<int> hull;
    if (points.empty()) {
        return hull;
    }
    // Stopping at any corner seen before, not only at the first, ends the walk whatever rounding does.
    auto corner = static_cast<int>(std::ranges::min_element(points, Cmppt) - points.begin());
    // The new corner is tested before it is added, so the start closes the outline without being
    // listed twice.
    for (; !Support::Contains(hull, corner); corner = NextHullCorner(points, points[corner])) {
        hull.push_back(corner);
    }
    return hull;
}

bool ConvexVolumeMarker::Left(Vector3 a, Vector3 b, Vector3 c) {
    return Turn(a, b, c) > 0;
}

bool ConvexVolumeMarker::Cmppt(Vector3 a, Vector3 b) {
    // The tie on X matters for the start of the hull: of (0,0), (0,1) and (0,2) it picks an end of
    // the edge, not the point in the middle.
    return a.X < b.X || (a.X == b.X && a.Z < b.Z);
}

void ConvexVolumeMarker::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("color", Color);
    fields("height", Height);
}

} // namespace Orvane::Pathfinding
