/*
 * Keeps the tree of scene objects and tells components about changes of state. Links run through
 * the transforms, while ownership lies with the scene for a root and with the object's own m_self
 * for a child. A change of activity first sets the flags of the whole subtree, and then Refresh
 * compares each component's state with what it was last told and calls what is due. Destruction
 * with callbacks marks and finishes components, while Release cuts a tree apart without calling
 * them. Callbacks may change the tree, so the walks over it check their place after each visit.
 */
#include "host/scene/SceneObject.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/ObjectBuilder.h"
#include "host/scene/World.h"
#include "support/Algorithms.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace Host {
namespace {

// The index of a name is the number of its layer, so "Default" is 0 and "UI" is 5. An empty name
// marks a free number.
struct LayerNames {
    std::array<std::string, 32> names{"Default", "", "", "", "", "UI"};
};

/// Visits a list that the visits may change. It starts over when its place has moved, so a visit must be repeatable.
template <class List, class Visit>
void VisitChanging(const List& list, const Visit& visit) {
    for (std::size_t i = 0; i < list.size();) {
        auto* element = std::to_address(list[i]);
        visit(*element);
        // If visiting B in A, B, C removes A, place 1 now holds C. That is not B, so the walk
        // restarts at 0 and visits B once more before C. Only the address of the element is
        // compared, so one that has been destroyed is not touched.
        i = i < list.size() && std::to_address(list[i]) == element ? i + 1 : 0;
    }
}

/// What a memoized cast knows of one pair of wanted class and kind of component.
struct CastEntry {
    // Null marks a free place.
    void* (*cast)(Component&) = nullptr;
    const std::type_info* kind = nullptr;
    std::ptrdiff_t offset = 0;
    // Kept apart from the offset, because a match may lie at offset 0 and a failed cast is worth
    // remembering too.
    bool isMatch = false;
};

constexpr int kCastPlaceBits = 10;
constexpr std::size_t kCastPlaces = std::size_t{1} << kCastPlaceBits;
/// How many places after its first a pair may take when the first is another's.
constexpr std::size_t kCastRun = 8;

/// The pair's entry in the run of places that starts at `first`: its own, else a free one or, when the run is full,
/// the first, filled by casting anew. Kept out of line, so that the lookup of a pair in its first place stays small
/// enough to be inlined into the searches.
[[gnu::noinline]] CastEntry& LearnCast(std::array<CastEntry, kCastPlaces>& entries, std::size_t first,
                                       void* (*cast)(Component&), Component& component) {
    const std::type_info* kind = &typeid(component);
    CastEntry* entry = &entries[first];
    for (std::size_t step = 0; step < kCastRun; ++step) {
        // The run wraps around the end of the table: one that starts at 1020 covers 1020 to 1023
        // and then 0 to 3.
        CastEntry& place = entries[(first + step) % kCastPlaces];
        // Places are refilled but never freed, so a free one proves that the pair does not lie
        // further on.
        if ((place.cast == cast && place.kind == kind) || place.cast == nullptr) {
            entry = &place;
            break;
        }
    }
    // Skipped when the pair was found further along its run, so that only a new pair pays for the
    // cast.
    if (entry->cast != cast || entry->kind != kind) {
        auto* const base = reinterpret_cast<char*>(&component);
        void* match = cast(component);
        *entry = {cast, kind, match != nullptr ? static_cast<char*>(match) - base : 0, match != nullptr};
    }
    return *entry;
}

/// Casts as `cast` does, remembering where the wanted class lies within each kind of component. The layout of a kind
/// never changes, and a search casts every component it passes, where the full cast walks the class tree comparing
/// names. A pair of class and kind has a first place in a small table; when another pair holds it, the pair keeps to
/// a free place a little further on, so that two busy pairs of the same first place do not cast anew in turn.
void* MemoizedCast(void* (*cast)(Component&), Component& component) {
    // One table per thread, so that lookups need no lock.
    thread_local std::array<CastEntry, kCastPlaces> entries{};

    const std::type_info* kind = &typeid(component);
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(kind) ^ reinterpret_cast<std::uintptr_t>(cast) >> 4;
    // The shift by 54 keeps the top ten bits of the product, which gives a place from 0 to 1023.
    const std::size_t first = (key * 0x9E3779B97F4A7C15u) >> (64 - kCastPlaceBits);
    const CastEntry* entry = &entries[first];
    // Kinds are compared by address. Should one class have two type_info objects, it merely takes
    // two entries.
    if (entry->cast != cast || entry->kind != kind) {
        entry = &LearnCast(entries, first, cast, component);
    }
    return entry->isMatch ? reinterpret_cast<char*>(&component) + entry->offset : nullptr;
}

std::shared_ptr<SceneObject> NamedClone(const SceneObject& original) {
    auto clone = ObjectBuilder::Clone(original);
    clone->SetName(original.Name() + "(Clone)");
    return clone;
}

/// Gives a loose object the local placement that shows as the given world placement under `parent`.
void PlaceInWorld(Transform& transform, const Transform* parent, Vector3 position, Quaternion rotation) {
    transform.SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
    // A world rotation is the parent's times the local one, so the parent's is undone from the
    // left. For a unit quaternion the conjugate is the inverse.
    transform.SetLocalRotation(parent != nullptr ? glm::conjugate(parent->Rotation()) * rotation : rotation);
}

void PlaceClone(SceneObject& clone, const SceneObject& original, Transform* parent, Keep keep) {
    // With Keep::Local the clone already has the right placement, copied from the original.
    if (keep == Keep::World) {
        const Transform& source = original.GetTransform();
        const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3(1);
        PlaceInWorld(clone.GetTransform(), parent, source.Position(), source.Rotation());
        // A parent scale of zero on any axis cannot be divided by, so the clone then keeps its
        // copied local scale. Otherwise a world scale of 2 under a parent scaled by 4 becomes a
        // local 0.5.
        if (glm::all(glm::notEqual(parentScale, Vector3()))) {
            clone.GetTransform().SetLocalScale(source.LossyScale() / parentScale);
        }
    }
    ObjectBuilder::Place(clone, parent, keep);
}

} // namespace

