#pragma once

#include "host/PerRuntime.h"

namespace Host {

/// Switches that hold for every camera, for the renderers that care about them.
struct RenderSettings {
    bool fog = false;
};

[[nodiscard]] inline RenderSettings& GetRenderSettings() {
    return PerRuntime<RenderSettings>();
}

} // namespace Host
