#pragma once

#include "host/scene/Component.h"

namespace Orvane::Utils {

/// Scales the drag threshold of its object's event system with the screen's density.
class PixelDragThresholdCorrector : public Host::Component {
public:
    void Start() override;
};

} // namespace Orvane::Utils
