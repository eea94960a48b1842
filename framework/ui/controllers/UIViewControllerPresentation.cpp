/*
 * Reads and changes the opacity, position and size of a view controller through the canvases that
 * UILayersController reports for its owner. PanelsOf collects the direct children of those
 * canvases afresh on each call; setters write to all of them, while getters reduce them to one
 * value. The screen variants convert by each canvas's scale or size, so one value suits canvases
 * that differ.
 */
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIViewController.h"
#include "host/render/Material.h"
#include "host/render/Screen.h"
#include "host/ui/Canvas.h"
#include "host/ui/UIComponent.h"

#include <limits>

namespace Orvane::GUIControl {

using Host::Material;
using Host::Vector2;

namespace {

/// A direct child of one of a controller's canvases.
struct Panel {
    Host::RectTransform& rect;
    const Host::Canvas& canvas;
};

// Children without a RectTransform are left out. The panels refer to live scene objects, so use
// the list at once and do not keep it.
std::vector<Panel> PanelsOf(const UIViewController& controller) {
    std::vector<Panel> panels;
    for (const Host::Canvas* canvas : UILayersController::GetCanvasFromElement(controller.Owner())) {
        for (Host::Transform* child : canvas->GetTransform().Children()) {
            if (auto* rect = Host::RectTransform::Of(child)) {
                panels.push_back({*rect, *canvas});
            }
        }
    }
    return panels;
}

/// A canvas that stretches inside another one has a size delta of zero.
Vector2 DivideOrZero(Vector2 value, Vector2 divisor) {
    // Each axis is tested by itself: (100, 50) divided by (200, 0) gives (0.5, 0).
    return {divisor.x != 0 ? value.x / divisor.x : 0, divisor.y != 0 ? value.y / divisor.y : 0};
}

} // namespace

std::vector<std::shared_ptr<Material>> UIViewController::Materials3d() const {
    std::vector<std::shared_ptr<Material>> materials;
    for (const auto& container : m_containers3d) {
        const auto* renderer = container ? container->GetComponent<Host::Renderer>() : nullptr;
        if (renderer != nullptr && renderer->material) {
            materials.push_back(renderer->material);
        }
    }
    return materials;
}

float UIViewController::Alpha() const {
    const auto* group = Owner().GetComponent<Host::CanvasGroup>();
    // The most opaque part decides: a group at 0.3 and a material at 0.8 give 0.8. With neither a
    // group nor a material the result is 0.
    float alpha = group != nullptr ? group->alpha : 0;
    for (const auto& material : Materials3d()) {
        alpha = std::max(alpha, material->GetColor(Material::kColor).a);
    }
    return alpha;
}

void UIViewController::SetAlpha(float alpha) {
    if (auto* group = Owner().GetComponent<Host::CanvasGroup>()) {
        group->alpha = alpha;
    }
    for (const auto& material : Materials3d()) {
        material->SetColor(Material::kColor, material->GetColor(Material::kColor).WithAlpha(alpha));
    }
}

Vector2 UIViewController::Position() const {
    const auto panels = PanelsOf(*this);
    // The first panel speaks for all, which holds after SetPosition because that puts every panel
    // at the same place.
    return panels.empty() ? Vector2() : Vector2(panels.front().rect.LocalPosition());
}

void UIViewController::SetPosition(Vector2 position) {
    for (const Panel& panel : PanelsOf(*this)) {
        panel.rect.SetLocalPosition({position, 0});
    }
}

Vector2 UIViewController::Size() const {
    const auto canvases = UILayersController::GetCanvasFromElement(Owner());
    Vector2 size;
    for (const Panel& panel : PanelsOf(*this)) {
        // Panels of further canvases do not count. A panel implies a canvas, so front() is never
        // reached with an empty list.
        if (&panel.canvas == canvases.front()) {
            size = glm::max(size, panel.rect.SizeDelta());
        }
    }
    return FixSize(size);
}

void UIViewController::SetSize(Vector2 size) {
    for (const Panel& panel : PanelsOf(*this)) {
        // A zero asks for the screen's extent on that axis: (0, 300) on a screen 1080 wide becomes
        // (1080, 300).
        panel.rect.SetSizeDelta(FixSize(size));
    }
}

Vector2 UIViewController::ScreenPosition() const {
    const auto panels = PanelsOf(*this);
    // Undoes SetScreenPosition: at a canvas scale of 2, a screen position of 100 is stored as 200
    // and read back as 100.
    return panels.empty() ? Vector2()
                          : DivideOrZero(Position(), UILayersController::GetCanvasScale(panels.front().canvas));
}

void UIViewController::SetScreenPosition(Vector2 position) {
    for (const Panel& panel : PanelsOf(*this)) {
        panel.rect.SetLocalPosition({position * UILayersController::GetCanvasScale(panel.canvas), 0});
    }
}

Vector2 UIViewController::ScreenSizeFactor() const {
    Vector2 factor;
    for (const Panel& panel : PanelsOf(*this)) {
        // The maximum is taken per axis, so x and y may come from different panels. A panel of 400
        // by 900 on a canvas of 800 by 1000 counts as (0.5, 0.9).
        factor =
            glm::max(factor, DivideOrZero(panel.rect.SizeDelta(), UILayersController::GetCanvasSize(panel.canvas)));
    }
    return factor;
}

void UIViewController::SetScreenSizeFactor(Vector2 factor) {
    for (const Panel& panel : PanelsOf(*this)) {
        // FixSize is not applied here, so a factor of 0 gives a size delta of 0 and not the
        // screen's size.
        panel.rect.SetSizeDelta(factor * UILayersController::GetCanvasSize(panel.canvas));
    }
}

Vector2 UIViewController::FixSize(Vector2 size) {
    for (const int axis : {Host::kHorizontal, Host::kVertical}) {
        // No positive float is smaller than denorm_min, so this holds for exact zeros alone; a
        // size of 0.001 is kept.
        if (std::abs(size[axis]) < std::numeric_limits<float>::denorm_min()) {
            size[axis] = Host::GetScreen().Size()[axis];
        }
    }
    return size;
}

} // namespace Orvane::GUIControl
