#include "framework/core/storage/PathsManager.h"
#include "framework/social/links/FacebookLink.h"
#include "framework/social/links/GameCenterLink.h"
#include "framework/social/links/GooglePlayLink.h"
#include "framework/social/platforms/IFacebook.h"
#include "framework/social/platforms/IGameCenter.h"
#include "framework/social/platforms/IGoogle.h"
#include "host/render/Sprite.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Login {
namespace {

using namespace Social;
using namespace testing;
using Base::Error;
using Base::ErrorDelegate;
using Testing::Json;

/// The player "Ann" with the id 1, whose friend "Bob" has the id 2.
template <class Service, class Person>
struct FakeAccount : Service {
    bool connected = false;
    Person player{"1", "Ann"};
    std::vector<Person> friends{{"2", "Bob"}};
    Error loginError;

    bool IsConnected() const override { return connected; }
    const Person* User() const override { return &player; }
    const std::vector<Person>& Friends() const override { return friends; }
};

struct FakeFacebook : FakeAccount<EmptyFacebook, FacebookUser> {
    bool connecting = false;
    std::vector<FacebookAppRequest> sent;

    bool IsConnecting() const override { return connecting; }
    void Login(ErrorDelegate callback, bool) override { callback(loginError); }
    void Logout(ErrorDelegate) override { connected = false; }
    void SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) override {
        callback(sent.emplace_back(request), Error("declined"));
    }
    void LoadPhoto(const std::string&, FacebookPhotoDelegate callback) override {
        callback(Host::Texture::FromSize({3, 2}), Error());
    }
};

struct FakeGoogle : FakeAccount<IGoogle, GoogleUser> {
    std::string AccessToken() const override { return "code"; }
    void Login(ErrorDelegate callback, bool) override { callback(loginError); }
};

struct FakeGameCenter : FakeAccount<EmptyGameCenter, GameCenterUser> {
    bool IsConnecting() const override { return false; }
    void Login(ErrorDelegate callback) override { callback(loginError); }
    void LoadPhoto(const std::string& id, std::uint32_t, GameCenterPhotoDelegate callback) override {
        callback(id + ".png", Error());
    }
};

class PlatformLinkTest : public Testing::HostTest {
protected:
    ErrorDelegate Done() {
        return [this](const Error& error) { results.push_back(error); };
    }

    std::shared_ptr<FakeFacebook> facebook = std::make_shared<FakeFacebook>();
    std::shared_ptr<FakeGoogle> google = std::make_shared<FakeGoogle>();
    std::shared_ptr<FakeGameCenter> gameCenter = std::make_shared<FakeGameCenter>();
    FacebookLink fb{facebook, LinkMode::Auto, false};
    GooglePlayLink gp{google, LinkMode::Auto, true};
    GameCenterLink gc{gameCenter, LinkMode::Auto};
    std::shared_ptr<User> bob =
        std::make_shared<User>(7, std::vector<UserMapping>{{"2", "fb"}, {"2", "gp"}, {"2", "gc"}});
    std::vector<Error> results;
};

TEST_F(PlatformLinkTest, OnlyGoogleTakesAChangeThatNobodyHearsOrThatIsUnderWay) {
    facebook->connected = google->connected = true;
    facebook->StateChangeEvent().Raise();
    google->StateChangeEvent().Raise();
    EXPECT_EQ(fb.State(), LinkState::Disconnected);
    EXPECT_EQ(gp.State(), LinkState::Connected);

    std::vector<LinkState> heard;
    fb.AddStateChangeDelegate([&](LinkState state) { heard.push_back(state); });
    for (const bool connecting : {true, false}) {
        facebook->connecting = connecting;
        facebook->StateChangeEvent().Raise();
    }
    fb.Dispose();
    facebook->StateChangeEvent().Raise();
    EXPECT_THAT(heard, ElementsAre(LinkState::Connected));
}

TEST_F(PlatformLinkTest, StayingSignedOutIsNoError) {
    facebook->loginError = google->loginError = Error(100);
    gameCenter->loginError = Error(2);
    fb.Login(Done());
    gp.Login(Done());
    gc.Login(Done());
    EXPECT_THAT(results, ElementsAre(Error(), Error(100), Error()));
}

