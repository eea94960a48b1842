/*
 * Keeps the scene's objects in two maps, one with every object and one with the non-local ones,
 * and passes changes on to the scene behaviours. AddObject and RemoveObject keep both maps in step
 * and raise their events at once, but news of an added object waits in a pending list until
 * UpdatePendingLogic. That call also starts and ends the behaviours reported by the observer. Copy
 * and DeepCopy bring the sync objects in line with another scene, while Clone and DeepClone fill a
 * new scene through AddObject.
 */
#include "multiplayer/scene/model/NetworkScene.h"

#include "multiplayer/scene/model/NetworkSceneContext.h"

namespace Orvane::Multiplayer {

NetworkScene::NetworkScene(std::shared_ptr<NetworkSceneContext> context)
    : m_context(std::move(context)), m_behaviours(std::make_shared<SceneBehaviours>()), m_typedBehaviours(m_behaviours),
      m_behaviourObserver(std::make_shared<SceneBehavioursObserver>()) {
    m_behaviourObserver->Init(m_typedBehaviours);
}

NetworkScene::ObjectPointer NetworkScene::FindObject(int id) const {
    const ObjectPointer* found = m_objects.Find(id);
    return found != nullptr ? *found : nullptr;
}

void NetworkScene::GetObjectEnumerator(std::vector<ObjectPointer>& list) const {
    list.clear();
    for (const auto& [id, obj] : m_objects) {
        list.push_back(obj);
    }
}

void NetworkScene::GetSyncObjectEnumerator(std::vector<ObjectPointer>& list) const {
    list.clear();
    for (const auto& [id, obj] : m_syncObjects) {
        list.push_back(obj);
    }
}

void NetworkScene::AddObject(const ObjectPointer& obj) {
    // This goes first because it throws on a taken id, before the sync map, the counter or any
    // listener is touched.
    m_objects.Add(obj->Id, obj);
    if (!obj->Local) {
        m_syncObjects.Set(obj->Id, obj);
    }
    // UniqueId is positive for local objects too: with FreeObjectId at 1, adding local object 7,
    // stored under -7, moves it to 8.
    if (obj->UniqueId() >= FreeObjectId) {
        FreeObjectId = obj->UniqueId() + 1;
    }
    OnObjectAdded.Raise(*obj);
    m_pendingAfterSceneObjectAdded.push_back(obj);
}

bool NetworkScene::RemoveObject(const ObjectPointer& go) {
    // Comparing pointers and not just ids refuses a different object with the same id, such as a
    // clone held by another scene.
    if (!go || FindObject(go->Id) != go) {
        return false;
    }
    m_objects.Remove(go->Id);
    // Without this, an object removed before the next UpdatePendingLogic would be announced as
    // instantiated after its destruction.
    std::erase(m_pendingAfterSceneObjectAdded, go);
    m_syncObjects.Remove(go->Id);
    go->Invalid = true;
    OnObjectRemoved.Raise(*go);
    std::vector<std::shared_ptr<INetworkSceneBehaviour>> behaviours;
    m_typedBehaviours->CopyBehavioursList(behaviours);
    for (const auto& behaviour : behaviours) {
        if (behaviour) {
            behaviour->OnDestroyObject(go->Id);
        }
    }
    return true;
}

// Drops the objects silently: no OnObjectRemoved, no OnDestroyObject and no Invalid mark.
// Behaviours and event subscribers stay.
void NetworkScene::Clear() {
    m_objects.Clear();
    m_syncObjects.Clear();
    m_pendingAfterSceneObjectAdded.clear();
    FreeObjectId = InitialObjectId;
}

// Works in two passes. If this scene holds sync objects 1 and 2 and the other holds 2 and 3, then
// 2 is updated, 3 is added as a clone, and 1 is removed. A customObjectCopy replaces the object's
// own Copy, whereas newObjectCopy runs in addition to the clone.
void NetworkScene::Copy(const NetworkScene& other, const PairOperation& newObjectCopy,
                        const PairOperation& customObjectCopy) {
    m_context = other.m_context;
    std::vector<ObjectPointer> sources;
    other.GetSyncObjectEnumerator(sources);
    for (const auto& src : sources) {
        if (const auto dst = FindObject(src->Id)) {
            if (customObjectCopy) {
                customObjectCopy(*src, *dst);
            } else {
                dst->Copy(*src);
            }
        } else {
            const auto clone = src->Clone();
            AddObject(clone);
            // Runs after AddObject, so OnObjectAdded listeners see the clone before this callback
            // has changed it.
            if (newObjectCopy) {
                newObjectCopy(*src, *clone);
            }
        }
    }
    std::vector<ObjectPointer> own;
    // A copied list is needed because RemoveObject changes the map during the walk.
    GetSyncObjectEnumerator(own);
    for (const auto& obj : own) {
        if (!other.FindObject(obj->Id)) {
            RemoveObject(obj);
        }
    }
}

void NetworkScene::DeepCopy(const NetworkScene& other) {
    m_context = other.m_context;
    std::vector<ObjectPointer> sources;
    other.GetSyncObjectEnumerator(sources);
    for (const auto& src : sources) {
        if (const auto dst = FindObject(src->Id)) {
            dst->DeepCopy(*src);
        } else {
            AddObject(src->DeepClone());
        }
    }
    std::vector<ObjectPointer> own;
    GetSyncObjectEnumerator(own);
    for (const auto& obj : own) {
        if (!other.FindObject(obj->Id)) {
            RemoveObject(obj);
        }
    }
    m_typedBehaviours->Copy(*other.m_typedBehaviours);
}

std::shared_ptr<NetworkScene> NetworkScene::Clone() const {
    auto clone = std::make_shared<NetworkScene>(m_context);
    clone->m_behaviours = m_behaviours;
    clone->m_typedBehaviours = m_typedBehaviours;
    // The constructor bound the observer to a container that has just been replaced, so it must be
    // bound again to the shared one.
    clone->m_behaviourObserver->Init(m_typedBehaviours);
    for (const auto& [id, obj] : m_objects) {
        clone->AddObject(obj->Clone());
    }
    return clone;
}

std::shared_ptr<NetworkScene> NetworkScene::DeepClone() const {
    auto clone = std::make_shared<NetworkScene>(m_context);
    clone->m_behaviours = m_typedBehaviours->Clone();
    clone->m_typedBehaviours = clone->m_behaviours;
    clone->m_behaviourObserver->Init(clone->m_typedBehaviours);
    for (const auto& [id, obj] : m_objects) {
        clone->AddObject(obj->DeepClone());
    }
    return clone;
}

bool NetworkScene::Compare(const NetworkScene& a, const NetworkScene& b) {
    // With equal counts and unique ids, finding each of a's ids in b proves that b has no extra
    // ones.
    if (a.m_objects.size() != b.m_objects.size()) {
        return false;
    }
    for (const auto& [id, obj] : a.m_objects) {
        const auto other = b.FindObject(id);
        if (!other || !NetworkSceneObject::Compare(*obj, *other)) {
            return false;
        }
    }
    return true;
}

int NetworkScene::GetHashCode() const {
    int hash = 0;
    for (const auto& [id, obj] : m_objects) {
        hash = Utils::CryptographyUtils::HashCombine(hash, obj->GetHashCode());
    }
    return hash;
}

void NetworkScene::UpdatePendingLogic() {
    const auto added = m_behaviourObserver->Added();
    const auto removed = m_behaviourObserver->Removed();
    // Cleared after copying but before any callback, so that changes made by the callbacks are not
    // wiped.
    m_behaviourObserver->Clear();
    const auto self = std::dynamic_pointer_cast<NetworkScene>(shared_from_this());
    // Every new behaviour gets its scene before the first one starts, so one's OnStart can rely on
    // the others having it.
    for (const auto& behaviour : added) {
        behaviour->SetScene(self);
    }
    for (const auto& behaviour : added) {
        OnBehaviourAdded(*behaviour);
    }
    for (const auto& behaviour : removed) {
        OnBehaviourRemoved(*behaviour);
    }
    if (m_pendingAfterSceneObjectAdded.empty()) {
        return;
    }
    // Taking the list out lets OnInstantiateObject add objects without disturbing this loop; those
    // wait for the next call.
    const auto pending = std::exchange(m_pendingAfterSceneObjectAdded, {});
    std::vector<std::shared_ptr<INetworkSceneBehaviour>> behaviours;
    m_typedBehaviours->CopyBehavioursList(behaviours);
    for (const auto& behaviour : behaviours) {
        if (!behaviour) {
            continue;
        }
        for (const auto& go : pending) {
            behaviour->OnInstantiateObject(*go);
        }
    }
}

void NetworkScene::Update(float dt) {
    std::vector<std::shared_ptr<INetworkSceneBehaviour>> behaviours;
    m_typedBehaviours->CopyBehavioursList(behaviours);
    for (const auto& behaviour : behaviours) {
        if (behaviour) {
            behaviour->Update(dt);
        }
    }
}

void NetworkScene::Dispose() {
    std::vector<ObjectPointer> objects;
    GetObjectEnumerator(objects);
    for (const auto& obj : objects) {
        obj->Dispose();
    }
    // A new container is in place before the old one is disposed, so m_typedBehaviours is never
    // null in a scene.
    if (const auto typed = std::exchange(m_typedBehaviours, std::make_shared<SceneBehaviours>())) {
        typed->Dispose();
    }
    if (const auto behaviours = std::exchange(m_behaviours, m_typedBehaviours)) {
        behaviours->Dispose();
    }
    OnObjectAdded.Clear();
    OnObjectRemoved.Clear();
    m_behaviourObserver->Init(m_typedBehaviours);
    m_behaviourObserver->Clear();
    Clear();
}

} // namespace Orvane::Multiplayer
