/*
 * Covers application versions, the choice of backend environment, a native memory holder and the
 * Android helpers. The environment tests install the backend from written JSON content, restarting
 * the framework on each Start so that a stored selection has to survive from one start to the
 * next. The Android tests replace the Java side with a fake bridge, script what its objects
 * return, and then read back the calls it recorded.
 */
#include "framework/core/base/AndroidContext.h"
#include "framework/core/base/AppVersion.h"
#include "framework/core/base/BackendEnvironmentsInstaller.h"
#include "framework/core/base/SettingsAssets.h"
#include "framework/core/base/UnmanagedMarshaledObject.h"
#include "framework/core/utils/NativeUtils.h"
#include "host/assets/Resources.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/FakeBridge.h"

#include <gmock/gmock.h>

namespace Orvane::Base {
namespace {

using testing::ElementsAre;

TEST(AppVersionTest, ReadsWritesAndCompares) {
    EXPECT_EQ(AppVersion("1..2"), AppVersion(1, 0, 2, 0));
    EXPECT_EQ(AppVersion(".5"), AppVersion(0, 5, 0, 0));
    // A parsed version prints the text it was given, gaps included, while one built from numbers
    // drops its trailing zeros but keeps at least two parts.
    EXPECT_EQ(AppVersion("1..2").ToString(), "1..2");
    // A text without a dot, with more than four parts or with anything but digits in a part is
    // rejected as a whole. The last case is 2^32 + 1, which would pass for 1 if it wrapped in 32
    // bits.
    for (const char* invalid : {"", "5", "1.2.3.4.5", "1.2-beta", "1.+2", "1.4294967297"}) {
        EXPECT_EQ(AppVersion(invalid).ToString(), "0.0") << invalid;
    }
    EXPECT_EQ(AppVersion(1, 2, 0, 5).ToString(), "1.2.0.5");
    EXPECT_EQ(AppVersion(1, 2, 0, 0).ToString(), "1.2");
    // One negative part turns the whole version into zero.
    EXPECT_EQ(AppVersion(1, -2, 0, 0), AppVersion::Zero);
    // Parts compare as numbers, so 10 beats 9, although as text "1.10" would sort before "1.9".
    EXPECT_TRUE(AppVersion("1.10") > "1.9");
    EXPECT_EQ(AppVersion("1.2").CompareTo(AppVersion("1.2.0.1")), -1);
    EXPECT_EQ(AppVersion("1.2").Parse("3.4").ToString(), "3.4");
}

class EnvironmentTest : public Testing::FrameworkTest {
protected:
    // Production is listed twice on purpose: a release build on Android must take the first entry,
    // "live", and not "repeat". The kind of platform and the debug flag are set before the
    // installer runs, so that the environment is resolved under them.
    IBackendEnvironment& Start(Host::PlatformKind platform, bool debug) {
        WriteContent("Backend", R"({"$type": "BackendEnvironmentsInstaller", "settings": {"persistsSelection": true,
            "environments": [{"name": "Development", "url": "dev", "type": "Development"},
                             {"name": "Production", "url": "live"}, {"name": "Production", "url": "repeat"},
                             {"name": "QA", "url": "qa", "type": "QA"}]}})");
        Restart();
        Host::GetPlatform().kind = platform;
        Host::GetPlatform().isDebugBuild = debug;
        Container().Install(Host::GetResources().Require<Dependency::Installer>("Backend"));
        return *Resolve<IBackendEnvironment>();
    }
};

TEST_F(EnvironmentTest, TheForcedUrlBeatsADevelopersChoiceWhichBeatsTheDefault) {
    using enum Host::PlatformKind;
    EXPECT_EQ(Start(Linux, false).GetUrl(), "dev");
    // The selection made here is read by the next Start. A debug build on Android follows it to
    // "qa", a release build ignores it and takes "live", and a name that is not in the list falls
    // back to "dev".
    Start(Android, true).Storage().SetSelected("QA");
    EXPECT_EQ(Start(Android, true).GetEnvironment(), (Environment{"QA", "qa", EnvironmentType::QA}));
    EXPECT_EQ(Start(Android, false).GetUrl(), "live");
    Start(Android, true).Storage().SetSelected("Unknown");
    EXPECT_EQ(Start(Android, true).GetUrl(), "dev");

    // The forced URL wins even in a release build on iOS, and its environment gets the name
    // "Forced" and the Development type.
    WriteContent("Environment/Environment", R"({"$type": "EnvironmentSettings", "environmentUrl": "forced"})");
    EXPECT_EQ(Start(IOS, false).GetEnvironment(), (Environment{"Forced", "forced", EnvironmentType::Development}));
    EXPECT_THAT(ScenesData::Instance().ScenesNames(), ElementsAre());
}

