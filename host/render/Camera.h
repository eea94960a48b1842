#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"
#include "support/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

class DrawList;

/// Draws the renderers of its layers over the whole screen, looking along its own +z. Cameras draw in order of depth.
class Camera : public Component {
public:
    /// The first enabled camera on an object tagged "MainCamera"; null when there is none.
    [[nodiscard]] static Camera* Main();
    /// The enabled cameras, in drawing order.
    [[nodiscard]] static std::vector<Camera*> All();

    float depth = 0;
    /// A bit for each layer. Content lists the names under "layers".
    std::uint32_t cullingMask = ~0u;
    /// Fills the screen first, unless it is transparent.
    Color backgroundColor{0, 0, 0, 0};
    bool orthographic = true;
    /// Half the visible height.
    float orthographicSize = 5;
    /// From bottom to top, in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    Support::Event<> WillRender;
    /// Handlers may draw over the camera's picture, in screen pixels.
    Support::Event<DrawList&> Rendered;

    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Matrix4 WorldToScreen() const;
    /// The z of a screen or viewport point is its distance in front of the camera.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// Starts on the near plane.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::string> m_layers;
};

} // namespace Host
