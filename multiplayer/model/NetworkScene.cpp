/*
 * Keeps the networked objects of a scene and moves them through creation, update, removal and
 * reuse. Additions and most removals are queued and take effect at the start of the next Update,
 * so the object list does not change while objects are being updated. A removed object is told of
 * its destruction, reset and returned to the pool, from which InstantiateObject may take it again.
 * Delegates hear of each stage separately.
 */
#include "multiplayer/model/NetworkScene.h"

#include "framework/core/utils/CryptographyUtils.h"
#include "support/Exceptions.h"

#include <fmt/format.h>

namespace Orvane::NetworkModel {

using Utils::CryptographyUtils::HashCombine;

namespace {

int IdentityHash(const void* object) {
    return static_cast<int>(std::hash<const void*>()(object));
}

} // namespace

NetworkSceneObject::NetworkSceneObject(NetworkScene& scene) : m_scene(&scene), m_behaviours(&scene.Pool(), this) {}

Pooling::ObjectPool& NetworkSceneObject::Pool() const {
    return m_scene->Pool();
}

void NetworkSceneObject::Init(int id, std::uint8_t type) {
    // A non-zero Id marks an object in use, so one from the pool must have gone through Recycle
    // first.
    if (Id != 0) {
        throw Support::InvalidOperationException("NetworkSceneObject already initialized.");
    }
    Id = id;
    Type = type;
    Invalid = false;
}

void NetworkSceneObject::Update(int elapsed) {
    m_behaviours.ApplyChanges();
    // Count is read again on each pass, and empty slots are skipped, so the loop copes with a list
    // that changes during an update.
    for (int i = 0; i < m_behaviours.Count(); ++i) {
        if (const auto behaviour = m_behaviours[i]) {
            behaviour->Update(elapsed);
        }
    }
}

void NetworkSceneObject::OnDestroy() {
    Invalid = true;
    // Walks a copy, so a callback that alters the behaviour list does not upset the loop. Invalid
    // is already true when the callbacks run.
    const std::vector held(m_behaviours.begin(), m_behaviours.end());
    for (const auto& behaviour : held) {
        if (behaviour) {
            behaviour->OnRemoved();
            behaviour->OnObjectDestroyed();
        }
    }
    m_behaviours.Clear();
    m_behaviours.ClearChanges();
}

// Leaves Invalid as OnDestroy set it; Init clears it on reuse.
void NetworkSceneObject::Recycle() {
    Transform.Reset();
    Type = 0;
    Id = 0;
}

void NetworkSceneObject::Dispose() {
    m_behaviours.Dispose();
    Transform.Reset();
    Invalid = true;
    Type = 0;
    Id = 0;
}

void NetworkSceneObject::OnAdded(const std::shared_ptr<INetworkBehaviour>& behaviour) {
    // Set before the callback, so the behaviour can reach its object from OnAdded.
    behaviour->SetSceneObject(this);
    behaviour->OnAdded();
}

int NetworkSceneObject::GetHashCode() const {
    // Starts from the address, so two objects with equal contents normally hash differently, and
    // the result changes with the id or the transform.
    int hash = IdentityHash(this);
    for (const int part : {Id, Invalid ? 1 : 0, static_cast<int>(Type), Transform.GetHashCode()}) {
        hash = HashCombine(hash, part);
    }
    return hash;
}

std::string NetworkSceneObject::ToString() const {
    return fmt::format("[NetworkSceneObject:{}({}) {}]", Id, Type, Transform.ToString());
}

// The pool is copied rather than moved, because both initialisers test the argument. A null one
// makes the scene create its own, which Dispose then clears.
NetworkScene::NetworkScene(std::shared_ptr<Pooling::ObjectPool> pool)
    : m_pool(pool ? pool : std::make_shared<Pooling::ObjectPool>()), m_externalPool(pool != nullptr) {}

void NetworkScene::RegisterDelegate(INetworkSceneDelegate* dlg) {
    if (dlg != nullptr && std::ranges::find(m_delegates, dlg) == m_delegates.end()) {
        m_delegates.push_back(dlg);
    }
}

NetworkSceneObject& NetworkScene::InstantiateObject(std::uint8_t type) {
    auto object = m_pool->TryGet<NetworkSceneObject>();
    if (object) {
        // A pool given to several scenes may hand over an object that another scene, perhaps gone since, recycled.
        object->m_scene = this;
    } else {
        object = std::make_shared<NetworkSceneObject>(*this);
    }
    object->Init(FreeObjectId, type);
    // With FreeObjectId at 5 the object gets 5 and the counter moves to 6, so the next object has
    // a different id.
    if (object->Id >= FreeObjectId) {
        FreeObjectId = object->Id + 1;
    }
    for (auto* dlg : Delegates()) {
        dlg->OnObjectInstantiated(*object);
    }
    // FindObject does not see the object until the next Update applies this entry.
    m_objectChanges.push_back({object, ObjectChangeType::Add});
    return *object;
}

bool NetworkScene::DestroyObject(int id) {
    for (auto change = m_objectChanges.rbegin(); change != m_objectChanges.rend(); ++change) {
        if (change->ChangeType == ObjectChangeType::Add && change->Object->Id == id) {
            const auto object = change->Object;
            // A reverse iterator's base lies one element past it, so for the entry at index 2
            // std::next(change).base() points to index 2 itself. The shared pointer copied above
            // keeps the object alive after the erase.
            m_objectChanges.erase(std::next(change).base());
            for (auto* dlg : Delegates()) {
                dlg->OnObjectDestroyed(*object);
            }
            // An object still waiting to be added is finished at once; it never entered m_objects
            // and its OnStart was not called.
            FinishRemoval(object);
            return true;
        }
    }
    const auto found = std::ranges::find_if(m_objects, [id](const auto& object) { return object->Id == id; });
    if (found == m_objects.end()) {
        return false;
    }
    const auto object = *found;
    // A removal that is on its way already is not asked for again, so it is finished once.
    if (std::ranges::any_of(m_objectChanges, [&](const ObjectChange& change) {
            return change.ChangeType == ObjectChangeType::Remove && change.Object == object;
        })) {
        return false;
    }
    for (auto* dlg : Delegates()) {
        dlg->OnObjectDestroyed(*object);
    }
    // OnObjectDestroyed has been sent by now, while OnObjectRemoved and the return to the pool
    // wait for the next Update. Until then FindObject still finds the object.
    m_objectChanges.push_back({object, ObjectChangeType::Remove});
    return true;
}

NetworkSceneObject* NetworkScene::FindObject(int id) const {
    const auto found = std::ranges::find_if(m_objects, [id](const auto& object) { return object->Id == id; });
    return found != m_objects.end() ? found->get() : nullptr;
}

void NetworkScene::Update(int elapsed) {
    ApplyObjectChanges();
    for (auto* dlg : Delegates()) {
        dlg->Update(elapsed);
    }
    // Iterates over a copy that shares ownership, so objects stay alive even if a callback changes
    // the scene's list.
    for (const auto& object : std::vector(m_objects)) {
        object->Update(elapsed);
    }
}

void NetworkScene::ApplyObjectChanges() {
    // The queue is taken out whole first, so changes requested by callbacks land in a new queue
    // and wait for the next Update.
    for (const auto& change : std::exchange(m_objectChanges, {})) {
        if (change.ChangeType == ObjectChangeType::Remove) {
            std::erase(m_objects, change.Object);
            FinishRemoval(change.Object);
        } else {
            m_objects.push_back(change.Object);
            change.Object->OnStart();
            for (auto* dlg : Delegates()) {
                dlg->OnObjectAdded(*change.Object);
            }
        }
    }
}

// The id is cleared before the object goes back to the pool, so that it can be initialised again.
void NetworkScene::FinishRemoval(const std::shared_ptr<NetworkSceneObject>& object) {
    for (auto* dlg : Delegates()) {
        dlg->OnObjectRemoved(*object);
    }
    // Behaviours are notified while the object still has its id and transform, which Recycle then
    // resets.
    object->OnDestroy();
    object->Recycle();
    m_pool->Return(object);
}

void NetworkScene::Dispose() {
    for (const auto& object : std::exchange(m_objects, {})) {
        for (auto* dlg : Delegates()) {
            dlg->OnObjectDestroyed(*object);
        }
        FinishRemoval(object);
    }
    m_objectChanges.clear();
    // Cleared after the loop, so that delegates still hear of the removals above.
    m_delegates.clear();
    // A pool passed in from outside may serve other scenes, so its contents are left alone.
    if (!m_externalPool) {
        m_pool->Clear();
    }
}

// Compares by id, whatever the order: objects {1, 2} can match {2, 1}. With equal sizes and
// distinct ids, checking one direction is enough. Queued changes are not considered.
bool NetworkScene::Compare(const NetworkScene& a, const NetworkScene& b) {
    if (a.m_objects.size() != b.m_objects.size()) {
        return false;
    }
    return std::ranges::all_of(a.m_objects, [&](const auto& x) {
        const auto match = std::ranges::find_if(b.m_objects, [&](const auto& y) { return y && y->Id == x->Id; });
        return match != b.m_objects.end() && NetworkSceneObject::Compare(*x, **match);
    });
}

int NetworkScene::GetHashCode() const {
    // Mixes in the scene's own address, so two scenes that Compare finds equal normally still hash
    // differently.
    int hash = IdentityHash(this);
    for (const auto& object : m_objects) {
        hash = HashCombine(hash, object->GetHashCode());
    }
    return hash;
}

} // namespace Orvane::NetworkModel