TEST(UnmanagedMarshaledObjectTest, HoldsACopyUntilDisposed) {
    UnmanagedMarshaledObject<int> copy(7);
    EXPECT_EQ(*static_cast<int*>(copy), 7);
    copy.Dispose();
    // A second Dispose must be harmless, and the pointer reads as null afterwards.
    copy.Dispose();
    EXPECT_EQ(static_cast<int*>(copy), nullptr);
}

// Only Id matters to these tests, since it ends up in the store link; the rest return empty
// strings.
struct FixedAppInfo : Hardware::IAppInfo {
    std::string SeedId() const override { return {}; }
    std::string Id() const override { return "our.game"; }
    std::string Version() const override { return {}; }
    std::string ShortVersion() const override { return {}; }
    std::string Language() const override { return {}; }
    std::string Country() const override { return {}; }
};

// The members are initialised in the order of declaration, and each uses the one before it, so
// they must not be reordered.
class AndroidTest : public Testing::HostTest {
protected:
    Testing::FakeBridge& bridge = Testing::FakeBridge::Install();
    Testing::FakeBridgeObject& activity = bridge[AndroidContext::PlayerClassName].ReturnsObject("currentActivity");
    Testing::FakeBridgeObject& packages = activity.ReturnsObject("getPackageManager");
};

TEST_F(AndroidTest, TheContextKeepsAllButThePackageManager) {
    activity.ReturnsObject("getContentResolver");
    // The second round raises the level to 31 but still expects 30, because the first value read
    // is kept. Likewise two rounds fetch the content resolver once, but the package manager twice.
    for (const int level : {30, 31}) {
        bridge["android.os.Build$VERSION"].fields["SDK_INT"] = level;
        EXPECT_EQ(AndroidContext::SDKVersion(), 30);
        EXPECT_NE(AndroidContext::ContentResolver(), AndroidContext::PackageManager());
    }
    EXPECT_EQ(activity.CallsOf("getContentResolver").size(), 1u);
    EXPECT_EQ(activity.CallsOf("getPackageManager").size(), 2u);

    bool ran = false;
    AndroidContext::RunOnMainThread([&] { ran = true; });
    // RunOnMainThread only hands a runnable to the activity, so the test takes it from the
    // recorded call and runs it by hand.
    activity.CallsOf("runOnUiThread").at(0).at(0).AsObject()->Call("run");
    EXPECT_TRUE(ran);
}

TEST_F(AndroidTest, NativeUtilsOpenAppsAndTheStoreAndShare) {
    const Host::BridgeObject intent = bridge.Class("Intent");
    // The stub has three outcomes: an intent for "other.game", null for an unknown package and an
    // exception for an empty name. The last two must both count as not installed and start no
    // activity, which leaves a single startActivity call for the loop below.
    packages.methods["getLaunchIntentForPackage"] = [&](const Host::BridgeArguments& arguments) {
        if (arguments[0].AsString().empty()) {
            throw Host::BridgeException("no name");
        }
        return arguments[0].AsString() == "other.game" ? Host::BridgeValue(intent) : Host::BridgeValue();
    };
    std::vector<std::string> urls;
    const auto opening = Host::GetPlatform().UrlOpened.Subscribe([&](const std::string& url) { urls.push_back(url); });
    Utils::AndroidNativeUtils utils(std::make_shared<FixedAppInfo>());

    for (const std::string id : {"other.game", "missing", ""}) {
        EXPECT_EQ(utils.IsInstalled(id), id == "other.game");
        utils.OpenApp(id);
    }
    utils.OpenUpgrade();
    // A promoted app's id comes from the server, and stays the one value of the store page's query.
    utils.OpenStore("other.game&referrer=x#y");
    utils.Share("text", "image", 0, 0);

    EXPECT_THAT(activity.CallsOf("startActivity"), ElementsAre(Host::BridgeArguments{intent}));
    EXPECT_THAT(urls, ElementsAre("market://details?id=our.game", "market://details?id=other.game%26referrer%3Dx%23y"));
    EXPECT_THAT(bridge["es.orvane.host.base.ShareUtils"].CallsOf("share"),
                ElementsAre(Host::BridgeArguments{"", "", "text", "image"}));
    EXPECT_THROW(Utils::IosNativeUtils(std::make_shared<FixedAppInfo>()).OpenUpgrade(), Support::NotSupportedException);
}

} // namespace
} // namespace Orvane::Base
