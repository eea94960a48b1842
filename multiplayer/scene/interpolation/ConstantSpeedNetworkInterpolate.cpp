/*
 * Moves a networked object between server updates by dead reckoning. Each server transform either
 * snaps the object into place or sets a direction and speed, which Update then applies frame by
 * frame while turning the object towards the server's rotation. The count of updates received
 * links the steps: at zero Update does nothing and the next transform snaps, and above one a
 * hidden view model is shown. OnAwake must follow Init, since it derives the squared distance
 * limit from Init's value.
 */
#include "multiplayer/scene/interpolation/ConstantSpeedNetworkInterpolate.h"

#include "host/scene/Transform.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/views/HostViews.h"

#include <algorithm>

namespace Orvane::Multiplayer {

ConstantSpeedNetworkInterpolate& ConstantSpeedNetworkInterpolate::Init(Utils::IGameTime* gameTime, double maxDistance,
                                                                       bool hideIfNotInterpolation,
                                                                       double rotationLerpSpeed) {
    m_gameTime = gameTime;
    m_maxDistance = maxDistance;
    m_hideIfNotInterpolation = hideIfNotInterpolation;
    m_rotationLerpSpeed = rotationLerpSpeed;
    m_enable = true;
    m_iterationCount = 0;
    m_dir = RVector::Zero;
    m_canSmooth = false;
    return *this;
}

// Restarting the count makes the first transform for the new owner snap instead of gliding from an
// old position.
void ConstantSpeedNetworkInterpolate::SetSceneObject(const std::shared_ptr<NetworkSceneObject>& sceneObject) {
    NetworkBehaviour::SetSceneObject(sceneObject);
    m_iterationCount = 0;
}

// An object without a view, or whose view cannot be made, is interpolated all the same.
void ConstantSpeedNetworkInterpolate::OnAwake() {
    m_maxDistanceSQ = m_maxDistance * m_maxDistance;
    m_viewModel = nullptr;
    const auto owner = SceneObject();
    const auto viewBehaviour = owner ? owner->Behaviours()->Get<HostViewBehaviour>() : nullptr;
    if (Host::SceneObject* view = viewBehaviour ? viewBehaviour->GetOrInstantiateView() : nullptr) {
        auto& transform = view->GetTransform();
        m_viewModel = transform.ChildCount() > 0 ? &transform.GetChild(0).Owner() : view;
    }
    RefreshVisibility();
}

void ConstantSpeedNetworkInterpolate::OnNewObject(const Transform& serverTransform) {
    m_serverPos = serverTransform.Position;
    m_serverRotation = serverTransform.Rotation;
}

bool ConstantSpeedNetworkInterpolate::CanSmooth(const Transform& t, const NetworkSceneObject& go) const {
    if (!m_enable || m_iterationCount < kMinIterationCount) {
        return false;
    }
    // Only X and Z count towards the limit, so a change of height alone never forces a snap.
    const double dx = t.Position.X - go.Transform.Position.X;
    const double dz = t.Position.Z - go.Transform.Position.Z;
    if (dx * dx + dz * dz > m_maxDistanceSQ) {
        return false;
    }
    // The interval later divides the distance, so zero must be refused here.
    return m_serverTimeStamp > 0;
}

void ConstantSpeedNetworkInterpolate::OnServerTransform(const Transform& t, float serverTimestamp) {
    const auto owner = SceneObject();
    if (!owner) {
        return;
    }
    m_serverTimeStamp = serverTimestamp;
    m_canSmooth = CanSmooth(t, *owner);
    if (m_canSmooth) {
        // Speed comes from server positions alone: 2 units in 0.1 s gives 20 units per second.
        // m_serverPos must therefore keep the previous position until this branch is done.
        const float d = (t.Position - m_serverPos).Length();
        m_serverSpeed = 0;
        if (d > kEpsilon) {
            m_serverSpeed = static_cast<float>(d / m_serverTimeStamp);
            const RVector v = t.Position - owner->Transform.Position;
            m_dir = v.LengthSquared() > kEpsilon ? RVector::Normalize(v) : RVector::Zero;
        }
        // The limit is squared: an object more than 2 units from the previous server position is
        // put there.
        if ((owner->Transform.Position - m_serverPos).LengthSquared() > kMaxStartPositionErrorSQ) {
            owner->Transform.Position = m_serverPos;
        }
    } else {
        owner->Transform.Position = t.Position;
        m_serverSpeed = 0;
    }
    m_serverPos = t.Position;
    m_serverRotation = t.Rotation;
    owner->Transform.Scale = t.Scale;
    ++m_iterationCount;
    RefreshVisibility();
}

void ConstantSpeedNetworkInterpolate::Update(float dt) {
    // Once the global switch is seen off, this instance stays off until SetEnable or Init turns it
    // on again.
    m_enable = m_enable && InterpolationSettings::Enable;
    const auto owner = SceneObject();
    if (!owner || m_iterationCount <= 0) {
        return;
    }
    if (m_enable) {
        owner->Transform.Position += m_dir * (m_serverSpeed * dt);
    }
    const double speed = m_rotationLerpSpeed > 0 ? m_rotationLerpSpeed : InterpolationSettings::RotationLerpSpeed;
    // Rotation blends even with smoothing off. The cap prevents overshoot: at speed 13, a 0.1 s
    // frame gives 1.3, cut to 1, which lands on the server's rotation.
    owner->Transform.Rotation = Rigid::LinearMath::RQuaternionUtils::Slerp(
        owner->Transform.Rotation, m_serverRotation, static_cast<float>(std::min(1.0, dt * speed)));
}

void ConstantSpeedNetworkInterpolate::RefreshVisibility() {
    if (m_hideIfNotInterpolation && m_viewModel) {
        m_viewModel->SetActive(m_iterationCount > 1);
    }
}

std::shared_ptr<INetworkBehaviour> ConstantSpeedNetworkInterpolate::Clone() {
    const auto owner = SceneObject();
    auto clone = owner && owner->Context() ? owner->Context()->Pool().Get<ConstantSpeedNetworkInterpolate>()
                                           : std::make_shared<ConstantSpeedNetworkInterpolate>();
    clone->Init(m_gameTime, m_maxDistance, false, -1);
    // These follow Init because it switches the clone on and was given placeholder visibility and
    // rotation values.
    clone->m_enable = m_enable;
    clone->m_hideIfNotInterpolation = m_hideIfNotInterpolation;
    clone->m_rotationLerpSpeed = m_rotationLerpSpeed;
    return clone;
}

} // namespace Orvane::Multiplayer
