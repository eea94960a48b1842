#pragma once

#include "host/Math.h"
#include "host/assets/Stored.h"
#include "support/OrderedMap.h"

#include <string>
#include <vector>

namespace Host {

class Sprite;

/// A bag of named properties. There are no shaders: whatever draws with a material reads the properties it knows.
/// A property exists once content or code has set it; a missing one reads as zero.
class Material : public Asset {
public:
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kColor = "_Color";

    std::string shader;

    [[nodiscard]] bool HasProperty(const std::string& name) const;

    [[nodiscard]] float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    [[nodiscard]] int GetInt(const std::string& name) const;
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    [[nodiscard]] Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 value) { m_vectors[name] = value; }
    /// Colours are kept as vectors. A missing one is white.
    [[nodiscard]] Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color color) { SetVector(name, {color.r, color.g, color.b, color.a}); }
    [[nodiscard]] AssetPtr<Sprite> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, AssetPtr<Sprite> picture) { m_textures[name] = std::move(picture); }
    [[nodiscard]] Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset) { m_textureOffsets[name] = offset; }

    [[nodiscard]] bool IsKeywordEnabled(const std::string& keyword) const;
    void SetKeyword(const std::string& keyword, bool enabled);

    void Describe(Fields& fields) override;

private:
    Support::OrderedMap<std::string, float> m_floats;
    Support::OrderedMap<std::string, Vector4> m_vectors;
    Support::OrderedMap<std::string, AssetPtr<Sprite>> m_textures;
    Support::OrderedMap<std::string, Vector2> m_textureOffsets;
    std::vector<std::string> m_keywords;
};

} // namespace Host
