/*
 * Shares a fixed list of cameras among the registered view controllers, so that 2D canvases and 3D
 * objects stack in registration order. Each change of controllers, 3D containers or displayed
 * scene leads to `RefreshCameras`, which takes back all cameras and hands them out again from the
 * start of the list. `m_handedOut` is the position in that list and `m_currentOrderInLayer` the
 * next canvas order, so both depend on the order of the calls. Controllers hidden by a scene
 * change keep their record but get no camera until their scene returns.
 */
#include "framework/ui/controllers/UILayersController.h"

#include "framework/ui/controllers/UIViewController.h"
#include "host/assets/Fields.h"
#include "host/render/RenderSettings.h"
#include "host/render/Screen.h"
#include "host/ui/Canvas.h"
#include "support/Algorithms.h"

namespace Orvane::GUIControl {

using Host::Canvas;
using Host::SceneObject;

namespace {

bool IsWorldSpace(const Canvas& canvas) {
    return canvas.GetRenderMode() == Host::RenderMode::World;
}

} // namespace

// `Layer` is not described, because `InitializeCamera` derives it from `LayerName`.
void UILayersController::UICameraData::Describe(Host::Fields& fields) {
    fields("camera", Camera);
    fields("layerName", LayerName);
    fields("type", Type);
    fields("depth", Depth);
}

void UILayersController::Describe(Host::Fields& fields) {
    fields("cameras", m_cameras);
}

void UILayersController::Awake() {
    if (m_cameras.empty()) {
        throw Support::InvalidOperationException("A UILayersController needs at least one camera.");
    }
    for (UICameraData& data : m_cameras) {
        InitializeCamera(data);
    }
    // Controllers may register before this point: their records are kept, but `RefreshCameras`
    // does nothing until the flag is set and the cameras have their layers.
    m_isRunning = true;
    RefreshCameras();
}

void UILayersController::InitializeCamera(UICameraData& data) {
    data.Camera->SetActive(false);
    data.Layer = Host::LayerNamed(data.LayerName);
    auto& camera = data.Camera->RequireComponent<Host::Camera>();
    // The mask has a single bit, so the camera draws only its own layer: layer 5 gives 32.
    camera.cullingMask = 1u << data.Layer;
    camera.depth = static_cast<float>(data.Depth);
    camera.backgroundColor.a = 0;
    if (data.Type == CameraType::GUI3D) {
        data.Camera->AddComponent<UI3DCamera>();
    }
}

const UILayersController::UICameraData* UILayersController::GetCameraDataByLayer(int layer) const {
    const auto found = std::ranges::find(m_cameras, layer, &UICameraData::Layer);
    return found != m_cameras.end() ? &*found : nullptr;
}

auto UILayersController::Find(const UIViewController& controller) -> std::vector<Record>::iterator {
    return std::ranges::find_if(m_records, [&](const Record& record) { return record.controller == &controller; });
}

// A new record goes to the end and is not registered yet. `Add3DContainer` can thus create it
// before `Add`, and it gets no camera until then.
auto UILayersController::FindOrAdd(UIViewController& controller) -> std::vector<Record>::iterator {
    const auto found = Find(controller);
    return found != m_records.end() ? found : m_records.insert(found, Record{.controller = controller});
}

void UILayersController::Add(UIViewController& controller) {
    if (const auto record = FindOrAdd(controller); !std::exchange(record->isRegistered, true)) {
        // A record that was created earlier moves to the end when it is registered: with A, C, B
        // stored and C unregistered, adding C gives A, B, C. Adding it again keeps its place.
        std::rotate(record, record + 1, m_records.end());
    }
    RefreshCameras();
}

void UILayersController::Remove(UIViewController& controller) {
    if (const auto record = Find(controller); record != m_records.end()) {
        // Nothing would enable its canvases for its next show.
        if (record->overlappedWith && !controller.IsExpired()) {
            SetCanvasEnabled(controller, true);
        }
        m_records.erase(record);
    }
    RefreshCameras();
}

void UILayersController::Add3DContainer(UIViewController& controller, SceneObject& object) {
    Record& record = *FindOrAdd(controller);
    if (Support::Contains(record.objects3d, &object)) {
        return;
    }
    record.objects3d.emplace_back(object);
    // The first object needs a camera of its own, which shifts the cameras of later controllers,
    // so everything is handed out again. Further objects just join the camera already assigned; if
    // there is none yet, `AssignObjectsTo` picks them up later.
    if (record.objects3d.size() == 1) {
        RefreshCameras();
    } else if (record.camera3d != nullptr) {
        AssignCameraTo3DContainer(object, *record.camera3d);
    }
}

void UILayersController::Remove3DContainer(UIViewController& controller, SceneObject& object) {
    const auto record = Find(controller);
    if (record != m_records.end() && Support::RemoveFirst(record->objects3d, &object) && record->objects3d.empty()) {
        // Clearing the pointer makes the next container count as a change of camera, so its
        // objects get their layer even if the same camera is chosen.
        record->camera3d = nullptr;
        RefreshCameras();
    }
}

void UILayersController::DisplayScene(SceneObject* scene) {
    const SceneKey key = scene != nullptr ? scene->Watch() : SceneKey();
    if (key == m_lastDisplayedScene) {
        return;
    }
    // The order matters: controllers still visible are marked with the scene being left, before
    // that key is replaced. Going from A to B hides A's controllers under key A; going back to A
    // hides B's under key B and shows those marked A again.
    OverlapPreviousControllers();
    RemoveOverlappedScene(key);
    m_lastDisplayedScene = key;
    RefreshCameras();
}

void UILayersController::RemoveScene(SceneObject& scene) {
    RemoveOverlappedScene(scene.Watch());
}

void UILayersController::OverlapPreviousControllers() {
    for (Record& record : m_records) {
        // A controller that is already hidden keeps its older mark, so it returns with the scene
        // it was hidden with.
        if (record.controller && record.isRegistered && !record.overlappedWith) {
            SetCanvasEnabled(*record.controller, false);
            record.overlappedWith = m_lastDisplayedScene;
        }
    }
}

void UILayersController::RemoveOverlappedScene(SceneKey scene) {
    for (Record& record : m_records) {
        if (record.controller && record.overlappedWith == scene) {
            SetCanvasEnabled(*record.controller, true);
            record.overlappedWith.reset();
        }
    }
}

void UILayersController::ActivateNextUILayer(CameraType type) {
    while (m_handedOut < m_cameras.size()) {
        // The position moves past unsuitable cameras too, and they stay unused until the next
        // reset. With 2D, 3D, 2D and one handed out, asking for 2D skips the second and activates
        // the third. When the list runs out, nothing is activated.
        const UICameraData& next = m_cameras[m_handedOut++];
        if (next.Type == type && next.Camera) {
            next.Camera->SetActive(true);
            return;
        }
    }
}

void UILayersController::ResetCameras() {
    for (; m_handedOut > 0; --m_handedOut) {
        if (CurrentLayer().Camera) {
            CurrentLayer().Camera->SetActive(false);
        }
    }
    m_currentOrderInLayer = 0;
    // The first 2D camera is active even when no controller is registered.
    ActivateNextUILayer(CameraType::GUI2D);
}

void UILayersController::RefreshCameras() {
    if (!m_isRunning || IsDoomed()) {
        return;
    }
    // Records of destroyed controllers must go first, since `AssignCameras` dereferences the
    // controller.
    std::erase_if(m_records, [](const Record& record) { return !record.controller; });
    ResetCameras();
    for (Record& record : m_records) {
        if (record.isRegistered && !record.overlappedWith) {
            AssignCameras(record);
        }
    }
}

void UILayersController::AssignCameras(Record& record) {
    const SceneObject& element = record.controller->Owner();
    // After a controller with 3D objects, the next one needs a new 2D camera. With cameras 2D, 3D,
    // 2D, the first controller takes the first two and the second gets the third. Controllers
    // without 3D objects can share a camera.
    if (CurrentLayer().Type != CameraType::GUI2D) {
        ActivateNextUILayer(CameraType::GUI2D);
    }
    if (record.uiCamera != &CurrentLayer()) {
        record.uiCamera = &CurrentLayer();
        AssignCameraToUICanvas(element, *record.uiCamera, record.controller->WorldSpaceFullScreen());
    }
    // Done on every refresh, even if the camera is unchanged, because the counter restarts and
    // earlier controllers may have come or gone.
    AssignOrderInCameraLayer(element);
    if (!record.objects3d.empty()) {
        Assign3DCamera(record);
    }
}

void UILayersController::AssignCameraToUICanvas(const SceneObject& element, const UICameraData& data, bool reposition) {
    bool metWorldSpace = false;
    for (Canvas* canvas : GetCanvasFromElement(element)) {
        if (IsWorldSpace(*canvas)) {
            metWorldSpace = true;
            if (reposition) {
                PlaceElementFullScreen(element, data);
            }
        }
        canvas->SetWorldCamera(data.Camera->GetComponent<Host::Camera>());
        canvas->Owner().SetLayer(data.Layer);
    }
    // Checked after the loop, so that an element with several world-space canvases moves on by one
    // camera, not by one per canvas.
    if (metWorldSpace) {
        ActivateNextUILayer(CameraType::GUI2D);
    }
}

void UILayersController::AssignOrderInCameraLayer(const SceneObject& element) {
    for (Canvas* canvas : GetCanvasFromElement(element)) {
        // The counter runs on across controllers: two canvases of the first get 0 and 1, and the
        // next controller starts at 2.
        canvas->sortingOrder = m_currentOrderInLayer++;
    }
}

void UILayersController::Assign3DCamera(Record& record) {
    const auto canvases = GetCanvasFromElement(record.controller->Owner());
    // Only the first canvas decides. Objects of a world-space controller share its UI camera, so
    // no 3D camera is used up. The record's own pointer is used because the current layer may
    // already have moved on.
    if (!canvases.empty() && IsWorldSpace(*canvases.front())) {
        record.AssignObjectsTo(*record.uiCamera);
        return;
    }
    ActivateNextUILayer(CameraType::GUI3D);
    if (record.camera3d != &CurrentLayer()) {
        record.AssignObjectsTo(CurrentLayer());
    }
}

void UILayersController::Record::AssignObjectsTo(const UICameraData& camera) {
    camera3d = &camera;
    for (const auto& object : objects3d) {
        if (object) {
            AssignCameraTo3DContainer(*object, camera);
        }
    }
}

void UILayersController::PlaceElementFullScreen(const SceneObject& element, const UICameraData& data) {
    const auto depth = static_cast<float>(data.Depth);
    element.GetTransform().SetPosition({0, 0, depth});

    Host::RectTransform* rect = Host::RectTransform::Of(element);
    // A zero width, height or x scale would lead to a division by zero below, so the scale is then
    // left alone.
    if (rect == nullptr || rect->Size().x * rect->Size().y * rect->LocalScale().x == 0) {
        return;
    }
    const auto& camera = data.Camera->RequireComponent<Host::Camera>();
    const float height =
        camera.orthographic ? 2 * camera.orthographicSize : std::tan(glm::radians(camera.fieldOfView / 2)) * depth;
    const Host::Vector3 scale = rect->LocalScale();
    // For an orthographic size of 5, the height is 10; with aspect 2 and a rectangle of 1000 by
    // 500 at scale 1, the factor is 20 / 1000 = 0.02 and the y scale 10 / 500 = 0.02. Using the
    // factor for z keeps its ratio to x, and a repeated call gives the same result.
    const float factor = height * camera.Aspect() / (scale.x * rect->Size().x);
    rect->SetLocalScale({factor * scale.x, height / rect->Size().y, factor * scale.z});
}

std::vector<Canvas*> UILayersController::GetCanvasFromElement(const SceneObject& element,
                                                              std::vector<Canvas*> canvases) {
    if (auto* canvas = element.GetComponent<Canvas>()) {
        canvases.push_back(canvas);
        // The search stops at the first canvas on each branch, so canvases nested below it are not
        // returned. The result follows the order of the children, which also sets their sorting
        // order.
        return canvases;
    }
    for (const Host::Transform* child : element.GetTransform().Children()) {
        canvases = GetCanvasFromElement(child->Owner(), std::move(canvases));
    }
    return canvases;
}

Host::Vector2 UILayersController::GetCanvasScale(const Canvas& canvas) {
    // The screen size is raised to at least 1 on each axis to avoid dividing by zero. A 960 by 540
    // canvas on a 1920 by 1080 screen gives 0.5 on both.
    return GetCanvasSize(canvas) / glm::max(Host::GetScreen().Size(), Host::Vector2(1));
}

Host::Vector2 UILayersController::GetCanvasSize(const Canvas& canvas) {
    return canvas.GetRectTransform().SizeDelta();
}

void UILayersController::SetCanvasEnabled(const UIViewController& controller, bool enabled) {
    for (Canvas* canvas : GetCanvasFromElement(controller.Owner())) {
        canvas->SetEnabled(enabled);
    }
}

void UILayersController::SetLayerRecursively(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (const Host::Transform* child : object.GetTransform().Children()) {
        // An inactive child is skipped with everything below it and keeps its layer; the root is
        // set whether active or not.
        if (child->Owner().ActiveSelf()) {
            SetLayerRecursively(child->Owner(), layer);
        }
    }
}

void UILayersController::AssignCameraTo3DContainer(SceneObject& object, const UICameraData& camera) {
    SetLayerRecursively(object, camera.Layer);
}

void UI3DCamera::Awake() {
    auto& camera = Owner().RequireComponent<Host::Camera>();
    camera.WillRender.Add(this, &UI3DCamera::OnPreRender);
    camera.Rendered.Add(this, &UI3DCamera::OnPostRender);
}

void UI3DCamera::OnPreRender() {
    // Fog is a global setting, so it is switched off just for this camera's render and its former
    // value is kept for `OnPostRender` to restore.
    m_revertFogState = std::exchange(Host::GetRenderSettings().fog, false);
}

void UI3DCamera::OnPostRender(Host::DrawList&) {
    Host::GetRenderSettings().fog = m_revertFogState;
}

} // namespace Orvane::GUIControl
