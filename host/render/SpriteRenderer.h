#pragma once

#include "host/render/Renderer.h"
#include "host/render/Sprite.h"

#include <optional>

namespace Host {

/// Draws a sprite at its pivot. At a size other than the sprite's own it is stretched, or sliced if it has a border.
class SpriteRenderer : public Renderer {
public:
    AssetPtr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

    /// The sprite's own size until one is set.
    [[nodiscard]] Vector2 Size() const;
    void SetSize(Vector2 size) { m_size = size; }
    /// The size that was set, if one was.
    [[nodiscard]] std::optional<Vector2> GivenSize() const { return m_size; }

    [[nodiscard]] Bounds LocalBounds() const override;
    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    [[nodiscard]] Rect LocalRect() const;

    std::optional<Vector2> m_size;
};

} // namespace Host
