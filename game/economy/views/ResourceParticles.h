#pragma once

#include "game/economy/ResourcePool.h"
#include "host/render/ParticleSystem.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"

#include <deque>

namespace M3Core {

/// Sends icons along an arc to their counter, and destroys itself when the last has arrived.
class ResourceParticleAnimation : public Host::Component {
public:
    /// A stream of copies of `original`, spread over `maxTime`, each of which flies for as long.
    void Init(const Host::SceneObject& target, Host::Vector3 startPoint, const Host::SceneObject& original,
              int numInstances, float maxTime);
    /// A copy of each instance flies from where that is on the screen to the origin of `templateParent`.
    void InitParticlesBoosters(const std::vector<Host::SceneObject*>& instances, Host::SceneObject& templateParent,
                               float maxTime);
    void Finish(Host::SceneObject* icon, bool isLast);
    void FinishPopupParticles();

    void Update() override;

private:
    Support::Coroutine StartStream();
    void CreateInstance();
    Support::Coroutine FlyBoosters(std::vector<Host::Vector2> screenPositions, Host::Ref<Host::Transform> parent);

    Host::Ref<const Host::SceneObject> m_templateToInstantiate, m_target;
    std::vector<Host::Ref<Host::SceneObject>> m_templatesInstantiated;
    Host::Vector3 m_startPosition{};
    float m_timeBetweenInstances = 0, m_deltaTime = 0, m_maxTime = 0;
    int m_numInstancesMax = 0, m_numCurrentInstances = 0, m_numArrived = 0;
    bool m_started = false;
};

/// Floats the icon and the amount of each resource of a reward in turn, then destroys its object.
class ResourceChangeParticleView : public Host::Component {
public:
    Host::Vector3 ContainerBaseOffset{};
    std::string ResourceTextFormat = "{0}";

    /// Without a pool it shows what it has, once.
    void ShowParticles(const ResourcePool* resources);
    [[nodiscard]] const std::string& Text() const { return m_text->GetText(); }
    void SetText(const std::string& text) { m_text->SetText(text); }
    [[nodiscard]] const std::string& SpriteName() const { return m_spriteName; }
    void SetSpriteName(std::string name);

    void Describe(Host::Fields& fields) override;
    void Awake() override { Owner().SetActive(false); }
    void Update() override;

private:
    void ShowNextOrEnd();

    Host::Ref<Host::Text> m_text;
    Host::Ref<Host::Image> m_icon;
    Host::Ref<Host::Transform> m_container;
    Host::Vector3 m_finalContainerOffset{};
    float m_particleDuration = 2, m_particleElapsedTime = 0;
    std::string m_spriteName;
    std::deque<ResourcePool::Pair> m_pending;
};

/// Draws the particles of a system, which live in world space, to a target and ends them there.
class MoveParticlesTowardsTarget : public Host::Component {
public:
    Host::Ref<Host::Transform> Target;
    Host::Ref<Host::ParticleSystem> Particles;
    float Speed = 10, GravityModifier = 1, ParticleDestroyDistance = 0.5f;

    Support::Event<> ParticleArrived;

    void Describe(Host::Fields& fields) override;
    void Update() override;
};

/// A counter that holds back an amount while particles are on their way to it.
class IParticlesReceiver : public virtual Support::Object {
public:
    virtual void AddVisualDebt(std::int64_t debt) = 0;
    virtual void SubstractVisualDebt(std::int64_t debt) = 0;
    [[nodiscard]] virtual Host::Transform& ParticlesTarget() = 0;
};

/// Hands an amount to a counter, a share with each particle that arrives.
class ParticleStreamView : public Host::Component {
public:
    void ShowStream(const std::string& spriteName, int particleQuantity, Host::Vector2 screenPosition,
                    IParticlesReceiver& particleReceiver, std::int64_t resourceAmount, float size);

    void Describe(Host::Fields& fields) override;

private:
    void OnParticleArrived();

    Host::Ref<MoveParticlesTowardsTarget> m_moveParticlesTowardsTarget;
    Host::Ref<Host::ParticleSystem> m_particleSystem;
    Host::Ref<IParticlesReceiver> m_particlesReceiver;
    int m_remainingParticles = 0;
    std::int64_t m_remainingVisualDebt = 0;
};

} // namespace M3Core
