#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Host {

/// A picture as the back end needs it: a PNG or SVG file, the bytes of one, or plain pixels.
class Texture : public Support::Object {
public:
    /// Null when it is no picture that we can size.
    [[nodiscard]] static std::shared_ptr<Texture> FromEncoded(std::string bytes);
    /// Transparent at first.
    [[nodiscard]] static std::shared_ptr<Texture> FromSize(Vector2Int size);

    [[nodiscard]] Vector2Int Size() const { return m_size; }
    /// A vector picture is rasterised at the size at which it is shown.
    [[nodiscard]] bool IsVector() const { return m_isVector; }
    /// How much a picture is enlarged when it is rasterised to be shown at that magnification: 1 for pixels, and for a
    /// vector picture a quarter of an octave at a time, so that a picture that pulses is rasterised once.
    [[nodiscard]] float RasterScale(float magnification) const;
    [[nodiscard]] const std::string& Encoded() const { return m_encoded; }

    /// RGBA bytes, top row first; empty for an encoded picture.
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    /// The same, to be changed before the frame is drawn.
    [[nodiscard]] std::vector<std::uint8_t>& EditPixels();
    [[nodiscard]] int Version() const { return m_version; }

private:
    Vector2Int m_size;
    bool m_isVector = false;
    std::string m_encoded;
    std::vector<std::uint8_t> m_pixels;
    int m_version = 0;
};

/// A picture with its pivot and its size in the world. A bare .svg or .png file is a sprite with the defaults; a JSON
/// file of the same name beside it changes them.
class Sprite : public Asset {
public:
    [[nodiscard]] static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture);

    /// The picture's resource path, when it is not the sprite's own.
    std::string image;
    /// From (0, 0) at the lower left to (1, 1).
    Vector2 pivot{0.5f};
    /// The left, bottom, right and top margins that slicing does not stretch, in the picture's pixels.
    Vector4 border;
    float pixelsPerUnit = 128;

    [[nodiscard]] const Texture* GetTexture() const { return m_texture.get(); }
    [[nodiscard]] Vector2 PixelSize() const { return m_texture ? Vector2(m_texture->Size()) : Vector2(); }
    /// In world units.
    [[nodiscard]] Vector2 Size() const { return PixelSize() / pixelsPerUnit; }

    [[nodiscard]] bool IsImmutable() const override { return true; }
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    std::shared_ptr<const Texture> m_texture;
};

} // namespace Host
