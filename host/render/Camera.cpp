/*
 * Converts between world space and screen pixels, using the camera's transform and lens settings.
 * Both directions share PixelScale and keep z as the distance along the camera's forward axis, so
 * they undo each other for points in front of it. The viewport methods only rescale the screen
 * ones. Enabling adds the camera to the scene drawer, whose list Main and All read.
 */
#include "host/render/Camera.h"

#include "host/assets/Fields.h"
#include "host/render/SceneDrawer.h"
#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"

namespace Host {
namespace {

/// How many pixels a unit covers; in perspective, at a distance of 1.
float PixelScale(const Camera& camera) {
    // On a screen 1080 pixels high, an orthographicSize of 5 gives 540 / 5 = 108 pixels per unit.
    const float halfHeight =
        camera.orthographic ? camera.orthographicSize : std::tan(glm::radians(camera.fieldOfView) / 2);
    return GetScreen().Size().y / 2 / std::max(halfHeight, 1e-6f);
}

} // namespace

Camera* Camera::Main() {
    for (Camera* camera : GetSceneDrawer().Cameras()) {
        if (camera->Owner().Tag() == "MainCamera") {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::All() {
    return GetSceneDrawer().Cameras();
}

float Camera::Aspect() const {
    return GetScreen().Size().x / GetScreen().Size().y;
}

Matrix4 Camera::WorldToScreen() const {
    // The view matrix is the inverse of the camera's rotation and position; the transform's scale
    // plays no part.
    const Quaternion turn = glm::conjugate(GetTransform().Rotation());
    const Matrix4 view = Compose(turn * -GetTransform().Position(), turn, Vector3(1));
    const Vector2 center = GetScreen().Size() / 2.0f;
    Matrix4 projection(1);
    projection[0].x = projection[1].y = PixelScale(*this);
    if (orthographic) {
        projection[3] = {center, 0, 1};
    } else {
        // Copies z into w, so that the later division by w shrinks x and y with distance while the
        // centre stays in place.
        projection[2] = {center, 1, 1};
        projection[3] = {};
    }
    return projection * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector4 point = WorldToScreen() * Vector4(world, 1);
    // z is returned undivided, which is what ScreenToWorldPoint expects back.
    return {point.w != 0 ? Vector2(point) / point.w : Vector2(), point.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 offset = (Vector2(screen) - GetScreen().Size() / 2.0f) / PixelScale(*this);
    return GetTransform().Position() +
           GetTransform().Rotation() * Vector3(orthographic ? offset : offset * screen.z, screen.z);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return WorldToScreenPoint(world) / Vector3(GetScreen().Size(), 1);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(viewport * Vector3(GetScreen().Size(), 1));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Two depths one unit apart give the direction: straight ahead in orthographic, spreading from
    // the camera's position in perspective.
    const Vector3 origin = ScreenToWorldPoint({screen, nearClipPlane});
    return {origin, Normalized(ScreenToWorldPoint({screen, nearClipPlane + 1}) - origin)};
}

void Camera::Describe(Fields& fields) {
    fields("depth", depth);
    fields("layers", m_layers);
    fields("cullingMask", cullingMask);
    fields("backgroundColor", backgroundColor);
    fields("orthographic", orthographic);
    fields("orthographicSize", orthographicSize);
    fields("fieldOfView", fieldOfView);
    fields("nearClipPlane", nearClipPlane);
    fields("farClipPlane", farClipPlane);
}

void Camera::OnLoaded() {
    if (!m_layers.empty()) {
        cullingMask = 0;
        // Names replace the default mask: layers 0 and 5 give 33. Emptying the list keeps a second
        // call from overwriting a mask set since.
        for (const std::string& layer : std::exchange(m_layers, {})) {
            cullingMask |= 1u << LayerNamed(layer);
        }
    }
}

void Camera::OnEnable() {
    GetSceneDrawer().Add(*this);
}

void Camera::OnDisable() {
    GetSceneDrawer().Remove(*this);
}

} // namespace Host
