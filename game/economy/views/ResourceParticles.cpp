/*
 * Animates resources on their way to a counter, in three independent ways. Icons fly along a
 * precomputed arc by tween, reward entries float up one after another, and the particles of a
 * system are pulled to a target frame by frame. In the last case each arrival raises an event, on
 * which the stream view pays a share of the amount to its receiver. The effects clean up after
 * themselves, so callers start them and need not end them.
 */
#include "game/economy/views/ResourceParticles.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/base/TransformExtension.h"
#include "game/economy/views/ResourceBars.h"
#include "host/Clock.h"
#include "host/animation/Tween.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "support/Format.h"
#include "support/Numbers.h"

namespace M3Core {
namespace {

using Host::Vector2;
using Host::Vector3;
using Orvane::Base::SetLayerRecursively;
using ResourceBarComponentUtils::GetPointsResourceParticleAnimation;

constexpr float kOffsetHeightMovement = 100;
// In world units, as the stream's arc joins world positions; the 100 above is in the local units
// of the boosters' parent.
constexpr float kOffsetGoldMovement = 6;
constexpr float kGravity = 9.81f;
constexpr float kReferencePixelsPerUnit = 100;

/// Null under an overlay canvas, whose world is the screen.
const Host::Camera* CameraOf(const Host::SceneObject& object) {
    const auto* canvas = object.GetComponentInParent<Host::Canvas>();
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

Vector3 ScreenToLocal(const Host::Transform& space, Vector2 screen) {
    const Host::Camera* camera = CameraOf(space.Owner());
    const Vector3 point(screen, 0);
    // Dropping z keeps the result in the plane of `space`, whatever the depth of the camera's
    // point.
    return {Vector2(space.InverseTransformPoint(camera != nullptr ? camera->ScreenToWorldPoint(point) : point)), 0};
}

} // namespace

void ResourceParticleAnimation::Init(const Host::SceneObject& target, Vector3 startPoint,
                                     const Host::SceneObject& original, int numInstances, float maxTime) {
    m_target = target;
    m_startPosition = startPoint;
    m_templateToInstantiate = original;
    // At least one instance, or the division below would be by zero.
    m_numInstancesMax = std::max(numInstances, 1);
    m_maxTime = maxTime;
    // Five instances over 1 second leave 0.2 seconds apart. Each flies for the whole second, so
    // the last lands about 1.8 seconds after the first has left.
    m_timeBetweenInstances = maxTime / static_cast<float>(m_numInstancesMax);
    m_numCurrentInstances = m_numArrived = 0;
    StartCoroutine(StartStream());
}

Support::Coroutine ResourceParticleAnimation::StartStream() {
    // By then the target has been laid out.
    co_yield Support::NextFrame{};
    co_yield Support::WaitForEndOfFrame{};
    CreateInstance();
    // Set only after the first copy, so that Update sends no others before the target has its
    // place.
    m_started = true;
}

void ResourceParticleAnimation::Update() {
    if (m_started && m_numCurrentInstances < m_numInstancesMax) {
        m_deltaTime += Host::GetClock().DeltaTime();
        // At most one copy leaves per frame, and the timer restarts from zero, so frames longer
        // than the interval stretch the stream.
        if (m_deltaTime >= m_timeBetweenInstances) {
            CreateInstance();
        }
    }
}

void ResourceParticleAnimation::CreateInstance() {
    const Host::Ref<Host::SceneObject> icon =
        Host::Instantiate(*m_templateToInstantiate, m_templateToInstantiate->GetTransform().Parent());
    // The copy takes over the template's active state, which may be off.
    icon->SetActive(true);
    SetLayerRecursively(*icon, m_templateToInstantiate->Layer());
    icon->GetTransform().SetPosition(m_startPosition);
    // The target's position is read as the copy leaves, so a later move of the target does not
    // bend this path. The left side negates the offset, which makes the arc bulge by 6 towards
    // negative x.
    auto arc = GetPointsResourceParticleAnimation(m_startPosition, m_target->GetTransform().Position(),
                                                  {kOffsetGoldMovement, 0, 0}, true);
    Host::TweenPath(icon->GetTransform(), std::move(arc), m_maxTime)
        .OnComplete([icon, self = Host::Ref<ResourceParticleAnimation>(this)] {
            // The component may be gone before the tween ends; then nothing is left to count, and
            // only the icon has to be removed. Otherwise, with three instances, the third arrival
            // makes the counts equal and ends the component.
            if (self) {
                self->Finish(icon.Get(), ++self->m_numArrived == self->m_numInstancesMax);
            } else {
                Host::Destroy(icon.Get());
            }
        });
    m_deltaTime = 0;
    ++m_numCurrentInstances;
}

void ResourceParticleAnimation::InitParticlesBoosters(const std::vector<Host::SceneObject*>& instances,
                                                      Host::SceneObject& templateParent, float maxTime) {
    m_maxTime = maxTime;
    std::vector<Vector2> screenPositions;
    for (const Host::SceneObject* instance : instances) {
        const Vector3 position = instance->GetTransform().Position();
        Host::SceneObject& copy = Host::Instantiate(*instance, &templateParent.GetTransform());
        SetLayerRecursively(copy, templateParent.Layer());
        // The reset clears the offset, rotation and scale under the new parent; the world position
        // is then put back, so the copy appears where the original is.
        Orvane::Base::ResetLocalTransform(copy.GetTransform());
        copy.GetTransform().SetPosition(position);
        m_templatesInstantiated.emplace_back(copy);
        // Taken now with the original's own camera, as the flight starts later and perhaps under
        // another canvas. This list grows in step with the copies, and FlyBoosters pairs the two
        // by index, which holds for one call per component.
        screenPositions.push_back(Host::WorldToScreenPoint(CameraOf(*instance), position));
    }
    StartCoroutine(FlyBoosters(std::move(screenPositions), templateParent.GetTransform()));
}

Support::Coroutine ResourceParticleAnimation::FlyBoosters(std::vector<Vector2> screenPositions,
                                                          Host::Ref<Host::Transform> parent) {
    co_yield Support::NextFrame{};
    co_yield Support::WaitForEndOfFrame{};
    Host::Tween flight;
    // The parent is checked on each pass, since it may have been destroyed during the wait.
    for (std::size_t i = 0; parent && i < screenPositions.size(); ++i) {
        Host::Transform& icon = m_templatesInstantiated[i]->GetTransform();
        const Vector3 start = ScreenToLocal(*parent, screenPositions[i]);
        icon.SetLocalPosition(start);
        // The path ends at the parent's origin and rises 100 local units above the straight line
        // at its middle.
        flight = Host::TweenLocalPath(
            icon, GetPointsResourceParticleAnimation(start, Vector3(0), {0, kOffsetHeightMovement, 0}, false),
            m_maxTime);
    }
    // The flights start in the same frame and last equally long, so waiting for the last one
    // covers them all.
    co_yield flight.WaitForCompletion();
    FinishPopupParticles();
}

void ResourceParticleAnimation::Finish(Host::SceneObject* icon, bool isLast) {
    Host::Destroy(icon);
    // Destroys the component alone; the object that carries it stays.
    if (isLast) {
        Host::Destroy(this);
    }
}

void ResourceParticleAnimation::FinishPopupParticles() {
    for (const auto& icon : m_templatesInstantiated) {
        Host::Destroy(icon.Get());
    }
    Host::Destroy(this);
}

void ResourceChangeParticleView::ShowParticles(const ResourcePool* resources) {
    Owner().SetActive(true);
    if (resources != nullptr) {
        m_pending.assign(resources->begin(), resources->end());
        // Zero amounts are not worth a turn. If nothing else remains, the call below destroys the
        // object straight away.
        std::erase_if(m_pending, [](const ResourcePool::Pair& entry) { return entry.second == 0; });
        ShowNextOrEnd();
    }
}

void ResourceChangeParticleView::SetSpriteName(std::string name) {
    m_spriteName = std::move(name);
    m_icon->SetSprite(Host::GetResources().Load<Host::Sprite>(m_spriteName));
}

void ResourceChangeParticleView::ShowNextOrEnd() {
    m_particleElapsedTime = 0;
    if (m_pending.empty()) {
        Host::Destroy(&Owner());
        return;
    }
    m_container->SetLocalPosition(ContainerBaseOffset);
    // The resource's name picks the sprite: "Coins" loads "RES_Coins". With the default format an
    // amount of 50 reads "50".
    SetSpriteName("RES_" + m_pending.front().first);
    SetText(Support::Format(ResourceTextFormat, m_pending.front().second));
    m_pending.pop_front();
}

void ResourceChangeParticleView::Update() {
    m_particleElapsedTime += Host::GetClock().DeltaTime();
    m_container->SetLocalPosition(
        glm::mix(m_container->LocalPosition(), ContainerBaseOffset + m_finalContainerOffset, 0.05f));
    if (m_particleElapsedTime >= m_particleDuration) {
        ShowNextOrEnd();
    }
}

void ResourceChangeParticleView::Describe(Host::Fields& fields) {
    fields("text", m_text);
    fields("icon", m_icon);
    fields("container", m_container);
    fields("finalContainerOffset", m_finalContainerOffset);
    fields("particleDuration", m_particleDuration);
    fields("resourceTextFormat", ResourceTextFormat);
}

void MoveParticlesTowardsTarget::Update() {
    if (!Target) {
        return;
    }
    Particles->gravity = {0, -kGravity * GravityModifier};
    const Vector3 target = Target->Position();
    const float step = Speed * Host::GetClock().DeltaTime();
    int arrivals = 0;
    for (Host::Particle& particle : Particles->Particles()) {
        // Never beyond the target, which a long frame would otherwise jump over.
        const float distance = glm::distance(particle.position, target);
        // The first case also covers a particle that is already on the target, where the division
        // would be by zero.
        particle.position = distance <= step ? target : glm::mix(particle.position, target, step / distance);
        // `distance - step` is what remains after this move: from 0.6 with a step of 0.2 it is
        // 0.4, within the default 0.5. The lifetime check keeps a particle that has already ended
        // from counting twice.
        if (particle.remainingLifetime > 0 && distance - step <= ParticleDestroyDistance) {
            particle.remainingLifetime = 0;
            ++arrivals;
        }
    }
    // Raised only after the loop, because a listener may alter the system, as ParticleStreamView
    // does with `maxParticles`, while the particles are still being walked.
    while (arrivals-- > 0) {
        ParticleArrived.Raise();
    }
}

void MoveParticlesTowardsTarget::Describe(Host::Fields& fields) {
    fields("target", Target);
    fields("particles", Particles);
    fields("speed", Speed);
    fields("gravityModifier", GravityModifier);
    fields("particleDestroyDistance", ParticleDestroyDistance);
}

void ParticleStreamView::ShowStream(const std::string& spriteName, int particleQuantity, Vector2 screenPosition,
                                    IParticlesReceiver& particleReceiver, std::int64_t resourceAmount, float size) {
    // The whole amount is held back from the start; the arrivals then release it bit by bit.
    particleReceiver.AddVisualDebt(resourceAmount);
    m_particlesReceiver = particleReceiver;
    m_remainingVisualDebt = resourceAmount;

    Host::Transform& target = particleReceiver.ParticlesTarget();
    if (const auto* canvas = target.Owner().GetComponentInParent<Host::Canvas>()) {
        SetLayerRecursively(Owner(), canvas->Owner().Layer());
    }
    // The parent comes first, as the position on the next line is local to it.
    GetTransform().SetParent(&target);
    GetTransform().SetLocalPosition(ScreenToLocal(target, screenPosition));
    GetTransform().SetLocalScale(Vector3(1));

    m_moveParticlesTowardsTarget->Target = target;
    m_moveParticlesTowardsTarget->ParticleArrived.Add(this, &ParticleStreamView::OnParticleArrived);
    // Even a quantity of 0 sends one particle, since without an arrival the debt would never be
    // paid back.
    m_particleSystem->maxParticles = m_remainingParticles = std::max(particleQuantity, 1);
    // If the sprite does not load, the system keeps those it has.
    if (auto sprite = Host::GetResources().Load<Host::Sprite>(spriteName)) {
        m_particleSystem->sprites = {std::move(sprite)};
    }
    m_particleSystem->radius = size / kReferencePixelsPerUnit;
}

void ParticleStreamView::OnParticleArrived() {
    // Several particles can arrive in one frame, and further events may follow the one that ended
    // the stream.
    if (m_remainingParticles == 0) {
        return;
    }
    const float even = static_cast<float>(m_remainingVisualDebt) / static_cast<float>(m_remainingParticles);
    // The last particle takes all that is left, so the shares add up exactly despite the rounding:
    // 10 over three particles is paid as 3, 3 and 4.
    const std::int64_t share =
        m_remainingParticles == 1 ? m_remainingVisualDebt : Support::Truncate<std::int64_t>(even);
    // If the counter has gone, the stream still counts down so that it can end.
    if (m_particlesReceiver) {
        m_particlesReceiver->SubstractVisualDebt(share);
    }
    m_remainingVisualDebt -= share;
    // Lowering the limit with each arrival keeps the system from sending a replacement.
    m_particleSystem->maxParticles = --m_remainingParticles;
    if (m_remainingParticles == 0) {
        Host::Destroy(&Owner());
    }
}

void ParticleStreamView::Describe(Host::Fields& fields) {
    fields("moveParticlesTowardsTarget", m_moveParticlesTowardsTarget);
    fields("particleSystem", m_particleSystem);
}

} // namespace M3Core
