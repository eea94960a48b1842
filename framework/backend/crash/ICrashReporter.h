#pragma once

#include "support/Object.h"

#include <exception>
#include <functional>

namespace Orvane::Crash {

/// Reports logged errors and exceptions, and the crashes of earlier runs.
class ICrashReporter : public virtual Support::IDisposable {
public:
    virtual void ForceCrash() = 0;

    /// Which kinds of log entries are captured.
    [[nodiscard]] virtual bool ErrorLogActive() const = 0;
    virtual void SetErrorLogActive(bool active) = 0;
    [[nodiscard]] virtual bool ExceptionLogActive() const = 0;
    virtual void SetExceptionLogActive(bool active) = 0;

    /// As stored, so before `Enable` it tells of the last run.
    [[nodiscard]] virtual bool WasEnabled() const = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;

    /// Lets the exceptions that were captured already be captured again.
    virtual void ClearUniqueExceptions() = 0;
    /// Sends the crashes that keep the game from reaching its end of loading. The callback may be empty.
    virtual void SendCrashesBeforeLogin(std::function<void()> finished) = 0;
    virtual void ReportHandledException(const std::exception& exception) = 0;
};

} // namespace Orvane::Crash
