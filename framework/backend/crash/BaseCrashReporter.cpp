#include "framework/backend/crash/BaseCrashReporter.h"

#include "framework/backend/crash/CrashRecords.h"
#include "framework/core/scheduling/StepCallback.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/Platform.h"
#include "host/platform/Preferences.h"
#include "host/platform/SavedFiles.h"
#include "host/scene/World.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"
#include "support/TypeName.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <span>
#include <system_error>
#include <utility>
#include <variant>

namespace Orvane::Crash {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::FileAttrStorage;
using Network::HttpRequest;
using Support::Weakly;

namespace {

/// A report leaves the machine, so the game's folders are named in it by their own names and never by where they lie:
/// "content/Levels/001.json", not the whole path of the content folder.
std::string WithoutLocalPlaces(std::string text) {
    if (!Host::HasRuntime()) {
        return text;
    }
    const Host::Platform& platform = Host::GetPlatform();
    for (const std::filesystem::path& folder :
         {platform.dataPath, platform.persistentDataPath, platform.temporaryCachePath}) {
        std::string place = folder.lexically_normal().string();
        while (place.size() > 1 && place.ends_with('/')) {
            place.pop_back();
        }
        const std::string name = std::filesystem::path(place).filename().string();
        if (!name.empty() && place != name) {
            text = Support::ReplaceAll(text, place + "/", name + "/");
        }
    }
    return text;
}

constexpr const char* kForcedCrashMessage = "A crash was forced.";

/// The reporter's own failures, such as a full disk, are only warnings: it would capture an error, and fail again.
bool Attempt(const auto& step) {
    try {
        step();
        return true;
    } catch (const Support::RepeatedIOException&) {
        // Such as each save of the preferences after the first on a full disk, which has been told of then.
        return false;
    } catch (const Support::FolderGoneException& gone) {
        // The data folder's, which it names.
        Host::LogWarning(gone.what());
        return false;
    } catch (const std::exception& exception) {
        Host::LogWarning(std::string("Crash reporter: ") + exception.what());
        return false;
    }
}

/// A failure, such as a full disk, is the preferences' own: a warning names their file and the cause, once, and no
/// report is made, which would be written to the same disk.
void SavePreferences() {
    try {
        Host::GetPreferences().Save();
    } catch (const Support::RepeatedIOException&) {
        // Told already.
    } catch (const std::exception& failure) {
        Host::LogWarning(failure.what());
    }
}

/// Handed on to the writer at once, since the run may not end in an orderly way: a kill loses it only as it loses any
/// save that the writer still holds.
void Remember(std::string_view key, const auto& value) {
    if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(value)>>) {
        Host::GetPreferences().SetInt(key, value);
    } else {
        Host::GetPreferences().SetString(key, value);
    }
    SavePreferences();
}

/// On the disk before it returns, for a mark that tells of a kill that may come at once.
void RememberNow(std::string_view key, const std::string& value) {
    Host::GetPreferences().SetString(key, value);
    try {
        Host::GetPreferences().Flush();
    } catch (const Support::IOException&) {
        // The preferences have told it, once for a spell of failures.
    }
}

constexpr std::string_view kRetriesSuffix = "_crash_retries";

std::string RetriesKey(const std::string& uuid) {
    return uuid + std::string(kRetriesSuffix);
}

int Retries(const std::string& uuid) {
    return Host::GetPreferences().GetInt(RetriesKey(uuid));
}

/// Not saved at once: the start saves its counts once, and the changes after it go with the next save of the
/// preferences. A run killed before then counts a failed attempt as one more start, which is all that is lost.
void AddRetries(const std::string& uuid, int count) {
    Host::GetPreferences().SetInt(RetriesKey(uuid), std::max(Retries(uuid) + count, 0));
}

/// When a record was written, in seconds since the epoch, as a crash's time is; 0 when it has gone, and nothing, with
/// the system's reason, when the system cannot tell now.
std::variant<std::int64_t, std::string> WrittenAt(const std::string& path) {
    struct stat status{};
    if (stat(path.c_str(), &status) == 0) {
        return std::int64_t{status.st_mtime};
    }
    const int error = errno;
    if (Support::Classify(error) == Support::CallError::Absent) {
        return std::int64_t{0};
    }
    return "Cannot look at " + path + ": " + std::generic_category().message(error);
}

std::vector<std::string> KeysOf(const std::unique_ptr<FileAttrStorage>& storage) {
    return storage ? storage->StoredKeys() : std::vector<std::string>();
}

/// A stored record as it was read.
struct LoadedRecord {
    /// Nothing for a record that is missing or damaged, or larger than a file of the player's data may be, which is a
    /// warning and never read.
    std::optional<Attr> record;
    /// The system could not give it now (no permission, too few handles, an I/O error), which says nothing of what it
    /// holds: it stays where it is for a later start.
    bool unreadableNow = false;
};

LoadedRecord LoadRecord(FileAttrStorage& storage, const std::string& key) {
    LoadedRecord loaded;
    Attempt([&] {
        Support::FileRead read = IO::FileUtils::TryReadFile(storage.GetPath(key), Host::kLargestSavedFile);
        loaded.unreadableNow = read.outcome == Support::FileRead::Outcome::Failed;
        if (read.outcome == Support::FileRead::Outcome::Bytes) {
            loaded.record = storage.Parser->ParseString(read.bytes);
        } else if (read.outcome != Support::FileRead::Outcome::Missing) {
            throw Support::IOException(read.reason, read.error);
        }
    });
    if (loaded.record && !loaded.record->IsDic()) {
        loaded.record.reset();
    }
    return loaded;
}

} // namespace

