/*
 * Declares the installer for crash reporting together with the settings that steer it. `UseEmpty`
 * is read while the bindings are installed and the other settings when the real reporter is set
 * up, so each must be filled in before its step.
 */
#pragma once

#include "framework/backend/crash/DeviceCrashReporter.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::Crash {

/// Binds `IBreadcrumbManager` and `ICrashReporter`, and enables the reporter at start-up.
class CrashInstaller : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        // When true, `SetupReporter` is not bound and the other settings have no effect.
        bool UseEmpty = false;
        float SendInterval = BaseCrashReporter::DefaultSendInterval;
        bool ErrorLogActive = BaseCrashReporter::DefaultErrorLogActive;
        bool ExceptionLogActive = BaseCrashReporter::DefaultExceptionLogActive;
        bool EnableSendingCrashesBeforeLogin = BaseCrashReporter::DefaultEnableSendingCrashesBeforeLogin;
        int NumRetriesBeforeSendingCrashBeforeLogin = BaseCrashReporter::DefaultNumRetriesBeforeSendingCrashBeforeLogin;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

private:
    void SetupReporter(Dependency::IResolutionContainer& container, OrvaneCrashReporter& reporter) const;
};

} // namespace Orvane::Crash
