/*
 * Backs the development aids. The `Assert` overloads all end in the first one, which alone writes
 * to the console, and `IsDebugBuild` decides whether it does.
 */
#include "framework/core/base/DebugUtils.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/Platform.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace Orvane::Base::DebugUtils {

bool IsDebugBuild() {
    // The runtime is checked first, so without one the platform is not asked and the build counts
    // as a release.
    return Host::HasRuntime() && Host::GetPlatform().isDebugBuild;
}

std::string StackTrace(std::span<const std::string> objects) {
    std::array<void*, 64> frames;
    const int count = backtrace(frames.data(), frames.size());
    // `backtrace_symbols` allocates the array and its strings as one block, so a single `free`
    // releases both. It gives null on failure, and the loop then adds no frames.
    const std::unique_ptr<char*[], decltype(&std::free)> names(backtrace_symbols(frames.data(), count), &std::free);

    std::string text;
    for (int i = 0; names && i < count; ++i) {
        text.append(names[i]).append("\n");
    }
    text += objects.empty() ? "" : "OBJECTS:\n";
    for (const std::string& object : objects) {
        text.append(object).append("\n");
    }
    return text;
}

void Assert(bool condition, std::string_view message) {
    if (!condition && IsDebugBuild()) {
        Host::GetConsole().Write({Host::LogType::Assert, std::string(message)});
    }
}

void Assert(const std::function<bool()>& predicate, std::string_view message) {
    Assert(!IsDebugBuild() || predicate(), message);
}

void Assert(const std::function<std::string()>& check) {
    const std::string complaint = check();
    Assert(complaint.empty(), complaint);
}

void Break() {
    if (IsDebugBuild()) {
        Host::GetClock().SetTimeScale(0);
    }
}

void Stop() {}

} // namespace Orvane::Base::DebugUtils
