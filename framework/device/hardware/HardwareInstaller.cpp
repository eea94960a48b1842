#include "framework/device/hardware/HardwareInstaller.h"

#include "framework/core/utils/NativeUtils.h"
#include "framework/device/hardware/AndroidDeviceInfo.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "framework/device/hardware/HostDeviceInfo.h"
#include "framework/device/hardware/IosDeviceInfo.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"

namespace Orvane::Hardware {
namespace {

using Dependency::IResolutionContainer;
using Host::PlatformKind;

std::shared_ptr<IDeviceInfo> CreateDeviceInfo() {
    switch (Host::GetPlatform().kind) {
    case PlatformKind::Android: return std::make_shared<AndroidDeviceInfo>();
    case PlatformKind::IOS: return std::make_shared<IosDeviceInfo>();
    case PlatformKind::Linux: return std::make_shared<OrvaneDeviceInfo>();
    default: return std::make_shared<HostDeviceInfo>();
    }
}

std::shared_ptr<Utils::INativeUtils> CreateNativeUtils(IResolutionContainer& container) {
    switch (Host::GetPlatform().kind) {
    case PlatformKind::Android: return std::make_shared<Utils::AndroidNativeUtils>(container.Resolve<IAppInfo>());
    case PlatformKind::IOS: return std::make_shared<Utils::IosNativeUtils>(container.Resolve<IAppInfo>());
    case PlatformKind::Linux: return std::make_shared<Utils::EmptyNativeUtils>();
    default: return std::make_shared<Utils::HostNativeUtils>(container.Resolve<IAppInfo>());
    }
}

template <class Info>
void BindSubObject(Dependency::IBindingContainer& container, Info& (IDeviceInfo::*getter)() const) {
    container.Bind<Info>().template ToGetter<IDeviceInfo>(
        [getter](IDeviceInfo& device) { return Support::Shared(&(device.*getter)()); });
}

template <class App>
void SetUnlessEmpty(App& app, void (App::*setter)(std::string), const std::string& value) {
    if (!value.empty()) {
        (app.*setter)(value);
    }
}

} // namespace

void HardwareInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("appSeedId", AppSeedId);
    fields("appId", AppId);
    fields("appVersion", AppVersion);
    fields("appShortVersion", AppShortVersion);
    fields("appLanguage", AppLanguage);
    fields("appCountry", AppCountry);
    fields("storageAnalyzer", StorageAnalyzer);
}

void HardwareInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void HardwareInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IDeviceInfo>().ToMethod(
        &CreateDeviceInfo, [this](IResolutionContainer&, IDeviceInfo& device) { ApplyAppSettings(device.AppInfo()); });
    BindSubObject(container, &IDeviceInfo::MemoryInfo);
    BindSubObject(container, &IDeviceInfo::StorageInfo);
    BindSubObject(container, &IDeviceInfo::AppInfo);
    BindSubObject(container, &IDeviceInfo::NetworkInfo);
    container.Bind<IStorageAnalyzer>().ToMethod([this](IResolutionContainer& services) {
        return std::make_shared<StorageAnalyzer>(services.Resolve<IStorageInfo>(),
                                                 services.Resolve<Utils::IUpdateScheduler>(), Settings.StorageAnalyzer);
    });
    container.Bind<Utils::INativeUtils>().ToMethod(&CreateNativeUtils);
}

void HardwareInstaller::ApplyAppSettings(IAppInfo& app) const {
    if (auto* empty = dynamic_cast<EmptyAppInfo*>(&app)) {
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetSeedId, Settings.AppSeedId);
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetId, Settings.AppId);
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetVersion, Settings.AppVersion);
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetShortVersion, Settings.AppShortVersion);
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetLanguage, Settings.AppLanguage);
        SetUnlessEmpty(*empty, &EmptyAppInfo::SetCountry, Settings.AppCountry);
    } else if (auto* host = dynamic_cast<HostAppInfo*>(&app)) {
        SetUnlessEmpty(*host, &HostAppInfo::SetShortVersion, Settings.AppShortVersion);
    }
}

} // namespace Orvane::Hardware
