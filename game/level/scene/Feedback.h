#pragma once

#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// The banner that shows a short message over the board. Its animator plays the clip "Show".
class Feedback : public Host::Component {
public:
    /// Drops a message that comes while another is showing.
    void Play(std::string message);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_text;
};

} // namespace M3Core
