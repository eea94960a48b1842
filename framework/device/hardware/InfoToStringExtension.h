#pragma once

#include "framework/device/hardware/IDeviceInfo.h"

#include <string_view>

// The facts as lines of text, for logs and diagnostics.
namespace Orvane::Hardware {

[[nodiscard]] std::string_view ToString(INetworkInfoStatus status);
[[nodiscard]] std::string ToString(const IAppInfo& info);
[[nodiscard]] std::string ToString(const IMemoryInfo& info);
[[nodiscard]] std::string ToString(const IStorageInfo& info);
[[nodiscard]] std::string ToString(const INetworkInfo& info);
[[nodiscard]] std::string ToString(const IDeviceInfo& info);

} // namespace Orvane::Hardware
