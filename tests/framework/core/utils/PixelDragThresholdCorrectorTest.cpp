/*
 * Checks that an event system's drag threshold is derived from the screen density, here 12 pixels
 * at 420 dpi, once frames have run.
 */
#include "framework/core/utils/PixelDragThresholdCorrector.h"

#include "host/render/Screen.h"
#include "host/scene/SceneObject.h"
#include "host/ui/EventSystem.h"
#include "tests/fixtures/host/HostTest.h"

namespace Orvane::Utils {
namespace {

using PixelDragThresholdCorrectorTest = Testing::HostTest;

TEST_F(PixelDragThresholdCorrectorTest, ScalesWithTheDensity) {
    Host::GetScreen().dpi = 420;
    auto& eventSystem = Host::SceneObject::Create("Events").AddComponent<Host::EventSystem>();
    eventSystem.Owner().AddComponent<PixelDragThresholdCorrector>();
    // There is no event system on this object, so the corrector has to get through the frames with
    // nothing to correct.
    Host::SceneObject::Create("Alone").AddComponent<PixelDragThresholdCorrector>();
    RunFrames();
    EXPECT_EQ(eventSystem.pixelDragThreshold, 12);
}

} // namespace
} // namespace Orvane::Utils
