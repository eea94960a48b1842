/*
 * Wires crash reporting into the dependency container. One setting chooses between an empty pair
 * of breadcrumb manager and reporter and the real pair, which is built by the functions here. The
 * real reporter takes its breadcrumb manager from the container through the interface, then
 * receives its settings and further services in a second step. Initialization enables whichever
 * reporter was bound.
 */
#include "framework/backend/crash/CrashInstaller.h"

#include "framework/backend/crash/BreadcrumbManager.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "host/assets/Fields.h"

namespace Orvane::Crash {

using Dependency::IResolutionContainer;
using ServerEvents::IEventTracker;

namespace {

std::shared_ptr<BreadcrumbManager> CreateBreadcrumbManager() {
    auto manager = std::make_shared<BreadcrumbManager>();
    // Done where the real manager is made, so with `UseEmpty` set this installer registers no
    // breadcrumb logger.
    Base::Log::SetBreadcrumbLogger(manager.get());
    return manager;
}

std::shared_ptr<OrvaneCrashReporter> CreateReporter(IResolutionContainer& container) {
    return std::make_shared<OrvaneCrashReporter>(
        container.Resolve<Utils::IUpdateScheduler>(), container.Resolve<Network::IHttpClient>(),
        container.Resolve<Hardware::IDeviceInfo>(), container.Resolve<IBreadcrumbManager>());
}

} // namespace

void CrashInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
    fields("sendInterval", SendInterval);
    fields("errorLogActive", ErrorLogActive);
    fields("exceptionLogActive", ExceptionLogActive);
    fields("enableSendingCrashesBeforeLogin", EnableSendingCrashesBeforeLogin);
    fields("numRetriesBeforeSendingCrashBeforeLogin", NumRetriesBeforeSendingCrashBeforeLogin);
}

void CrashInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    if (Settings.UseEmpty) {
        container.Bind<IBreadcrumbManager>().ToSingle<EmptyBreadcrumbManager>();
        container.Bind<ICrashReporter>().ToSingle<EmptyCrashReporter>();
    } else {
        container.Bind<IBreadcrumbManager>().ToMethod(CreateBreadcrumbManager);
        // `SetupReporter` is bound to `this` and reads `Settings` when it runs, not here, so the
        // installer must still be alive by then.
        container.Bind<ICrashReporter>().ToMethod(CreateReporter,
                                                  std::bind_front(&CrashInstaller::SetupReporter, this));
    }
    // A lookup, so the reporter chosen above is the one found as a disposable too.
    container.Bind<Support::IDisposable>().ToLookup<ICrashReporter>();
}

void CrashInstaller::SetupReporter(IResolutionContainer& container, OrvaneCrashReporter& reporter) const {
    reporter.LoginData = container.Resolve<Login::ILoginData>();
    // The tracker is optional: without one, `TrackEvent` is left as it was. The callback holds its
    // own copy of `tracker`.
    if (const auto tracker = container.Resolve<IEventTracker>()) {
        reporter.TrackEvent = std::bind_front(&IEventTracker::TrackUrgentSystemEvent, tracker);
    }
    reporter.SetAppEvents(container.Resolve<AppEvents::IAppEvents>().get());
    reporter.SendInterval = Settings.SendInterval;
    reporter.SetErrorLogActive(Settings.ErrorLogActive);
    reporter.SetExceptionLogActive(Settings.ExceptionLogActive);
    reporter.EnableSendingCrashesBeforeLogin = Settings.EnableSendingCrashesBeforeLogin;
    reporter.NumRetriesBeforeSendingCrashBeforeLogin = Settings.NumRetriesBeforeSendingCrashBeforeLogin;
}

void CrashInstaller::Initialize(IResolutionContainer& container) {
    // Asks for the interface, so the same call serves the empty reporter.
    container.Resolve<ICrashReporter>()->Enable();
}

} // namespace Orvane::Crash