BaseCrashReporter::BaseCrashReporter(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                                     std::shared_ptr<Network::IHttpClient> httpClient,
                                     std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                                     std::shared_ptr<IBreadcrumbManager> breadcrumbManager)
    : m_updateScheduler(std::move(scheduler)), m_httpClient(std::move(httpClient)), m_deviceInfo(std::move(deviceInfo)),
      m_breadcrumbManager(breadcrumbManager ? std::move(breadcrumbManager)
                                            : std::make_shared<EmptyBreadcrumbManager>()) {
    IO::PathsManager::CallOnLoaded(Weakly(this, [this] { OpenStorages(); }));
    m_wasActiveInLastSession = Host::GetPreferences().GetInt(WasOnBackgroundPreferencesKey) <= 0 && WasEnabled();
    CheckAppVersion();
}

void BaseCrashReporter::OpenStorages() {
    const std::string root = IO::PathsManager::AppPersistentDataPath();
    if (root.empty()) {
        throw Support::InvalidOperationException("Invalid appPersitentDataPath");
    }
    for (const char* folder : {"logs/exceptions", "logs/crashes"}) {
        Support::RemoveUnfinishedWrites(IO::PathsManager::Combine(root, folder));
    }
    m_exceptionStorage = std::make_unique<FileAttrStorage>(IO::PathsManager::Combine(root, "logs/exceptions"));
    m_crashStorage = std::make_unique<FileAttrStorage>(IO::PathsManager::Combine(root, "logs/crashes"));
}

void BaseCrashReporter::CheckAppVersion() {
    const std::string lastVersion = Host::GetPreferences().GetString(LastAppVersionKey);
    const std::string version = AppVersion();
    m_appWasUpdated = !lastVersion.empty() && lastVersion != version;
    m_breadcrumbManager->Log("App Version: " + version);
    if (m_appWasUpdated) {
        m_breadcrumbManager->Log("App Was Updated. Last Version: " + lastVersion);
    }
    Remember(LastAppVersionKey, version);
}

bool BaseCrashReporter::WasEnabled() const {
    return Host::GetPreferences().GetInt(CrashReporterEnabledPreferencesKey) > 0;
}

bool BaseCrashReporter::HasExceptionLogs() const {
    return !KeysOf(m_exceptionStorage).empty();
}

bool BaseCrashReporter::HasCrashLogs() const {
    return !KeysOf(m_crashStorage).empty();
}

void BaseCrashReporter::Enable() {
    if (m_running) {
        return;
    }
    Remember(CrashReporterEnabledPreferencesKey, 1);
    m_logHandler = Host::GetConsole().MessageReceived.Subscribe(std::bind_front(&BaseCrashReporter::OnLogEntry, this));
    if (m_updateScheduler) {
        m_updateScheduler->Add(this, SendInterval);
        m_running = true;
    }
    OnEnable();
}

void BaseCrashReporter::Disable() {
    Remember(CrashReporterEnabledPreferencesKey, 0);
    m_logHandler.Reset();
    if (m_updateScheduler) {
        m_updateScheduler->Remove(this);
        m_running = false;
    }
    OnDisable();
}

void BaseCrashReporter::Dispose() {
    Disable();
    SetAppEvents(nullptr);
    OnDestroy();
}

void BaseCrashReporter::ForceCrash() {
    throw Support::NullReferenceException(kForcedCrashMessage);
}

std::uint64_t BaseCrashReporter::UserId() {
    Attempt([this] {
        if (const std::uint64_t id = LoginData ? LoginData->UserId() : 0; id != 0) {
            m_storedUserId = id;
        }
    });
    return m_storedUserId;
}

