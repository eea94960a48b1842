#pragma once

#include "framework/core/scheduling/GameTime.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/model/Behaviours.h"

namespace Orvane::Multiplayer {

/// The switches every interpolator obeys.
struct InterpolationSettings {
    static inline bool Enable = true;
    static inline double RotationLerpSpeed = 13.0;
};

/// Moves its view-scene object towards each server position at the speed the server showed, so that the view moves
/// smoothly between updates, and blends the rotation towards the server's.
class ConstantSpeedNetworkInterpolate : public NetworkBehaviour, public INetworkInterpolate {
public:
    static constexpr float kEpsilon = 0.0001f;
    static constexpr double kMaxStartPositionErrorSQ = 4.0;
    static constexpr int kMinIterationCount = 1;

    /// A rotation speed of 0 or less means the global one.
    ConstantSpeedNetworkInterpolate& Init(Utils::IGameTime* gameTime, double maxDistance, bool hideIfNotInterpolation,
                                          double rotationLerpSpeed);

    void SetSceneObject(const std::shared_ptr<NetworkSceneObject>& sceneObject) override;
    /// Takes the view model from the object's view, when it has one.
    void OnAwake() override;
    void Update(float dt) override;
    std::shared_ptr<INetworkBehaviour> Clone() override;

    [[nodiscard]] bool Enable() const override { return m_enable; }
    void SetEnable(bool enable) override { m_enable = enable; }
    void OnServerTransform(const Transform& serverTransform, float serverTimestamp) override;
    void OnNewObject(const Transform& serverTransform) override;
    [[nodiscard]] RVector ServerPosition() const override { return m_serverPos; }
    [[nodiscard]] RQuaternion ServerRotation() const override { return m_serverRotation; }
    [[nodiscard]] float ServerSpeed() const { return m_serverSpeed; }
    [[nodiscard]] int IterationCount() const { return m_iterationCount; }

private:
    [[nodiscard]] bool CanSmooth(const Transform& t, const NetworkSceneObject& go) const;
    void RefreshVisibility();

    bool m_enable = true;
    RQuaternion m_serverRotation = RQuaternion::Identity;
    Utils::IGameTime* m_gameTime = nullptr;
    int m_iterationCount = 0;
    bool m_canSmooth = false;
    RVector m_dir = RVector::Zero;
    double m_maxDistance = 0;
    double m_maxDistanceSQ = 0;
    RVector m_serverPos = RVector::Zero;
    double m_rotationLerpSpeed = -1;
    double m_serverTimeStamp = 0;
    float m_serverSpeed = 0;
    bool m_hideIfNotInterpolation = false;
    Support::Ref<Host::SceneObject> m_viewModel;
};

} // namespace Orvane::Multiplayer
