#pragma once

#include "host/assets/Resources.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"

#include <string>

namespace Host {
class FieldReader;
template <class T>
struct FieldTraits;
} // namespace Host

namespace M3Core {

/// Names something of the content by its path, so that it is loaded only when it is used. Documents store it as
/// {"Path": "..."}; content may give the bare path.
struct HostObjectReferenceParent {
    std::string Path;

    [[nodiscard]] bool IsNullOrEmpty() const { return Path.empty(); }
    /// Whether `Path` names anything. A path that a document gave and that is no content name names nothing
    /// (`Host::FieldReader::NamesContent`), but is kept as it came, so that the document is stored as it came.
    [[nodiscard]] bool Names() const { return !IsNullOrEmpty() && !m_namesNothing; }
    /// Whether the content holds a document at `Path`, rather than a file of another kind or nothing. A look-up that
    /// fails for any reason finds nothing, since a path of a document may come from a server.
    [[nodiscard]] bool NamesADocument() const;

    void Read(const Host::Json& json, Host::FieldReader& reader);
    [[nodiscard]] Host::Json Write() const;

private:
    bool m_namesNothing = false;
};

/// T is an asset, a template's `SceneObject`, or a component on a template's root.
template <class T>
struct HostObjectReference : HostObjectReferenceParent {
    /// Null when nothing of that type is there, or the path names nothing (`Names`).
    [[nodiscard]] std::shared_ptr<const T> Get() const {
        if (!Names()) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Host::Asset, T>) {
            return Host::GetResources().Load<T>(Path);
        } else if constexpr (std::is_same_v<T, Host::SceneObject>) {
            return Support::Shared(Host::GetResources().LoadTemplate(Path));
        } else {
            const Host::SceneObject* root = Host::GetResources().LoadTemplate(Path);
            return root != nullptr ? Support::Shared(root->GetComponent<T>()) : nullptr;
        }
    }

    [[nodiscard]] static const std::type_info& GetReferenceType() { return typeid(T); }
};

/// Keeps what it loaded while that lives, so that a later `Get` need not look it up again.
template <class T>
struct CachedHostObjectReference : HostObjectReference<T> {
    [[nodiscard]] std::shared_ptr<const T> Get() const {
        if (auto kept = m_reference.lock()) {
            return kept;
        }
        auto loaded = HostObjectReference<T>::Get();
        m_reference = loaded;
        return loaded;
    }

private:
    mutable std::weak_ptr<const T> m_reference;
};

using GameHostObjectReference = HostObjectReference<Host::SceneObject>;
using SpriteReference = HostObjectReference<Host::Sprite>;
/// A texture is a picture like any other here.
using Texture2DReference = HostObjectReference<Host::Sprite>;
using DataAssetReference = CachedHostObjectReference<Host::Asset>;

} // namespace M3Core

template <class T>
struct Host::FieldTraits<M3Core::HostObjectReference<T>> {
    static void Read(M3Core::HostObjectReferenceParent& value, const Json& json, FieldReader& reader) {
        value.Read(json, reader);
    }
    static Json Write(const M3Core::HostObjectReferenceParent& value) { return value.Write(); }
};

template <class T>
struct Host::FieldTraits<M3Core::CachedHostObjectReference<T>> : Host::FieldTraits<M3Core::HostObjectReference<T>> {};
