#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"
#include "multiplayer/pathfinding/mesh/Area.h"
#include "multiplayer/pathfinding/mesh/Geometry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Pathfinding {

/// Authors an area volume: the convex hull of its children, from the lowest of them `Height` up.
class ConvexVolumeMarker : public Host::Component {
public:
    /// The volume, with the export tags of the marker's object.
    struct ExportData {
        std::vector<Navigation::Vector3> Vertices;
        float Hmin = 0;
        float Hmax = 0;
        /// The first tag, if there is one.
        std::string Area;
        /// Never null.
        Navigation::GroundTag Tag;
    };

    Host::Color Color{1, 0, 0, 1};
    float Height = 2;

    /// Without children the last result stays.
    void CalculateData();
    [[nodiscard]] bool ValidateData() const { return m_vertices.size() > 2; }

    /// Recalculates. Empty when the children enclose no area.
    [[nodiscard]] std::optional<ExportData> GetExportData();

    /// Recalculates and shows the volume for one frame, faintly while it is not valid. For authoring tools.
    void DrawGuides();
    void Draw(bool valid);

    /// The indices of the hull's corners in the ground plane, from the lowest point by `Cmppt` on.
    [[nodiscard]] static std::vector<int> ConvexHull(std::span<const Navigation::Vector3> points);

    /// Whether c lies to the left of the line from a to b.
    [[nodiscard]] static bool Left(Navigation::Vector3 a, Navigation::Vector3 b, Navigation::Vector3 c);

    /// Orders by X, then by Z.
    [[nodiscard]] static bool Cmppt(Navigation::Vector3 a, Navigation::Vector3 b);

    void Describe(Host::Fields& fields) override;

private:
    std::vector<Navigation::Vector3> m_vertices;
    float m_min = 0;
    float m_max = 0;
};

} // namespace Orvane::Pathfinding
