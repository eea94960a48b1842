#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

/// Aids for development builds. In a release build none of them has an effect.
namespace Orvane::Base::DebugUtils {

[[nodiscard]] bool IsDebugBuild();

[[nodiscard]] constexpr bool IsAdminPanelBuild() {
    return false;
}

/// The call stack, followed by the given descriptions of objects.
[[nodiscard]] std::string StackTrace(std::span<const std::string> objects = {});

/// Writes the message to the console when the condition does not hold.
void Assert(bool condition, std::string_view message);
/// A release build does not call the predicate.
void Assert(const std::function<bool()>& predicate, std::string_view message);
/// The check, which every build calls, gives a complaint or the empty text.
void Assert(const std::function<std::string()>& check);

/// Freezes game time, so that the scene can be looked at.
void Break();

/// A place for a breakpoint, called where a failure is swallowed.
void Stop();

} // namespace Orvane::Base::DebugUtils
