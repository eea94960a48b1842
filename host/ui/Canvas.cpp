/*
 * Fits root canvases to the screen or to a camera's view, and walks the UI tree below a canvas to
 * draw it or to find what a pointer hits. Enabled canvases sit in a list for the runtime, and
 * `ForceUpdateCanvases` goes through it when a frame begins and again after the late updates.
 * `Draw` and `Raycast` both start from `InheritedState`, which gathers the effects of the
 * ancestors, and hand the result to `Walk`, which passes a copy down the tree. The placement a
 * canvas had before its first fit is kept, and comes back when it turns into a world or nested
 * canvas.
 */
#include "host/ui/Canvas.h"

#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/render/SceneDrawer.h"
#include "host/render/Screen.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerEvents.h"

#include <typeinfo>

namespace Host {

namespace {

/// The enabled canvases. They follow the screen before the updates, and their cameras after them.
struct LiveCanvases {
    // `OnEnable` adds to this list and `OnDisable` erases from it. `ForceUpdateCanvases` iterates
    // over it directly, so a fit must not enable or disable a canvas.
    std::vector<Canvas*> all;
    Support::Subscription early = GetWorld().FrameBegan.Subscribe(&Canvas::ForceUpdateCanvases);
    Support::Subscription late = GetWorld().LateUpdated.Subscribe(&Canvas::ForceUpdateCanvases);
};

/// The component as a `T`, or null: as a dynamic cast, but the cast is made once for each class of component. The
/// walks below look at every component of a canvas twice in every frame, and a cast then cost more than the rest.
template <class T>
T* As(Component& component) {
    struct Known {
        const std::type_info* type;
        bool is;
    };
    // One list for each `T` and each thread, so no lock is needed. Entries are found by the
    // address of the type information; a class with two such addresses would just get two entries.
    thread_local std::vector<Known> known;
    const std::type_info& type = typeid(component);
    auto found = std::ranges::find(known, &type, &Known::type);
    if (found == known.end()) {
        found = known.insert(known.end(), {&type, dynamic_cast<T*>(&component) != nullptr});
    }
    // The dynamic cast succeeded for this same class before, which is what makes the unchecked
    // cast valid.
    return found->is ? static_cast<T*>(&component) : nullptr;
}

template <class Visit>
void ForEachUIComponent(const SceneObject& object, const Visit& visit) {
    const auto& components = object.Components();
    // Starts at the second component: a UI component in the first place would be neither visited
    // nor applied.
    for (std::size_t i = 1; i < components.size(); ++i) {
        if (auto* component = As<UIComponent>(*components[i]);
            component != nullptr && component->IsActiveAndEnabled()) {
            visit(*component);
        }
    }
}

void ApplyEffects(const SceneObject& object, CanvasState& state) {
    ForEachUIComponent(object, [&](const UIComponent& component) { component.Affect(state); });
}

// Decides whether the walk of the canvas above goes on into this object. A nested canvas with
// `overrideSorting` is left out because it draws itself (`IsDrawnAlone`), and would otherwise
// appear twice; a disabled one is left out with everything below it.
bool BelongsToParentsCanvas(const SceneObject& object) {
    if (!object.ActiveSelf() || object.IsDoomed()) {
        return false;
    }
    const Canvas* nested = object.GetComponent<Canvas>();
    return nested == nullptr || (nested->Enabled() && !nested->overrideSorting);
}

/// Visits the UI components of a subtree in drawing order.
template <class Visit>
void Walk(const SceneObject& object, CanvasState state, const Visit& visit) {
    // `state` is a copy, so what this object changes reaches its children but not its siblings.
    ApplyEffects(object, state);
    // Either test ends the whole branch, so a child cannot opt back in. Hit testing does not look
    // at the tint: a fully transparent object can still be hit.
    if (state.drawing ? state.tint.a <= 0 : !state.blocksRaycasts) {
        return;
    }
    // An object comes before its children and earlier siblings before later ones, so later visits
    // are drawn on top.
    ForEachUIComponent(object, [&](UIComponent& component) { visit(component, state); });
    for (const Transform* child : object.GetTransform().Children()) {
        if (BelongsToParentsCanvas(child->Owner())) {
            Walk(child->Owner(), state, visit);
        }
    }
}

// The search starts at the parent, or the canvas would find itself. Inactive objects count, so
// switching an ancestor off does not turn a nested canvas into a root.
Canvas* CanvasAbove(const Canvas& canvas) {
    const SceneObject* parent = canvas.Owner().Parent();
    return parent != nullptr ? parent->GetComponentInParent<Canvas>(Inactive::Include) : nullptr;
}

// The full height seen at a distance. A field of view of 60 degrees at distance 10 gives 2 *
// tan(30°) * 10, about 11.5; an orthographic size of 5 gives 10 at any distance.
float VisibleHeight(const Camera& camera, float distance) {
    return 2 *
           (camera.orthographic ? camera.orthographicSize : std::tan(glm::radians(camera.fieldOfView) / 2) * distance);
}

/// Leaves alone what is in place already, so that the cached matrices below it stay valid. True when it moved it.
bool PlaceInWorld(Transform& transform, Vector3 position, Quaternion rotation, Vector3 scale) {
    if (const Transform* parent = transform.Parent()) {
        const Vector3 parentScale = parent->LossyScale();
        position = parent->InverseTransformPoint(position);
        rotation = glm::inverse(parent->Rotation()) * rotation;
        // An axis on which the parent has scale zero is divided by 1 instead: a parent scale of
        // (2, 0, 2) divides by (2, 1, 2).
        scale /= glm::mix(parentScale, Vector3(1), glm::equal(parentScale, Vector3(0)));
    }
    if (position == transform.LocalPosition() && rotation == transform.LocalRotation() &&
        scale == transform.LocalScale()) {
        return false;
    }
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
    return true;
}

} // namespace

// The mode is stored on this canvas even when it is nested, but the getters ask the root, so it
// takes effect once this canvas is a root itself.
void Canvas::SetRenderMode(RenderMode mode) {
    m_renderMode = mode;
    FitToScreen();
}

Camera* Canvas::WorldCamera() const {
    return RootCanvas().m_camera.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_camera = camera;
    FitToScreen();
}

Camera* Canvas::EventCamera() const {
    return RootCanvas().RootEventCamera();
}

// Meant for a root. An overlay has no camera, and camera mode returns the set camera or null. A
// world canvas falls back on the cameras of the scene drawer when none was set.
Camera* Canvas::RootEventCamera() const {
    if (m_renderMode == RenderMode::Overlay) {
        return nullptr;
    }
    if (m_camera || m_renderMode == RenderMode::Camera) {
        return m_camera.Get();
    }
    // Searched from the back, so the last camera in the list that draws this canvas wins over
    // earlier ones.
    const std::vector<Camera*>& cameras = GetSceneDrawer().Cameras();
    const auto last = std::find_if(cameras.rbegin(), cameras.rend(),
                                   [&](const Camera* camera) { return Renderer::IsDrawnBy(camera); });
    return last != cameras.rend() ? *last : Camera::Main();
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* above = CanvasAbove(*this);
    return above != nullptr ? above->RootCanvas() : *this;
}

float Canvas::ScaleFactor() const {
    return RootCanvas().RootScaleFactor();
}

float Canvas::RootScaleFactor() const {
    if (m_renderMode == RenderMode::World || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    // The smaller ratio makes the reference fit on both axes. A 540x1200 screen with a 1080x1920
    // reference gives 0.5 and 0.625, so 0.5. The lower bound of 1 pixel keeps the scale above
    // zero, since `PlaceOnScreen` divides by it.
    const Vector2 ratio = glm::max(GetScreen().Size(), Vector2(1)) / referenceResolution;
    return std::min(ratio.x, ratio.y);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : PerRuntime<LiveCanvases>().all) {
        canvas->FitToScreen();
    }
    // Comes after the fits, so that layouts are computed from the new canvas sizes.
    RebuildPendingLayouts();
}

void Canvas::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    Camera* camera = EventCamera();
    if (!IsActiveAndEnabled() || !IsDrawnBy(camera) || (camera != nullptr && !camera->IsActiveAndEnabled())) {
        return;
    }
    const auto inherited = InheritedState(camera != nullptr ? camera->WorldToScreen() : Matrix4(1), false);
    if (!inherited) {
        return;
    }
    // `results` may already hold hits from other canvases; the reversal below must touch this
    // canvas's part alone.
    const std::size_t first = results.size();
    Walk(Owner(), *inherited, [&](const UIComponent& component, const CanvasState& state) {
        // An object is listed once however many of its components are hit. Its components are
        // visited one after another, so looking at the last result is enough.
        const bool isListed = results.size() > first && results.back().object.Get() == &component.Owner();
        if (!component.IsRaycastTarget() || isListed || (state.clip && !state.clip->Contains(pointer.position)) ||
            !component.GetRectTransform().ContainsScreenPoint(pointer.position, camera)) {
            return;
        }
        // `value` throws on an empty result, so this relies on a point that passed the test above
        // having a place in the world.
        const Vector3 world = component.GetRectTransform().ScreenToWorldPoint(pointer.position, camera).value();
        results.push_back({.object = &component.Owner(),
                           .module = this,
                           .camera = camera,
                           .isUI = true,
                           .sortingLayer = sortingLayer,
                           .sortingOrder = sortingOrder,
                           .distance = camera != nullptr ? camera->WorldToScreenPoint(GetTransform().Position()).z : 0,
                           .worldPosition = world,
                           .worldNormal = {0, 0, -1},
                           .screenPosition = pointer.position});
    });
    // What is drawn last lies on top.
    std::ranges::reverse(std::span(results).subspan(first));
    // The index counts through the whole list: after three hits from other canvases, the topmost
    // hit here gets 3.
    for (std::size_t i = first; i < results.size(); ++i) {
        results[i].index = static_cast<int>(i);
    }
}

