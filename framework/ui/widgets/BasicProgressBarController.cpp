/*
 * Passes a progress bar's value and message on to a slider and a text, either of which may be
 * absent.
 */
#include "framework/ui/widgets/BasicProgressBarController.h"

#include "host/ui/Controls.h"

namespace Orvane::UIComponents {

std::optional<std::string> BasicProgressBarController::Message() const {
    // Empty when UseText is off, even if a text is set.
    return UseText && m_message ? std::optional(m_message->GetText()) : std::nullopt;
}

void BasicProgressBarController::SetMessage(const std::string& message) {
    if (UseText && m_message) {
        m_message->SetText(message);
    }
}

float BasicProgressBarController::Percent() const {
    // A result of 0 can also mean that there is no slider.
    return m_slider ? m_slider->Value() : 0;
}

void BasicProgressBarController::SetPercent(float percent) {
    if (m_slider) {
        m_slider->SetValue(percent);
    }
}

void BasicProgressBarController::Describe(Host::Fields& fields) {
    fields("useText", UseText);
    fields("slider", m_slider);
    fields("message", m_message);
}

} // namespace Orvane::UIComponents
