#pragma once

#include "framework/backend/crash/IBreadcrumbManager.h"
#include "framework/backend/crash/ICrashReporter.h"
#include "framework/backend/crash/Report.h"
#include "framework/backend/login/ILogin.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/core/storage/AttrStorages.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/http/IHttpClient.h"

#include <unordered_set>

namespace Host {
struct LogEntry;
}

namespace Orvane::Crash {

enum class ReportSendType { BeforeLogin, AfterLogin };

/// Stores each distinct logged error as a file and uploads those in batches. A crash of an earlier run is announced to
/// the tracker, then stored, then uploaded; a counter that outlives the run says whether before or after the login.
class BaseCrashReporter : public ICrashReporter, public Utils::IUpdateable {
public:
    static constexpr std::string_view UriCrash = "crash";
    static constexpr std::string_view UriException = "exceptions";
    static constexpr const char* ExceptionEventName = "errors.host_exception";
    static constexpr const char* CrashEventName = "errors.mobile_crash_triggered";
    static constexpr std::string_view WasOnBackgroundPreferencesKey = "app_gone_background";
    static constexpr std::string_view LastMemoryWarningPreferencesKey = "last_memory_warning";
    static constexpr std::string_view LastAppVersionKey = "last_app_version";
    static constexpr std::string_view CrashReporterEnabledPreferencesKey = "crash_reporter_enabled";
    static constexpr float DefaultSendInterval = 20;
    static constexpr bool DefaultExceptionLogActive = true;
    static constexpr bool DefaultErrorLogActive = true;
    static constexpr bool DefaultEnableSendingCrashesBeforeLogin = false;
    static constexpr int DefaultNumRetriesBeforeSendingCrashBeforeLogin = 3;
    static constexpr int DefaultExceptionsBatchSize = 50;
    static constexpr int DefaultMaxStoredExceptions = 200;
    static constexpr int DefaultMaxKeptCrashes = 10;

    /// The scheduler and the breadcrumbs may be null.
    BaseCrashReporter(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                      std::shared_ptr<Network::IHttpClient> httpClient,
                      std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                      std::shared_ptr<IBreadcrumbManager> breadcrumbManager = {});

    Login::TrackEventDelegate TrackEvent;
    /// Nothing is uploaded without it.
    std::shared_ptr<Login::ILoginData> LoginData;
    /// The seconds between uploads of exceptions. `Enable` reads it.
    float SendInterval = DefaultSendInterval;
    /// A crash that so many starts have not got round to sending goes before the login.
    bool EnableSendingCrashesBeforeLogin = DefaultEnableSendingCrashesBeforeLogin;
    int NumRetriesBeforeSendingCrashBeforeLogin = DefaultNumRetriesBeforeSendingCrashBeforeLogin;
    int ExceptionsBatchSize = DefaultExceptionsBatchSize;
    int MaxStoredExceptions = DefaultMaxStoredExceptions;
    /// The crash reports kept, stored records and dumps waiting together: a start removes the oldest beyond them.
    int MaxKeptCrashes = DefaultMaxKeptCrashes;

    void SetAppEvents(AppEvents::IAppEvents* events);

    [[nodiscard]] bool HasExceptionLogs() const;
    [[nodiscard]] bool HasCrashLogs() const;
    [[nodiscard]] bool HasBreadcrumbException() const { return m_breadcrumbManager->LogException != nullptr; }

    void ForceCrash() override;
    bool ErrorLogActive() const override { return m_errorLogActive; }
    void SetErrorLogActive(bool active) override { m_errorLogActive = active; }
    bool ExceptionLogActive() const override { return m_exceptionLogActive; }
    void SetExceptionLogActive(bool active) override { m_exceptionLogActive = active; }
    bool WasEnabled() const final;
    bool IsEnabled() const override { return m_running; }
    void Enable() override;
    void Disable() override;
    void ClearUniqueExceptions() override { m_uniqueExceptions.clear(); }
    void SendCrashesBeforeLogin(std::function<void()> finished) override;
    void ReportHandledException(const std::exception& exception) override;

