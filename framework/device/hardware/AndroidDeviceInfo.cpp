#include "framework/device/hardware/AndroidDeviceInfo.h"

#include "framework/core/base/AndroidContext.h"
#include "framework/device/hardware/BridgeValues.h"
#include "framework/http/Url.h"
#include "host/PerRuntime.h"
#include "host/platform/Platform.h"

namespace Orvane::Hardware {
namespace {

using namespace Base::AndroidContext;
using Host::BridgeObject;

/// What is the same for every instance.
struct ProcessFacts {
    Cached<std::string> packageName, rootPath, dataPath;
};

BridgeObject Class(const char* name) {
    return ObjectOf(Bridge().Class(name));
}

/// Absorbs a failure on the Android side only.
template <class T, class Read>
T ValueOr(T fallback, Read read) {
    try {
        return static_cast<T>(read());
    } catch (const Host::BridgeException&) {
        return fallback;
    }
}

/// Either figure may be the 0 of a failed read.
std::uint64_t Used(std::uint64_t total, std::uint64_t free) {
    return total > free ? total - free : 0;
}

BridgeObject PackageInfo(const std::string& name) {
    return ObjectOf(ObjectOf(PackageManager())->Call("getPackageInfo", {name, 0}));
}

BridgeObject DefaultLocale() {
    return ObjectOf(Class("java.util.Locale")->Call("getDefault"));
}

std::int64_t MemoryFigure(const char* field) {
    const BridgeObject info = ObjectOf(Bridge().New("android.app.ActivityManager$MemoryInfo"));
    const Host::BridgeValue service = Class("android.content.Context")->Get("ACTIVITY_SERVICE");
    ObjectOf(CurrentActivity()->Call("getSystemService", {service}))->Call("getMemoryInfo", {info});
    return info->Get(field).AsLong();
}

std::optional<std::string> FolderPath(const char* getter) {
    return TextOf(ObjectOf(Class("android.os.Environment")->Call(getter))->Call("getAbsolutePath"));
}

std::uint64_t StorageFigure(const char* bytesGetter, const char* blocksGetter) {
    return ValueOr<std::uint64_t>(0, [&] {
        const BridgeObject statistics = ObjectOf(Bridge().New("android.os.StatFs", {AndroidStorageInfo::DataPath()}));
        return SDKVersion() >= 18 ? statistics->Call(bytesGetter).AsLong()
                                  : statistics->Call(blocksGetter).AsLong() * statistics->Call("getBlockSize").AsLong();
    });
}

bool AsksPlayServices(const char* className) {
    return Class(className)->Call("isGooglePlayServicesAvailable", {CurrentActivity()}) == Host::BridgeValue(0);
}

BridgeObject AdvertisingInfo() {
    return ObjectOf(Class("com.google.android.gms.ads.identifier.AdvertisingIdClient")
                        ->Call("getAdvertisingIdInfo", {CurrentActivity()}));
}

} // namespace

AndroidAppInfo::AndroidAppInfo() {
    if (Host::GetPlatform().kind != Host::PlatformKind::Android) {
        throw Support::NotSupportedException("Only android platform supported.");
    }
}

std::string AndroidAppInfo::Id() const {
    return Host::PerRuntime<ProcessFacts>().packageName.Get(
        [] { return TextOf(CurrentActivity()->Call("getPackageName")); });
}

std::string AndroidAppInfo::Version() const {
    return m_version.Get([this] { return std::to_string(PackageInfo(Id())->Get("versionCode").AsInt()); });
}

std::string AndroidAppInfo::ShortVersion() const {
    return m_shortVersion.Get([this] { return TextOf(PackageInfo(Id())->Get("versionName")); });
}

std::string AndroidAppInfo::Language() const {
    return m_language.Get([] { return TextOf(DefaultLocale()->Call("getLanguage")); });
}

std::string AndroidAppInfo::Country() const {
    return m_country.Get([] { return TextOf(DefaultLocale()->Call("getCountry")); });
}

std::uint64_t AndroidMemoryInfo::TotalMemory() const {
    return ValueOr<std::uint64_t>(0, [] {
        return SDKVersion() >= 16 ? static_cast<std::uint64_t>(MemoryFigure("totalMem"))
                                  : Host::GetPlatform().system.memoryBytes;
    });
}

std::uint64_t AndroidMemoryInfo::FreeMemory() const {
    return ValueOr<std::uint64_t>(0, [] { return MemoryFigure("availMem"); });
}

std::uint64_t AndroidMemoryInfo::UsedMemory() const {
    return Used(TotalMemory(), FreeMemory());
}

std::string AndroidStorageInfo::RootPath() {
    return Host::PerRuntime<ProcessFacts>().rootPath.Get([] { return FolderPath("getRootDirectory"); });
}

std::string AndroidStorageInfo::DataPath() {
    return Host::PerRuntime<ProcessFacts>().dataPath.Get([] { return FolderPath("getDataDirectory"); });
}

std::uint64_t AndroidStorageInfo::TotalStorage() const {
    return StorageFigure("getTotalBytes", "getBlockCount");
}

std::uint64_t AndroidStorageInfo::FreeStorage() const {
    return StorageFigure("getFreeBytes", "getFreeBlocks");
}

std::uint64_t AndroidStorageInfo::UsedStorage() const {
    return Used(TotalStorage(), FreeStorage());
}

std::optional<std::string> AndroidNetworkInfo::Proxy() const {
    if (m_proxyLoaded) {
        return m_proxy;
    }
    try {
        const BridgeObject resolver = ContentResolver();
        const auto address = ValueOr<std::string>("", [&] {
            const char* settings =
                SDKVersion() >= 17 ? "android.provider.Settings$Global" : "android.provider.Settings$Secure";
            return Class(settings)->Call("getString", {resolver, "http_proxy"}).AsString();
        });
        if (const std::string uri = "http://" + address; Network::UrlParts(uri).IsAbsolute()) {
            m_proxy = uri;
        }
        m_proxyLoaded = m_proxy || address.empty();
    } catch (const Support::Exception&) {
        // The next read tries again.
    }
    return m_proxy;
}

AndroidDeviceInfo::AndroidDeviceInfo()
    : HostBackedDeviceInfo({std::make_shared<AndroidMemoryInfo>(), std::make_shared<AndroidStorageInfo>(),
                            std::make_shared<AndroidAppInfo>(), std::make_shared<AndroidNetworkInfo>()}) {}

std::string AndroidDeviceInfo::String() const {
    return m_string.Get([] {
        const BridgeObject build = Class("android.os.Build");
        const std::string manufacturer = build->Get("MANUFACTURER").AsString();
        const std::string model = build->Get("MODEL").AsString();
        return model.starts_with(manufacturer) ? model : manufacturer + " " + model;
    });
}

std::string AndroidDeviceInfo::Uid() const {
    return m_uid.Get([] {
        return TextOf(Class("android.provider.Settings$Secure")->Call("getString", {ContentResolver(), "android_id"}));
    });
}

std::string AndroidDeviceInfo::PlatformVersion() const {
    return m_platformVersion.Get([] { return TextOf(Class("android.os.Build$VERSION")->Get("RELEASE")); });
}

std::string AndroidDeviceInfo::Architecture() const {
    return m_architecture.Get([]() -> std::optional<std::string> {
        try {
            if (SDKVersion() < 21) {
                return TextOf(Class("android.os.Build")->Get("CPU_ABI"));
            }
            const std::vector<std::string> supported = Class("android.os.Build")->Get("SUPPORTED_ABIS").AsStrings();
            return supported.empty() ? "" : supported.front();
        } catch (const Support::Exception&) {
            return "";
        }
    });
}

bool AndroidDeviceInfo::HasPlayServices() const {
    return m_hasPlayServices.Get([] {
        try {
            try {
                return AsksPlayServices("com.google.android.gms.common.GoogleApiAvailability");
            } catch (const Host::BridgeException&) {
                return AsksPlayServices("com.google.android.gms.common.GooglePlayServicesUtil");
            }
        } catch (const Support::Exception&) {
            return false;
        }
    });
}

std::string AndroidDeviceInfo::AdvertisingId() const {
    return m_advertisingId.Get([this] {
        return ValueOr<std::optional<std::string>>(
            "", [this] { return HasPlayServices() ? TextOf(AdvertisingInfo()->Call("getId")) : ""; });
    });
}

bool AndroidDeviceInfo::AdvertisingIdEnabled() const {
    return m_advertisingIdEnabled.Get([this] {
        return ValueOr(false, [this] {
            return HasPlayServices() && !AdvertisingInfo()->Call("isLimitAdTrackingEnabled").AsBool();
        });
    });
}

} // namespace Orvane::Hardware
