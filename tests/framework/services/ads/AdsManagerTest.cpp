/*
 * Drives the ads manager against a scripted network and a scripted ad, so the test decides when
 * and how each request and each showing ends. A request travels from the manager to the network,
 * which stores its callback; Fill answers it with an ad, showing that ad hands it another
 * callback, and calling this one ends it. The fixture's delegates write the results down as pairs.
 * No test waits or runs frames, so answers have to arrive within the calls that cause them. The
 * last test uses the manager that the installer binds instead.
 */
#include "framework/services/ads/AdsManager.h"

#include "framework/backend/login/User.h"
#include "framework/backend/login/UserAgreementService.h"
#include "framework/services/ads/AdsInstaller.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <gmock/gmock.h>

namespace Orvane::Ads {
namespace {

using testing::ElementsAre;

/// An ad that the test ends.
struct ScriptedAd : INetworkAd {
    AdFormat format;
    // Empty until the manager starts the ad, so a test can end an ad only after showing it.
    std::shared_ptr<IAdCallback> callback;

    explicit ScriptedAd(AdFormat kind) : format(kind) {}
    AdFormat Format() const override { return format; }
    void Start(std::shared_ptr<IAdCallback> given) override { callback = std::move(given); }
};

/// A network that keeps the requests until the test answers them, and writes down the rest.
struct ScriptedNetwork : IAdsNetwork {
    // Consent, start and segment values share one log, so their order can be compared as well.
    std::vector<std::string> calls;
    // Answered requests stay in the list. Indices therefore remain valid, and a request can be
    // answered a second time.
    std::vector<std::pair<AdFormat, std::shared_ptr<IRequestCallback>>> requests;
    std::function<void(const std::string&)> errorHandler;

    void Start(const std::string& appId, const std::string& userId, const std::string& token) override {
        calls.push_back("start " + appId + " " + userId + " " + token);
    }
    void SetGdprConsent(bool consent) override { calls.push_back(consent ? "consent" : "no consent"); }
    void PutCustomUserValue(const std::string& name, const std::string& value) override {
        calls.push_back(name + "=" + value);
    }
    void Request(AdFormat format, bool notify, std::shared_ptr<IRequestCallback> callback) override {
        // Checked on every request of every test that uses this network.
        EXPECT_FALSE(notify);
        requests.emplace_back(format, std::move(callback));
    }
    void SetNativeErrorHandler(std::function<void(const std::string&)> handler) override {
        errorHandler = std::move(handler);
    }
    void ShowTestSuite() override { calls.emplace_back("test suite"); }

    // Answers a stored request with an ad of the format it asked for and returns the ad, so that
    // the test can end it. An index without a request throws.
    std::shared_ptr<ScriptedAd> Fill(int request) {
        const auto ad = std::make_shared<ScriptedAd>(requests.at(request).first);
        requests.at(request).second->OnAdAvailable(ad);
        return ad;
    }
};

/// A login with a player who may have consented.
struct LoginWithUser : Testing::ScriptedLogin {
    std::shared_ptr<Login::LocalUser> user = std::make_shared<Login::LocalUser>();
    std::shared_ptr<Login::LocalUser> GetUser() const override { return user; }
};

class AdsManagerTest : public Testing::SenderTest {
protected:
    // Writes down each answer with its error text, or with no text if there was no error. The
    // delegate points at the fixture and must not outlive it.
    RequestAdDelegate Requested() {
        return [this](const std::optional<Base::Error>& error, RequestAdResult result) {
            requested.emplace_back(result, error ? error->Msg() : "");
        };
    }
    ShowAdDelegate Shown() {
        return [this](const std::optional<Base::Error>& error, ShowAdResult result) {
            shown.emplace_back(result, error ? error->Msg() : "");
        };
    }

