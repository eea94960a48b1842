#include "framework/core/utils/NativeUtils.h"

#include "framework/core/base/AndroidContext.h"
#include "framework/core/utils/StringUtils.h"
#include "host/platform/Platform.h"

namespace Orvane::Utils {
namespace {

Host::BridgeObject GetLaunchIntent(const std::string& appId) {
    return Base::AndroidContext::PackageManager()->Call("getLaunchIntentForPackage", {appId}).AsObject();
}

} // namespace

void HostNativeUtils::ThrowUnavailable(const std::string& operation) {
    throw Support::NotSupportedException(operation +
                                         " is unavailable: this platform has no app store and no share sheet.");
}

AndroidNativeUtils::AndroidNativeUtils(std::shared_ptr<Hardware::IAppInfo> appInfo)
    : HostNativeUtils(std::move(appInfo)) {
    if (Host::GetPlatform().kind == Host::PlatformKind::Android) {
        m_shareClass = Base::AndroidContext::Bridge().Class(ShareUtilsFullClassName);
    }
}

bool AndroidNativeUtils::IsInstalled(const std::string& appId) {
    try {
        return GetLaunchIntent(appId) != nullptr;
    } catch (const Support::Exception&) {
        return false;
    }
}

void AndroidNativeUtils::OpenApp(const std::string& appId) {
    try {
        if (const auto intent = GetLaunchIntent(appId)) {
            Base::AndroidContext::CurrentActivity()->Call("startActivity", {intent});
        }
    } catch (const Support::Exception&) {
        // An app that will not start is treated like one that is not there.
    }
}

void AndroidNativeUtils::OpenStore(const std::string& appId) {
    // The id may come from the server, as a promoted app's does: escaped, it stays the one value of the store page's
    // query, where "&" or "#" would add parameters or a fragment of the server's choosing. A package name is unchanged.
    Host::GetPlatform().OpenUrl("market://details?id=" + StringUtils::EscapeDataString(appId));
}

void AndroidNativeUtils::Share(const std::string& text, const std::string& imageUrl, float, float) {
    if (m_shareClass) {
        m_shareClass->Call(FunctionShare, {"", "", text, imageUrl});
    }
}

} // namespace Orvane::Utils
