/*
 * Makes the copies of one template and moves them between use and a parking root below the keeper.
 * A member table records each copy and whether it is spawned, while a separate list holds the
 * parked ones ready to be taken. New copies enter through `Recycle` like returned ones, so their
 * components hear `OnRecycle` before their first `OnSpawn`. Components are called in the middle of
 * these steps and may destroy copies or the pool, which is why state is updated before they are
 * told and checked again afterwards.
 */
#include "framework/core/pooling/TemplatePool.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/pooling/IRecyclable.h"
#include "host/render/Camera.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Shapes.h"
#include "support/Algorithms.h"
#include "support/Format.h"

namespace Orvane::Pooling {

using Host::SceneObject;

namespace {

void ShowInFrontOfCamera(SceneObject& object) {
    const std::vector<Host::Camera*> all = Host::Camera::All();
    if (all.empty()) {
        return;
    }
    const Host::Camera& camera = Host::Camera::Main() != nullptr ? *Host::Camera::Main() : *all.front();
    const Host::Transform& eye = camera.GetTransform();
    // Half the depth between the clip planes: with planes at 1 and 101 the object is put 50 units
    // ahead of the eye.
    const float distance = (camera.farClipPlane - camera.nearClipPlane) / 2;
    object.GetTransform().SetPosition(eye.Position() + eye.Rotation() * Host::Vector3(0, 0, distance));
    object.SetActive(true);
}

/// Activates the template once, so that its textures are loaded, and puts it back as it was a frame later.
Support::Coroutine TrickToLoadTemplateTexture(Host::Ref<SceneObject> original) {
    const bool wasActive = original->ActiveSelf();
    const Host::Vector3 position = original->GetTransform().Position();
    ShowInFrontOfCamera(*original);
    co_yield {};
    // The template may have been destroyed during the frame that passed.
    if (original) {
        original->GetTransform().SetPosition(position);
        original->SetActive(wasActive);
    }
}

/// Leaves nothing of the particles and trails of the copy's last use.
void RestartEffects(SceneObject& copy) {
    auto systems = copy.GetComponentsInChildren<Host::ParticleSystem>(Host::Inactive::Include);
    // An effect whose own object is switched off is left alone, so that it is not started below.
    std::erase_if(systems, [](const Host::ParticleSystem* system) { return !system->Owner().ActiveSelf(); });
    for (Host::ParticleSystem* system : systems) {
        system->Stop();
        system->Clear();
    }
    for (Host::ParticleSystem* system : systems) {
        system->Play();
    }
    for (Host::TrailRenderer* trail : copy.GetComponentsInChildren<Host::TrailRenderer>()) {
        trail->Clear();
    }
    copy.SetActive(false);
    copy.SetActive(true);
}

void Tell(const SceneObject& copy, void (IRecyclable::*notification)()) {
    for (IRecyclable* recyclable : copy.GetComponents<IRecyclable>()) {
        // A component told earlier in this loop may have destroyed this one.
        if (!recyclable->IsExpired()) {
            (recyclable->*notification)();
        }
    }
}

} // namespace

TemplatePool::TemplatePool(SceneObject& original, Host::Component& keeper)
    : m_template(original), m_root(SceneObject::Create({}, &keeper.GetTransform())) {
    keeper.StartCoroutine(TrickToLoadTemplateTexture(original));
    original.SetActive(false);
    // Makes no copy, but gives the root its name with a count of 0.
    AddCopies(0);
}

void TemplatePool::GrowTo(int size) {
    // With 5 members, a size of 8 adds 3 copies; a size of 2 gives -3, for which the loop in
    // `AddCopies` does not run, so a pool never shrinks here.
    AddCopies(size - Support::Count(m_members));
}

SceneObject* TemplatePool::Spawn(Host::Transform* parent, Host::Vector3 position, Host::Quaternion rotation) {
    SceneObject* copy = TakeParked();
    if (copy == nullptr) {
        AddCopies(1);
        copy = TakeParked();
    }
    // Still null when the template or the root is gone, since `AddCopies` then makes nothing.
    if (copy == nullptr) {
        return nullptr;
    }
    // The entry exists because `Recycle` records a copy before parking it. It is marked ahead of
    // the activation, so components already see the copy as spawned.
    m_members.At(InstanceId(copy)).spawned = true;
    Host::Transform& transform = copy->GetTransform();
    if (parent != nullptr) {
        // The position and rotation are replaced right below, so what keeping the world placement
        // preserves is the scale.
        transform.SetParent(parent, Host::Keep::World);
    }
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    copy->SetActive(true);
    RestartEffects(*copy);
    Tell(*copy, &IRecyclable::OnSpawn);
    return copy;
}

void TemplatePool::Recycle(SceneObject& copy) {
    // Marked as not spawned before the components are told, so a `RecycleAll` called from
    // `OnRecycle` passes over this copy.
    m_members.Set(InstanceId(&copy), {copy, false});
    Tell(copy, &IRecyclable::OnRecycle);
    // `OnRecycle` may have destroyed the pool, which leaves no root to park below, or the copy
    // itself.
    if (!m_root || copy.IsExpired()) {
        return;
    }
    copy.SetActive(false);
    Host::Transform& transform = copy.GetTransform();
    transform.SetParent(&m_root->GetTransform(), Host::Keep::Local);
    transform.SetLocalPosition({});
    transform.SetLocalRotation({});
    if (m_template) {
        // Undoes the scale that `Spawn` adjusted to a parent: below one of scale 2, a copy of
        // scale 1 was left with a local scale of 0.5.
        transform.SetLocalScale(m_template->GetTransform().LocalScale());
    }
    // A copy recycled twice must be listed once, or two callers would be handed the same object.
    if (!Support::Contains(m_inactive, &copy)) {
        m_inactive.emplace_back(copy);
    }
}

void TemplatePool::RecycleAll() {
    for (SceneObject* copy : Copies(true)) {
        // The list was taken before the loop, and recycling one copy may have recycled or
        // destroyed another since.
        if (!copy->IsExpired() && IsSpawned(copy) == true) {
            Recycle(*copy);
        }
    }
}

void TemplatePool::Destroy() {
    m_inactive.clear();
    // The root is cleared before it is destroyed, so a `Recycle` or `AddCopies` called meanwhile
    // parks and makes nothing.
    if (const auto root = std::exchange(m_root, nullptr)) {
        Base::DestroyAnyway(*root);
    }
    // Spawned copies may hang below other parents, where destroying the root does not reach them.
    for (const auto& [id, member] : std::exchange(m_members, {})) {
        if (member.object) {
            Base::DestroyAnyway(*member.object);
        }
    }
}

// Has three answers: true for a spawned copy, false for a parked one, and none for an object that
// is not this pool's.
std::optional<bool> TemplatePool::IsSpawned(const SceneObject* copy) const {
    const ObjectState* member = m_members.Find(InstanceId(copy));
    return member != nullptr ? std::optional(member->spawned) : std::nullopt;
}

std::vector<SceneObject*> TemplatePool::Copies(bool spawned) const {
    std::vector<SceneObject*> copies;
    for (const auto& [id, member] : m_members) {
        if (member.object && member.spawned == spawned) {
            copies.push_back(member.object.Get());
        }
    }
    return copies;
}

int TemplatePool::CountSpawned() const {
    return static_cast<int>(std::ranges::count_if(m_members, [](const auto& entry) { return entry.second.spawned; }));
}

void TemplatePool::AddCopies(int count) {
    if (!m_template || !m_root) {
        return;
    }
    const std::string name = m_template->Name();
    for (int i = 0; i < count; ++i) {
        SceneObject& copy = Host::Instantiate(*m_template);
        copy.SetName(Support::Format("{0} ({1})", name, m_nextId++));
        Recycle(copy);
    }
    // The number counts all members, spawned ones included.
    m_root->SetName(Support::Format("Pool_{0} ({1})", name, m_members.size()));
}

// Takes the copy parked last. Copies that were destroyed or doomed while parked are dropped from
// the list on the way.
SceneObject* TemplatePool::TakeParked() {
    while (!m_inactive.empty()) {
        SceneObject* copy = m_inactive.back().Get();
        m_inactive.pop_back();
        if (copy != nullptr && !copy->IsDoomed()) {
            return copy;
        }
    }
    return nullptr;
}

} // namespace Orvane::Pooling
