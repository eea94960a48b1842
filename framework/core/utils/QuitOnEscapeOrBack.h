#pragma once

#include "host/scene/Component.h"

/// Ends the program on the Escape key, which is also what a phone's back button reports.
class QuitOnEscapeOrBack : public Host::Component {
public:
    void Update() override;
};
