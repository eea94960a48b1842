/*
 * Lets callers move, draw, fade and recycle scene objects through view nodes, one node to an
 * object. Placement goes to the live object and into a cache, so a node that outlives its object
 * can still answer. Nodes form a tree of their own, in which drawing orders add up and Reparented
 * carries a change of parent down to the descendants. AddChild takes copies from the object pool
 * and Dispose hands them back, after which ViewReset restores what it captured at first.
 */
#include "engine/view/ViewTransform.h"

#include "engine/view/ObjectPool.h"
#include "host/Clock.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Shapes.h"
#include "host/render/SpriteRenderer.h"

namespace Vesk::View {
namespace {

/// Parents come first, so that each new node finds its parent's.
template <class Component>
void AddComponentRecursively(Host::SceneObject& object) {
    // Of also binds or captures at once, so an inactive object is ready without waiting for Awake.
    Component::Of(object);
    for (const Host::Transform* child : object.GetTransform().Children()) {
        AddComponentRecursively<Component>(child->Owner());
    }
}

/// Sets up a pooled object on its first spawn, and costs one search on later ones.
template <class Component>
Component& SetUpOnce(Host::SceneObject& object) {
    // The component on the topmost object stands for the whole copy: when it is found, the
    // descendants are not visited.
    if (auto* component = object.GetComponent<Component>()) {
        return *component;
    }
    AddComponentRecursively<Component>(object);
    return Component::Of(object);
}

// Follows the nodes' own parent links, not the scene's. A node without a parent is its own root.
const ITransform* RootOf(const ITransform& node) {
    return node.Parent() ? RootOf(*node.Parent()) : &node;
}

} // namespace

ViewTransform& ViewTransform::Of(Host::SceneObject& object) {
    ViewTransform& node = object.GetOrAddComponent<ViewTransform>();
    node.Bind();
    return node;
}

void ViewTransform::Bind() {
    // A second run would take the summed order for the node's own: a renderer made with 2 under a
    // parent at 5 is set to 7, and reading that back would give 12.
    if (std::exchange(m_isBound, true)) {
        return;
    }
    m_renderer = GetComponent<Host::Renderer>();
    m_spriteRenderer = GetComponent<Host::SpriteRenderer>();
    if (m_renderer) {
        m_sortingOrder = m_renderer->sortingOrder;
    }
    // A parent object without a node counts as none; GetChild or SetParent can make the link
    // later.
    const Host::SceneObject* parent = Owner().Parent();
    AssignParent(parent != nullptr ? parent->GetComponent<ViewTransform>() : nullptr);
}

Host::Vector3 ViewTransform::LocalPosition() const {
    // Each read refreshes the cache, which is why the fields are mutable.
    return IsValid() ? m_localPosition = GetTransform().LocalPosition() : m_localPosition;
}

void ViewTransform::SetLocalPosition(Host::Vector3 position) {
    if (IsValid()) {
        GetTransform().SetLocalPosition(position);
    }
    m_localPosition = position;
    Updated.Raise();
}

Host::Vector3 ViewTransform::Position() const {
    return IsValid() ? m_position = GetTransform().Position() : m_position;
}

void ViewTransform::SetPosition(Host::Vector3 position) {
    if (IsValid()) {
        GetTransform().SetPosition(position);
    }
    // Once the object is gone only this value changes; the cached local position does not follow.
    m_position = position;
    Updated.Raise();
}

Host::Vector3 ViewTransform::Scale() const {
    return IsValid() ? m_scale = GetTransform().LocalScale() : m_scale;
}

void ViewTransform::SetScale(Host::Vector3 scale) {
    if (IsValid()) {
        GetTransform().SetLocalScale(scale);
    }
    m_scale = scale;
    Updated.Raise();
}

Host::Vector3 ViewTransform::LossyScale() const {
    return IsValid() ? m_lossyScale = GetTransform().LossyScale() : m_lossyScale;
}

Host::Quaternion ViewTransform::Rotation() const {
    return IsValid() ? m_rotation = GetTransform().Rotation() : m_rotation;
}

void ViewTransform::SetRotation(Host::Quaternion rotation) {
    if (IsValid()) {
        GetTransform().SetRotation(rotation);
    }
    m_rotation = rotation;
    Updated.Raise();
}

void ViewTransform::Rotate(float x, float y, float z) {
    if (IsValid()) {
        GetTransform().Rotate({x, y, z});
    }
}

Host::Vector2 ViewTransform::Size() const {
    return m_spriteRenderer ? m_spriteRenderer->Size() : Host::Vector2(1);
}

void ViewTransform::SetSize(Host::Vector2 size) {
    if (m_spriteRenderer) {
        m_spriteRenderer->SetSize(size);
    }
}

void ViewTransform::FlipSprite(bool x, bool y) {
    if (m_spriteRenderer) {
        m_spriteRenderer->flipX = x;
        m_spriteRenderer->flipY = y;
    }
}

int ViewTransform::SortingOrder() const {
    // Summed on each call, so it is right even after a parent's order has changed.
    return m_sortingOrder + (m_parent ? m_parent->SortingOrder() : 0);
}

void ViewTransform::SetSortingOrder(int order) {
    // The order is relative to the parents. With 3 under a parent at 10 the renderer gets 13, and
    // since 3 is what is kept, a move under a parent at 20 gives 23.
    m_sortingOrder = order;
    if (m_renderer) {
        m_renderer->sortingOrder = SortingOrder();
    }
}

std::string ViewTransform::Name() const {
    return IsValid() ? Owner().Name() : std::string();
}

void ViewTransform::SetName(std::string name) {
    if (IsValid()) {
        Owner().SetName(std::move(name));
    }
}

bool ViewTransform::IsActive() const {
    // Also false while an object above is inactive, even right after Show.
    return IsValid() && Owner().ActiveInHierarchy();
}

void ViewTransform::Hide() {
    SetActive(false);
}

void ViewTransform::Show() {
    SetActive(true);
}

void ViewTransform::SetActive(bool active) {
    if (IsValid()) {
        Owner().SetActive(active);
    }
    Updated.Raise();
}

Support::Coroutine ViewTransform::Fade(float target, bool showBeforeFade, bool hideWhenFadeEnds, Host::Curve easing,
                                       float duration) {
    if (showBeforeFade) {
        Show();
    }
    // A node leaves its tree when it, or a node above it, goes back to the pool. Its next owner must not be faded.
    bool hasLeft = false;
    // Moves within the same tree let the fade go on. The flag sticks, so a node that left and came
    // back between two steps is still noticed.
    const auto watch = Reparented.Subscribe([&, root = RootOf(*this)] { hasLeft |= RootOf(*this) != root; });
    const Host::Color start = m_spriteRenderer ? m_spriteRenderer->color : Host::Color();
    // From alpha 1 to 0 over 0.5 seconds, a linear easing gives 0.5 after 0.25 seconds. A duration
    // of zero, or a node without a sprite, skips the loop and ends without a wait.
    for (float elapsed = 0; elapsed < duration && m_spriteRenderer;) {
        m_spriteRenderer->color =
            start.WithAlpha(Host::LerpUnclamped(start.a, target, Ease(easing, elapsed / duration)));
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
        // Ends without the final alpha and without Hide, which would otherwise strike the next
        // owner.
        if (hasLeft) {
            co_return;
        }
    }
    if (m_spriteRenderer) {
        // The loop stops before it draws the full duration, so the exact target is set here.
        m_spriteRenderer->color = start.WithAlpha(target);
    }
    if (hideWhenFadeEnds) {
        Hide();
    }
}

void ViewTransform::SetParent(ViewRef parent) {
    const Host::SceneObject* parentObject = parent ? parent->GetSceneObject() : nullptr;
    // An empty parent makes the node a root. One that was set but has lost its object is told
    // apart from that, and the node stays where it is.
    const bool parentIsGone = parent.Life().IsSet() && parentObject == nullptr;
    if (!IsValid() || parentIsGone) {
        return;
    }
    GetTransform().SetParent(parentObject != nullptr ? &parentObject->GetTransform() : nullptr, Host::Keep::World);
    AssignParent(parent);
}

int ViewTransform::ChildCount() const {
    return IsValid() ? GetTransform().ChildCount() : 0;
}

ViewRef ViewTransform::GetChild(int index) {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    ViewTransform& child = Of(GetTransform().GetChild(index).Owner());
    // The scene child may have had no node until now, or one linked elsewhere, so the link is made
    // to match the scene.
    child.AssignParent(this);
    return &child;
}

ViewRef ViewTransform::AddChild(const Host::SceneObject* viewTemplate) {
    if (viewTemplate == nullptr) {
        ViewTransform& node = Of(Host::SceneObject::Create("New Object", &GetTransform()));
        // Tells Dispose to destroy the object instead of returning it to a pool.
        node.m_isEmptyNode = true;
        return &node;
    }
    Host::SceneObject& object = Pooling::ObjectPool::Spawn(*viewTemplate, GetTransform());
    // Captured before the caller can move or fade the copy, so that the state kept is the one it
    // was first spawned with.
    SetUpOnce<ViewReset>(object);
    ViewTransform& child = SetUpOnce<ViewTransform>(object);
    // On later spawns the node is already bound and Dispose has cleared its parent, so nothing
    // else would link it.
    child.AssignParent(this);
    return &child;
}

void ViewTransform::Dispose() {
    if (IsValid()) {
        // Comes before the return to the pool, so that fades in this subtree stop and the
        // renderers drop the old parents' orders.
        AssignParent(nullptr);
        if (m_isEmptyNode) {
            Host::Destroy(&Owner());
        } else {
            Pooling::ObjectPool::Despawn(Owner());
        }
    }
    Disposed.Raise();
}

// The old parent is unsubscribed first, so the node listens to one parent at most. Assigning the
// same parent again leaves one subscription, but still raises Reparented.
void ViewTransform::AssignParent(ViewRef parent) {
    if (m_parent) {
        m_parent->Reparented.Remove(this, &ViewTransform::OnReparent);
    }
    m_parent = parent;
    OnReparent();
    if (m_parent) {
        m_parent->Reparented.Add(this, &ViewTransform::OnReparent);
    }
}

void ViewTransform::OnReparent() {
    // Writing the node's own order again recomputes the sum with the new parents. Raising
    // Reparented then makes each child node do the same, down the tree.
    SetSortingOrder(m_sortingOrder);
    Reparented.Raise();
}

void ViewTransform::OnDestroy() {
    // Fills the caches a last time through the getters, as the object may have moved with its
    // parents since the last read.
    m_localPosition = LocalPosition();
    m_position = Position();
    m_scale = Scale();
    m_lossyScale = LossyScale();
    m_rotation = Rotation();
    if (m_parent) {
        m_parent->Reparented.Remove(this, &ViewTransform::OnReparent);
    }
}

ViewReset& ViewReset::Of(Host::SceneObject& object) {
    ViewReset& reset = object.GetOrAddComponent<ViewReset>();
    reset.Capture();
    return reset;
}

void ViewReset::Capture() {
    // A later capture would record what an owner has changed as the original.
    if (std::exchange(m_hasCaptured, true)) {
        return;
    }
    m_originalLocalPosition = GetTransform().LocalPosition();
    m_originalScale = GetTransform().LocalScale();
    m_originalRotation = GetTransform().LocalRotation();
    m_particleSystem = Owner().GetComponent<Host::ParticleSystem>();
    m_trailRenderer = Owner().GetComponent<Host::TrailRenderer>();
    m_spriteRenderer = Owner().GetComponent<Host::SpriteRenderer>();
    m_originalAlpha = m_spriteRenderer ? m_spriteRenderer->color.a : 1;
}

void ViewReset::ResetRecursively() {
    const Host::SceneObject* parent = Owner().Parent();
    // Runs at each change of parent, but a move from the pool to a board stops here, as does a
    // move of a part within its copy.
    if (parent == nullptr || parent->Tag() != Pooling::kPoolTag) {
        return;
    }
    // Searched anew each time: a child that was here at the last return may be in use elsewhere by now. A reset
    // leaves the tree as it is, so the search need not list them first.
    Owner().ForEachComponentInChildren<ViewReset>([](ViewReset* reset) { reset->Reset(); }, Host::Inactive::Include);
}

void ViewReset::Reset() {
    // The search can reach a component that has not captured yet; resetting it would put its
    // object at the default position and scale.
    if (!m_hasCaptured) {
        return;
    }
    GetTransform().SetLocalPosition(m_originalLocalPosition);
    GetTransform().SetLocalScale(m_originalScale);
    GetTransform().SetLocalRotation(m_originalRotation);
    if (m_particleSystem) {
        m_particleSystem->Clear();
    }
    if (m_trailRenderer) {
        m_trailRenderer->Clear();
    }
    // A view that was faded out would stay invisible for its next owner.
    if (m_spriteRenderer) {
        m_spriteRenderer->color.a = m_originalAlpha;
    }
}

} // namespace Vesk::View
