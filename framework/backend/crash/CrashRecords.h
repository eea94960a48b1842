#pragma once

#include "framework/backend/crash/Report.h"
#include "framework/core/attributes/Attr.h"
#include "framework/device/hardware/IDeviceInfo.h"

// The documents that are stored on the device and then uploaded.
namespace Orvane::Crash {

/// What every record starts with: when it was made, for whom and on what.
[[nodiscard]] Attributes::AttrDic OrvaneLog(const Hardware::IDeviceInfo& device, std::uint64_t userId);

/// An error or an exception that was logged or handled in this run.
struct CapturedException {
    std::string Uuid, Log, StackTrace;
    bool Handled;
};

[[nodiscard]] Attributes::AttrDic OrvaneExceptionLog(const CapturedException& exception,
                                                     const Hardware::IDeviceInfo& device, std::uint64_t userId);
[[nodiscard]] Attributes::AttrDic OrvaneCrashLog(const Report& report, const std::string& breadcrumb,
                                                 const Hardware::IDeviceInfo& device, std::uint64_t userId);

} // namespace Orvane::Crash
