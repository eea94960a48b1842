#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The application's folders. Each throws `InvalidOperationException` until the storage installer has called `Init`.
namespace Orvane::IO::PathsManager {

void Init();
/// Runs the callback once the folders are known, which may be at once.
void CallOnLoaded(std::function<void()> callback);

[[nodiscard]] std::string DataPath();
/// Writable, and kept between runs.
[[nodiscard]] std::string AppPersistentDataPath();
[[nodiscard]] std::string PersistentDataPath();
/// The files that are packaged with the application.
[[nodiscard]] std::string StreamingAssetsPath();
/// The persistent folder as well: downloads and crash files must survive a cleared cache.
[[nodiscard]] std::string TemporaryDataPath();
[[nodiscard]] std::string TemporaryCachePath();

/// Joins with one slash. An absolute `b` stands alone.
[[nodiscard]] std::string Combine(std::string_view a, std::string_view b);

} // namespace Orvane::IO::PathsManager
