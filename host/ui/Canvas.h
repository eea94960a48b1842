#pragma once

#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/ui/Raycaster.h"
#include "host/ui/RectTransform.h"

#include <utility>

namespace Host {

struct CanvasState;

enum class RenderMode { Overlay, Camera, World };

inline std::string_view EnumNames(RenderMode) {
    return "Overlay Camera World";
}

/// Draws the UI below it in hierarchy order, and finds what a pointer hits there. A canvas inside another one follows
/// its root's mode and camera. Disabling a canvas hides everything below it.
class Canvas : public Renderer, public IRaycaster {
public:
    /// A screen canvas is scaled so that this just fits, and grows along the other axis. Zero means screen pixels.
    Vector2 referenceResolution{1080, 1920};
    float referencePixelsPerUnit = 100;
    /// How far in front of its camera it stands.
    float planeDistance = 10;
    /// Lets a nested canvas be drawn by its own sorting order instead of its place in the hierarchy.
    bool overrideSorting = false;
    bool receivesInput = true;

    [[nodiscard]] RenderMode GetRenderMode() const { return RootCanvas().m_renderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera as it was set, whatever the mode. In camera mode without one, the canvas is an overlay.
    [[nodiscard]] Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    /// The camera through which it is really seen; null for an overlay.
    [[nodiscard]] Camera* EventCamera() const;

    [[nodiscard]] const Canvas& RootCanvas() const;
    [[nodiscard]] Canvas& RootCanvas() { return const_cast<Canvas&>(std::as_const(*this).RootCanvas()); }
    [[nodiscard]] bool IsRootCanvas() const { return &RootCanvas() == this; }
    /// Screen pixels for each unit of a screen canvas; 1 in the world.
    [[nodiscard]] float ScaleFactor() const;
    [[nodiscard]] RectTransform& GetRectTransform() const { return static_cast<RectTransform&>(GetTransform()); }

    /// Fits all canvases to the screen and carries out the pending layouts. Each frame does so before it is drawn.
    static void ForceUpdateCanvases();

    /// The hits on this canvas, the topmost first.
    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    [[nodiscard]] bool TakesPointers() const override { return receivesInput && IsDrawnAlone(); }

    [[nodiscard]] bool IsDrawnBy(const Camera* camera) const override;
    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vector3 scale;
    };
    /// All that a fit to the screen reads. The fit is a function of it, so while it stays as it was when a fit
    /// changed nothing, a fit would change nothing again and is skipped: a screen at rest then costs a comparison.
    struct FitInputs {
        RenderMode renderMode;
        Vector2 screenSize, referenceResolution;
        float planeDistance;
        const Camera* camera;
        bool orthographic;
        float orthographicSize, fieldOfView;
        const Transform* eye;
        std::uint64_t eyeVersion;
        const Transform* rect;
        std::uint64_t placementVersion;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        bool operator==(const FitInputs&) const = default;
    };

    [[nodiscard]] bool IsDrawnAlone() const { return overrideSorting || IsRootCanvas(); }
    [[nodiscard]] std::optional<CanvasState> InheritedState(const Matrix4& worldToScreen, bool drawing) const;
    void FitToScreen();
    /// True when it changed the rectangle.
    bool PlaceOnScreen();
    [[nodiscard]] FitInputs ReadFitInputs() const;
    void RestoreOwnPlacement();
    /// What `EventCamera` and `ScaleFactor` answer, asked of the root canvas.
    [[nodiscard]] Camera* RootEventCamera() const;
    [[nodiscard]] float RootScaleFactor() const;

    RenderMode m_renderMode = RenderMode::Overlay;
    Ref<Camera> m_camera;
    /// What the rectangle was before it was fitted to the screen, for when the canvas moves into another one.
    std::optional<Placement> m_ownPlacement;
    std::optional<FitInputs> m_restingFit;
};

} // namespace Host