void BaseCrashReporter::Upload(std::string_view path, const Attr& body, std::function<void(bool)> answered) {
    HttpRequest request;
    Attempt([&] { LoginData->SetupHttpRequest(request, path); });
    const bool sent = Attempt([&] {
        request.AddHeader(HttpRequest::ContentTypeHeader, HttpRequest::ContentTypeJson);
        request.SetBody(Attributes::JsonAttrSerializer().SerializeString(body));
        if (path == UriCrash && !request.Url().empty()) {
            request.AddQueryParam("platform", m_deviceInfo->Platform());
        }
        request.SetCompressBody(true);
        m_httpClient->Send(request, Weakly(this, [answered](const Network::HttpResponse& response) {
                               answered(!response.HasError());
                           }));
    });
    if (!sent) {
        answered(false);
    }
}

void BaseCrashReporter::OnLogEntry(const Host::LogEntry& entry) {
    if (entry.type == Host::LogType::Error && m_errorLogActive) {
        Capture(entry.text, entry.source, /*handled=*/true);
    } else if (entry.type == Host::LogType::Exception && m_exceptionLogActive) {
        Capture(entry.text, entry.source, /*handled=*/false);
    }
}

void BaseCrashReporter::ReportHandledException(const std::exception& exception) {
    Capture(Support::TypeName(typeid(exception)) + ": " + exception.what(), {}, /*handled=*/true);
}

void BaseCrashReporter::Capture(const std::string& text, const std::string& source, bool handled) {
    const std::string log = WithoutLocalPlaces(text);
    const std::string stackTrace = WithoutLocalPlaces(source);
    if (!m_uniqueExceptions.insert(log + stackTrace).second) {
        return;
    }
    const CapturedException exception{Utils::RandomUtils::GetUuid(), log, stackTrace, handled};
    if (m_exceptionStorage && std::ssize(KeysOf(m_exceptionStorage)) < MaxStoredExceptions) {
        Attempt(
            [&] { m_exceptionStorage->Save(exception.Uuid, OrvaneExceptionLog(exception, *m_deviceInfo, UserId())); });
    }
    if (TrackEvent) {
        const AttrDic details{{"uuid", exception.Uuid}, {"message", log}, {"type", handled ? 1 : 0}};
        Attempt([&] { TrackEvent(ExceptionEventName, {{"error", AttrDic{{"host_exception", details}}}}, nullptr); });
    }
}

void BaseCrashReporter::Update() {
    UploadExceptions();
    if (const auto left = std::exchange(m_breadcrumbManager->LogException, nullptr)) {
        try {
            std::rethrow_exception(left);
        } catch (const std::exception& exception) {
            ReportHandledException(exception);
        }
    }
}

void BaseCrashReporter::UploadExceptions() {
    std::vector<std::string> keys = KeysOf(m_exceptionStorage);
    std::erase_if(keys, [this](const std::string& key) {
        return m_recordsUnreadableNow.contains(m_exceptionStorage->GetPath(key));
    });
    keys.resize(std::min<std::size_t>(keys.size(), std::max(ExceptionsBatchSize, 0)));
    if (keys.empty() || m_sendingExceptions || !LoginData) {
        return;
    }
    Attributes::AttrList records;
    // Those that were read, or that are gone or damaged for good, are removed once the batch is accepted.
    std::vector<std::string> done;
    for (const std::string& key : keys) {
        const LoadedRecord loaded = LoadRecord(*m_exceptionStorage, key);
        if (loaded.unreadableNow) {
            m_recordsUnreadableNow.insert(m_exceptionStorage->GetPath(key));
            continue;
        }
        if (loaded.record) {
            records.Add(*loaded.record);
        }
        done.push_back(key);
    }
    if (done.empty()) {
        return;
    }
    m_sendingExceptions = true;
    Upload(UriException, records, [this, keys = std::move(done)](bool accepted) {
        m_sendingExceptions = false;
        if (accepted) {
            for (const std::string& key : keys) {
                Attempt([&] { m_exceptionStorage->Remove(key); });
            }
        }
    });
}

namespace {

/// Whether the last run left its breadcrumbs, as a run killed for its memory does. When the system cannot tell now, no
/// kill is reported on a guess, and the start goes on.
bool LeftBreadcrumbs(const IBreadcrumbManager& breadcrumbs) {
    try {
        return breadcrumbs.HasOldBreadcrumb();
    } catch (const Support::IOException& failure) {
        Host::LogWarning(std::string("Crash reporter: ") + failure.what() +
                         "; whether the last run was killed is not known, and no kill is reported");
        return false;
    }
}

} // namespace

