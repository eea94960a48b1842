/*
 * Compares the screen's width-to-height ratio with a fixed one.
 */
#include "game/widgets/DeviceInfoUtils.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "host/render/Screen.h"

namespace M3Core {

bool DeviceInfoUtils::IsIphoneXResolution() {
    constexpr float kWidthIphoneX = 2436, kHeightIphoneX = 1125;
    const auto device = Orvane::Dependency::Services::Resolve<Orvane::Hardware::IDeviceInfo>();
    const Host::Vector2 size =
        device ? device->ScreenSize() : Host::Vector2(Host::GetScreen().width, Host::GetScreen().height);
    // 2436 / 1125 is about 2.165, so ratios between about 2.065 and 2.265 pass: 2400 x 1080 does,
    // 1920 x 1080 does not.
    return std::abs(size.x / size.y - kWidthIphoneX / kHeightIphoneX) < 0.1f;
}

} // namespace M3Core
