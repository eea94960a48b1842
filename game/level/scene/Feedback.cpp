/*
 * Shows a message by setting the banner's text and starting its animation, unless the animator is
 * still playing an earlier one.
 */
#include "game/level/scene/Feedback.h"

#include "host/animation/Animator.h"
#include "host/assets/Fields.h"

namespace M3Core {

void Feedback::Play(std::string message) {
    auto& animator = Owner().RequireComponent<Host::Animator>();
    if (!animator.IsPlaying()) {
        m_text->SetText(std::move(message));
        animator.Play("Show");
    }
}

void Feedback::Describe(Host::Fields& fields) {
    fields("text", m_text);
}

} // namespace M3Core
