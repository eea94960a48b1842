/*
 * Ties behaviours to the lives of scene objects: prototypes are registered once, cloned into each
 * object when it is set up, and clones that take late updates are hooked into one shared event.
 * Lookups and walks go through the active scene, which Init supplies together with the action
 * processor. An object leaves by the reverse path, its hooks coming off before the scene lets it
 * go. Dispose ends the scene's objects first, then the prototypes, then the events.
 */
#include "multiplayer/scene/controllers/NetworkSceneController.h"

namespace Orvane::Multiplayer {

namespace {

// Given a reference, typeid yields the concrete class, so a prototype is recorded under its own
// type and not under the interface.
std::type_index TypeOf(const INetworkBehaviour& behaviour) {
    return typeid(behaviour);
}

} // namespace

// The action processor is replaced each time, so handlers registered on the previous one go with
// it.
void NetworkSceneController::Init(const std::shared_ptr<NetworkScene>& scene) {
    m_activeScene = scene;
    m_actions = std::make_unique<NetworkActionProcessor>(scene, *this);
}

void NetworkSceneController::RegisterBehaviour(NetworkSceneObject& templateObject,
                                               const std::shared_ptr<INetworkBehaviour>& behaviour) {
    // The template object must already be owned by a shared pointer, or shared_from_this throws.
    behaviour->SetSceneObject(std::dynamic_pointer_cast<NetworkSceneObject>(templateObject.shared_from_this()));
    // The two lists run in parallel: the type at an index describes the behaviour at the same
    // index, so both must grow together.
    m_genericBehaviourPrototypes.behaviours.push_back(behaviour);
    m_genericBehaviourPrototypes.types.push_back(TypeOf(*behaviour));
}

void NetworkSceneController::RegisterBehaviour(std::uint8_t objType, NetworkSceneObject& templateObject,
                                               const std::shared_ptr<INetworkBehaviour>& behaviour) {
    behaviour->SetSceneObject(std::dynamic_pointer_cast<NetworkSceneObject>(templateObject.shared_from_this()));
    auto& entry = m_behaviourPrototypes[objType];
    entry.behaviours.push_back(behaviour);
    entry.types.push_back(TypeOf(*behaviour));
}

void NetworkSceneController::RegisterBehaviours(std::uint8_t objType, NetworkSceneObject& templateObject,
                                                const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours) {
    for (const auto& behaviour : behaviours) {
        RegisterBehaviour(objType, templateObject, behaviour);
    }
}

// Gives null before Init and after Dispose. Objects still waiting to be added are not found.
std::shared_ptr<NetworkSceneObject> NetworkSceneController::FindObject(int id) const {
    return m_activeScene ? m_activeScene->FindObject(id) : nullptr;
}

std::vector<std::shared_ptr<NetworkSceneObject>> NetworkSceneController::GetObjectEnumerator() const {
    std::vector<std::shared_ptr<NetworkSceneObject>> objects;
    if (m_activeScene) {
        m_activeScene->GetObjectEnumerator(objects);
    }
    // Nulls are dropped so that callers can use each entry without a check.
    std::erase(objects, nullptr);
    return objects;
}

void NetworkSceneController::UpdateObjects(float dt) {
    // The copy keeps its objects alive, so one removed by another's update still gets its own call
    // in this pass.
    for (const auto& go : GetObjectEnumerator()) {
        go->Update(dt);
    }
}

void NetworkSceneController::UpdatePendingLogic() {
    for (const auto& go : GetObjectEnumerator()) {
        go->UpdatePendingLogic();
    }
}

void NetworkSceneController::SetupObject(NetworkSceneObject& go) {
    // Subscribed before the cloning below, so that the clones it adds are reported and can be
    // hooked.
    go.TypedBehaviours()->OnAdded.Add(this, &NetworkSceneController::RegisterSpecialCallback);
    go.TypedBehaviours()->OnRemoved.Add(this, &NetworkSceneController::UnregisterSpecialCallback);
    go.AddClonedBehaviours(m_genericBehaviourPrototypes.behaviours, m_genericBehaviourPrototypes.types);
    if (const Prototypes* own = m_behaviourPrototypes.Find(go.Type)) {
        go.AddClonedBehaviours(own->behaviours, own->types);
    }
}

void NetworkSceneController::SetupObjectToDestroy(NetworkSceneObject& go) {
    if (const auto& behaviours = go.TypedBehaviours()) {
        behaviours->OnAdded.Remove(this, &NetworkSceneController::RegisterSpecialCallback);
        behaviours->OnRemoved.Remove(this, &NetworkSceneController::UnregisterSpecialCallback);
    }
    // With the subscriptions gone, later removals are no longer reported, so the hooks that remain
    // are taken off here.
    UnregisterSpecialCallbacks(go);
}

void NetworkSceneController::SetupObjectToDestroy(int id) {
    if (const auto go = FindObject(id)) {
        SetupObjectToDestroy(*go);
        return;
    }
    const auto pending = std::ranges::find_if(m_pendingSceneObjectAdded, [id](const auto& go) { return go->Id == id; });
    if (pending != m_pendingSceneObjectAdded.end()) {
        // Holds the object while its list entry is erased, as that entry may be its last owner.
        const auto go = *pending;
        m_pendingSceneObjectAdded.erase(pending);
        SetupObjectToDestroy(*go);
    }
}

void NetworkSceneController::UnregisterSpecialCallbacks(NetworkSceneObject& go) {
    if (!go.TypedBehaviours()) {
        return;
    }
    std::vector<std::shared_ptr<INetworkBehaviour>> behaviours;
    go.TypedBehaviours()->CopyBehavioursList(behaviours);
    for (const auto& behaviour : behaviours) {
        if (behaviour) {
            UnregisterSpecialCallback(behaviour);
        }
    }
}

// The event receives a bare pointer, which does not keep the behaviour alive, so the hook has to
// come off before the behaviour is freed. Behaviours without late updates are passed over.
void NetworkSceneController::RegisterSpecialCallback(const std::shared_ptr<INetworkBehaviour>& behaviour) {
    if (auto* late = dynamic_cast<ILateUpdateable*>(behaviour.get())) {
        m_lateUpdateCallback.Add(late, &ILateUpdateable::LateUpdate);
    }
}

void NetworkSceneController::UnregisterSpecialCallback(const std::shared_ptr<INetworkBehaviour>& behaviour) {
    if (auto* late = dynamic_cast<ILateUpdateable*>(behaviour.get())) {
        m_lateUpdateCallback.Remove(late, &ILateUpdateable::LateUpdate);
    }
}

void NetworkSceneController::DestroyObject(int id) {
    // Done first, while the object can still be found by its id.
    SetupObjectToDestroy(id);
    if (const auto go = FindObject(id)) {
        m_activeScene->RemoveObject(go);
        return;
    }
    std::erase_if(m_pendingSceneObjectAdded, [id](const auto& go) { return go->Id == id; });
}

// Within each group every OnDestroy runs before the first Dispose, so a behaviour being ended can
// still reach undisposed siblings. The groups kept by object type are finished before the general
// one starts.
void NetworkSceneController::UnregisterAllBehaviours() {
    for (auto& [type, prototypes] : m_behaviourPrototypes) {
        for (const auto& behaviour : prototypes.behaviours) {
            if (behaviour) {
                behaviour->OnDestroy();
            }
        }
    }
    for (auto& [type, prototypes] : m_behaviourPrototypes) {
        for (const auto& behaviour : prototypes.behaviours) {
            if (behaviour) {
                behaviour->Dispose();
            }
        }
    }
    for (const auto& behaviour : m_genericBehaviourPrototypes.behaviours) {
        if (behaviour) {
            behaviour->OnDestroy();
        }
    }
    for (const auto& behaviour : m_genericBehaviourPrototypes.behaviours) {
        if (behaviour) {
            behaviour->Dispose();
        }
    }
    m_behaviourPrototypes.Clear();
    m_genericBehaviourPrototypes = {};
}

void NetworkSceneController::Dispose() {
    if (m_activeScene) {
        for (const auto& go : GetObjectEnumerator()) {
            // Must precede the reset of the active scene, which the walk reads. The scene itself
            // is only released here, not disposed.
            go->OnDestroy();
        }
        m_activeScene = nullptr;
    }
    UnregisterAllBehaviours();
    m_actions = nullptr;
    m_lateUpdateCallback.Clear();
    OnAfterSceneUpdated.Clear();
    m_pendingSceneObjectAdded.clear();
}

} // namespace Orvane::Multiplayer