void BaseCrashReporter::ReadPendingCrashes() {
    m_pendingReports = GetPendingCrashes();
    const bool wasKilled = m_pendingReports.empty() && !m_appWasUpdated && m_wasActiveInLastSession &&
                           LeftBreadcrumbs(*m_breadcrumbManager);
    if (wasKilled) {
        const Attr lastWarning = Host::GetPreferences().GetString(LastMemoryWarningPreferencesKey);
        m_pendingReports.push_back(std::make_shared<OutOfMemoryReport>(lastWarning.ToLong(), AppVersion()));
    }
    KeepNewestCrashes();
    for (const auto& report : m_pendingReports) {
        AddRetries(report->Uuid, 1);
    }
    for (const std::string& uuid : KeysOf(m_crashStorage)) {
        AddRetries(uuid, 1);
    }
    SavePreferences();
}

void BaseCrashReporter::KeepNewestCrashes() {
    struct Kept {
        std::int64_t time;
        std::string uuid;
        std::shared_ptr<Report> pending;
    };
    std::vector<Kept> reports;
    for (const auto& report : m_pendingReports) {
        reports.push_back({report->Timestamp, report->Uuid, report});
    }
    for (const std::string& uuid : KeysOf(m_crashStorage)) {
        const auto written = WrittenAt(m_crashStorage->GetPath(uuid));
        if (const auto* unknown = std::get_if<std::string>(&written)) {
            // Which records are the oldest is not known now: none is removed before a later start can tell.
            Host::LogWarning("Crash reporter: " + *unknown + "; no crash report is removed in this run");
            return;
        }
        reports.push_back({std::get<std::int64_t>(written), uuid, nullptr});
    }
    std::ranges::stable_sort(reports, std::ranges::greater(), &Kept::time);
    const std::size_t kept = std::min<std::size_t>(reports.size(), std::max(MaxKeptCrashes, 0));
    for (const Kept& old : std::span(reports).subspan(kept)) {
        if (old.pending) {
            Attempt([&] { old.pending->Remove(); });
            std::erase(m_pendingReports, old.pending);
        } else {
            Attempt([&] { m_crashStorage->Remove(old.uuid); });
        }
    }
    if (reports.size() > kept) {
        Host::LogInfo(fmt::format("Crash reporter: the {} oldest crash reports are removed, and the newest {} kept",
                                  reports.size() - kept, kept));
    }
    // Only once the storage is known can a counter be told to have outlived its report.
    if (!m_crashStorage) {
        return;
    }
    std::unordered_set<std::string> live;
    for (const Kept& report : std::span(reports).first(kept)) {
        live.insert(RetriesKey(report.uuid));
    }
    Host::Preferences& preferences = Host::GetPreferences();
    for (const std::string& key : preferences.Keys()) {
        if (key.ends_with(kRetriesSuffix) && !live.contains(key)) {
            preferences.DeleteKey(key);
        }
    }
}

ReportSendType BaseCrashReporter::SendTypeOf(const std::string& uuid) const {
    const bool isOverdue = EnableSendingCrashesBeforeLogin && Retries(uuid) >= NumRetriesBeforeSendingCrashBeforeLogin;
    return isOverdue ? ReportSendType::BeforeLogin : ReportSendType::AfterLogin;
}

void BaseCrashReporter::SendCrashesBeforeLogin(std::function<void()> finished) {
    SendCrashes(ReportSendType::BeforeLogin, std::move(finished));
}

void BaseCrashReporter::SendCrashes(ReportSendType type, Completion finished) {
    Utils::StepCallbackBuilder steps(finished ? std::move(finished) : [] {});
    for (const std::string& uuid : KeysOf(m_crashStorage)) {
        if (SendTypeOf(uuid) == type) {
            UploadCrash(uuid, steps.Add());
        }
    }
    for (const auto& report : std::vector(m_pendingReports)) {
        if (m_crashStorage && TrackEvent && SendTypeOf(report->Uuid) == type) {
            Announce(report, steps.Add());
        }
    }
    steps.Ready();
}

