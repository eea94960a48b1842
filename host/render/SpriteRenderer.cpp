#include "host/render/SpriteRenderer.h"

#include "host/assets/Fields.h"

namespace Host {

Vector2 SpriteRenderer::Size() const {
    return m_size.value_or(sprite ? sprite->Size() : Vector2(1));
}

Rect SpriteRenderer::LocalRect() const {
    const Vector2 size = Size() * Vector2(flipX ? -1 : 1, flipY ? -1 : 1);
    const Vector2 corner = -size * sprite->pivot;
    return Rect::FromCorners(corner, corner + size);
}

Bounds SpriteRenderer::LocalBounds() const {
    return sprite ? Bounds{Vector3(LocalRect().Center(), 0), Vector3(glm::abs(Size()), 0)} : Bounds();
}

void SpriteRenderer::Draw(DrawList& list, const Matrix4&) {
    if (sprite) {
        list.AddSliced(*sprite, LocalRect(), color, 1 / sprite->pixelsPerUnit);
    }
}

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("sprite", sprite);
    fields("color", color);
    fields("flipX", flipX);
    fields("flipY", flipY);
    fields("size", m_size);
}

} // namespace Host
