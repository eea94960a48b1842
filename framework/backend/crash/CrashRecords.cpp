/*
 * Builds the nested records for exceptions and crashes. Both start from the same base record and
 * add one section of their own. Device, clock and user describe the run that builds the record,
 * while the facts of a crash come from its report, which may stem from an earlier run.
 */
#include "framework/backend/crash/CrashRecords.h"

#include "framework/core/utils/TimeUtils.h"
#include "host/scene/World.h"

namespace Orvane::Crash {

using Attributes::AttrDic;

AttrDic OrvaneLog(const Hardware::IDeviceInfo& device, std::uint64_t userId) {
    const Hardware::IAppInfo& app = device.AppInfo();
    // "bundle_version" joins both versions: a short version "1.4" and a version "87" give
    // "1.4-87".
    return {{"platform", device.Platform()},
            {"ts", Utils::TimeUtils::Timestamp()},
            {"user_id", std::to_string(userId)},
            {"device",
             AttrDic{{"os", device.PlatformVersion()}, {"model", device.Model()}, {"language", device.Language()}}},
            {"client", AttrDic{{"version", app.Version()},
                               {"bundle_version", app.ShortVersion() + "-" + app.Version()},
                               {"language", app.Language()}}}};
}

AttrDic OrvaneExceptionLog(const CapturedException& exception, const Hardware::IDeviceInfo& device,
                           std::uint64_t userId) {
    AttrDic record = OrvaneLog(device, userId);
    record.Set("exception", AttrDic{{"uuid", exception.Uuid},
                                    {"log", exception.Log},
                                    {"stacktrace", exception.StackTrace},
                                    {"loadedlevel", Host::GetWorld().ActiveScene().name},
                                    {"handled", exception.Handled}});
    return record;
}

AttrDic OrvaneCrashLog(const Report& report, const std::string& breadcrumb, const Hardware::IDeviceInfo& device,
                       std::uint64_t userId) {
    // A `DeviceReport` reads its files during these calls, so build the record before removing the
    // report.
    AttrDic crash{{"uuid", report.Uuid},
                  {"stacktrace", report.StackTrace()},
                  {"logcat", report.Log()},
                  {"breadcrumb", breadcrumb}};
    // Zero or less means that the time is unknown, and the key is left out.
    if (report.Timestamp > 0) {
        crash.Set("real_crash_time", report.Timestamp);
    }
    // Kept apart from the "version" under "client", which is that of the running app and may be
    // newer.
    if (!report.CrashVersion.empty()) {
        crash.Set("crash_build_id", report.CrashVersion);
    }
    AttrDic record = OrvaneLog(device, userId);
    record.Set("crash", crash);
    return record;
}

} // namespace Orvane::Crash
