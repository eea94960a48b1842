/*
 * Stores a shader's named values in separate maps by type, plus a list of enabled keywords.
 * Describe hands them all to Fields, and the getters look names up without adding them, falling
 * back to a default when a name is absent.
 */
#include "host/render/Material.h"

#include "host/assets/Fields.h"
#include "host/render/Sprite.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

namespace Host {

namespace {

// Returns a copy; unless the caller passes a fallback, a missing name yields an empty value, such
// as 0 for a float.
template <class T>
T ValueOr(const Support::OrderedMap<std::string, T>& values, const std::string& name, T fallback = {}) {
    const T* value = values.Find(name);
    return value != nullptr ? *value : fallback;
}

} // namespace

// Texture offsets and keywords do not count as properties here.
bool Material::HasProperty(const std::string& name) const {
    return m_floats.Contains(name) || m_vectors.Contains(name) || m_textures.Contains(name);
}

float Material::GetFloat(const std::string& name) const {
    return ValueOr(m_floats, name);
}

int Material::GetInt(const std::string& name) const {
    return Support::RoundToInt(GetFloat(name));
}

Vector4 Material::GetVector(const std::string& name) const {
    return ValueOr(m_vectors, name);
}

Color Material::GetColor(const std::string& name) const {
    // A missing colour is opaque white, which leaves a tint unchanged, whereas GetVector gives
    // zeros for the same name.
    const Vector4 channels = ValueOr(m_vectors, name, Vector4(1));
    return {channels.r, channels.g, channels.b, channels.a};
}

AssetPtr<Sprite> Material::GetTexture(const std::string& name) const {
    return ValueOr(m_textures, name);
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    return ValueOr(m_textureOffsets, name);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return Support::Contains(m_keywords, keyword);
}

void Material::SetKeyword(const std::string& keyword, bool enabled) {
    // Removing first keeps a keyword from being listed twice when it is enabled again.
    std::erase(m_keywords, keyword);
    if (enabled) {
        m_keywords.push_back(keyword);
    }
}

void Material::Describe(Fields& fields) {
    fields("shader", shader);
    fields("floats", m_floats);
    fields("vectors", m_vectors);
    fields("textures", m_textures);
    fields("textureOffsets", m_textureOffsets);
    fields("keywords", m_keywords);
}

} // namespace Host
