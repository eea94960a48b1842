#pragma once

#include "host/scene/Component.h"

#include <optional>
#include <string>

namespace Host {
class Slider;
class Text;
} // namespace Host

namespace Orvane::UIComponents {

/// A progress bar with a message. Writes to a part that it does not have are ignored.
class BasicProgressBarController : public Host::Component {
public:
    bool UseText = true;

    [[nodiscard]] std::optional<std::string> Message() const;
    void SetMessage(const std::string& message);
    /// In the slider's own range.
    [[nodiscard]] float Percent() const;
    void SetPercent(float percent);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Slider> m_slider;
    Host::Ref<Host::Text> m_message;
};

} // namespace Orvane::UIComponents
