/*
 * Converts camera poses to and from attribute data, finds where a screen point meets the ground,
 * and fits an orthographic camera to the screen. To save a pose, GetCameraModelData fills a model
 * and Serialize writes it; Parse and then SetCameraDataFromModel restore it. CameraParser fills
 * the model it holds by reference, so that model must outlive the parser. AdaptCameraSize works
 * apart from these and refits on every update, which lets it follow a change of screen size.
 */
#include "game/meta/map/CameraModel.h"

#include "game/widgets/ParseUtils.h"
#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"

#include <cmath>
#include <limits>

namespace M3Core {

using Orvane::Attributes::Attr;
using Orvane::Attributes::AttrDic;
using Orvane::Attributes::AttrFloat;
using Orvane::Attributes::AttrList;

const CameraModel::Vec3 CameraModel::Vec3::One{1, 1, 1};
const CameraModel::Vec3 CameraModel::Vec3::Zero{};
const CameraModel::Quat CameraModel::Quat::One{{1, 1, 1}, 1};
const CameraModel::Quat CameraModel::Quat::Zero{};

bool CameraModel::Vec3::IsZero() const {
    // Each axis is tested by itself, with the limit excluded: 0.000009 counts as zero, 0.00002
    // does not.
    return std::abs(x) < kVec3Epsilon && std::abs(y) < kVec3Epsilon && std::abs(z) < kVec3Epsilon;
}

bool CameraModel::Quat::IsZero() const {
    // The qualified call tests x, y and z; unqualified, it would call this method again without
    // end.
    return Vec3::IsZero() && std::abs(w) < kQuatEpsilon;
}

namespace {

std::vector<float> Floats(const Attr& data) {
    return ParseUtils::ParseAttrList<float>(data.AsList(), [](const Attr& element) { return element.ToFloat(); });
}

} // namespace

CameraModel& CameraParser::Parse(const Attr& data) {
    m_cameraModel.Position = ParseVec3(data[AttrKeyPosition]);
    m_cameraModel.Rotation = ParseQuaternion(data[AttrKeyRotation]);
    return m_cameraModel;
}

Attr CameraParser::Serialize(const CameraModel& model) const {
    // The tuple holds references, so the names stand for the model's own fields and nothing is
    // copied.
    const auto& [position, rotation] = std::tie(model.Position, model.Rotation);
    return AttrDic{{AttrKeyPosition, AttrList{AttrFloat(position.x), AttrFloat(position.y), AttrFloat(position.z)}},
                   {AttrKeyRotation, AttrList{AttrFloat(rotation.x), AttrFloat(rotation.y), AttrFloat(rotation.z),
                                              AttrFloat(rotation.w)}}};
}

CameraModel::Vec3 CameraParser::ParseVec3(const Attr& data) {
    const auto values = Floats(data);
    // The length is checked before indexing, so a short list is never read past its end. A refused
    // list and a stored origin give the same value.
    return values.size() == 3 ? CameraModel::Vec3{values[0], values[1], values[2]} : CameraModel::Vec3{};
}

CameraModel::Quat CameraParser::ParseQuaternion(const Attr& data) {
    const auto values = Floats(data);
    // A unit quaternion cannot have all four parts near zero, so IsZero on the result tells a
    // refused list from a real rotation.
    return values.size() == 4 ? CameraModel::Quat{{values[0], values[1], values[2]}, values[3]} : CameraModel::Quat{};
}

void CameraModelUtils::SetCameraDataFromModel(const CameraModel* model, Host::Camera* camera) {
    if (model == nullptr || camera == nullptr) {
        return;
    }
    const auto& [position, rotation] = std::tie(model->Position, model->Rotation);
    Host::Transform& transform = camera->GetTransform();
    transform.SetPosition({position.x, position.y, position.z});
    // The host's constructor takes w first, while the model stores it last: the model's (0, 0, 0,
    // 1) becomes Quaternion(1, 0, 0, 0).
    transform.SetRotation(Host::Quaternion(rotation.w, rotation.x, rotation.y, rotation.z));
}

void CameraModelUtils::GetCameraModelData(const Host::Camera* camera, CameraModel* model) {
    if (model == nullptr || camera == nullptr) {
        return;
    }
    const Host::Vector3 position = camera->GetTransform().Position();
    const Host::Quaternion rotation = camera->GetTransform().Rotation();
    model->Position.Set(position.x, position.y, position.z);
    model->Rotation.Set(rotation.x, rotation.y, rotation.z, rotation.w);
}

float TarnCameraExtension::WorldPosDistanceFromScreenPos(const Host::Camera& camera, Host::Vector2 screen,
                                                         Host::Vector3& world) {
    static constexpr Host::Plane kGroundPlane{.normal = {0, 1, 0}, .point = {0, 0, 0}};
    // Set first so that a miss leaves the origin here. As a hit can also lie at the origin, tell
    // the two apart by the returned distance.
    world = {};
    const Host::Ray ray = camera.ScreenPointToRay(screen);
    const auto distance = kGroundPlane.Raycast(ray);
    if (!distance) {
        return std::numeric_limits<float>::max();
    }
    // A ray from (3, 10, 4) with a unit direction straight down gives the distance 10 and the
    // point (3, 0, 4).
    world = ray.PointAt(*distance);
    return *distance;
}

float TarnCameraExtension::WorldPosDistance(const Host::Camera& camera, Host::Vector3& world) {
    const Host::Screen& screen = Host::GetScreen();
    return WorldPosDistanceFromScreenPos(camera, {screen.width * 0.5f, screen.height * 0.5f}, world);
}

void AdaptCameraSize::Awake() {
    m_camera = Owner().GetComponent<Host::Camera>();
    Fit();
}

void AdaptCameraSize::Update() {
    Fit();
    if (m_camera) {
        Host::Transform& transform = GetTransform();
        // Only z survives from the current position; x and y are overwritten on each update, so
        // moving the object along them has no lasting effect.
        transform.SetLocalPosition({Host::GetScreen().width * 0.5f, 0, transform.LocalPosition().z});
    }
}

void AdaptCameraSize::Fit() {
    const Host::Screen& screen = Host::GetScreen();
    // A width of zero would divide by zero below, so the last size is kept until the screen has
    // one.
    if (m_camera && screen.width > 0) {
        // The orthographic size is half the visible height. For 1024 units on a 2048 by 1536
        // screen it is 1024 / 2048 * 1536 * 0.5 = 384, so 768 units are visible in height and 1024
        // across.
        m_camera->orthographicSize =
            screenResolution / static_cast<float>(screen.width) * static_cast<float>(screen.height) * 0.5f;
    }
}

void AdaptCameraSize::Describe(Host::Fields& fields) {
    fields("screenResolution", screenResolution);
}

} // namespace M3Core
