#pragma once

#include "support/Object.h"

#include <exception>
#include <optional>
#include <string>

namespace Orvane::Crash {

/// A short log of recent events, which travels with the report of a crashed run.
class IBreadcrumbManager : public virtual Support::Object {
public:
    /// Left for the crash reporter, which reports it as handled and clears it.
    std::exception_ptr LogException;

    virtual void Log(std::string_view info) = 0;
    virtual void DumpToFile() = 0;
    /// Deletes the files of this run and of the last.
    virtual void RemoveData() = 0;
    [[nodiscard]] virtual std::optional<std::string> CurrentBreadcrumb() const = 0;
    [[nodiscard]] virtual std::optional<std::string> OldBreadcrumb() const = 0;
    [[nodiscard]] virtual bool HasOldBreadcrumb() const = 0;
};

/// Keeps nothing.
class EmptyBreadcrumbManager : public IBreadcrumbManager {
public:
    void Log(std::string_view) override {}
    void DumpToFile() override {}
    void RemoveData() override {}
    std::optional<std::string> CurrentBreadcrumb() const override { return {}; }
    std::optional<std::string> OldBreadcrumb() const override { return {}; }
    bool HasOldBreadcrumb() const override { return false; }
};

} // namespace Orvane::Crash
