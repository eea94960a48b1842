#include "framework/core/storage/StorageInstaller.h"
#include "framework/services/marketing/AppsFlyer.h"
#include "framework/services/marketing/MarketingInstaller.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"

#include <gmock/gmock.h>

namespace Orvane::Marketing {
namespace {

using testing::ElementsAre;

/// An attribution client that writes down what it is told, and lets the test play its answers.
struct ScriptedSdk : AbsentAppsFlyerSdk {
    std::vector<std::string> calls;
    std::map<std::string, Callbacks> receivers;
    std::map<std::string, std::string> lastLink;

    void Listen(const std::string& name, Callbacks callbacks) override { receivers[name] = std::move(callbacks); }
    void Forget(const std::string& name) override { receivers.erase(name); }
    void SetCustomerUserId(const std::string& id) override { calls.push_back("user " + id); }
    void StartTracking(const std::string& key, const std::string& receiver) override {
        calls.push_back("start " + key + " " + receiver);
    }
    void GenerateInviteLink(const std::map<std::string, std::string>& parameters, const std::string&,
                            const std::string& method, const std::string&) override {
        lastLink = parameters;
        calls.push_back("link " + method);
    }
    void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>&) override {
        calls.push_back("event " + name);
    }
};

class MarketingTest : public Testing::SenderTest {
protected:
    MarketingTest() {
        Events();
        Container().Bind<Attributes::IAttrStorage>(Base::StorageInstaller::PersistentTag).ToInstance(storage);
        Container().Bind<Login::ILoginData>().ToInstance(login);
        Container().Bind<IAppsFlyerSdk>().ToInstance(sdk);
        login->userId = 42;
    }

    std::shared_ptr<OrvaneMarketingAttributionManager> Install(bool active = true) {
        const auto trackers = std::make_shared<AppsFlyerInstaller>();
        trackers->Settings.ActiveOnAndroid = active;
        trackers->Settings.AndroidAppsFlyerKey = "key";
        trackers->Settings.OneLinkId = "template";
        Container().Install(trackers);
        const auto marketing = std::make_shared<MarketingInstaller>();
        marketing->Settings.DebugMode = true;
        Container().Install(marketing);
        Initialize();
        return std::dynamic_pointer_cast<OrvaneMarketingAttributionManager>(Resolve<IMarketingAttributionManager>());
    }

    std::shared_ptr<Testing::MemoryAttrStorage> storage = std::make_shared<Testing::MemoryAttrStorage>();
    std::shared_ptr<ScriptedSdk> sdk = std::make_shared<ScriptedSdk>();
};

TEST_F(MarketingTest, TheFirstRunReportsANewInstallOnceAtTheFirstGameLoad) {
    const auto manager = Install();
    EXPECT_TRUE(storage->values["vantor_app_previously_installed_for_marketing"].ToBool());
    EXPECT_TRUE(sdk->calls.empty());
    Events().TriggerGameWasLoaded();
    Events().TriggerGameWasLoaded();
    EXPECT_THAT(sdk->calls, ElementsAre("user 42", "start key AppsFlyerTrackerCallbacks"));
    EXPECT_TRUE(manager->Tracked());
    EXPECT_THROW(manager->AddTracker(std::make_shared<EmptyAppsFlyer>()), Support::ArgumentException);
}

TEST_F(MarketingTest, LaterRunsReportNoNewInstall) {
    storage->values.Set("vantor_app_previously_installed_for_marketing", true);
    const auto manager = Install(false);
    struct Recorder : EmptyAppsFlyer {
        std::vector<bool> installs;
        void TrackInstall(bool isNew) override { installs.push_back(isNew); }
    };
    const auto recorder = std::make_shared<Recorder>();
    manager->AddTracker(recorder);
    Events().TriggerGameWasLoaded();
    EXPECT_THAT(recorder->installs, ElementsAre(false));
    EXPECT_EQ(manager->GetTracker("appsflyer"), recorder);
}

TEST_F(MarketingTest, OnlyCampaignInstallsAreReported) {
    const auto manager = Install();
    std::vector<std::string> logged;
    manager->SetTrackEvent([&](const std::string& name, const Attributes::AttrDic& data, const Base::ErrorDelegate&) {
        logged.push_back(name + " " + data["source"].ToString() + " " + data["detail"].ToString());
    });
    const auto& receive = sdk->receivers.at("AppsFlyerTrackerCallbacks").ConversionData;
    const auto tracker = std::dynamic_pointer_cast<OrvaneAppsFlyer>(manager->GetTracker("appsflyer"));
    for (const char* malformed : {"", "{", "[1]", "{\"af_status\": "}) {
        EXPECT_NO_THROW(receive(malformed));
    }
    receive(R"({"af_status": "Organic", "campaign": "c"})");
    EXPECT_EQ(tracker->ConversionData.Status, "Organic");
    EXPECT_FALSE(tracker->ConversionData.Campaign.has_value());
    EXPECT_TRUE(logged.empty());

    const std::string campaign = R"({"af_status": "Non-organic", "campaign": "spring", "media_source": "ads"})";
    receive(campaign);
    EXPECT_EQ(tracker->ConversionData.Campaign, "spring");
    EXPECT_THAT(logged, ElementsAre("log.marketing appsflyer " + campaign));
}

TEST_F(MarketingTest, AnInviteLinkCarriesOnlyWhatIsSet) {
    const auto manager = Install();
    const auto tracker = std::dynamic_pointer_cast<OrvaneAppsFlyer>(manager->GetTracker("appsflyer"));
    tracker->GenerateUserInviteLink({.Campaign = "friends"});
    EXPECT_TRUE(sdk->calls.empty()) << "tracking has not started";

    std::vector<std::string> links;
    tracker->UserInviteLinkCallback = [&](const std::string& link) { links.push_back(link); };
    Events().TriggerGameWasLoaded();
    tracker->GenerateUserInviteLink({.Campaign = "friends", .Extra = {{"", "x"}, {"level", "7"}, {"empty", ""}}});
    EXPECT_EQ(sdk->lastLink, (std::map<std::string, std::string>{{"campaign", "friends"}, {"level", "7"}}));
    EXPECT_THAT(sdk->calls, testing::IsSupersetOf({"link onInviteLinkGenerated", "event af_invite"}));
    sdk->receivers.at("AppsFlyerTrackerCallbacks").InviteLink("");
    sdk->receivers.at("AppsFlyerTrackerCallbacks").InviteLink("https://invite");
    EXPECT_THAT(links, ElementsAre("https://invite"));
}

} // namespace
} // namespace Orvane::Marketing