void BaseCrashReporter::Announce(const std::shared_ptr<Report>& report, Completion finished) {
    std::erase(m_pendingReports, report);
    const AttrDic details{{"uuid", report->Uuid},
                          {"crash_timestamp", report->Timestamp},
                          {"type", report->OutOfMemory ? 1 : 0},
                          {"crash_build_id", report->CrashVersion}};
    const auto onAnnounced = [this, report, finished](const Base::Error& error) {
        if (!error.HasError() && Store(report)) {
            // Once the backend has it, the dump goes, also should its record never reach the disk.
            return UploadCrash(report->Uuid, finished, [report] { Attempt([&] { report->Remove(); }); });
        }
        m_pendingReports.push_back(report);
        AddRetries(report->Uuid, -1);
        finished();
    };
    TrackEvent(CrashEventName, {{"error", AttrDic{{"mobile", details}}}}, Weakly(this, onAnnounced));
}

bool BaseCrashReporter::Store(const std::shared_ptr<Report>& report) {
    std::string breadcrumb;
    Attempt([&] { breadcrumb = m_breadcrumbManager->OldBreadcrumb().value_or(""); });
    // The dump goes only once its record is on the disk, so that neither a kill nor a full disk on the way loses both.
    return Attempt([&] {
        m_crashStorage->Save(report->Uuid, OrvaneCrashLog(*report, breadcrumb, *m_deviceInfo, UserId()),
                             [report](bool written) {
                                 if (written) {
                                     Attempt([&] { report->Remove(); });
                                 }
                             });
    });
}

void BaseCrashReporter::UploadCrash(const std::string& uuid, Completion finished, Completion accepted) {
    if (!LoginData) {
        return finished();
    }
    const std::string path = m_crashStorage->GetPath(uuid);
    if (m_recordsUnreadableNow.contains(path)) {
        return finished();
    }
    const LoadedRecord loaded = LoadRecord(*m_crashStorage, uuid);
    if (loaded.unreadableNow) {
        m_recordsUnreadableNow.insert(path);
        return finished();
    }
    if (!loaded.record) {
        ForgetCrash(uuid);
        return finished();
    }
    Upload(UriCrash, *loaded.record, [this, uuid, finished, onAccepted = std::move(accepted)](bool accepted) {
        if (accepted) {
            ForgetCrash(uuid);
            if (onAccepted) {
                onAccepted();
            }
        } else {
            AddRetries(uuid, -1);
        }
        finished();
    });
}

void BaseCrashReporter::ForgetCrash(const std::string& uuid) {
    Attempt([&] { m_crashStorage->Remove(uuid); });
    // Saved with the next save, as the retries are: a counter left behind by a kill is removed by the next start.
    Host::GetPreferences().DeleteKey(RetriesKey(uuid));
}

void BaseCrashReporter::SetAppEvents(AppEvents::IAppEvents* events) {
    auto& handlers = m_appEventHandlers;
    handlers.clear();
    if (events == nullptr) {
        return;
    }
    handlers.push_back(events->ReceivedMemoryWarning().Subscribe([this] { OnMemoryWarning(); }));
    handlers.push_back(events->WillGoBackground().Subscribe(0, [] { Remember(WasOnBackgroundPreferencesKey, 1); }));
    handlers.push_back(events->WasOnBackground().Subscribe(0, [this] { OnWasOnBackground(); }));
    handlers.push_back(
        events->ApplicationQuit().Subscribe([this] { Attempt([this] { m_breadcrumbManager->RemoveData(); }); }));
    handlers.push_back(events->GameWasLoaded().Subscribe(0, [this] { OnGameWasLoaded(); }));
    handlers.push_back(Host::GetWorld().SceneLoaded.Subscribe([this](const auto&, auto) { ClearUniqueExceptions(); }));
}

void BaseCrashReporter::OnMemoryWarning() {
    // The kill that it warns of may come at once, and its time must be on the disk by then, as the breadcrumbs are.
    RememberNow(LastMemoryWarningPreferencesKey, std::to_string(Utils::TimeUtils::Timestamp()));
    m_memoryWarningReceivedThisSession = true;
    m_breadcrumbManager->Log("Memory Warning");
    m_breadcrumbManager->DumpToFile();
}

void BaseCrashReporter::OnWasOnBackground() {
    Remember(WasOnBackgroundPreferencesKey, 0);
    Update();
}

void BaseCrashReporter::OnGameWasLoaded() {
    SendCrashes(ReportSendType::AfterLogin, nullptr);
    if (!m_memoryWarningReceivedThisSession) {
        Remember(LastMemoryWarningPreferencesKey, "0");
    }
    Remember(WasOnBackgroundPreferencesKey, 0);
}

void EmptyCrashReporter::ForceCrash() {
    throw Support::NullReferenceException(kForcedCrashMessage);
}

void EmptyCrashReporter::SendCrashesBeforeLogin(std::function<void()> finished) {
    if (finished) {
        finished();
    }
}

} // namespace Orvane::Crash
