/*
 * Fetches Android objects through the host's bridge and holds those worth keeping in one Kept per
 * runtime, filled on first use. The bridge gives the current activity, and the activity in turn
 * gives the application, the content resolver and the package manager. RunOnMainThread goes
 * through the same activity, with a C++ function wrapped as a Java object.
 */
#include "framework/core/base/AndroidContext.h"

#include "host/PerRuntime.h"
#include "host/platform/Platform.h"

namespace Orvane::Base::AndroidContext {
namespace {

struct Kept {
    Host::BridgeObject activity;
    Host::BridgeObject application;
    Host::BridgeObject contentResolver;
    int sdkVersion = 0;
};

Host::BridgeObject Required(const Host::BridgeValue& value, const std::string& member) {
    // Throwing here keeps an empty object out of Kept, so a later call asks again.
    if (!value.AsObject()) {
        throw Host::BridgeException("Android gave nothing for " + member + ".");
    }
    return value.AsObject();
}

Host::BridgeObject AskActivity(const std::string& method) {
    return Required(CurrentActivity()->Call(method), method);
}

} // namespace

Host::IBridge& Bridge() {
    if (!Host::GetPlatform().bridge) {
        throw Support::NotSupportedException("This platform has no bridge to Android.");
    }
    return *Host::GetPlatform().bridge;
}

Host::BridgeObject CurrentActivity() {
    // A reference into Kept, so that the assignment below fills the kept object itself.
    Host::BridgeObject& activity = Host::PerRuntime<Kept>().activity;
    if (!activity) {
        activity = Required(Bridge().Class(PlayerClassName)->Get("currentActivity"), "currentActivity");
    }
    return activity;
}

Host::BridgeObject CurrentApplication() {
    Host::BridgeObject& application = Host::PerRuntime<Kept>().application;
    if (!application) {
        application = AskActivity("getApplication");
    }
    return application;
}

Host::BridgeObject ContentResolver() {
    Host::BridgeObject& resolver = Host::PerRuntime<Kept>().contentResolver;
    if (!resolver) {
        resolver = AskActivity("getContentResolver");
    }
    return resolver;
}

Host::BridgeObject PackageManager() {
    return AskActivity("getPackageManager");
}

int SDKVersion() {
    int& version = Host::PerRuntime<Kept>().sdkVersion;
    // 0 marks a version that is not read yet; Android's levels start at 1.
    if (version == 0) {
        version = Bridge().Class("android.os.Build$VERSION")->Get("SDK_INT").AsInt();
    }
    return version;
}

void RunOnMainThread(std::function<void()> runnable) {
    const auto run = [runnable = std::move(runnable)](const std::string& method, const Host::BridgeArguments&) {
        // Java can call other methods on the proxy too, such as toString, and these must not run
        // the function.
        if (method == "run") {
            runnable();
        }
        return Host::BridgeValue();
    };
    CurrentActivity()->Call("runOnUiThread", {Bridge().Proxy("java.lang.Runnable", run)});
}

} // namespace Orvane::Base::AndroidContext
