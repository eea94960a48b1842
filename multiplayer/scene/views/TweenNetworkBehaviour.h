#pragma once

#include "framework/core/utils/Easing.h"
#include "multiplayer/scene/model/Behaviours.h"
#include "multiplayer/scene/model/Transform.h"

#include <typeindex>

namespace Orvane::Multiplayer {

class NetworkServerSceneController;

/// Moves its object's position from where it started to a destination along an easing curve, and stops there.
class TweenNetworkBehaviour : public NetworkBehaviour {
public:
    TweenNetworkBehaviour& Init(const RVector& destination, float duration, Utils::Easing::Function easing);

    void OnStart() override;
    /// A duration of 0 or less arrives at once.
    void Update(float dt) override;
    void OnDestroy() override { m_time = 0; }
    std::shared_ptr<INetworkBehaviour> Clone() override;

private:
    RVector m_origin;
    RVector m_destination;
    RVector m_delta;
    float m_duration = 0;
    Utils::Easing::Function m_easing = Utils::Easing::LinearEase;
    float m_time = 0;
};

namespace TweenNetworkSceneObjectExtensions {

inline const std::type_index TweenNetworkBehaviourType = typeid(TweenNetworkBehaviour);

/// Nothing for an id that is not in the scene. The tween starts when the object's pending logic wakes it.
void Tween(NetworkServerSceneController& ctrl, int id, const RVector& destination, float duration,
           Utils::Easing::Function easing = Utils::Easing::LinearEase);

} // namespace TweenNetworkSceneObjectExtensions

} // namespace Orvane::Multiplayer