// Gives the number of a layer and takes the first free number for a new name. In a fresh table the
// first new name becomes 1, and the fifth becomes 6, because 5 is "UI".
int LayerNamed(std::string_view name) {
    auto& names = PerRuntime<LayerNames>().names;
    if (!Support::Contains(names, name)) {
        const auto unused = std::ranges::find(names, "");
        if (unused == names.end()) {
            throw Support::InvalidOperationException("There are more than 32 layers.");
        }
        *unused = name;
    }
    return Support::IndexOf(names, name);
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    const auto object = MakeLoose(std::move(name));
    ObjectBuilder::Place(*object, parent);
    // The reference outlives the local pointer, because placing the object gave its parent link or
    // its scene an owning one.
    return *object;
}

// Each child goes with its parent, in their order.
SceneObject::~SceneObject() {
    if (m_transform != nullptr) {
        // The list is emptied before the children go. Resetting m_self gives up a child's hold on
        // itself, which destroys it unless somebody else still shares it.
        for (const Transform* child : std::exchange(m_transform->m_children, {})) {
            child->m_owner->m_self.reset();
        }
    }
}

std::shared_ptr<SceneObject> SceneObject::MakeLoose(std::string name) {
    auto object = std::make_shared<SceneObject>();
    object->m_name = std::move(name);
    // The transform comes first, so it is the front of m_components. ReplaceTransform relies on
    // that.
    object->Attach(Component::Create<Transform>());
    return object;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw Support::ArgumentOutOfRangeException("A layer is a number from 0 to 31.");
    }
    m_layer = layer;
}

void SceneObject::SetActive(bool active) {
    // The wish is kept even under an inactive parent, where it changes nothing yet and takes
    // effect once the parent is active.
    m_activeSelf = active;
    UpdateActive();
}

bool SceneObject::IsDoomed() const {
    // Being doomed is not written to the descendants, so each asks its way up.
    return m_doomed || m_dying || (Parent() != nullptr && Parent()->IsDoomed());
}

Scene* SceneObject::GetScene() const {
    // Only a root has m_scene set; a child finds its scene through its ancestors.
    return Parent() != nullptr ? Parent()->GetScene() : m_scene;
}

SceneObject* SceneObject::Parent() const {
    return m_transform->m_parent != nullptr ? m_transform->m_parent->m_owner : nullptr;
}

