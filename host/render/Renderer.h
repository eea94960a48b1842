#pragma once

#include "host/Math.h"
#include "host/render/DrawList.h"
#include "host/scene/Component.h"

namespace Host {

class Camera;
class Material;

/// A component that draws. A camera draws its renderers by sorting layer, then sorting order, then from far to near.
class Renderer : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    BlendMode blend = BlendMode::Alpha;
    /// Whether the nearest `RectMask` among the ancestors cuts it.
    bool masked = false;
    /// Properties for the components around it; drawing does not read them. Both may be null. The material may be
    /// shared with other renderers, while the block holds this renderer's own overrides.
    std::shared_ptr<Material> material, propertyBlock;

    /// Also known for a template.
    [[nodiscard]] Bounds GetBounds() const;
    [[nodiscard]] virtual Bounds LocalBounds() const { return {}; }

    /// Null stands for the overlay, which is drawn after all cameras, in screen pixels.
    [[nodiscard]] virtual bool IsDrawnBy(const Camera* camera) const;
    /// The list's matrix is set to the object's own space.
    virtual void Draw(DrawList& list, const Matrix4& worldToScreen) = 0;

    void Describe(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SceneDrawer;

    int m_drawerIndex = -1;
};

/// A rectangle around its object's origin, outside of which masked renderers below it are not drawn.
class RectMask : public Component {
public:
    Vector2 size{1};

    void Describe(Fields& fields) override;
};

} // namespace Host
