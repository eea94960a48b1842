/*
 * Spawns a particle template at a view, configures and plays its first particle system, and
 * disposes of the spawned view when the play is over. Animate() fixes that order and leaves
 * SetupModule() and Play() to the subclasses. The flying kinds make the system emit one particle
 * for each destination and then overwrite the particles' positions in every update. Flights to
 * scene targets use positions cached in the asset, which all its runs share.
 */
#include "engine/view/animation/ParticleAnimations.h"

#include "engine/effects/ActionData.h"
#include "engine/events/Routine.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/AnimationTarget.h"
#include "host/assets/Fields.h"
#include "host/render/ParticleSystem.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Piece::Animation {
namespace {

using SystemRef = Host::Ref<Host::ParticleSystem>;

bool IsPlaying(const SystemRef& system) {
    // An empty reference counts as not playing, so the waits that use this also end when the
    // system goes away.
    return system && system->IsPlaying();
}

AnimationRun ForElements(AnimationRun run) {
    run.index = kNoColor;
    run.action = nullptr;
    return run;
}

void SetupAnimationElements(const AnimationRun& run) {
    if (auto* element = run.view->GetComponent<IAnimationElement>()) {
        element->Init(ForElements(run));
    }
}

Support::Coroutine UpdateAnimationElements(SystemRef system, AnimationRun run) {
    const Host::Ref<IAnimationElement> element = system->Owner().GetComponent<IAnimationElement>();
    // Both are checked again after every step, since either may have gone in the meantime.
    while (IsPlaying(system) && element) {
        element->Run(run);
        co_yield {};
    }
    // Without an element to run, only the end of the play is waited for, which needs no step in each update.
    if (IsPlaying(system)) {
        // The lambda may refer to the system because it is a by-value parameter, kept in this
        // routine's frame during the wait.
        co_yield Support::WaitUntil{[&system] { return !IsPlaying(system); }};
    }
}

} // namespace

void ParticleAnimation::Describe(Host::Fields& fields) {
    SpawningAnimation::Describe(fields);
    fields("m_speedMultiplier", m_speedMultiplier);
    fields("m_lifetimeMultiplier", m_lifetimeMultiplier);
    fields("m_rotation", m_rotation);
    fields("particleTemplates", m_particleTemplates);
    fields("noColorParticleTemplate", m_noColorParticleTemplate);
}

Support::Coroutine ParticleAnimation::Animate(AnimationRun run) const {
    // The wait is given the view in this routine's own frame and sets it to null on disposal,
    // which is why the view is tested only afterwards.
    co_yield WaitForDelay(run.view);
    const Host::SceneObject* colored = TemplateAt(m_particleTemplates, run.index);
    // A colour without a template of its own falls back to the common one. If that is missing too,
    // nothing is spawned.
    const Host::SceneObject* original = colored != nullptr ? colored : m_noColorParticleTemplate.Get();
    if (original == nullptr || !run.view) {
        co_return;
    }
    // From here on the run's view is the spawned one, which this routine has to dispose of. The
    // elements and Play() rely on that.
    run.view = Spawn(*original, *run.view);
    run.view->SetRotation(Host::FromEuler({0, 0, -m_rotation}));
    SetupAnimationElements(run);

    if (auto* system = run.view->GetComponentInChildren<Host::ParticleSystem>()) {
        SetupModule(*system, run);
        system->Play();
        co_yield Play(system, run);
    }
    // The spawned view may have been disposed of during the play.
    if (run.view) {
        run.view->Dispose();
    }
}

void ParticleAnimation::SetupModule(Host::ParticleSystem& system, const AnimationRun&) const {
    // Play() waits for the system to stop, which a looping one would not do by itself. The
    // settings below leave the template's own values in place when they are 0.
    system.loop = false;
    if (Duration() > 0) {
        system.duration = Duration();
    }
    if (m_lifetimeMultiplier > 0) {
        system.lifetimeMultiplier = m_lifetimeMultiplier;
    }
    if (m_speedMultiplier > 0) {
        system.speedMultiplier = m_speedMultiplier;
    }
    if (m_rotation != 0) {
        system.startRotation = m_rotation;
    }
}

Support::Coroutine ParticleAnimation::Play(SystemRef system, AnimationRun run) const {
    return UpdateAnimationElements(system, ForElements(std::move(run)));
}

Host::Vector3 FlyingParticleAnimation::GetPosition(Host::Vector3 origin, Host::Vector3 target, float t) const {
    // Without a curve the progress is linear in the particle's age.
    const float progress = m_speedCurve.Length() > 0 ? m_speedCurve.Evaluate(t) : t;
    return m_interpolation ? m_interpolation->Run(origin, target, progress) : Host::Lerp(origin, target, progress);
}

void FlyingParticleAnimation::Describe(Host::Fields& fields) {
    ParticleAnimation::Describe(fields);
    fields("m_interpolation", m_interpolation);
    fields("m_speedCurve", m_speedCurve);
    fields("m_lookForward", m_lookForward);
}

