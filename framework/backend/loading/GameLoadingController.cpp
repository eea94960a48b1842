/*
 * Works through a list of loading operations one at a time, feeds the progress bar, and answers
 * the outcome of the login. Update moves the index on when the current operation is finished, and
 * raises AllOperationsLoadedEvent once the whole list counts as complete. Login and crash sending
 * are operations of that list, and notices from a login reply are inserted behind the running one.
 * A required upgrade, kept in m_isUpgradeRequired, holds both the list and completion until the
 * next login attempt clears it.
 */
#include "framework/backend/loading/GameLoadingController.h"

#include "framework/core/base/DebugUtils.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::GameLoading {

using Login::ErrorType;
using Support::Weakly;

namespace {

bool IsFinished(const std::shared_ptr<ILoadingOperation>& operation) {
    // Compared exactly, so an operation counts as finished only when it reports precisely 1.
    return operation->Progress() == 1;
}

} // namespace

void GameLoadingController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("loadingProgressBar", m_loadingProgressBar);
    fields("releaseMessageAmount", m_releaseMessageAmount);
}

void GameLoadingController::OnLoad() {
    UIViewController::OnLoad();
    if (Login) {
        // Taken back in OnDisappearing, so login errors no longer reach a screen that has gone.
        Login->ErrorEvent().Add(this, &GameLoadingController::OnLoginError);
        AllOperationsLoadedEvent.Add(this, &GameLoadingController::OnAllOperationsLoaded);
        m_loginOperation = RegisterOwnOperation(FakeLoginDuration, [this] { DoLogin(); });
    }
    if (CrashReporter) {
        m_sendCrashesBeforeLoginOperation = RegisterOwnOperation(FakeLoginDuration, [this] { DoSendCrashes(); });
    }
}

void GameLoadingController::OnDisappearing() {
    if (Login) {
        Login->ErrorEvent().Remove(this, &GameLoadingController::OnLoginError);
    }
    // Update may have raised this event already. OnAllOperationsLoaded unsubscribes itself on the
    // first call, so the game is reported as loaded once.
    if (IsComplete()) {
        AllOperationsLoadedEvent.Raise();
    }
    UIViewController::OnDisappearing();
}

void GameLoadingController::OnAllOperationsLoaded() {
    AllOperationsLoadedEvent.Remove(this, &GameLoadingController::OnAllOperationsLoaded);
    if (AppEvents) {
        AppEvents->TriggerGameWasLoaded();
    }
}

void GameLoadingController::RegisterOperation(std::shared_ptr<ILoadingOperation> operation) {
    const auto count = std::ssize(m_operations);
    // Before the start, operations are appended. Afterwards they go right behind the running one:
    // with index 1 and four operations the position is 2. Two registered during the same operation
    // therefore run in reverse, the later one first. The minimum keeps the position valid when the
    // index has passed the end.
    const auto position = m_currentOperationIndex < 0 ? count : std::min<long>(m_currentOperationIndex + 1, count);
    m_operations.insert(m_operations.begin() + position, std::move(operation));
}

std::shared_ptr<LoadingOperation> GameLoadingController::RegisterOwnOperation(float duration,
                                                                              std::function<void()> start) {
    auto operation = std::make_shared<LoadingOperation>(duration, std::move(start));
    RegisterOperation(operation);
    return operation;
}

bool GameLoadingController::AllOperationsLoaded() const {
    // True for an empty list as well.
    return std::ranges::all_of(m_operations, IsFinished);
}

void GameLoadingController::ShowProgressBar() {
    if (m_loadingProgressBar) {
        m_loadingProgressBar->Owner().SetActive(true);
    }
}

void GameLoadingController::DoLogin() {
    // Each attempt decides anew whether an upgrade is needed; a value left from the last one would
    // hold the list after a successful login.
    m_isUpgradeRequired = false;
    m_loginOperation->SetMessage("logging in...");
    ShowProgressBar();
    Login->Login(Weakly(this, [this](const Base::Error& error) { OnLoginEnd(error); }));
}

void GameLoadingController::DoSendCrashes() {
    m_sendCrashesBeforeLoginOperation->SetMessage("sending crashes before login...");
    ShowProgressBar();
    // The callback holds the operation itself and not the controller, so it can finish it even if
    // the controller is gone.
    CrashReporter->SendCrashesBeforeLogin([operation = m_sendCrashesBeforeLoginOperation] { operation->Finish(); });
}

void GameLoadingController::OnLoginEnd(const Base::Error& error) {
    if (error.HasError()) {
        m_loginOperation->Finish("login finished with error");
        return;
    }
    // Only a successful login resets the count, so failures in a row add up towards the support
    // button.
    m_currentRetriesToShowSupportButton = 0;
    if (const auto data = Login->Data(); data && ErrorHandler) {
        // Must come before Finish: the notice is inserted behind the login while that is still the
        // current operation, and so is next in line.
        ShowNotices(*data);
    }
    m_loginOperation->Finish("login finished sucessfully");
}

