#pragma once

#include "framework/core/attributes/Attr.h"
#include "host/Math.h"
#include "host/scene/Component.h"

namespace Host {
class Camera;
}

namespace M3Core {

/// Where a camera stands and how it is turned, in a form that can be stored.
class CameraModel {
public:
    struct Vec3 {
        static constexpr float kVec3Epsilon = 1e-5f;
        static const Vec3 One, Zero;

        float x = 0, y = 0, z = 0;

        void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }
        [[nodiscard]] bool IsZero() const;
    };

    /// The host's quaternion, (x, y, z, w) as it stands.
    struct Quat : Vec3 {
        static constexpr float kQuatEpsilon = 1e-5f;
        static const Quat One, Zero;

        float w = 0;

        void Set(float newX, float newY, float newZ, float newW) { Vec3::Set(newX, newY, newZ), w = newW; }
        [[nodiscard]] bool IsZero() const;
    };

    CameraModel() = default;
    CameraModel(Vec3 position, Quat rotation) : Position(position), Rotation(rotation) {}

    void Init(Vec3 position, Quat rotation) { Position = position, Rotation = rotation; }

    Vec3 Position;
    Quat Rotation;
};

/// Reads and writes {"position": [x, y, z], "rotation": [x, y, z, w]}. A list of another length reads as zero.
class CameraParser {
public:
    static constexpr const char* AttrKeyPosition = "position";
    static constexpr const char* AttrKeyRotation = "rotation";

    explicit CameraParser(CameraModel& model) : m_cameraModel(model) {}
    virtual ~CameraParser() = default;

    /// Fills the model given at construction, and returns it.
    virtual CameraModel& Parse(const Orvane::Attributes::Attr& data);
    [[nodiscard]] virtual Orvane::Attributes::Attr Serialize(const CameraModel& model) const;

    [[nodiscard]] static CameraModel::Vec3 ParseVec3(const Orvane::Attributes::Attr& data);
    [[nodiscard]] static CameraModel::Quat ParseQuaternion(const Orvane::Attributes::Attr& data);

private:
    CameraModel& m_cameraModel;
};

/// Copies between a model and a camera. A null one leaves everything as it is.
namespace CameraModelUtils {
void SetCameraDataFromModel(const CameraModel* model, Host::Camera* camera);
void GetCameraModelData(const Host::Camera* camera, CameraModel* model);
} // namespace CameraModelUtils

/// Where the screen meets the ground, the plane y = 0.
namespace TarnCameraExtension {
/// The distance along the camera's ray through the point, and the point on the ground in `world`. The largest float,
/// and the origin, when the ray does not meet the ground in front of the camera.
float WorldPosDistanceFromScreenPos(const Host::Camera& camera, Host::Vector2 screen, Host::Vector3& world);
/// The same for the centre of the screen.
float WorldPosDistance(const Host::Camera& camera, Host::Vector3& world);
} // namespace TarnCameraExtension

/// Sizes an orthographic camera so that it always shows `screenResolution` units across, and keeps its left edge at 0.
class AdaptCameraSize : public Host::Component {
public:
    float screenResolution = 1024;

    void Awake() override;
    void Update() override;
    void Describe(Host::Fields& fields) override;

private:
    void Fit();

    Host::Ref<Host::Camera> m_camera;
};

} // namespace M3Core
