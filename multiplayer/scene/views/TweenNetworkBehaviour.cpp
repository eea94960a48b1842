#include "multiplayer/scene/views/TweenNetworkBehaviour.h"

#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"

#include <algorithm>

namespace Orvane::Multiplayer {

TweenNetworkBehaviour& TweenNetworkBehaviour::Init(const RVector& destination, float duration,
                                                   Utils::Easing::Function easing) {
    m_destination = destination;
    m_duration = duration;
    m_easing = easing != nullptr ? easing : Utils::Easing::LinearEase;
    m_time = 0;
    return *this;
}

void TweenNetworkBehaviour::OnStart() {
    if (const auto owner = SceneObject()) {
        m_origin = owner->Transform.Position;
    }
    m_delta = m_destination - m_origin;
    m_time = 0;
}

void TweenNetworkBehaviour::Update(float dt) {
    m_time += dt;
    const auto owner = SceneObject();
    if (!owner) {
        return;
    }
    if (m_duration <= 0) {
        owner->Transform.Position = m_destination;
        return;
    }
    const float t = std::min(m_time, m_duration);
    owner->Transform.Position = {m_easing(t, m_origin.X, m_delta.X, m_duration),
                                 m_easing(t, m_origin.Y, m_delta.Y, m_duration),
                                 m_easing(t, m_origin.Z, m_delta.Z, m_duration)};
}

std::shared_ptr<INetworkBehaviour> TweenNetworkBehaviour::Clone() {
    const auto owner = SceneObject();
    auto clone = owner && owner->Context() ? owner->Context()->Pool().Get<TweenNetworkBehaviour>()
                                           : std::make_shared<TweenNetworkBehaviour>();
    clone->m_origin = m_origin;
    clone->m_destination = m_destination;
    clone->m_delta = m_delta;
    clone->m_duration = m_duration;
    clone->m_easing = m_easing;
    clone->m_time = m_time;
    return clone;
}

namespace TweenNetworkSceneObjectExtensions {

void Tween(NetworkServerSceneController& ctrl, int id, const RVector& destination, float duration,
           Utils::Easing::Function easing) {
    const auto go = ctrl.FindObject(id);
    if (!go) {
        return;
    }
    auto tween = std::make_shared<TweenNetworkBehaviour>();
    tween->Init(destination, duration, easing);
    go->AddBehaviour(tween, TweenNetworkBehaviourType);
}

} // namespace TweenNetworkSceneObjectExtensions

} // namespace Orvane::Multiplayer