// A screen canvas belongs to exactly one camera, and an overlay to the null camera. In the world
// the root's own renderer test decides, also for nested canvases.
bool Canvas::IsDrawnBy(const Camera* camera) const {
    const Canvas& root = RootCanvas();
    return root.m_renderMode == RenderMode::World ? root.Renderer::IsDrawnBy(camera) : camera == root.RootEventCamera();
}

void Canvas::Draw(DrawList& list, const Matrix4& worldToScreen) {
    // A nested canvas without its own sorting draws nothing here, as the walk of the canvas above
    // already reaches it.
    const auto inherited = IsDrawnAlone() ? InheritedState(worldToScreen, true) : std::nullopt;
    if (!inherited) {
        return;
    }
    const std::optional<Rect> outerClip = list.Clip();
    Walk(Owner(), *inherited, [&](UIComponent& component, const CanvasState& state) {
        auto* graphic = As<Graphic>(component);
        // This skips one graphic while its children are still visited, unlike a tint of alpha
        // zero, which ends the branch in `Walk`.
        if (graphic == nullptr || graphic->color.a <= 0) {
            return;
        }
        const Color materialTint = graphic->material ? graphic->material->GetColor(Material::kColor) : Color();
        list.SetMatrix(state.worldToScreen * graphic->GetTransform().LocalToWorld());
        list.SetClip(state.clip);
        graphic->Draw(list, graphic->color * materialTint * state.tint);
    });
    list.SetClip(outerClip);
}