void GameLoadingController::ShowNotices(const Orvane::Login::GenericData& data) {
    // At most one notice is shown; a suggested upgrade takes precedence over a maintenance
    // message.
    if (data.Upgrade.Type == Orvane::Login::UpgradeType::Suggested) {
        const auto notice = RegisterOwnOperation(0);
        notice->SetMessage("suggesting upgrade...");
        ErrorHandler->ShowUpgrade(data.Upgrade, Weakly(this, [this, notice](bool upgrade) {
                                      // Finished before the answer is carried out, since
                                      // OnUpgradeAnswered can throw and the notice would then stay
                                      // open.
                                      notice->Finish();
                                      (void)OnUpgradeAnswered(upgrade);
                                  }));
    } else if (data.Maintenance) {
        const auto notice = RegisterOwnOperation(0);
        notice->SetMessage("showing maintenance message...");
        ErrorHandler->ShowMaintenance(data.Maintenance, [notice] { notice->Finish(); });
    }
}

void GameLoadingController::OnLoginError(ErrorType type, const Base::Error& error, const Attributes::Attr& data) {
    // Set before the handler is checked, so the list is held even when nobody can show the error.
    // A later error of another type does not clear it.
    m_isUpgradeRequired = m_isUpgradeRequired || type == ErrorType::Upgrade;
    if (!ErrorHandler) {
        return;
    }
    // The handler reads the signature while building the dialog, so it is set before any of the
    // calls below.
    ErrorHandler->SetSignature(data[Orvane::Login::AttrKeySignature].ToValue<std::string>());
    const auto settings = Login->Data();
    const auto retry = Weakly(this, [this] { OnLoginErrorAnswered(); });
    switch (type) {
    case ErrorType::MaintenanceMode:
        ErrorHandler->ShowMaintenance(settings ? settings->Maintenance : std::nullopt, retry);
        break;
    case ErrorType::InvalidSecurityToken: ErrorHandler->ShowInvalidSecurityToken(retry); break;
    case ErrorType::Upgrade: ShowUpgradeNeeded(); break;
    case ErrorType::Connection: ErrorHandler->ShowConnection(error, retry); break;
    default:
        // The count is compared before it is raised: with a threshold of 2, the first two errors
        // compare 0 and 1 and come without the support button, and the third compares 2 and has
        // it. Only errors of this default kind are counted.
        ErrorHandler->ShowLogin(error, retry, m_currentRetriesToShowSupportButton++ >= RetriesToShowSupportButton);
        break;
    }
}

void GameLoadingController::OnLoginErrorAnswered() {
    // In an admin panel build the answer only closes the question, and loading is not restarted.
    if (!Base::DebugUtils::IsAdminPanelBuild()) {
        Restart();
    }
}

// A needed upgrade holds the list, so its question comes back after every answer: the player who returns from the
// store, or whose store's address was refused, still learns why the game does not go on. Only where the reply's notice
// merely suggests the upgrade may the player put it off, and "Later" then logs in again, as every other login
// error's answer does. A notice that says neither counts as forced, since the status says that the upgrade is needed.
void GameLoadingController::ShowUpgradeNeeded() {
    const auto settings = Login->Data();
    // A login without data gives default upgrade data, and a type other than Suggested is turned
    // into Forced below.
    Orvane::Login::UpgradeData upgrade = settings ? settings->Upgrade : Orvane::Login::UpgradeData{};
    const bool mayWait = upgrade.Type == Orvane::Login::UpgradeType::Suggested;
    if (!mayWait) {
        upgrade.Type = Orvane::Login::UpgradeType::Forced;
    }
    ErrorHandler->ShowUpgrade(upgrade, Weakly(this, [this, mayWait](bool upgrade) {
                                  if (mayWait && !upgrade) {
                                      return OnLoginErrorAnswered();
                                  }
                                  (void)OnUpgradeAnswered(upgrade);
                                  ShowUpgradeNeeded();
                              }));
}

// Declining counts as handled. Otherwise the server's store address is tried first and the native
// helper only when there is none; the result is false only if the platform did not open the
// address.
bool GameLoadingController::OnUpgradeAnswered(bool upgrade) {
    if (!upgrade) {
        return true;
    }
    if (const auto data = Login->Data(); data && !data->StoreUrl.empty()) {
        // The server names it, and only a web page's address is opened.
        return Host::GetPlatform().OpenWebAddress(data->StoreUrl);
    }
    if (!NativeUtils) {
        throw Support::InvalidOperationException("Could not show upgrade");
    }
    NativeUtils->OpenUpgrade();
    return true;
}

