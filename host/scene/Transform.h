#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Host {

/// What stays as it is when an object gets another parent.
enum class Keep { World, Local };

/// An object's placement, and its place in the hierarchy. Every object has exactly one: adding a component that derives
/// from this replaces it.
class Transform : public Component {
public:
    [[nodiscard]] Vector3 LocalPosition() const { return m_position; }
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Quaternion LocalRotation() const { return m_rotation; }
    void SetLocalRotation(Quaternion rotation);
    [[nodiscard]] Vector3 LocalScale() const { return m_scale; }
    void SetLocalScale(Vector3 scale);
    [[nodiscard]] Vector3 LocalEulerAngles() const { return ToEuler(m_rotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    [[nodiscard]] Vector3 Position() const { return LocalToWorld()[3]; }
    void SetPosition(Vector3 position);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    [[nodiscard]] Vector3 LossyScale() const;
    /// Turns about the object's own axes.
    void Rotate(Vector3 degrees) { SetLocalRotation(m_rotation * FromEuler(degrees)); }

    /// A number that moves on whenever the placement in the world may have changed since it was last read: this
    /// transform's own, an ancestor's, or a change of parent. Something that follows a placement compares it with the
    /// number it read before. No two transforms ever share a number, so one that was made where another was freed is
    /// not taken for it.
    [[nodiscard]] std::uint64_t PlacementVersion() const;

    [[nodiscard]] const Matrix4& LocalToWorld() const;
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const { return MultiplyPoint(LocalToWorld(), local); }
    /// An axis that is scaled to nothing gives 0.
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

    [[nodiscard]] Transform* Parent() const { return m_parent; }
    /// Null makes it a root. The object becomes the last child. Throws for a parent inside its own subtree.
    void SetParent(Transform* parent, Keep keep = Keep::World);
    [[nodiscard]] Transform& Root();
    /// True for itself too.
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    /// Copy the list before doing anything that may change it.
    [[nodiscard]] const std::vector<Transform*>& Children() const { return m_children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// Throws for an index out of range.
    [[nodiscard]] Transform& GetChild(int index) const;
    /// A child by name, or a descendant by a path such as "Body/Title". Inactive ones are found too.
    [[nodiscard]] Transform* Find(std::string_view path) const;

    [[nodiscard]] int SiblingIndex() const;
    /// The index is clamped.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    /// For a subclass that derives the position from other values, and must follow when it is set directly.
    virtual void OnLocalPositionSet() {}

private:
    friend class ObjectBuilder;
    friend class SceneObject;

    void CopyPlacement(const Transform& other);
    void Invalidate();
    void RefreshWorldParts() const;
    static std::uint64_t NewPlacementVersion();
    void NotifyParentChanged();

    Vector3 m_position;
    Quaternion m_rotation;
    Vector3 m_scale{1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    mutable Matrix4 m_localToWorld;
    mutable bool m_stale = true;
    /// The world rotation and scale are asked for apart from the matrix, and kept apart from it.
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_lossyScale{1};
    mutable bool m_worldPartsStale = true;
    std::uint64_t m_placementVersion = NewPlacementVersion();
};

} // namespace Host