void Canvas::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("renderMode", m_renderMode);
    fields("camera", m_camera);
    fields("referenceResolution", referenceResolution);
    fields("referencePixelsPerUnit", referencePixelsPerUnit);
    fields("planeDistance", planeDistance);
    fields("overrideSorting", overrideSorting);
    fields("receivesInput", receivesInput);
}

void Canvas::OnAttached() {
    // `GetRectTransform` casts without a check, so the object must have a `RectTransform` from
    // here on.
    EnsureRectTransform(Owner());
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    SetListed(true);
    PerRuntime<LiveCanvases>().all.push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    Renderer::OnDisable();
    SetListed(false);
    std::erase(PerRuntime<LiveCanvases>().all, this);
}

void Canvas::OnParentChanged() {
    // A root may have become nested and needs its own placement back, or a nested canvas may have
    // become a root and needs a fit.
    FitToScreen();
}

/// Nothing while a canvas above is disabled. A canvas that is sorted by itself leaves the masks around it behind.
std::optional<CanvasState> Canvas::InheritedState(const Matrix4& worldToScreen, bool drawing) const {
    CanvasState state{.worldToScreen = worldToScreen, .drawing = drawing};
    for (const Canvas* above = CanvasAbove(*this); above != nullptr; above = CanvasAbove(*above)) {
        if (!above->Enabled()) {
            return std::nullopt;
        }
    }
    // Starts above the canvas's own object, because `Walk` applies that one's effects itself; a
    // tint would otherwise count twice.
    for (const SceneObject* ancestor = Owner().Parent(); ancestor != nullptr; ancestor = ancestor->Parent()) {
        ApplyEffects(*ancestor, state);
    }
    state.clip.reset();
    return state;
}