void GameLoadingController::Update() {
    const auto current = CurrentOperation();
    // Starts at most one operation per call. A finished operation stays current while an upgrade
    // is required.
    if (m_currentOperationIndex < 0 || (current && IsFinished(current) && !m_isUpgradeRequired)) {
        StartNextOperation();
    }
    m_currentOperationDuration += Host::GetClock().SmoothDeltaTime();
    ShowProgress(Progress());
    // Paused also works as a latch here: once set, later updates do not raise the event again.
    if (!Paused && IsComplete()) {
        Paused = true;
        AllOperationsLoadedEvent.Raise();
    }
}

void GameLoadingController::StartNextOperation() {
    if (const auto ended = CurrentOperation()) {
        OnOperationEnd(*ended);
    }
    // After the last operation the index equals the list's size and CurrentOperation is null, so
    // Update stops advancing unless an operation is registered later.
    ++m_currentOperationIndex;
    // Progress by time is measured from this operation's own start.
    m_currentOperationDuration = 0;
    if (const auto next = CurrentOperation()) {
        OnOperationStart(*next);
    }
}

void GameLoadingController::ShowProgress(float progress) {
    if (!m_loadingProgressBar) {
        return;
    }
    m_loadingProgressBar->SetPercent(progress);
    const std::string message = MessageAt(progress);
    // The message and OnOperationChange are touched only on a change, not on every update.
    if (message != m_loadingProgressBar->Message().value_or("")) {
        m_loadingProgressBar->SetMessage(message);
        if (const auto current = CurrentOperation()) {
            OnOperationChange(*current);
        }
    }
}

// Null before the first operation and after the last, so callers have to check the result.
std::shared_ptr<ILoadingOperation> GameLoadingController::CurrentOperation() const {
    const bool inList = m_currentOperationIndex >= 0 && m_currentOperationIndex < std::ssize(m_operations);
    return inList ? m_operations[m_currentOperationIndex] : nullptr;
}

float GameLoadingController::CurrentProgress() const {
    const auto current = CurrentOperation();
    if (!current) {
        return 0;
    }
    const float expected = current->ExpectedDuration();
    if (expected <= 0 || IsFinished(current)) {
        return current->Progress();
    }
    // Progress by elapsed time: 1 second of an expected 4 gives 0.25. It is capped at 1, which an
    // operation that takes longer reaches before it has finished.
    return std::min(m_currentOperationDuration, expected) / expected;
}

// Weighs operations by expected duration when each has one. Durations 1 and 3 with the second half
// done give (1 + 1.5) / 4 = 0.625; counted by number it would be (1 + 0.5) / 2 = 0.75.
float GameLoadingController::Progress() const {
    if (m_currentOperationIndex < 0 || m_operations.empty()) {
        return 0;
    }
    float done = 0;
    float total = 0;
    for (int index = 0; const auto& operation : m_operations) {
        const float weight = operation->ExpectedDuration();
        total += weight;
        if (index <= m_currentOperationIndex) {
            // A completed operation adds the very value that was added to total, so a complete
            // list divides to exactly 1, which IsComplete relies on.
            done += index < m_currentOperationIndex ? weight : weight * CurrentProgress();
        }
        ++index;
    }
    if (total > 0 && std::ranges::all_of(m_operations, &ILoadingOperation::HasExpectedDuration)) {
        return done / total;
    }
    // Used when a duration is missing or all are zero. The list is not empty here, as that case
    // returned above.
    return (static_cast<float>(m_currentOperationIndex) + CurrentProgress()) / static_cast<float>(m_operations.size());
}

bool GameLoadingController::IsComplete() const {
    // The bar also fills by time, so a full bar is not enough. Operations that weigh nothing are not waited for: hiding
    // this screen is one of them.
    const auto current = CurrentOperation();
    const bool isOverdue = current && current->ExpectedDuration() > 0 && !IsFinished(current);
    return Progress() == 1 && !isOverdue && !m_isUpgradeRequired;
}

std::string GameLoadingController::MessageAt(float progress) const {
    const auto current = CurrentOperation();
    if (current && ErrorHandler && ErrorHandler->Debug() && !current->Message().empty()) {
        return current->Message();
    }
    if (m_releaseMessageAmount < 1) {
        return {};
    }
    // With an amount of 5, a progress of 0.5 gives step 2 and a full bar gives step 5, so the keys
    // run from 0 to the amount inclusive.
    const int step = static_cast<int>(static_cast<float>(m_releaseMessageAmount) * std::clamp(progress, 0.0f, 1.0f));
    const std::string key = fmt::format(ReleaseMessageKey, step);
    // Without a localization the key itself is shown.
    return Localization ? Localization->Get(key) : key;
}

} // namespace Orvane::GameLoading
