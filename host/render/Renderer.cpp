/*
 * Registers renderers with the scene drawer while they are enabled, and answers where they are and
 * which cameras see them.
 */
#include "host/render/Renderer.h"

#include "host/assets/Fields.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/SceneObject.h"

namespace Host {

Bounds Renderer::GetBounds() const {
    return LocalBounds().Transformed(GetTransform().LocalToWorld());
}

bool Renderer::IsDrawnBy(const Camera* camera) const {
    // The layer number picks one bit of the mask: layer 3 is seen with mask 8. A null camera, the
    // overlay, gets no renderer by default.
    return camera != nullptr && (camera->cullingMask >> Owner().Layer() & 1) != 0;
}

void Renderer::Describe(Fields& fields) {
    fields("sortingLayer", sortingLayer);
    fields("sortingOrder", sortingOrder);
    fields("blend", blend);
    fields("masked", masked);
    fields("material", material);
}

void Renderer::OnEnable() {
    GetSceneDrawer().Add(*this);
}

void Renderer::OnDisable() {
    GetSceneDrawer().Remove(*this);
}

void RectMask::Describe(Fields& fields) {
    fields("size", size);
}

} // namespace Host