void FlyingParticleAnimation::SetupFlights(Host::ParticleSystem& system, const AnimationRun& run, int count) const {
    // The base must come first, because the lifetime and duration that it may set are replaced
    // below.
    ParticleAnimation::SetupModule(system, run);
    const float delay = run.action != nullptr ? run.action->Delay() : Duration();
    const float interval = run.action != nullptr ? run.action->Interval() : 0;
    system.maxParticles = count;
    system.lifetimeMultiplier = delay;
    // The system has to last until the final particle lands. Three particles with an interval of
    // 0.1 and a delay of 0.5 take 3 * 0.1 + 0.5 = 0.8. Without an action the interval is 0, so all
    // are emitted at once and the duration is the animation's own.
    system.duration = static_cast<float>(count) * interval + delay;
    system.bursts = {interval != 0 ? Host::ParticleSystem::Burst{.count = 1, .cycles = count, .interval = interval}
                                   : Host::ParticleSystem::Burst{.count = count}};
}

Support::Coroutine FlyingParticleAnimation::Fly(SystemRef system, Host::Vector3 origin,
                                                std::vector<Host::Vector3> targets) const {
    // A seed's place here is the index of its target. Particles are recognised by seed and not by
    // their place in the system, which can change as others die. Seeds of dead particles stay, so
    // a target is not handed out twice. With three targets, a fourth particle finds no room, gets
    // a negative number and is not steered.
    std::vector<std::uint32_t> seeds;
    while (IsPlaying(system)) {
        for (Host::Particle& particle : system->Particles()) {
            if (seeds.size() < targets.size() && !Support::Contains(seeds, particle.randomSeed)) {
                seeds.push_back(particle.randomSeed);
            }
            if (const int number = Support::IndexOf(seeds, particle.randomSeed); number >= 0) {
                Steer(particle, origin, targets[number]);
            }
        }
        co_yield {};
    }
    if (Duration() > 0) {
        // The routine goes on for this long after the system has stopped, and Animate() disposes
        // of the spawned view only after that.
        co_yield Utils::WaitForTime(Duration());
    }
}

void FlyingParticleAnimation::Steer(Host::Particle& particle, Host::Vector3 origin, Host::Vector3 target) const {
    // The age runs from 0 at birth to 1 at death. A lifetime of 2 with 0.5 remaining gives 0.75. A
    // particle without a lifetime is placed at its target, which also avoids a division by 0.
    const float age =
        particle.startLifetime > 0 ? (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime : 1;
    const Host::Vector3 position = GetPosition(origin, target, age);
    if (m_lookForward) {
        // The direction is that of the step from the old position to the new one, so it must be
        // taken before the position is overwritten.
        particle.rotation = Host::SignedAngle(position - particle.position, {0, 1, 0}, {0, 0, 1});
    }
    particle.position = position;
}

void BurstParticleAnimation::SetupModule(Host::ParticleSystem& system, const AnimationRun& run) const {
    SetupFlights(system, run, Support::Count(run.selected));
}

Support::Coroutine BurstParticleAnimation::Play(SystemRef system, AnimationRun run) const {
    if (run.selected.empty()) {
        // With nothing selected the play ends at once, and the spawned view is disposed of
        // straight away.
        return {};
    }
    return Fly(system, run.view->Position(), PositionsOf(run.selected, run.board));
}

void TargetParticleAnimation::GetAnimationTargets() const {
    for (const std::string& id : m_targetsID) {
        if (AnimationTarget* target = AnimationTarget::Find(id)) {
            // Registering with the target is what gets the cache cleared when the target is
            // destroyed. Without it, later flights would still head for the old position.
            target->SetAnimationTargeting(*this);
            // If an id is listed twice, the position noted first is kept.
            m_targets.try_emplace(id, target->GetTransform().Position() + target->Offset());
        }
    }
}

void TargetParticleAnimation::Describe(Host::Fields& fields) {
    FlyingParticleAnimation::Describe(fields);
    fields("m_targetsID", m_targetsID);
}

void TargetParticleAnimation::SetupModule(Host::ParticleSystem& system, const AnimationRun& run) const {
    // The cache must be filled before Play() reads it, and Animate() calls this function first.
    if (m_targets.empty()) {
        GetAnimationTargets();
    }
    SetupFlights(system, run, 1);
}

Support::Coroutine TargetParticleAnimation::Play(SystemRef system, AnimationRun run) const {
    const bool hasId = run.index >= 0 && run.index < Support::Count(m_targetsID);
    const auto target = m_targets.find(hasId ? m_targetsID[run.index] : std::string());
    // An index outside the list or a target that was not found can end up here. No particle is
    // steered then, and the play is over at once.
    if (target == m_targets.end()) {
        return {};
    }
    return Fly(system, run.view->Position(), {target->second});
}

} // namespace Vesk::Data::Piece::Animation
