#pragma once

namespace M3Core::DeviceInfoUtils {

/// Whether the screen has the shape of a notched phone on its side.
[[nodiscard]] bool IsIphoneXResolution();

} // namespace M3Core::DeviceInfoUtils
