/*
 * Rewrites the event system's drag threshold once, on start, if the owner has one.
 */
#include "framework/core/utils/PixelDragThresholdCorrector.h"

#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"
#include "host/ui/EventSystem.h"
#include "support/Numbers.h"

namespace Orvane::Utils {

void PixelDragThresholdCorrector::Start() {
    constexpr int kBaseThreshold = 6;
    constexpr int kBaseDpi = 210;
    if (auto* eventSystem = Owner().GetComponent<Host::EventSystem>()) {
        // Multiplying first keeps the integer division precise: 320 dpi gives 1920 / 210 = 9.
        eventSystem->pixelDragThreshold = Support::Truncate(Host::GetScreen().dpi) * kBaseThreshold / kBaseDpi;
    }
}

} // namespace Orvane::Utils
