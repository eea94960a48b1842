#pragma once

#include "host/render/Shapes.h"

namespace M3Core {

/// Fills the mesh renderer on its object with a line through points. It rebuilds at most once a frame.
class Line : public Host::Component {
public:
    /// One ribbon, a quad for each segment, or a quad for every other segment.
    enum class ConnectionType { Thread, Chain, Brick };
    friend std::string_view EnumNames(ConnectionType) { return "Thread Chain Brick"; }

    void AddPoint(Host::Vector2 point);
    void ChangePoint(int index, Host::Vector2 point);
    void Clear();
    [[nodiscard]] float Thickness() const { return m_thickness; }
    void SetThickness(float thickness);

    void Describe(Host::Fields& fields) override;
    void LateUpdate() override;

private:
    using Points = std::vector<Host::Vector2>;

    /// Beyond its ends the line closes, or goes straight on.
    [[nodiscard]] Host::Vector2 PointAt(const Points& points, int index) const;
    [[nodiscard]] Points Smoothed() const;
    void RefreshThread(Host::MeshRenderer& mesh) const;
    void RefreshBrick(Host::MeshRenderer& mesh) const;

    ConnectionType m_type = ConnectionType::Thread;
    /// Steps for each segment of a ribbon, and how far its curves swing.
    int m_smooth = 0;
    float m_smoothPower = 0.33f;
    Points m_points;
    float m_thickness = 1;
    bool m_loop = false;
    bool m_changed = true;
};

} // namespace M3Core
