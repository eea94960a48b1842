#pragma once

#include "framework/backend/crash/IBreadcrumbManager.h"
#include "framework/core/base/Log.h"

namespace Orvane::Crash {

/// Keeps its lines where a crash can still write them out, and sets the last run's file aside when it starts.
class BreadcrumbManager : public IBreadcrumbManager, public Base::Log::IBreadcrumbLogger {
public:
    static constexpr std::string_view LastSessionBreadcrumbsName = "old";

    BreadcrumbManager();

    void Log(std::string_view info) final;
    void Leave(std::string_view breadcrumb) override { Log(breadcrumb); }
    void DumpToFile() override;
    void RemoveData() override;
    std::optional<std::string> CurrentBreadcrumb() const override;
    std::optional<std::string> OldBreadcrumb() const override;
    bool HasOldBreadcrumb() const override;

    /// Adds a last line and writes the file. Safe in a signal handler, on any thread.
    static void LogAndDumpWhileCrashing(std::string_view info);
};

} // namespace Orvane::Crash
