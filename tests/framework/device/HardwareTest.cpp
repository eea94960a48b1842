/*
 * Reads device, app, memory, storage and network facts for the desktop, Android and iOS on one
 * machine. The mobile variants ask a fake bridge, whose classes, fields and return values a test
 * fills in before it creates the object under test. Much of the checking concerns what is
 * remembered: a fact that was obtained stays with its object, while several failed lookups are
 * tried again. The last test runs the storage monitor on the update scheduler.
 */
#include "framework/core/base/AndroidContext.h"
#include "framework/device/hardware/AndroidDeviceInfo.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "framework/device/hardware/HardwareInstaller.h"
#include "framework/device/hardware/InfoToStringExtension.h"
#include "framework/device/hardware/IosDeviceInfo.h"
#include "framework/device/hardware/KeychainItem.h"
#include "host/Clock.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/FakeBridge.h"

namespace Orvane::Hardware {
namespace {

using Host::BridgeArguments;
using Host::BridgeValue;
using Testing::FakeBridge;

// Stands in for a platform method that raises an error.
BridgeValue Fail(const BridgeArguments&) {
    throw Host::BridgeException("refused");
}

class HardwareTest : public Testing::FrameworkTest {
protected:
    // Installs a bridge with the activity, the content resolver and the API level in place. The
    // level matters because older systems are asked through other methods.
    static FakeBridge& Android(int apiLevel) {
        FakeBridge& bridge = FakeBridge::Install();
        bridge[Base::AndroidContext::PlayerClassName]
            .ReturnsObject("currentActivity")
            .ReturnsObject("getContentResolver");
        bridge["android.os.Build$VERSION"].fields["SDK_INT"] = apiLevel;
        return bridge;
    }
};

TEST_F(HardwareTest, TheDesktopGetsRealFactsAndTheShortVersionSetting) {
    const auto installer = std::make_shared<HardwareInstaller>();
    installer->Settings.AppShortVersion = "2.5";
    // On the desktop this setting has no effect: the id comes from the platform, while the short
    // version does come from the settings.
    installer->Settings.AppId = "ignored";
    Container().Install(installer);

    EXPECT_EQ(Resolve<IAppInfo>()->ShortVersion(), "2.5");
    EXPECT_EQ(Resolve<IAppInfo>()->Id(), Host::GetPlatform().identifier);
    // Both ways lead to one object, so they cannot disagree.
    EXPECT_EQ(Resolve<IAppInfo>().get(), &Resolve<IDeviceInfo>()->AppInfo());
    EXPECT_EQ(Resolve<IDeviceInfo>()->Platform(), "host");
    EXPECT_GT(Resolve<IMemoryInfo>()->FreeMemory(), 0);
    EXPECT_GT(Resolve<IMemoryInfo>()->TotalMemory(), Resolve<IMemoryInfo>()->FreeMemory());
    EXPECT_GT(Resolve<IStorageInfo>()->FreeStorage(), 0);
    EXPECT_FALSE(Resolve<IStorageAnalyzer>()->Running());
}

TEST_F(HardwareTest, TheHostVersionFollowsTheClockAndTheLanguageIsReadOnce) {
    using namespace std::chrono;
    Host::GetClock().SetWallTime(sys_days(2021y / March / 3) + 14h + 5min);
    Host::GetPlatform().system.language = "zh";
    Host::GetPlatform().system.region = "CN";
    const HostDeviceInfo device;
    // The version is the clock time as year, month, day, hour and minute with two digits each: 3
    // March 2021, 14:05.
    EXPECT_EQ(device.AppInfo().Version(), "2103031405");
    EXPECT_EQ(device.Language(), "ChineseSimplified");
    EXPECT_EQ(device.AppInfo().Language(), "");

    Host::GetPlatform().system.language = "es";
    // The empty answer was remembered as well; a new object sees the change to Spanish.
    EXPECT_EQ(device.AppInfo().Language(), "");
    EXPECT_EQ(HostAppInfo().Language(), "es");
}

TEST_F(HardwareTest, FactsReadAsLines) {
    EmptyDeviceInfo device;
    device.SetAdvertisingId("ad");
    // The text is compared exactly, with its spellings and trailing spaces. Setting an id does not
    // enable advertising, hence False, and a missing proxy prints as nothing.
    EXPECT_EQ(ToString(device), "string: \nuid: \nidfa: ad False\nplatform:  \narchitecture: \n"
                                "app:\nseed id: \nid: \nversion: \nshort version: \nlanguage: \ncountry: \n"
                                "memory:\ntotal memory: 0\nfree memory: 0\nused memory: 0\nactive memory: 0\n"
                                "storage:\ntotal storage: 0\nfree storage: 0\nused storage: 0\n"
                                "net:\nconectivity: Unknown\nproxy: \nip address: ");
}

TEST_F(HardwareTest, AndroidCachesWhatItGotAndAsksAgainForWhatItDidNot) {
    // Without a bridge the object cannot even be created.
    EXPECT_THROW(AndroidDeviceInfo(), Support::NotSupportedException);
    FakeBridge& bridge = Android(21);
    bridge["android.os.Build"].fields = {{"MANUFACTURER", "acme"}, {"MODEL", "Acme 7"}};
    const AndroidDeviceInfo device;
    // The maker is put before the model unless the model already starts with it, with case taken
    // into account: "acme" is added to "Acme 7", but "Acme" is not.
    EXPECT_EQ(device.String(), "acme Acme 7");
    bridge["android.os.Build"].fields["MANUFACTURER"] = "Acme";
    // The first answer is kept by this object although the field has changed.
    EXPECT_EQ(device.String(), "acme Acme 7");
    EXPECT_EQ(AndroidDeviceInfo().String(), "Acme 7");
    EXPECT_EQ(device.Architecture(), "");

    EXPECT_EQ(device.Uid(), "");
    bridge["android.provider.Settings$Secure"].Returns("getString", "id-1");
    // The empty id was not kept, so the same object asks again and finds it.
    EXPECT_EQ(device.Uid(), "id-1");

    bridge["android.provider.Settings$Global"].Returns("getString", "bad host");
    // A value with a space is no proxy address and is not remembered either. A valid one gets the
    // http scheme in front.
    EXPECT_EQ(device.NetworkInfo().Proxy(), std::nullopt);
    bridge["android.provider.Settings$Global"].Returns("getString", "proxy:8080");
    EXPECT_EQ(device.NetworkInfo().Proxy(), "http://proxy:8080");
}

TEST_F(HardwareTest, TheAdvertisingIdNeedsPlayServicesByEitherClass) {
    FakeBridge& bridge = Android(21);
    auto& older = bridge["com.google.android.gms.common.GooglePlayServicesUtil"];
    // The newer class fails, so the check has to fall back on the older one.
    bridge["com.google.android.gms.common.GoogleApiAvailability"].methods["isGooglePlayServicesAvailable"] = Fail;
    bridge["com.google.android.gms.ads.identifier.AdvertisingIdClient"]
        .ReturnsObject("getAdvertisingIdInfo")
        .Returns("getId", "ad");

    // Zero is the success code of Play services.
    older.Returns("isGooglePlayServicesAvailable", 0);
    const AndroidDeviceInfo device;
    EXPECT_EQ(device.AdvertisingId(), "ad");
    EXPECT_TRUE(device.AdvertisingIdEnabled());
    // Two questions were asked, but availability was checked once.
    EXPECT_EQ(older.calls.size(), 1);

    older.methods["isGooglePlayServicesAvailable"] = Fail;
    EXPECT_EQ(AndroidDeviceInfo().AdvertisingId(), "");
    EXPECT_FALSE(AndroidDeviceInfo().AdvertisingIdEnabled());
}

TEST_F(HardwareTest, OldAndroidCountsStorageInBlocksAndAFailureIsZero) {
    FakeBridge& bridge = Android(15);
    bridge["android.os.Environment"].ReturnsObject("getDataDirectory").Returns("getAbsolutePath", "/data");
    auto& statistics = bridge["android.os.StatFs"];
    // 2'000'000 blocks of 4096 bytes make 8'192'000'000, more than 32 bits can hold, so the
    // product has to be formed in 64 bits.
    statistics.Returns("getBlockCount", 2'000'000);
    statistics.Returns("getBlockSize", 4096);
    statistics.methods["getFreeBlocks"] = Fail;
    Host::GetPlatform().system.memoryBytes = 3'221'225'472;

    EXPECT_EQ(AndroidStorageInfo().TotalStorage(), 8'192'000'000);
    EXPECT_EQ(AndroidStorageInfo().FreeStorage(), 0);
    // At this level the total comes from the host's own figure.
    EXPECT_EQ(AndroidMemoryInfo().TotalMemory(), 3'221'225'472);
}

TEST_F(HardwareTest, IosKeepsItsIdentifierInTheKeychain) {
    EXPECT_THROW((void)IosDeviceInfo().Uid(), Support::NotSupportedException);
    EXPECT_EQ(IosNetworkInfo().Proxy(), std::nullopt);

    auto& keychain = FakeBridge::Install(Host::PlatformKind::IOS)[IosKeychain::KeychainItem::BridgeName];
    keychain.Returns("QZHostKeychainGetDefaultAccessGroup", "SEED.games.orchard");
    const std::string uid = IosDeviceInfo().Uid();
    // The prefix before the first dot of the default group, SEED, is taken over, but the rest of
    // that group is not.
    const std::vector<std::string> record{"QZDeviceID", "SEED.es.orvane", "SEED.es.orvane"};
    EXPECT_EQ(keychain.CallsOf("QZHostKeychainSet").at(0), (BridgeArguments{record, uid}));
    keychain.Returns("QZHostKeychainGet", uid);
    // A new object finds the stored identifier and returns it instead of making another.
    EXPECT_EQ(IosDeviceInfo().Uid(), uid);

    EXPECT_EQ(IosKeychain::KeychainItem("x").Service, "SEED.games.orchard");
    // A status of -34 from the keychain surfaces as an exception, so a failed save is not lost.
    keychain.Returns("QZHostKeychainSet", -34);
    EXPECT_THROW(Attributes::KeychainAttrStorage(IosKeychain::KeychainItem::Create).Save("x", 1),
                 IosKeychain::KeychainItemException);

    // -1 stands for a model whose frequency is not known.
    EXPECT_EQ(IosDeviceInfo().CpuFreq(), -1);
    Host::GetPlatform().system.deviceModel = "iPhone9,3";
    EXPECT_EQ(IosDeviceInfo().CpuFreq(), 2340);
}

TEST_F(HardwareTest, TheAnalyzerWarnsBelowTheAmountAndStopsOnlyOnceHeard) {
    const StorageAmount required{500, StorageUnit::MegaBytes};
    // Units are converted in whole numbers, so 500 megabytes are 0 gigabytes.
    EXPECT_EQ(required.Transform(StorageUnit::GigaBytes).ToString(), "[0 GigaBytes]");
    const auto storage = std::make_shared<EmptyStorageInfo>();
    StorageAnalyzer analyzer(storage, Resolve<Utils::IUpdateScheduler>(), {0, required, true});
    analyzer.Start();
    RunFrames(2);
    // Free storage is 0 here, far too low, but nobody is listening, so the analyzer goes on.
    EXPECT_TRUE(analyzer.Running());

    std::vector<std::uint64_t> heard;
    const auto subscription =
        analyzer.LowStorage().Subscribe([&](std::uint64_t free, std::uint64_t) { heard.push_back(free); });
    // 500 * 1024 * 1024 = 524'288'000 is exactly the required amount and gives no warning; one
    // byte less does.
    storage->SetFreeStorage(524'288'000);
    RunFrames(2);
    storage->SetFreeStorage(524'287'999);
    RunFrames(3);
    // Three frames ran but there is one entry, because the analyzer stopped after the first
    // warning that was heard.
    EXPECT_EQ(heard, std::vector<std::uint64_t>{524'287'999});
    EXPECT_FALSE(analyzer.Running());
}

} // namespace
} // namespace Orvane::Hardware