    std::shared_ptr<ScriptedNetwork> network = std::make_shared<ScriptedNetwork>();
    // Built from the network, which therefore has to be declared first.
    OrvaneAdsManager manager{network};
    std::vector<std::pair<RequestAdResult, std::string>> requested;
    std::vector<std::pair<ShowAdResult, std::string>> shown;
};

TEST_F(AdsManagerTest, AnAdIsRequestedOnceAndShownOnce) {
    manager.RequestVideoAd(Requested());
    ASSERT_EQ(network->requests.size(), 1u);
    const auto ad = network->Fill(0);
    // The manager still holds the ad from the first request, so it answers at once and asks the
    // network for nothing.
    manager.RequestVideoAd(Requested());
    EXPECT_EQ(network->requests.size(), 1u);
    EXPECT_THAT(requested,
                ElementsAre(std::pair(RequestAdResult::Available, ""), std::pair(RequestAdResult::Available, "")));

    std::vector<std::string> events;
    const auto onStart = manager.AdStarted.Subscribe([&] { events.emplace_back("started"); });
    const auto onEnd = manager.AdFinished.Subscribe([&] { events.emplace_back("finished"); });
    manager.ShowVideoAd([&, shownHere = Shown()](const std::optional<Base::Error>& error, ShowAdResult result) {
        events.emplace_back("answered");
        shownHere(error, result);
    });
    // The first call has taken the ad although it has not ended yet. This one finds none and is
    // answered right away, which is why its error comes first in the list of results.
    manager.ShowVideoAd(Shown());
    EXPECT_FALSE(manager.VideoAdAvailable());
    ad->callback->OnAdStarted(AdFormat::REWARDED_VIDEO);
    ad->callback->OnAdFinished(AdFormat::REWARDED_VIDEO, {AdResult::Status::OK, "CLOSE_ABORTED"});
    // The ad reports a second ending. AdFinished is raised again, but the caller got its single
    // answer from the first ending and stays Aborted.
    ad->callback->OnAdFinished(AdFormat::REWARDED_VIDEO, {AdResult::Status::OK, "CLOSE_FINISHED"});
    // The event comes before the caller's own answer.
    EXPECT_THAT(events, ElementsAre("started", "finished", "answered", "finished"));
    EXPECT_THAT(shown, ElementsAre(std::pair(ShowAdResult::Error, "VideoAd not requested"),
                                   std::pair(ShowAdResult::Aborted, "")));
}

TEST_F(AdsManagerTest, EndingsAreReadFromTheStatusAndTheMessage) {
    // The status is looked at first: with Error, even "CLOSE_FINISHED" fails, and the text says
    // why. With OK the message decides, and one that names no known ending is an error without
    // text.
    const std::pair<AdResult, std::pair<ShowAdResult, std::string>> endings[] = {
        {{AdResult::Status::Error, "CLOSE_FINISHED"}, {ShowAdResult::Error, "AdResult Status was Error"}},
        {{AdResult::Status::OK, "CLOSE_FINISHED"}, {ShowAdResult::Finished, ""}},
        {{AdResult::Status::OK, "ERROR"}, {ShowAdResult::Error, ""}},
        {{AdResult::Status::OK, ""}, {ShowAdResult::Error, ""}}};
    for (const auto& [result, expected] : endings) {
        shown.clear();
        manager.RequestInterstitialAd();
        // Requests pile up over the turns, so the newest is the last: index 0 in the first turn, 3
        // in the fourth. Each turn needs a new ad because showing uses up the old one.
        const auto ad = network->Fill(static_cast<int>(network->requests.size()) - 1);
        manager.ShowInterstitialAd(Shown());
        ad->callback->OnAdFinished(AdFormat::INTERSTITIAL, result);
        EXPECT_THAT(shown, ElementsAre(expected)) << result.message;
    }
}

TEST_F(AdsManagerTest, RequestsAnswerTheirOwnCallers) {
    manager.RequestOfferWall(Requested());
    // No ad has arrived yet, so this request goes to the network as well and gets an entry of its
    // own.
    manager.RequestOfferWall(Requested());
    manager.RequestInterstitialAd(Requested());
    network->requests[0].second->OnRequestError("no fill today");
    // A banner comes in answer to a request for an offer wall. It must not count as one, so
    // OfferWallAvailable stays false.
    network->requests[1].second->OnAdAvailable(std::make_shared<ScriptedAd>(AdFormat::BANNER));
    network->Fill(2);
    EXPECT_TRUE(manager.InterstitialAdAvailable());
    // The same request is answered again, now with a refusal, and the interstitial that was ready
    // is no longer offered.
    network->requests[2].second->OnAdNotAvailable(AdFormat::INTERSTITIAL);
    EXPECT_FALSE(manager.InterstitialAdAvailable());
    EXPECT_FALSE(manager.OfferWallAvailable());
    // Four answers make three entries: the banner for the offer wall is missing, while the request
    // answered twice appears as Available and then as NotAvailable.
    EXPECT_THAT(requested,
                ElementsAre(std::pair(RequestAdResult::Error, "no fill today"),
                            std::pair(RequestAdResult::Available, ""), std::pair(RequestAdResult::NotAvailable, "")));
}

TEST_F(AdsManagerTest, EnablingSendsConsentIdAndSegments) {
    manager.SetAppId("app");
    manager.SetSecurityToken("token");
    manager.VideoAdsSegmentData = {{"a", "b"}, "video_segment", "a"};
    manager.InterstitialSegmentData = {{"x"}, "inter_segment", "x"};
    manager.Enable();
    EXPECT_TRUE(manager.IsAdsAnonymousUser()) << "nobody has logged in";
    // Consent goes out before the start and the segments after it. The two spaces enclose the
    // empty user id, as nobody has logged in, and an anonymous player counts as one without
    // consent.
    EXPECT_THAT(network->calls, ElementsAre("no consent", "start app  token", "video_segment=a", "inter_segment=x"));

    network->calls.clear();
    const auto player = std::make_shared<LoginWithUser>();
    player->userId = 42;
    player->user->SetIsVideoAdsAnonymous(false);
    manager.LoginData = player;
    // Enabling again sends everything anew, this time with the player's id and consent.
    manager.Enable();
    EXPECT_THAT(network->calls, ElementsAre("consent", "start app 42 token", "video_segment=a", "inter_segment=x"));
    EXPECT_TRUE(manager.IsEnabled());
    ASSERT_TRUE(network->errorHandler);
    EXPECT_NO_THROW(network->errorHandler("native trouble"));

    network->calls.clear();
    // A name that was never set up is neither sent nor stored. The known segment takes "y"
    // although its list holds only "x".
    manager.SetAdsSegment("unknown", "z");
    manager.SetAdsSegment("inter_segment", "y");
    EXPECT_THAT(network->calls, ElementsAre("inter_segment=y"));
    EXPECT_EQ(manager.GetAdsSegment("inter_segment"), "y");
    EXPECT_EQ(manager.GetAdsSegment("unknown"), "");
    manager.Dispose();
    EXPECT_FALSE(manager.IsEnabled());
    // The network outlives the manager's work, so disposing has to take the handler back.
    EXPECT_FALSE(network->errorHandler);
}

TEST_F(AdsManagerTest, TheInstallerBindsAManagerThatFindsNoAds) {
    const auto installer = std::make_shared<AdsInstaller>();
    installer->AndroidSettings.emplace();
    installer->AndroidSettings->AppID = "app";
    // The order differs from the manager's own segment data: here the name comes first, then the
    // chosen value, then the list.
    installer->AndroidSettings->VideoAdsSegments = {"video_segment", "a", {"a", "b"}};
    installer->ExtraSettings.UsersAreAnonymousByDefault = true;
    Container().Install(installer);
    Initialize();
    const auto ads = Resolve<IAdsManager>();
    ads->RequestVideoAd(Requested());
    // No network was bound by the test, and the request is still answered at once instead of being
    // left open.
    EXPECT_THAT(requested, ElementsAre(std::pair(RequestAdResult::NotAvailable, "")));
    // Casting to a reference throws if the installer has bound another type, so the test cannot go
    // on with a null pointer.
    auto& orvane = dynamic_cast<OrvaneAdsManager&>(*ads);
    EXPECT_TRUE(orvane.UsersAreAnonymousByDefault);
    EXPECT_EQ(orvane.GetAdsSegment("video_segment"), "a");
}

} // namespace
} // namespace Orvane::Ads