void Canvas::FitToScreen() {
    if (m_renderMode == RenderMode::World || !IsRootCanvas()) {
        RestoreOwnPlacement();
        return;
    }
    // A canvas that was never fitted is left alone while inactive. One already fitted keeps
    // following the screen.
    if (!m_ownPlacement && !IsActiveAndEnabled()) {
        return;
    }
    if (m_restingFit && *m_restingFit == ReadFitInputs()) {
        return;
    }
    // The inputs are remembered just when a fit found nothing to do. After a resize the first fit
    // moves the rectangle, the second changes nothing and records the inputs, and the third is
    // skipped.
    if (PlaceOnScreen()) {
        m_restingFit.reset();
    } else {
        m_restingFit = ReadFitInputs();
    }
}

bool Canvas::PlaceOnScreen() {
    RectTransform& rect = GetRectTransform();
    // Saved at the first fit alone; a later save would store fitted values in place of the
    // original ones.
    if (!m_ownPlacement) {
        m_ownPlacement = {rect.AnchorMin(),        rect.AnchorMax(), rect.Pivot(),
                          rect.AnchoredPosition(), rect.SizeDelta(), rect.LocalScale()};
    }
    // This is the root, so the root's answers need no search for it.
    const float scale = RootScaleFactor();
    // The 540x1200 screen at scale 0.5 becomes 1080x2400 units.
    const Vector2 size = glm::max(GetScreen().Size(), Vector2(1)) / scale;
    bool changed = false;
    // With both anchors in one point, the size delta is the size itself. The pivot is centered
    // because the placing below puts the pivot at the center of the view. That placing comes last,
    // so it settles the position whatever the anchors did to it.
    if (const Vector2 middle(0.5f);
        rect.SizeDelta() != size || rect.Pivot() != middle || rect.AnchorMin() != rect.AnchorMax()) {
        rect.SetAnchors(middle, middle);
        rect.SetPivot(middle);
        rect.SetSizeDelta(size);
        changed = true;
    }
    // Scaled so that the canvas height fills the view at `planeDistance`: a visible height of 10
    // over 2400 units gives about 0.0042.
    if (const Camera* camera = RootEventCamera()) {
        const Transform& eye = camera->GetTransform();
        changed |= PlaceInWorld(rect, eye.Position() + eye.Rotation() * Vector3(0, 0, planeDistance), eye.Rotation(),
                                Vector3(VisibleHeight(*camera, planeDistance) / size.y));
    } else {
        // For an overlay one world unit is one pixel, with the center at half the screen size.
        changed |= PlaceInWorld(rect, {GetScreen().Size() / 2.0f, 0}, {}, Vector3(scale));
    }
    return changed;
}

// Anything new that `PlaceOnScreen` reads must be added here too, or a change of it would go
// unnoticed while the canvas rests. The pointers are stored for comparison and not followed later.
Canvas::FitInputs Canvas::ReadFitInputs() const {
    const RectTransform& rect = GetRectTransform();
    const Camera* camera = RootEventCamera();
    const Transform* eye = camera != nullptr ? &camera->GetTransform() : nullptr;
    return {.renderMode = m_renderMode,
            .screenSize = GetScreen().Size(),
            .referenceResolution = referenceResolution,
            .planeDistance = planeDistance,
            .camera = camera,
            .orthographic = camera != nullptr && camera->orthographic,
            .orthographicSize = camera != nullptr ? camera->orthographicSize : 0,
            .fieldOfView = camera != nullptr ? camera->fieldOfView : 0,
            .eye = eye,
            .eyeVersion = eye != nullptr ? eye->PlacementVersion() : 0,
            .rect = &rect,
            .placementVersion = rect.PlacementVersion(),
            .anchorMin = rect.AnchorMin(),
            .anchorMax = rect.AnchorMax(),
            .pivot = rect.Pivot(),
            .sizeDelta = rect.SizeDelta()};
}

void Canvas::RestoreOwnPlacement() {
    m_restingFit.reset();
    // Taking the placement out makes repeated calls harmless. World and nested canvases come here
    // in each update, and would otherwise be thrown back to the old placement whenever something
    // moved them.
    if (const auto own = std::exchange(m_ownPlacement, std::nullopt)) {
        RectTransform& rect = GetRectTransform();
        rect.SetLocalPosition({});
        rect.SetLocalRotation({});
        rect.SetLocalScale(own->scale);
        rect.SetAnchors(own->anchorMin, own->anchorMax);
        rect.SetPivot(own->pivot);
        rect.SetSizeDelta(own->sizeDelta);
        // Set last, so that the changes of anchors, pivot and size before it cannot shift the
        // final position.
        rect.SetAnchoredPosition(own->position);
    }
}

} // namespace Host
