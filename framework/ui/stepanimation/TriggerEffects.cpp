/*
 * Carries out the animation steps that act at a single moment: sending a message upwards, playing
 * an animator state, switching an object on or off, and spawning, starting or stopping particles.
 * The work happens in DoAction, on the step's target or on the effect's own list of objects. The
 * animator and particle effects do nothing there outside run time, while the callback and the
 * enabler act whenever they are called. Copy goes through Effect::Copy first and then calls
 * CopyActionValues for values of the effect's own kind. Particle spawners are shared by kind of
 * effect and not held by an instance.
 */
#include "framework/ui/stepanimation/TriggerEffects.h"

#include "framework/ui/stepanimation/Animation.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/animation/Animator.h"
#include "host/assets/Fields.h"
#include "host/render/ParticleSystem.h"
#include "host/scene/Messages.h"

namespace Orvane::GUIAnimation {

using GUIAnimationUtility::GetComponentRecursiveDown;

void CallbackEffect::Copy(const Step& other) {
    Effect::Copy(Expect<CallbackEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void CallbackEffect::CopyActionValues(const Effect& other) {
    const auto& callback = Expect<CallbackEffect>(other);
    m_method = callback.m_method;
    m_parameters = callback.m_parameters;
}

// Not tied to run time, so the message also goes out when the step is triggered in the editor.
// Empty parameters select the call without an argument; a new effect has "OnEvent" as both method
// and parameters, so by default it sends an argument.
void CallbackEffect::DoAction() {
    Host::Transform* target = Target();
    if (target == nullptr) {
        return;
    }
    if (m_parameters.empty()) {
        Host::SendMessageUpwards(target->Owner(), m_method);
    } else {
        Host::SendMessageUpwards(target->Owner(), m_method, m_parameters);
    }
}

void CallbackEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("method", m_method);
    fields("parameters", m_parameters);
}

std::string AnimatorEffect::StepName() {
    std::string name = StepsManager::GetStepName(typeid(AnimatorEffect));
    // The suffix depends on what is playing at this moment: with the state "Main" running, the
    // name ends in " (Main)", and later calls drop it again once the state no longer plays.
    if (GetCurrentAnimationClip() != nullptr) {
        name += " (" + m_stateName + ")";
    }
    Step::SetStepName(name);
    return name;
}

// The result varies over time, since the clip is known only while its state plays. Before that, a
// step whose clip lasts 2 seconds still reports 0.25.
float AnimatorEffect::GetFixedDuration() {
    const Host::AnimationClip* clip = GetCurrentAnimationClip();
    return clip != nullptr ? clip->Length() : 0.25f;
}

const Host::AnimationClip* AnimatorEffect::GetCurrentAnimationClip() const {
    // Without a target there is nothing to look at, which reads as no clip rather than a crash.
    const Host::Transform* target = Target();
    const Host::Animator* animator =
        target != nullptr ? GetComponentRecursiveDown<Host::Animator>(target->Owner()) : nullptr;
    // IsPlaying is asked first because CurrentClip belongs to whatever state is running, which may
    // be a different one. The result is a plain pointer that the caller does not own.
    return animator != nullptr && animator->IsPlaying(m_stateName) ? animator->CurrentClip().get() : nullptr;
}

void AnimatorEffect::PlayAnimation(Host::SceneObject& object) const {
    Host::Animator* animator = GetComponentRecursiveDown<Host::Animator>(object);
    if (animator == nullptr) {
        return;
    }
    // Only the animator's own object is switched on, and before Play is called; its ancestors are
    // not touched.
    if (!animator->Owner().ActiveSelf()) {
        animator->Owner().SetActive(true);
    }
    animator->Play(m_stateName);
}

void AnimatorEffect::Copy(const Step& other) {
    Effect::Copy(Expect<AnimatorEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void AnimatorEffect::CopyActionValues(const Effect& other) {
    const auto& animator = Expect<AnimatorEffect>(other);
    // The target is copied here too, unlike in the other effects of this group, whose action
    // values leave it out.
    SetTarget(animator.Target());
    m_stateName = animator.m_stateName;
}

void AnimatorEffect::DoAction() {
    if (IsRunTime() && Target() != nullptr) {
        PlayAnimation(Target()->Owner());
    }
}

void AnimatorEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("stateName", m_stateName);
}

// Has to run before HasChanged gives a meaningful answer: WasEnabled starts as false, so an active
// target would otherwise count as changed. Without a target the old value is kept and HasChanged
// reports false.
void SceneObjectEnablerEffect::TargetValueMonitor::Backup() {
    if (Target) {
        WasEnabled = Target->Owner().ActiveSelf();
    }
}

bool SceneObjectEnablerEffect::TargetValueMonitor::HasChanged() {
    return Target && Target->Owner().ActiveSelf() != WasEnabled;
}

// Played backwards, the step has to begin where it used to end: start off and end on becomes start
// on and end off.
void SceneObjectEnablerEffect::Invert(bool invertTime) {
    Step::Invert(invertTime);
    std::swap(m_startValue, m_endValue);
}

void SceneObjectEnablerEffect::Copy(const Step& other) {
    Effect::Copy(Expect<SceneObjectEnablerEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void SceneObjectEnablerEffect::CopyActionValues(const Effect& other) {
    const auto& enabler = Expect<SceneObjectEnablerEffect>(other);
    m_startValue = enabler.m_startValue;
    m_endValue = enabler.m_endValue;
}

std::unique_ptr<StepMonitor> SceneObjectEnablerEffect::CreateTargetMonitor() {
    return std::make_unique<TargetValueMonitor>();
}

void SceneObjectEnablerEffect::SetOrCreateDefaultValues() {
    m_startValue = m_endValue = true;
}

void SceneObjectEnablerEffect::OnReset() {
    TriggerEffect::OnReset();
    // A spent effect must leave the object as its first pass left it. With start off, end on and
    // m_disableAfterPlay set, the first pass switches the object off here and on in DoAction;
    // later resets change nothing, so it stays on.
    if (IsEnabledInHierarchy() && Target() != nullptr && !IsSpent()) {
        Target()->Owner().SetActive(m_startValue);
    }
}

void SceneObjectEnablerEffect::DoAction() {
    if (Target() == nullptr || IsSpent()) {
        return;
    }
    Target()->Owner().SetActive(m_endValue);
    // Set only after the target was really switched, so a call without a target does not use up
    // the one pass that m_disableAfterPlay allows.
    m_hasBeenPlayed = true;
}

void SceneObjectEnablerEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("startValue", m_startValue);
    fields("endValue", m_endValue);
    fields("disableAfterPlay", m_disableAfterPlay);
}

// The instance gets no parent here; DoSpawnParticle attaches it to the target.
Host::SceneObject& DefaultSpawner::Spawn(const Host::SceneObject& original) {
    return Host::Instantiate(original);
}

namespace {

/// One spawner for all effects of a kind.
template <class Kind>
struct ClassSpawner {
    std::shared_ptr<IParticleSpawner> spawner = std::make_shared<DefaultSpawner>();
};

// The template argument selects the slot, so ParticleSpawnerEffect and ParticlePlayerEffect each
// have their own spawner, and replacing one leaves the other alone.
template <class Kind>
std::shared_ptr<IParticleSpawner>& SpawnerOf() {
    return Host::PerRuntime<ClassSpawner<Kind>>().spawner;
}

} // namespace

// Takes effect from the next spawn. The pointer must not be null, since DoSpawnParticle calls
// through it unchecked.
void ParticleSpawnerEffect::SetSpawner(std::shared_ptr<ISpawner> spawner) {
    SpawnerOf<ParticleSpawnerEffect>() = std::move(spawner);
}

const std::string& ParticleSpawnerEffect::Layer() {
    if (m_layer.empty()) {
        // The default is stored and not just returned, which is why this getter is not const and
        // can hand out a reference to the member.
        m_layer = kDefaultLayer;
    }
    return m_layer;
}

Host::SceneObject& ParticleSpawnerEffect::DoSpawnParticle(const Host::SceneObject& original) {
    Host::SceneObject& spawned = SpawnerOf<ParticleSpawnerEffect>()->Spawn(original);
    spawned.GetTransform().SetParent(Target(), Host::Keep::Local);
    // A template without particles still gets its message; there is simply nothing to start.
    if (auto* particles = spawned.GetComponentInChildren<Host::ParticleSystem>(Host::Inactive::Include)) {
        particles->Play();
    }
    // Sent before DoAction sets the layer and corrects the scale, so a handler that runs during
    // this call still sees the values the object was spawned with.
    Host::SendMessage(spawned, kOnAnimationTriggeredMessage);
    return spawned;
}

void ParticleSpawnerEffect::SetLayer(Host::SceneObject& object) {
    SceneObjectUtility::SetLayerRecursively(object, Host::LayerNamed(Layer()));
}

void ParticleSpawnerEffect::FixScale(Host::SceneObject& object) const {
    const Group* parent = GetParent();
    if (!m_keepScale || parent == nullptr) {
        return;
    }
    // Dividing by the group's world scale cancels it along the hierarchy. With a world scale of
    // (2, 0, 0.5) and a local scale of (1, 1, 1), the result is (0.5, 1, 2).
    const Host::Vector3 worldScale = parent->GetTransform().LossyScale();
    Host::Vector3 scale = object.GetTransform().LocalScale();
    for (int axis = 0; axis < 3; ++axis) {
        // An axis scaled to nothing cannot be undone; it keeps its own scale.
        if (worldScale[axis] != 0) {
            scale[axis] /= worldScale[axis];
        }
    }
    object.GetTransform().SetLocalScale(scale);
}

void ParticleSpawnerEffect::Copy(const Step& other) {
    Effect::Copy(Expect<ParticleSpawnerEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void ParticleSpawnerEffect::CopyActionValues(const Effect& other) {
    auto& spawner = const_cast<ParticleSpawnerEffect&>(Expect<ParticleSpawnerEffect>(other));
    m_particlesTemplates = spawner.m_particlesTemplates;
    m_layer = spawner.Layer();
}

void ParticleSpawnerEffect::DoAction() {
    if (!IsRunTime()) {
        return;
    }
    // Walks a copy of the list, because spawning sends a message whose handlers could change the
    // original through ParticlesTemplates and invalidate the loop. Empty references are skipped.
    for (const auto& original : std::vector(m_particlesTemplates)) {
        if (original) {
            Host::SceneObject& spawned = DoSpawnParticle(*original);
            SetLayer(spawned);
            FixScale(spawned);
        }
    }
}

void ParticleSpawnerEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("layer", m_layer);
    fields("keepScale", m_keepScale);
    fields("particlesTemplates", m_particlesTemplates);
}

IParticleSpawner& ParticlePlayerEffect::Spawner() {
    return *SpawnerOf<ParticlePlayerEffect>();
}

// Works on objects that already exist and creates none; an object without a particle system is
// passed over silently.
void ParticlePlayerEffect::PlayParticle(const Host::SceneObject& object) {
    if (auto* particles = GetComponentRecursiveDown<Host::ParticleSystem>(object)) {
        particles->Play();
    }
}

void ParticlePlayerEffect::Copy(const Step& other) {
    Effect::Copy(Expect<ParticlePlayerEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void ParticlePlayerEffect::CopyActionValues(const Effect& other) {
    m_particles = Expect<ParticlePlayerEffect>(other).m_particles;
}

void ParticlePlayerEffect::DoAction() {
    if (!IsRunTime()) {
        return;
    }
    for (const auto& object : std::vector(m_particles)) {
        if (object) {
            PlayParticle(*object);
        }
    }
}

void ParticlePlayerEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("particles", m_particles);
}

void ParticleStopperEffect::StopParticle(const Host::SceneObject& object) {
    if (auto* particles = GetComponentRecursiveDown<Host::ParticleSystem>(object)) {
        particles->Stop();
    }
}

void ParticleStopperEffect::SaveValuesAt(float) {
    Host::LogWarning(TypeName() + " -> SaveValues. Nothing to save :(");
}

void ParticleStopperEffect::Copy(const Step& other) {
    Effect::Copy(Expect<ParticleStopperEffect>(other));
    CopyActionValues(static_cast<const Effect&>(other));
}

void ParticleStopperEffect::CopyActionValues(const Effect& other) {
    m_particles = Expect<ParticleStopperEffect>(other).m_particles;
}

void ParticleStopperEffect::DoAction() {
    if (!IsRunTime()) {
        return;
    }
    for (const auto& object : std::vector(m_particles)) {
        if (object) {
            StopParticle(*object);
        }
    }
}

void ParticleStopperEffect::Describe(Host::Fields& fields) {
    TriggerEffect::Describe(fields);
    fields("particles", m_particles);
}

} // namespace Orvane::GUIAnimation
