/*
 * Retires object and scene behaviours by returning them to the pool of their owner's context. The
 * weak link is dropped last because it leads to that pool; without owner or context, nothing is
 * returned.
 */
#include "multiplayer/scene/model/Behaviours.h"

#include "multiplayer/scene/model/NetworkScene.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"

namespace Orvane::Multiplayer {

void NetworkBehaviour::Dispose() {
    if (const auto owner = m_go.lock(); owner && owner->Context()) {
        owner->Context()->Pool().Return(shared_from_this());
    }
    m_go.reset();
}

void NetworkSceneBehaviour::Dispose() {
    if (const auto scene = m_scene.lock(); scene && scene->Context()) {
        scene->Context()->Pool().Return(shared_from_this());
    }
    m_scene.reset();
}

} // namespace Orvane::Multiplayer
