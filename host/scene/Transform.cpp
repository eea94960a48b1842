/*
 * The local position, rotation and scale are the truth; the world matrix, rotation and scale are
 * caches worked out from them and the parent when read. A setter marks the caches stale for the
 * transform and all below it, and the next read refreshes them up the chain of parents as far as
 * needed. World setters convert to local values first and then use the local setters. `SetParent`
 * relinks the object, restores the world placement if asked, and only then sends the notices.
 */
#include "host/scene/Transform.h"

#include "host/scene/World.h"
#include "support/Algorithms.h"

#include <atomic>
#include <optional>

namespace Host {
namespace {

// An axis with divisor 0 gives 0 instead of infinity: (6, 4, 5) by (2, 0, 5) is (3, 0, 1).
Vector3 DivideOrZero(Vector3 value, Vector3 divisor) {
    for (int axis = 0; axis < 3; ++axis) {
        value[axis] = divisor[axis] != 0 ? value[axis] / divisor[axis] : 0;
    }
    return value;
}

struct WorldPlacement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// `to` is the index in the finished list: moving 0 to 2 in A B C D gives B C A D.
template <class T>
void MoveElement(std::vector<T>& list, int from, int to) {
    T element = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(element));
}

} // namespace

void Transform::SetLocalPosition(Vector3 position) {
    m_position = position;
    Invalidate();
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    m_rotation = rotation;
    Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
    m_scale = scale;
    Invalidate();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    RefreshWorldParts();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // The conjugate undoes the parent's rotation only while that has unit length.
    SetLocalRotation(m_parent != nullptr ? glm::conjugate(m_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    RefreshWorldParts();
    return m_lossyScale;
}

void Transform::RefreshWorldParts() const {
    if (std::exchange(m_worldPartsStale, false)) {
        m_worldRotation = m_parent != nullptr ? m_parent->Rotation() * m_rotation : m_rotation;
        // The scales multiply axis by axis, without regard to rotations in between, so this can
        // differ from the scale within the matrix.
        m_lossyScale = m_parent != nullptr ? m_parent->LossyScale() * m_scale : m_scale;
    }
}

std::uint64_t Transform::NewPlacementVersion() {
    // One counter serves all transforms, so no two changes share a number. It starts at 1, and
    // relaxed order is enough since only uniqueness counts.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A change reaches the transforms below it only while their cached placement is fresh, so it is made fresh here.
std::uint64_t Transform::PlacementVersion() const {
    (void)LocalToWorld();
    RefreshWorldParts();
    return m_placementVersion;
}

const Matrix4& Transform::LocalToWorld() const {
    if (m_stale) {
        const Matrix4 local = Compose(m_position, m_rotation, m_scale);
        m_localToWorld = m_parent != nullptr ? m_parent->LocalToWorld() * local : local;
        m_stale = false;
    }
    return m_localToWorld;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the placement from the outermost parent inwards, at each level first the position,
    // then the rotation, then the scale. With position 1, scale 2 and no rotation, 5 becomes (5 -
    // 1) / 2 = 2. No matrix is inverted, so a scale of 0 does no harm.
    const Vector3 inParent = m_parent != nullptr ? m_parent->InverseTransformPoint(world) : world;
    return DivideOrZero(glm::conjugate(m_rotation) * (inParent - m_position), m_scale);
}

void Transform::SetParent(Transform* parent, Keep keep) {
    SceneObject& object = Owner();
    if (parent == m_parent || object.m_dying) {
        return;
    }
    // Tested before anything is unlinked, so a throw leaves the tree as it was. `IsChildOf` counts
    // the transform itself, which rules out self-parenting too.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        throw Support::InvalidOperationException("\"" + object.Name() + "\" cannot become its own descendant.");
    }
    // Held as `Ref`s because the notices below may destroy either parent; each is tested again
    // before it is told.
    const Ref<SceneObject> oldParent = object.Parent();
    const Ref<SceneObject> newParent = parent != nullptr ? &parent->Owner() : nullptr;
    // Only a root is linked to a scene, and finding it walks up to the object's present root.
    Scene* scene = nullptr;
    if (parent == nullptr) {
        scene = object.GetScene();
        // A part of a template has no scene, so it becomes a root of the active one.
        scene = scene != nullptr ? scene : &GetWorld().ActiveScene();
    }
    // A local move needs none of the world placement.
    std::optional<WorldPlacement> kept;
    if (keep == Keep::World) {
        kept = {Position(), Rotation(), LossyScale()};
    }

    // Kept until the notices are over, as it may be the object's only owner.
    const std::shared_ptr<SceneObject> self = object.Unlink();
    object.Link(parent, scene, self);
    if (kept) {
        SetRotation(kept->rotation);
        // A world scale of 6 under a parent of 3 becomes 2. Where the parent's scale is 0 the
        // world scale cannot be kept, and the local one becomes 0.
        SetLocalScale(parent != nullptr ? DivideOrZero(kept->scale, parent->LossyScale()) : kept->scale);
        SetPosition(kept->position);
    }

    NotifyParentChanged();
    object.UpdateActive();
    for (const Ref<SceneObject>& changed : {oldParent, newParent}) {
        if (changed) {
            changed->NotifyChildrenChanged();
        }
    }
}

Transform& Transform::Root() {
    return m_parent != nullptr ? m_parent->Root() : *this;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (m_parent != nullptr && m_parent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw Support::ArgumentOutOfRangeException("\"" + Name() + "\" has no child " + std::to_string(index) + ".");
    }
    return *m_children[index];
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (Transform* child : m_children) {
        if (child->Name() != path.substr(0, slash) || child->Owner().m_doomed) {
            continue;
        }
        // A child that matches the first name but lacks the rest does not end the search: with two
        // children "Arm", "Arm/Hand" is found under the second if the first has no "Hand".
        if (Transform* found = slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    return m_parent != nullptr ? Support::IndexOf(m_parent->m_children, this) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (m_parent == nullptr) {
        return;
    }
    const int from = SiblingIndex();
    // An index out of range means the nearest end: among three children, 7 becomes 2 and -1
    // becomes 0.
    const int to = std::clamp(index, 0, m_parent->ChildCount() - 1);
    if (from != to) {
        MoveElement(m_parent->m_children, from, to);
        m_parent->Owner().NotifyChildrenChanged();
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Transform::CopyPlacement(const Transform& other) {
    m_position = other.m_position;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    Invalidate();
}

// Whatever lies below a stale transform is stale already, for the matrix and the world parts alike.
void Transform::Invalidate() {
    // Stopping at a transform that is stale in both parts keeps a run of setters cheap: until
    // something reads the placement, only the first walks the subtree and takes a new version.
    if (!m_stale || !m_worldPartsStale) {
        m_stale = m_worldPartsStale = true;
        m_placementVersion = NewPlacementVersion();
        for (Transform* child : m_children) {
            child->Invalidate();
        }
    }
}

void Transform::NotifyParentChanged() {
    // A notice may destroy this transform or change its children, hence this test and the loop by
    // index that reads the size anew each time.
    if (IsExpired()) {
        return;
    }
    Owner().NotifyParentChanged();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->NotifyParentChanged();
    }
}

} // namespace Host
