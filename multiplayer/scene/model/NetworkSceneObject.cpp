/*
 * Carries one object's state and drives its behaviours through awake, start, update and destroy.
 * Init prepares both new and pooled objects, rebuilding what Dispose took away. Two pointers lead
 * to behaviours: the typed container, which is updated and feeds the observer, and the one that
 * lookups use, which a plain Copy redirects to the source's. Added and removed behaviours are
 * queued in the observer until UpdatePendingLogic handles them.
 */
#include "multiplayer/scene/model/NetworkSceneObject.h"

#include "multiplayer/scene/model/NetworkSceneContext.h"

#include <fmt/format.h>

namespace Orvane::Multiplayer {

using Utils::CryptographyUtils::HashCombine;

NetworkSceneObject::NetworkSceneObject()
    : m_behaviours(std::make_shared<ObjectBehaviours>()), m_typedBehaviours(m_behaviours),
      m_behaviourObserver(std::make_shared<ObjectBehavioursObserver>()) {
    m_behaviourObserver->Init(m_typedBehaviours);
}

NetworkSceneObject& NetworkSceneObject::Init(const std::shared_ptr<NetworkSceneContext>& context, int id,
                                             bool isServerSceneObject, const Multiplayer::Transform* transform,
                                             std::uint8_t type, bool local, int syncGroup) {
    BehavioursAdded = false;
    m_context = context;
    // Subscribers from an earlier use are dropped before the group is set, or they would hear of a
    // change that belongs to the new use.
    SyncGroupChanged.Clear();
    SetSyncGroup(syncGroup);
    IsServerSceneObject = isServerSceneObject;
    if (id < 1) {
        throw Support::ArgumentException("NetworkSceneObject id needs to be positive.");
    }
    Type = type;
    Local = local;
    // The sign keeps local and networked objects apart in one map: local 7 becomes -7 and can
    // stand beside networked 7.
    Id = local ? -id : id;
    Invalid = false;
    Transform = transform != nullptr ? *transform : Multiplayer::Transform();
    if (!m_typedBehaviours) {
        // A disposed object that came back from the pool.
        m_typedBehaviours = std::make_shared<ObjectBehaviours>();
        m_behaviourObserver = std::make_shared<ObjectBehavioursObserver>();
        m_behaviourObserver->Init(m_typedBehaviours);
    }
    // An earlier Copy may have left lookups on another object's container; this brings them back
    // to its own.
    m_behaviours = m_typedBehaviours;
    return *this;
}

NetworkSceneObject& NetworkSceneObject::Init(const std::shared_ptr<NetworkSceneContext>& context, int id,
                                             bool isServerSceneObject, const Multiplayer::Transform* transform,
                                             std::uint8_t type, bool local,
                                             std::shared_ptr<ObjectBehaviours> typedBehaviours,
                                             std::shared_ptr<ObjectBehavioursObserver> behaviourObserver,
                                             int syncGroup) {
    // Must run before the adoption below, because it points m_behaviours at the container held so
    // far.
    Init(context, id, isServerSceneObject, transform, type, local, syncGroup);
    m_typedBehaviours = std::move(typedBehaviours);
    m_behaviours = m_typedBehaviours;
    // A given observer is taken as it is, so the caller must have bound it to the same container.
    if (!behaviourObserver) {
        behaviourObserver = std::make_shared<ObjectBehavioursObserver>();
        behaviourObserver->Init(m_typedBehaviours);
    }
    m_behaviourObserver = std::move(behaviourObserver);
    return *this;
}

void NetworkSceneObject::SetSyncGroup(int syncGroup) {
    // Setting the same group again raises nothing; listeners of a real change already read the new
    // value.
    if (syncGroup != m_syncGroup) {
        m_syncGroup = syncGroup;
        SyncGroupChanged.Raise(*this);
    }
}

std::shared_ptr<INetworkBehaviour> NetworkSceneObject::AddBehaviour(const std::shared_ptr<INetworkBehaviour>& behaviour,
                                                                    std::type_index type) {
    if (behaviour) {
        // The owner is set before the behaviour enters the container. shared_from_this needs this
        // object to be held by a shared_ptr, so this cannot be called on a stack object or in a
        // constructor.
        behaviour->SetSceneObject(std::dynamic_pointer_cast<NetworkSceneObject>(shared_from_this()));
        m_typedBehaviours->Add(behaviour, type);
    }
    return behaviour;
}

void NetworkSceneObject::AddBehaviours(const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours,
                                       const std::vector<std::type_index>& types) {
    // Behaviours and types pair up by index, and the shorter list decides: with three behaviours
    // and two types, the third is ignored.
    for (std::size_t i = 0; i < behaviours.size() && i < types.size(); ++i) {
        if (behaviours[i]) {
            AddBehaviour(behaviours[i], types[i]);
        }
    }
}

void NetworkSceneObject::AddClonedBehaviours(const std::vector<std::shared_ptr<INetworkBehaviour>>& behaviours,
                                             const std::vector<std::type_index>& types) {
    for (std::size_t i = 0; i < behaviours.size() && i < types.size(); ++i) {
        if (behaviours[i]) {
            // The clone gets this object as its owner, so the original's owner is not overwritten.
            AddBehaviour(CloneBehaviour(behaviours[i]), types[i]);
        }
    }
}

bool NetworkSceneObject::Compare(const NetworkSceneObject& a, const NetworkSceneObject& b) {
    return a.Id == b.Id && Transform::Compare(a.Transform, b.Transform);
}

int NetworkSceneObject::GetHashCode() const {
    // The container is null after Dispose and then counts as 0.
    return HashCombine(HashCombine(Id, Transform.GetHashCode()), m_behaviours ? m_behaviours->GetHashCode() : 0);
}

std::string NetworkSceneObject::ToString() const {
    // Local object 7 of type 2 prints its id and type as -7(2).
    return fmt::format("[NetworkSceneObject:{}({}) {}]", Id, Type, Transform.ToString());
}

std::shared_ptr<NetworkSceneObject> NetworkSceneObject::NewFromPool() const {
    return m_context ? m_context->Pool().Get<NetworkSceneObject>() : std::make_shared<NetworkSceneObject>();
}

std::shared_ptr<NetworkSceneObject> NetworkSceneObject::Clone() {
    auto clone = NewFromPool();
    // UniqueId is passed because Init negates local ids itself: -7 goes in as 7 and comes out as
    // -7. The observer is shared as well, so whichever object calls UpdatePendingLogic first takes
    // the queued changes.
    clone->Init(m_context, UniqueId(), IsServerSceneObject, &Transform, Type, Local, m_typedBehaviours,
                m_behaviourObserver, m_syncGroup);
    return clone;
}

std::shared_ptr<NetworkSceneObject> NetworkSceneObject::DeepClone() {
    auto clone = NewFromPool();
    clone->Init(m_context, UniqueId(), IsServerSceneObject, &Transform, Type, Local, m_typedBehaviours->Clone(),
                nullptr, m_syncGroup);
    // Points the cloned behaviours at their new owner.
    for (const auto& behaviour : clone->m_typedBehaviours->Behaviours()) {
        if (behaviour) {
            behaviour->SetSceneObject(clone);
        }
    }
    return clone;
}

// Writes the sync group directly, so SyncGroupChanged is not raised. Invalid, IsServerSceneObject
// and the typed container keep their values.
void NetworkSceneObject::Copy(const NetworkSceneObject& other) {
    m_context = other.m_context;
    Id = other.Id;
    Type = other.Type;
    Local = other.Local;
    m_syncGroup = other.m_syncGroup;
    Transform = other.Transform;
    m_behaviours = other.m_behaviours;
}

void NetworkSceneObject::DeepCopy(const NetworkSceneObject& other) {
    Copy(other);
    m_typedBehaviours->Copy(*other.m_typedBehaviours);
}

// Gives callers a list of their own, so a behaviour may add or remove others during the walk; one
// removed midway still gets its call. After Dispose the list is empty.
std::vector<std::shared_ptr<INetworkBehaviour>> NetworkSceneObject::Snapshot() const {
    std::vector<std::shared_ptr<INetworkBehaviour>> behaviours;
    if (m_typedBehaviours) {
        m_typedBehaviours->CopyBehavioursList(behaviours);
    }
    return behaviours;
}

void NetworkSceneObject::UpdatePendingLogic() {
    if (!m_behaviourObserver) {
        return;
    }
    const auto added = m_behaviourObserver->Added();
    const auto removed = m_behaviourObserver->Removed();
    m_behaviourObserver->Clear();
    const auto self = std::dynamic_pointer_cast<NetworkSceneObject>(shared_from_this());
    // With A and B added, the order is A awake, B awake, A start, B start, so OnStart can count on
    // every new behaviour being awake. BehavioursAdded stays set until the next Init.
    for (const auto& behaviour : added) {
        behaviour->SetSceneObject(self);
        behaviour->OnAwake();
        BehavioursAdded = true;
    }
    for (const auto& behaviour : added) {
        OnBehaviourAdded(*behaviour);
    }
    for (const auto& behaviour : removed) {
        OnBehaviourRemoved(*behaviour);
    }
}

void NetworkSceneObject::Update(float dt) {
    for (const auto& behaviour : Snapshot()) {
        if (behaviour) {
            behaviour->Update(dt);
        }
    }
}

void NetworkSceneObject::OnDestroy() {
    for (const auto& behaviour : Snapshot()) {
        if (behaviour) {
            behaviour->OnDestroy();
        }
    }
}

// Empties the object for reuse. The null typed container left here is what tells Init to build a
// new container and observer, and it makes a second call skip the disposal.
void NetworkSceneObject::Dispose() {
    if (const auto typed = std::exchange(m_typedBehaviours, nullptr)) {
        typed->Dispose();
    }
    if (const auto behaviours = std::exchange(m_behaviours, nullptr)) {
        behaviours->Dispose();
    }
    Transform.Reset();
    if (const auto observer = std::exchange(m_behaviourObserver, nullptr)) {
        observer->Dispose();
    }
    Invalid = false;
    Type = 0;
    Id = 0;
    Local = false;
    m_syncGroup = 0;
    IsServerSceneObject = false;
}

} // namespace Orvane::Multiplayer
