#include "host/render/Sprite.h"

#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "support/Files.h"
#include "support/Numbers.h"

namespace Host {
namespace {

constexpr int kLargestSide = 8192;

int BigEndianAt(std::string_view bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(offset, 4)) {
        value = value << 8 | static_cast<std::uint8_t>(byte);
    }
    return static_cast<int>(value);
}

int SvgLength(std::string_view tag, const std::string& attribute) {
    const std::size_t at = tag.find(" " + attribute + "=");
    if (at == std::string_view::npos || at + attribute.size() + 3 > tag.size()) {
        return 0;
    }
    const std::string_view value = tag.substr(at + attribute.size() + 3);
    return Support::CeilToInt(Support::Parse<float>(value.substr(0, value.find_first_of("p\"'"))).value_or(0));
}

} // namespace

std::shared_ptr<Texture> Texture::FromEncoded(std::string bytes) {
    auto texture = std::make_shared<Texture>();
    if (bytes.starts_with("\x89PNG") && bytes.size() >= 24) {
        texture->m_size = {BigEndianAt(bytes, 16), BigEndianAt(bytes, 20)};
    } else if (const std::size_t start = bytes.find("<svg"); start != std::string::npos) {
        const std::string_view tag = std::string_view(bytes).substr(start, bytes.find('>', start) - start);
        texture->m_size = {SvgLength(tag, "width"), SvgLength(tag, "height")};
        texture->m_isVector = true;
    }
    texture->m_encoded = std::move(bytes);
    return texture->m_size == glm::clamp(texture->m_size, 1, kLargestSide) ? texture : nullptr;
}

std::shared_ptr<Texture> Texture::FromSize(Vector2Int size) {
    auto texture = std::make_shared<Texture>();
    texture->m_size = glm::clamp(size, 1, kLargestSide);
    texture->m_pixels.resize(static_cast<std::size_t>(texture->m_size.x) * texture->m_size.y * 4);
    return texture;
}

float Texture::RasterScale(float magnification) const {
    if (!m_isVector) {
        return 1;
    }
    // Neither so small that the picture turns to mush, nor larger than any screen.
    constexpr float kSmallestSide = 24;
    constexpr float kLargestSide = 2560;
    const auto side = static_cast<float>(std::max(m_size.x, m_size.y));
    const float wanted = std::max(magnification, kSmallestSide / side);
    return std::min(std::exp2(std::ceil(std::log2(wanted) * 4) / 4), kLargestSide / side);
}

std::vector<std::uint8_t>& Texture::EditPixels() {
    ++m_version;
    return m_pixels;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->m_texture = std::move(texture);
    return sprite;
}

void Sprite::Describe(Fields& fields) {
    fields("image", image);
    fields("pivot", pivot);
    fields("border", border);
    fields("pixelsPerUnit", pixelsPerUnit);
}

void Sprite::OnLoaded() {
    if (pixelsPerUnit <= 0) {
        throw ContentError("pixelsPerUnit", "expected a number above 0");
    }
    if (!image.empty() && image != ResourcePath()) {
        const auto source = GetResources().Load<Sprite>(image);
        m_texture = source ? source->m_texture : nullptr;
    } else {
        for (const char* extension : {".png", ".svg"}) {
            if (const auto file = GetResources().FindFile(ResourcePath() + extension)) {
                m_texture = Texture::FromEncoded(Support::ReadFile(*file).value_or(""));
            }
        }
    }
    if (!m_texture) {
        throw ContentError("image", "expected a PNG picture, or an SVG picture with a width and a height");
    }
}

} // namespace Host
