#pragma once

#include "host/platform/Bridge.h"

#include <functional>

/// The Android objects from which every Android service starts. All but the package manager are read once and kept.
/// Without a bridge to a phone, each function throws `Support::NotSupportedException`.
namespace Orvane::Base::AndroidContext {

/// The class of the program's Android side that knows the current activity.
inline constexpr const char* PlayerClassName = "es.orvane.host.Player";

[[nodiscard]] Host::IBridge& Bridge();
[[nodiscard]] Host::BridgeObject CurrentActivity();
[[nodiscard]] Host::BridgeObject CurrentApplication();
[[nodiscard]] Host::BridgeObject ContentResolver();
[[nodiscard]] Host::BridgeObject PackageManager();
[[nodiscard]] int SDKVersion();

/// Runs on Android's UI thread, which is not the program's main thread.
void RunOnMainThread(std::function<void()> runnable);

} // namespace Orvane::Base::AndroidContext
