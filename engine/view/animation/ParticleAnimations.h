#pragma once

#include "engine/view/animation/TemplateAnimations.h"
#include "host/assets/Curve.h"

#include <map>
#include <span>

namespace Host {
class ParticleSystem;
struct Particle;
} // namespace Host

namespace Vesk::Data::Piece::Animation {

/// A component of a particle template that takes part in its animation. The run's view is the spawned one, and it has
/// neither a colour nor an action.
class IAnimationElement : public virtual Support::Object {
public:
    /// Once, for an element on the template's root.
    virtual void Init(const AnimationRun& run) = 0;
    /// Every frame, for an element beside the template's first particle system.
    virtual void Run(const AnimationRun& run) = 0;
};

/// Plays the colour's particle effect at the view until it has died down.
class ParticleAnimation : public SpawningAnimation {
public:
    void Describe(Host::Fields& fields) override;

protected:
    virtual void SetupModule(Host::ParticleSystem& system, const AnimationRun& run) const;
    /// Lasts as long as the system plays. The run's view is the spawned one.
    virtual Support::Coroutine Play(Host::Ref<Host::ParticleSystem> system, AnimationRun run) const;

private:
    Support::Coroutine Animate(AnimationRun run) const override;

    /// These three apply when they are set.
    float m_speedMultiplier = 0;
    float m_lifetimeMultiplier = 0;
    float m_rotation = 0;
    std::vector<TemplateRef> m_particleTemplates;
    TemplateRef m_noColorParticleTemplate;
};

/// Steers particles from the view to their destinations. A flight lasts the template's lifetime times the action's
/// delay, or without an action, times the animation's duration. The template must simulate in world space.
class FlyingParticleAnimation : public ParticleAnimation {
public:
    [[nodiscard]] Host::Vector3 GetPosition(Host::Vector3 origin, Host::Vector3 target, float t) const;

    void Describe(Host::Fields& fields) override;

protected:
    /// Makes the system emit that many particles: together, or one in each of the action's intervals.
    void SetupFlights(Host::ParticleSystem& system, const AnimationRun& run, int count) const;
    /// Particles take the targets in the order in which they appear; any further ones are left alone.
    Support::Coroutine Fly(Host::Ref<Host::ParticleSystem> system, Host::Vector3 origin,
                           std::vector<Host::Vector3> targets) const;

private:
    void Steer(Host::Particle& particle, Host::Vector3 origin, Host::Vector3 target) const;

    Host::AssetPtr<AInterpolate> m_interpolation;
    Host::Curve m_speedCurve;
    bool m_lookForward = true;
};

/// Flies one particle to each selected cell.
class BurstParticleAnimation final : public FlyingParticleAnimation {
    void SetupModule(Host::ParticleSystem& system, const AnimationRun& run) const override;
    Support::Coroutine Play(Host::Ref<Host::ParticleSystem> system, AnimationRun run) const override;
};

/// Flies one particle to the colour's `AnimationTarget`.
class TargetParticleAnimation final : public FlyingParticleAnimation {
public:
    /// Notes where its targets are. It does not follow them if they move.
    void GetAnimationTargets() const;
    void ClearTargets() const { m_targets.clear(); }

    void Describe(Host::Fields& fields) override;

private:
    void SetupModule(Host::ParticleSystem& system, const AnimationRun& run) const override;
    Support::Coroutine Play(Host::Ref<Host::ParticleSystem> system, AnimationRun run) const override;

    /// One for each colour.
    std::vector<std::string> m_targetsID;
    /// A cache of the scene, which saves a search for every flight. The targets empty it when they go.
    mutable std::map<std::string, Host::Vector3> m_targets;
};

} // namespace Vesk::Data::Piece::Animation
