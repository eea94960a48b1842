/*
 * Creates an animation on waking and plays it through a separate player coroutine that starts at
 * each enabling.
 */
#include "framework/ui/transitions/UIViewAnimation.h"

#include "host/assets/Fields.h"

namespace Orvane::GUIControl {

void Loader::Describe(Host::Fields& fields) {
    fields("animationFactory", m_animationFactory);
}

void Loader::Awake() {
    if (m_animationFactory) {
        m_animation = m_animationFactory->Create();
        m_animation->Load(Owner());
        // Made once, so enabling again resumes this routine instead of restarting it.
        m_coroutine = m_animation->Animate();
    }
}

void Loader::OnEnable() {
    m_player = StartCoroutine(Play());
}

void Loader::OnDestroy() {
    // The routine goes before the animation it runs on.
    m_coroutine = {};
    m_animation.reset();
}

Support::Coroutine Loader::Play() {
    while (m_coroutine.Step()) {
        co_yield Support::Coroutine::Relay(std::span(&m_coroutine, 1));
    }
}

} // namespace Orvane::GUIControl
