/*
 * Lets animations look up a scene object by id and remembers which of them noted its position. On
 * destruction it has them clear those positions, so that none flies to a place that is gone.
 */
#include "engine/view/animation/AnimationTarget.h"

#include "engine/view/animation/ParticleAnimations.h"
#include "host/assets/Fields.h"
#include "host/scene/World.h"

namespace Vesk::Data::Piece::Animation {

AnimationTarget* AnimationTarget::Find(std::string_view id) {
    for (const Host::SceneObject* object : Host::GetWorld().FindAllWithTag(kTargetTag)) {
        if (auto* target = object->GetComponent<AnimationTarget>(); target != nullptr && target->TargetID() == id) {
            return target;
        }
    }
    return nullptr;
}

const TargetParticleAnimation* AnimationTarget::AnimationTargeting() const {
    return m_animationsTargeting.empty() ? nullptr : m_animationsTargeting.back().Get();
}

void AnimationTarget::SetAnimationTargeting(const TargetParticleAnimation& animation) {
    // Erasing first keeps each animation in the list once, with the latest at the back, where
    // AnimationTargeting() reads it. Setting A, B and A again leaves B, A.
    std::erase(m_animationsTargeting, &animation);
    m_animationsTargeting.emplace_back(animation);
}

void AnimationTarget::Start() {
    // Find() searches by this tag, so the object can't be found before this has run.
    Owner().SetTag(std::string(kTargetTag));
}

void AnimationTarget::OnDestroy() {
    for (const auto& animation : m_animationsTargeting) {
        if (animation) {
            animation->ClearTargets();
        }
    }
}

void AnimationTarget::Describe(Host::Fields& fields) {
    fields("_id", m_id);
    fields("_offset", m_offset);
}

} // namespace Vesk::Data::Piece::Animation
