#pragma once

#include "framework/backend/crash/ICrashReporter.h"
#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/backend/loading/LoadingOperation.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/widgets/BasicProgressBarController.h"

namespace Orvane::GameLoading {

/// The loading screen. It logs in, sends crashes, runs the game's own operations one by one and raises `GameWasLoaded`.
/// A derived class fills in the services before this `OnLoad`, and registers its operations after it.
class GameLoadingController : public GUIControl::UIViewController {
public:
    static constexpr std::string_view ReleaseMessageKey = "gameloading.release_message_{0}";
    static constexpr float FakeLoginDuration = 2;
    static constexpr int RetriesToShowSupportButton = 3;

    /// Without it there is no login, and no `GameWasLoaded` either.
    std::shared_ptr<Orvane::Login::ILogin> Login;
    std::shared_ptr<Locale::Localization> Localization;
    std::shared_ptr<Orvane::AppEvents::IAppEvents> AppEvents;
    std::shared_ptr<Crash::ICrashReporter> CrashReporter;
    std::shared_ptr<IGameErrorHandler> ErrorHandler;
    std::shared_ptr<Utils::INativeUtils> NativeUtils;

    Support::Event<> AllOperationsLoadedEvent;
    /// Holds that event back, and is set by it.
    bool Paused = false;

    /// At the end of the list or, once the list runs, right after the running operation.
    void RegisterOperation(std::shared_ptr<ILoadingOperation> operation);
    [[nodiscard]] bool AllOperationsLoaded() const;
    /// What the bar shows, from 0 to 1.
    [[nodiscard]] float Progress() const;

    void Describe(Host::Fields& fields) override;
    void Update() override;

protected:
    void OnLoad() override;
    void OnDisappearing() override;

    virtual void OnAllOperationsLoaded();
    /// The message has changed while this operation was running.
    virtual void OnOperationChange(ILoadingOperation&) {}
    virtual void OnOperationEnd(ILoadingOperation&) {}
    virtual void OnOperationStart(ILoadingOperation& operation) { operation.Start(); }
    /// Starts the operations again from the first. They keep their progress.
    virtual void Restart() { m_currentOperationIndex = -1; }

private:
    std::shared_ptr<LoadingOperation> RegisterOwnOperation(float duration, std::function<void()> start = {});
    void ShowProgressBar();
    void DoLogin();
    void DoSendCrashes();
    void OnLoginEnd(const Base::Error& error);
    void ShowNotices(const Orvane::Login::GenericData& data);
    void OnLoginError(Orvane::Login::ErrorType type, const Base::Error& error, const Attributes::Attr& data);
    void OnLoginErrorAnswered();
    void ShowUpgradeNeeded();
    /// False when the store's address was refused.
    bool OnUpgradeAnswered(bool upgrade);

    void StartNextOperation();
    void ShowProgress(float progress);
    [[nodiscard]] std::shared_ptr<ILoadingOperation> CurrentOperation() const;
    [[nodiscard]] float CurrentProgress() const;
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] std::string MessageAt(float progress) const;

    Host::Ref<UIComponents::BasicProgressBarController> m_loadingProgressBar;
    int m_releaseMessageAmount = 5;
    int m_currentRetriesToShowSupportButton = 0;
    /// The backend has refused this version, so nothing that loads after the login may run.
    bool m_isUpgradeRequired = false;
    std::vector<std::shared_ptr<ILoadingOperation>> m_operations;
    int m_currentOperationIndex = -1;
    float m_currentOperationDuration = 0;
    std::shared_ptr<LoadingOperation> m_loginOperation, m_sendCrashesBeforeLoginOperation;
};

} // namespace Orvane::GameLoading