    /// Uploads a batch of exceptions.
    void Update() override;
    void Dispose() override;
    void Destroy() { Dispose(); }

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// What native capture has left behind.
    [[nodiscard]] virtual std::vector<std::shared_ptr<Report>> GetPendingCrashes() { return {}; }
    /// Once, when the folders are known. Counts the start for each report kept, in one save of the preferences.
    void ReadPendingCrashes();

    [[nodiscard]] std::string AppVersion() const { return m_deviceInfo->AppInfo().Version(); }

private:
    using Completion = std::function<void()>;

    void OpenStorages();
    void CheckAppVersion();
    [[nodiscard]] std::uint64_t UserId();
    void Upload(std::string_view path, const Attributes::Attr& body, std::function<void(bool accepted)> answered);

    void OnLogEntry(const Host::LogEntry& entry);
    void Capture(const std::string& log, const std::string& stackTrace, bool handled);
    void UploadExceptions();

    [[nodiscard]] ReportSendType SendTypeOf(const std::string& uuid) const;
    void SendCrashes(ReportSendType type, Completion finished);
    void Announce(const std::shared_ptr<Report>& report, Completion finished);
    /// Hands the crash record on to be written. False when it cannot be made.
    bool Store(const std::shared_ptr<Report>& report);
    /// `accepted` runs once the backend has taken it.
    void UploadCrash(const std::string& uuid, Completion finished, Completion accepted = nullptr);
    void ForgetCrash(const std::string& uuid);
    /// Removes the oldest reports beyond `MaxKeptCrashes`, and the retry counters of reports that are gone.
    void KeepNewestCrashes();

    void OnMemoryWarning();
    void OnWasOnBackground();
    void OnGameWasLoaded();

    std::shared_ptr<Utils::IUpdateScheduler> m_updateScheduler;
    std::shared_ptr<Network::IHttpClient> m_httpClient;
    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    std::shared_ptr<IBreadcrumbManager> m_breadcrumbManager;
    /// Null until the folders are known. Nothing is stored or sent meanwhile.
    std::unique_ptr<Attributes::FileAttrStorage> m_exceptionStorage, m_crashStorage;
    Support::Subscription m_logHandler;
    std::vector<Support::Subscription> m_appEventHandlers;

    /// Neither stored nor being announced.
    std::vector<std::shared_ptr<Report>> m_pendingReports;
    std::unordered_set<std::string> m_uniqueExceptions;
    /// The paths of stored records that the system could not give in this run: they are left for a later start, and
    /// not tried again, nor told again, in this one.
    std::unordered_set<std::string> m_recordsUnreadableNow;
    std::uint64_t m_storedUserId = 0;
    bool m_exceptionLogActive = DefaultExceptionLogActive;
    bool m_errorLogActive = DefaultErrorLogActive;
    bool m_running = false;
    bool m_sendingExceptions = false;
    bool m_wasActiveInLastSession = false;
    bool m_appWasUpdated = false;
    bool m_memoryWarningReceivedThisSession = false;
};

/// Reports nothing.
class EmptyCrashReporter : public ICrashReporter {
public:
    void ForceCrash() override;
    bool ErrorLogActive() const override { return m_errorLogActive; }
    void SetErrorLogActive(bool active) override { m_errorLogActive = active; }
    bool ExceptionLogActive() const override { return m_exceptionLogActive; }
    void SetExceptionLogActive(bool active) override { m_exceptionLogActive = active; }
    bool WasEnabled() const override { return m_enabled; }
    bool IsEnabled() const override { return m_enabled; }
    void Enable() override { m_enabled = true; }
    void Disable() override { m_enabled = false; }
    void ClearUniqueExceptions() override {}
    void SendCrashesBeforeLogin(std::function<void()> finished) override;
    void ReportHandledException(const std::exception&) override {}
    void Dispose() override { Disable(); }

private:
    bool m_errorLogActive = false;
    bool m_exceptionLogActive = false;
    bool m_enabled = false;
};

} // namespace Orvane::Crash