TEST_F(PlatformLinkTest, AccountsAndNamesReachTheUsers) {
    LocalUser me;
    facebook->connected = true;
    for (ILink* link : std::initializer_list<ILink*>{&fb, &fb, &gp, &gc}) {
        link->UpdateLocalUser(me);
    }
    EXPECT_THAT(me.Links(), ElementsAre(UserMapping{"1", "fb"}));
    EXPECT_EQ(me.GetName("fb"), "Ann");

    gp.UpdateUser(*bob);
    EXPECT_EQ(bob->Name(), "");
    gc.UpdateUser(*bob);
    EXPECT_EQ(bob->GetName(""), "Bob");
    EXPECT_EQ(std::tuple(fb.IsFriend(*bob), fb.IsFriend(me), gc.IsFriend(me), gp.IsFriend(*bob)),
              std::tuple(true, true, false, false));
}

TEST_F(PlatformLinkTest, LinkDataIsWhatTheBackendExpects) {
    facebook->player.AccessToken = "token";
    EXPECT_EQ(fb.GetLinkData(), Json("{'external_id': '1', 'fb_access_token': 'token'}"));
    EXPECT_EQ(gp.GetLinkData(), Json("{'gp_external_id': '1', 'gp_user_name': 'Ann', 'gp_access_token': 'code'}"));
    EXPECT_EQ(gc.GetLinkData()["gc_verification_time"], "");

    gameCenter->player.Age = GameCenterUser::AgeGroup::Adult;
    gameCenter->player.Verification = {"https://keys.test", {1, 2, 3}, {255}, 99};
    EXPECT_EQ(gc.GetLinkData(), Json(R"({'gc_external_id': '1', 'alias': 'Ann', 'ageGroup': 'adult',
        'gc_verification_url': 'https://keys.test', 'gc_verification_signature': 'AQID',
        'gc_verification_salt': '/w==', 'gc_verification_time': '99'})"));

    facebook->player.UserId.clear();
    EXPECT_EQ(fb.GetLinkData().Count(), 0);
}

TEST_F(PlatformLinkTest, PhotosEndUpAsFiles) {
    IO::PathsManager::Init();
    fb.UpdateUserPhoto(bob, 64, Done());
    gp.UpdateUserPhoto(bob, 64, Done());
    gc.UpdateUserPhoto(bob, 64, Done());
    // A photo is written off the frame's thread, and ready once it is on the disk.
    SettleSaves();

    EXPECT_THAT(results, AllOf(SizeIs(3), Each(Error())));
    EXPECT_THAT(bob->PhotoPath(), EndsWith("/QZLoginFacebook/7_64.png"));
    EXPECT_EQ(bob->GetPhotoPath("gc"), "2.png");
    EXPECT_EQ(bob->PhotoTexture()->Size(), Host::Vector2Int(3, 2));

    // One that cannot be written is an error, and leaves the photo that the user had.
    const std::string kept = bob->GetPhotoPath("fb");
    std::filesystem::create_directories(IO::PathsManager::TemporaryDataPath() +
                                        "/QZLoginFacebook/7_128.png/in the way");
    fb.UpdateUserPhoto(bob, 128, Done());
    SettleSaves();
    ASSERT_THAT(results, SizeIs(4));
    EXPECT_THAT(results.back().Msg(), StartsWith("Could not write the file. "));
    EXPECT_EQ(bob->GetPhotoPath("fb"), kept);
}

TEST_F(PlatformLinkTest, FacebookIsAskedOnlyForItsOwnRecipients) {
    AppRequest gift;
    gift.AddRecipient(std::make_shared<User>(8));
    fb.NotifyAppRequestRecipients(gift, Done());
    gift.AddRecipient(bob);
    fb.NotifyAppRequestRecipients(gift, Done());

    EXPECT_THAT(results, ElementsAre(Error(), Error("declined")));
    EXPECT_THAT(facebook->sent, ElementsAre(Field(&FacebookAppRequest::To, ElementsAre("2"))));
}

} // namespace
} // namespace Orvane::Login
