#pragma once

#include "host/scene/SceneObject.h"
#include "support/Event.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class Canvas;
class DrawList;
} // namespace Host

namespace Orvane::GUIControl {

class UIViewController;

/// Hands the UI's cameras out to the controllers on screen, so that each draws over those shown before it and its 3D
/// content lies directly over its own canvases.
class UILayersController : public Host::Component {
public:
    enum class CameraType { GUI2D, GUI3D };
    friend std::string_view EnumNames(CameraType) { return "GUI2D GUI3D"; }

    /// A camera that renders exactly one layer.
    struct UICameraData {
        Host::Ref<Host::SceneObject> Camera;
        std::string LayerName;
        CameraType Type = CameraType::GUI2D;
        int Depth = 0;
        /// Looked up from the name at start-up.
        int Layer = 0;

        void Describe(Host::Fields& fields);
    };

    static constexpr std::array<std::string_view, 9> LayerNames{
        "UI", "GUILevel1", "GUILevel2", "GUILevel3", "GUILevel4", "GUILevel5", "GUILevel6", "GUILevel7", "GUILevel8"};

    /// One that is registered already keeps its place.
    void Add(UIViewController& controller);
    void Remove(UIViewController& controller);
    void Add3DContainer(UIViewController& controller, Host::SceneObject& object);
    void Remove3DContainer(UIViewController& controller, Host::SceneObject& object);

    /// Hides the controllers on screen until the scene being left is displayed again. Null stands for no scene.
    void DisplayScene(Host::SceneObject* scene);
    /// Shows again what was hidden when that scene was left.
    void RemoveScene(Host::SceneObject& scene);

    /// Null when no camera renders that layer.
    [[nodiscard]] const UICameraData* GetCameraDataByLayer(int layer) const;

    /// The topmost canvases at or below the object, appended to `canvases`.
    [[nodiscard]] static std::vector<Host::Canvas*> GetCanvasFromElement(const Host::SceneObject& element,
                                                                         std::vector<Host::Canvas*> canvases = {});
    /// Canvas units for each screen pixel.
    [[nodiscard]] static Host::Vector2 GetCanvasScale(const Host::Canvas& canvas);
    [[nodiscard]] static Host::Vector2 GetCanvasSize(const Host::Canvas& canvas);
    static void SetCanvasEnabled(const UIViewController& controller, bool enabled);
    /// Skips inactive descendants.
    static void SetLayerRecursively(Host::SceneObject& object, int layer);
    static void AssignCameraTo3DContainer(Host::SceneObject& object, const UICameraData& camera);

    void Describe(Host::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override { m_isRunning = false; }

private:
    /// A scene's identity outlasts the scene. An unset watch stands for no scene.
    using SceneKey = Support::LifeWatch;

    struct Record {
        Host::Ref<UIViewController> controller;
        /// 3D content can be announced while its controller is hidden.
        bool isRegistered = false;
        const UICameraData* uiCamera = nullptr;
        const UICameraData* camera3d = nullptr;
        std::vector<Host::Ref<Host::SceneObject>> objects3d;
        /// The scene that it was shown over, while another one is displayed.
        std::optional<SceneKey> overlappedWith;

        void AssignObjectsTo(const UICameraData& camera);
    };

    static void InitializeCamera(UICameraData& data);
    static void PlaceElementFullScreen(const Host::SceneObject& element, const UICameraData& data);

    [[nodiscard]] std::vector<Record>::iterator Find(const UIViewController& controller);
    [[nodiscard]] std::vector<Record>::iterator FindOrAdd(UIViewController& controller);
    [[nodiscard]] const UICameraData& CurrentLayer() const { return m_cameras[m_handedOut - 1]; }
    void ActivateNextUILayer(CameraType type);
    void ResetCameras();
    void RefreshCameras();
    void AssignCameras(Record& record);
    void AssignCameraToUICanvas(const Host::SceneObject& element, const UICameraData& data, bool reposition);
    void AssignOrderInCameraLayer(const Host::SceneObject& element);
    void Assign3DCamera(Record& record);
    void OverlapPreviousControllers();
    void RemoveOverlappedScene(SceneKey scene);

    /// In the order in which they are handed out.
    std::vector<UICameraData> m_cameras;
    std::size_t m_handedOut = 0;
    /// The registered ones are in the order of their registration.
    std::vector<Record> m_records;
    SceneKey m_lastDisplayedScene;
    int m_currentOrderInLayer = 0;
    bool m_isRunning = false;
};

/// Marks an object as a controller's 3D content.
class UI3DContainer : public Host::Component {
public:
    Support::Event<Host::SceneObject&> OnDestroyed;

    void OnDestroy() override { OnDestroyed.Raise(Owner()); }
};

/// Keeps the fog off while the camera on its object renders.
class UI3DCamera : public Host::Component {
public:
    void Awake() override;

private:
    void OnPreRender();
    void OnPostRender(Host::DrawList&);

    bool m_revertFogState = false;
};

} // namespace Orvane::GUIControl