// Searches depth first, starting with this object and including inactive ones. A doomed child
// hides its whole subtree.
SceneObject* SceneObject::FindDescendant(std::string_view name) {
    if (m_name == name) {
        return this;
    }
    for (const Transform* childTransform : m_transform->m_children) {
        SceneObject* child = childTransform->m_owner;
        if (SceneObject* found = child->m_doomed ? nullptr : child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Component& SceneObject::AddComponent(const std::shared_ptr<Component>& component) {
    Attach(component);
    // On an active object this calls Awake, and OnEnable if the component is enabled, before the
    // caller gets it back.
    Refresh(*component);
    return *component;
}

// Without a visitor the first match ends the search. With one, the search goes on until a visit
// returns true, so a visitor that returns false throughout sees every match.
void* SceneObject::Search(Reach reach, Inactive inactive, Caster cast, const Visitor* visitor) const {
    for (const auto& component : m_components) {
        if (void* match = component->m_doomed ? nullptr : MemoizedCast(cast, *component)) {
            if (visitor == nullptr || visitor->visit(visitor->state, match)) {
                return match;
            }
        }
    }
    if (reach == Reach::Children) {
        for (const Transform* childTransform : m_transform->m_children) {
            const SceneObject* child = childTransform->m_owner;
            // The child's own flag is asked, not its effective state, so that a search also works
            // in a loose tree or below an inactive object, where nothing is effectively active.
            const bool searched = !child->m_doomed && (child->m_activeSelf || inactive == Inactive::Include);
            if (void* match = searched ? child->Search(reach, inactive, cast, visitor) : nullptr) {
                return match;
            }
        }
    } else if (reach == Reach::Parents) {
        for (const SceneObject* parent = Parent(); parent != nullptr; parent = parent->Parent()) {
            if (parent->m_active || inactive == Inactive::Include) {
                // The call continues upwards by itself, so this loop only has to find the next
                // ancestor that may be searched.
                return parent->Search(reach, inactive, cast, visitor);
            }
        }
    }
    return nullptr;
}

void SceneObject::ThrowMissingComponent(const std::type_info& type) const {
    throw Support::NullReferenceException("\"" + m_name + "\" has no " + ShortName(type) + ".");
}

void SceneObject::Attach(const std::shared_ptr<Component>& component) {
    if (IsExpired()) {
        Support::ThrowStaleReference();
    }
    // Set before anything else, since both the replacement of a transform and OnAttached need the
    // owner.
    component->m_owner = this;
    // A transform takes the place of the present one, because an object has exactly one.
    if (auto* transform = static_cast<Transform*>(MemoizedCast(&Cast<Transform>, *component))) {
        ReplaceTransform(std::shared_ptr<Transform>(component, transform));
    } else {
        m_components.push_back(component);
        // The count lets NotifyChildrenChanged return at once when no component listens.
        m_childrenListeners += HearsChildrenChanged(*component) ? 1 : 0;
    }
    component->OnAttached();
}

void SceneObject::ReplaceTransform(const std::shared_ptr<Transform>& transform) {
    Transform* old = std::exchange(m_transform, transform.get());
    m_childrenListeners += HearsChildrenChanged(*transform) ? 1 : 0;
    if (old == nullptr) {
        m_components.push_back(transform);
        return;
    }
    m_childrenListeners -= HearsChildrenChanged(*old) ? 1 : 0;
    // The new transform takes over the links in both directions. The old one is left with none, so
    // its OnDestroy cannot reach the tree through them.
    transform->m_parent = std::exchange(old->m_parent, nullptr);
    transform->m_children = std::exchange(old->m_children, {});
    transform->CopyPlacement(*old);
    if (transform->m_parent != nullptr) {
        // Replaced in place, which keeps the object's position among its siblings.
        std::ranges::replace(transform->m_parent->m_children, old, m_transform);
    }
    for (Transform* child : transform->m_children) {
        child->m_parent = m_transform;
        child->Invalidate();
    }
    // Finished while it still has its owner, which Finish asks for.
    Finish(*old);
    old->m_owner = nullptr;
    old->Expire();
    // The graveyard keeps the old transform alive for callers that are still using it.
    GetWorld().m_graveyard.push_back(std::exchange(m_components.front(), transform));
}

// Expects an object that is not linked, and a scene when there is no parent. A child owns itself
// through m_self, since the parent's list holds plain pointers; a root is owned by the scene's
// list.
void SceneObject::Link(Transform* parent, Scene* scene, std::shared_ptr<SceneObject> self) {
    if (!self) {
        self = Support::Shared(this);
    }
    if (parent != nullptr) {
        m_self = std::move(self);
        parent->m_children.push_back(m_transform);
    } else {
        scene->roots.push_back(std::move(self));
        m_scene = scene;
    }
    m_transform->m_parent = parent;
    m_transform->Invalidate();
}

// Returns the owning pointer, which the caller must hold or pass on to Link, or the object may be
// destroyed. For a loose object it is null.
std::shared_ptr<SceneObject> SceneObject::Unlink() {
    // An object is linked once, so the search ends at the first match.
    std::shared_ptr<SceneObject> self;
    if (SceneObject* parent = Parent()) {
        std::vector<Transform*>& siblings = parent->m_transform->m_children;
        if (const auto place = std::ranges::find(siblings, m_transform); place != siblings.end()) {
            siblings.erase(place);
        }
        self = std::move(m_self);
    } else if (m_scene != nullptr) {
        std::vector<std::shared_ptr<SceneObject>>& roots = m_scene->roots;
        if (const auto place = std::ranges::find(roots, this, &std::shared_ptr<SceneObject>::get);
            place != roots.end()) {
            self = std::move(*place);
            roots.erase(place);
        }
    }
    m_transform->m_parent = nullptr;
    m_transform->Invalidate();
    m_scene = nullptr;
    return self;
}

// The whole subtree knows its new state before any component hears of it.
void SceneObject::UpdateActive() {
    // A root counts as active only in a scene, which is why a loose tree never awakes.
    const bool parentActive = Parent() != nullptr ? Parent()->m_active : m_scene != nullptr;
    // When the effective state stays the same, the subtree is left alone and no component is
    // called.
    if (m_active != (parentActive && m_activeSelf && !m_dying)) {
        SetActiveFlags(parentActive);
        RefreshTree();
    }
}

void SceneObject::SetActiveFlags(bool parentActive) {
    m_active = parentActive && m_activeSelf && !m_dying;
    for (const Transform* child : m_transform->m_children) {
        child->m_owner->SetActiveFlags(m_active);
    }
}

// As `VisitChanging`, but the list is read anew at each step, since a visit may give this object another transform,
// which takes the list of children with it. A child counts as in its place while its object is, whatever its transform.
template <class Visit>
void SceneObject::VisitChildren(const Visit& visit) {
    const auto childAt = [this](std::size_t i) {
        // Null past the end of the list, which ends the loop below.
        return i < m_transform->m_children.size() ? m_transform->m_children[i]->m_owner : nullptr;
    };
    for (std::size_t i = 0; SceneObject* child = childAt(i);) {
        visit(*child);
        i = childAt(i) == child ? i + 1 : 0;
    }
}

void SceneObject::RefreshTree() {
    // An object's components come before its children, so a parent awakes first. Starting over
    // does no harm, because Refresh calls nothing when the state has not changed.
    VisitChanging(m_components, [this](Component& component) { Refresh(component); });
    VisitChildren([](SceneObject& child) { child.RefreshTree(); });
}

// Brings what a component has been told in line with its state.
void SceneObject::Refresh(Component& component) {
    // Marked before the call, so that a Refresh from within Awake does not call it again. The mark
    // is reached only on an active object with a component that is not dying.
    if (m_active && !component.m_dying && !std::exchange(component.m_awake, true)) {
        Call(component, &Component::Awake);
    }
    if (!m_active || component.m_dying) {
        component.StopAllCoroutines();
    }
    // Worked out after Awake, which may have disabled the component or deactivated the object.
    // OnEnable is then not called.
    const bool live = m_active && component.m_enabled && !component.m_dying;
    // Stored before the callbacks, so that a nested Refresh compares with the new state and
    // repeats nothing.
    if (std::exchange(component.m_live, live) == live) {
        return;
    }
    if (live) {
        // Enlisted before OnEnable, so that a component which disables itself there is delisted
        // again by the nested Refresh.
        GetWorld().Enlist(component);
        if (component.m_kind->hearsEnable) {
            Call(component, &Component::OnEnable);
        }
    } else {
        GetWorld().Delist(component);
        if (component.m_kind->hearsDisable) {
            Call(component, &Component::OnDisable);
        }
    }
}

void SceneObject::Call(Component& component, void (Component::*callback)()) {
    // An exception ends here, so that one failing component does not keep the others from being
    // called.
    try {
        (component.*callback)();
    } catch (const std::exception& exception) {
        // The callback may have taken the component off its object, and Name would then throw.
        const std::string place = component.m_owner != nullptr ? " on \"" + component.Name() + "\"" : "";
        LogException(exception, component.TypeName() + place);
    }
}

void SceneObject::NotifyParentChanged() {
    Notify(&Component::OnParentChanged, &Component::Kind::hearsParentChanged);
}

void SceneObject::NotifyChildrenChanged() {
    if (m_childrenListeners > 0) {
        Notify(&Component::OnChildrenChanged, &Component::Kind::hearsChildrenChanged);
    }
}

bool SceneObject::HearsChildrenChanged(const Component& component) {
    // Must answer alike when a component is attached and when it is removed, or the count of
    // listeners would drift.
    return component.m_kind == nullptr || component.m_kind->hearsChildrenChanged;
}

void SceneObject::Notify(void (Component::*callback)(), bool Component::Kind::* hears) {
    // Unlike VisitChanging this never starts over, since a notice should not be repeated to those
    // who have had it. It stops once a callback has destroyed the object.
    for (std::size_t i = 0; i < m_components.size() && !m_dying; ++i) {
        Component& component = *m_components[i];
        if (component.m_kind == nullptr || component.m_kind->*hears) {
            Call(component, callback);
        }
    }
}

void SceneObject::MarkDying() {
    // Marks the whole subtree without calling anything, so that later callbacks find all of it
    // doomed.
    m_dying = true;
    for (const Transform* child : m_transform->m_children) {
        child->m_owner->MarkDying();
    }
}

void SceneObject::DestroyComponents() {
    // Starting over is harmless, because Finish does nothing for a component that is already
    // dying.
    VisitChanging(m_components, Finish);
    VisitChildren([](SceneObject& child) { child.DestroyComponents(); });
}

void SceneObject::Finish(Component& component) {
    // A component that never awoke is only marked and hears nothing.
    if (!std::exchange(component.m_dying, true) && component.m_awake) {
        // With the mark set, this stops the routines and, if the component was live, calls
        // OnDisable before OnDestroy.
        component.Owner().Refresh(component);
        Call(component, &Component::OnDestroy);
    }
}

void SceneObject::Release() {
    m_dying = true;
    for (const Transform* childTransform : m_transform->m_children) {
        SceneObject& child = *childTransform->m_owner;
        child.Release();
        // The child's owning pointer moves here, so a released child lives at least as long as its
        // parent, although the links between them are cut.
        m_releasedChildren.push_back(std::move(child.m_self));
    }
    for (const auto& component : m_components) {
        component->m_owner = nullptr;
        component->m_dying = true;
        // The owner is cleared too, so whoever still shares the component gets an exception from
        // Owner.
        component->Expire();
    }
    m_transform->m_parent = nullptr;
    m_transform->m_children.clear();
    m_transform->Invalidate();
    Expire();
}

void SceneObject::Detach(Component& component) {
    // Shared with the graveyard first, since erasing it from the list could otherwise destroy it
    // while it is in use.
    GetWorld().m_graveyard.push_back(Support::Shared(&component));
    if (std::erase_if(m_components, [&](const auto& other) { return other.get() == &component; }) > 0) {
        m_childrenListeners -= HearsChildrenChanged(component) ? 1 : 0;
    }
    component.m_owner = nullptr;
    component.Expire();
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent, Keep keep) {
    const auto clone = NamedClone(original);
    PlaceClone(*clone, original, parent, keep);
    return *clone;
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    const auto clone = NamedClone(original);
    // Placed before it awakes, so that Awake already sees the final position.
    PlaceInWorld(clone->GetTransform(), parent, position, rotation);
    ObjectBuilder::Place(*clone, parent, Keep::World);
    return *clone;
}

Component& InstantiateComponent(const Component& original, Transform* parent, Keep keep) {
    const SceneObject& source = original.Owner();
    const auto clone = NamedClone(source);
    const auto place = std::ranges::find(source.Components(), &original, &std::shared_ptr<Component>::get);
    // The clone has its components in the order of the original, so the same index finds the twin.
    // It is looked up before placing, because an Awake may change the list.
    Component& twin = *clone->Components()[place - source.Components().begin()];
    PlaceClone(*clone, source, parent, keep);
    return twin;
}

void Destroy(SceneObject* object, float delay) {
    // Null is ignored here, as in the other functions that destroy.
    if (object != nullptr) {
        GetWorld().Doom(*object, delay);
    }
}

void Destroy(Component* component, float delay) {
    if (component != nullptr) {
        GetWorld().Doom(*component, delay);
    }
}

void DestroyImmediate(SceneObject* object) {
    if (object != nullptr) {
        GetWorld().DestroyNow(*object);
    }
}

void DestroyImmediate(Component* component) {
    if (component != nullptr) {
        GetWorld().DestroyNow(*component);
    }
}

void KeepAcrossScenes(SceneObject& object) {
    // The root is passed on, so asking this of a child keeps its whole tree.
    GetWorld().MakePersistent(object.GetTransform().Root().Owner());
}

} // namespace Host
