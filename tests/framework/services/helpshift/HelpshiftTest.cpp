/*
 * Checks the support service by the calls that reach a scripted client. Install binds the device,
 * login and client doubles, runs the installer and resolves the service; LogIn then raises the
 * login event that gives the service its customer. The scripted client is shared between fixture
 * and container, so a test can read its calls and also answer through the delegate it was given.
 * One test leaves out the client, and another uses the empty service.
 */
#include "framework/backend/login/GenericData.h"
#include "framework/backend/notifications/NotificationServices.h"
#include "framework/services/helpshift/HelpshiftInstaller.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <gmock/gmock.h>

namespace Orvane::Helpshift {
namespace {

using Attributes::AttrDic;
using testing::ElementsAre;

/// A support client that writes down what it is told.
struct ScriptedSdk : IHelpshiftSdk {
    std::vector<std::string> calls;
    std::vector<AttrDic> configs;
    // Empty until the service registers its delegate. Calling it plays the client's part of
    // reporting a count, which arrives as text.
    std::function<void(const std::string&)> unreadCount;

    void Install() override { calls.emplace_back("install"); }
    void Login(const std::string& id) override { calls.push_back("login " + id); }
    void SetLanguage(const std::string& language) override { calls.push_back("language " + language); }
    void RegisterDelegates(std::function<void(const std::string&)> count) override { unreadCount = std::move(count); }
    void RegisterDeviceToken(const std::string& token) override { calls.push_back("token " + token); }
    void ShowFAQs(const AttrDic& config) override {
        calls.emplace_back("faqs");
        configs.push_back(config);
    }
    void ShowSingleFAQ(const std::string& id, const AttrDic& config) override {
        calls.push_back("faq " + id);
        configs.push_back(config);
    }
    // Leaves its configuration out of configs, so the entries there come from the two FAQ calls
    // only.
    void ShowConversation(const AttrDic&) override { calls.emplace_back("conversation"); }
    void HandlePushNotification(const AttrDic&) override { calls.emplace_back("push"); }
    void RequestUnreadMessagesCount(bool) override { calls.emplace_back("count?"); }
};

class HelpshiftTest : public Testing::SenderTest {
protected:
    // The bindings and the installer's settings have to be in place before the installer runs and
    // the service is resolved. With useEmpty the installer provides the empty service, which makes
    // no calls to the client.
    std::shared_ptr<IHelpshift> Install(bool useEmpty = false, APIData api = {}) {
        device->SetAdvertisingId("ad-1");
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(device);
        Container().Bind<Login::ILogin>().ToInstance(login);
        Container().Bind<IHelpshiftSdk>().ToInstance(sdk);
        Container().Bind<Notifications::INotificationServices>().ToSingle<Notifications::EmptyNotificationServices>();
        const auto installer = std::make_shared<HelpshiftInstaller>();
        installer->Settings.UseEmpty = useEmpty;
        installer->API = api;
        Container().Install(installer);
        Initialize();
        return Resolve<IHelpshift>();
    }

    // The event carries an empty dictionary, so listeners have to take the player from login. That
    // is why the id and the data are set before it is raised.
    void LogIn(std::uint64_t id, const std::string& importance) {
        login->userId = id;
        login->data = std::make_shared<Login::GenericData>();
        login->data->UserImportance = importance;
        login->NewGenericDataEvent().Raise(AttrDic());
    }

    std::shared_ptr<ScriptedSdk> sdk = std::make_shared<ScriptedSdk>();
};

TEST_F(HelpshiftTest, ThePlayerIsTheCustomerTaggedWithTheirImportance) {
    const auto helpshift = Install(false, {.EnableContactUs = ContactMode::CONTACT_US_AFTER_VIEWING_FAQS});
    EXPECT_TRUE(helpshift->IsEnabled());
    LogIn(42, "vip");
    EXPECT_EQ(helpshift->UserData()->UserId, "42");
    EXPECT_THAT(helpshift->UserData()->CustomerTags, ElementsAre("vip"));

    helpshift->ShowFAQ("");
    helpshift->ShowFAQ("1234");
    helpshift->ShowConversation();
    // Language and login are sent once ahead of the first screen and again before each of the
    // three screens, so the client knows the current player whenever one opens. The two ShowFAQ
    // calls reach different client methods, and the one with an id asks for that question alone.
    EXPECT_THAT(sdk->calls, ElementsAre("install", "language ", "login 42", "language ", "login 42", "faqs",
                                        "language ", "login 42", "faq 1234", "language ", "login 42", "conversation"));
    const AttrDic config = sdk->configs.at(0);
    EXPECT_EQ(config["enableContactUs"].ToString(), "after_viewing_faqs");
    EXPECT_EQ(config["requireEmail"].ToString(), "no");
    // The tags come from the login data and the advertising id from the device set up in Install.
    EXPECT_EQ(config["hs-custom-metadata"], Testing::Json("{'hs-tags': ['vip'], 'ifda': 'ad-1'}"));

    LogIn(7, "");
    // A new login replaces the tags of the previous player instead of adding to them.
    EXPECT_THAT(helpshift->UserData()->CustomerTags, ElementsAre(""));
}

TEST_F(HelpshiftTest, TheUnreadCountIsTheLastAnswer) {
    const auto helpshift = Install();
    // Has to stop the test on failure, because calling an empty std::function below would throw.
    ASSERT_TRUE(sdk->unreadCount) << "the empty notification services give a token at once";
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
    sdk->unreadCount("3");
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 3);
    sdk->unreadCount("abc");
    // Text that is no number sets the count to 0; the earlier 3 is not kept.
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
    // The three reads above go with three requests: a read returns the last known answer and asks
    // the client for a newer one.
    EXPECT_EQ(std::ranges::count(sdk->calls, std::string("count?")), 3);
}

TEST_F(HelpshiftTest, WithoutAClientNothingIsShown) {
    // The factory yields no client, so the service stays disabled even after Enable, and its calls
    // have to cope with the null pointer.
    const auto helpshift = std::make_shared<HostHelpshift>(APIData(), device, [] { return nullptr; });
    helpshift->Enable();
    helpshift->ShowFAQ("");
    EXPECT_FALSE(helpshift->IsEnabled());
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
}

TEST_F(HelpshiftTest, TheEmptyServiceKeepsOneSharedCustomer) {
    const auto helpshift = Install(true);
    LogIn(42, "vip");
    EXPECT_EQ(helpshift->UserData()->UserId, "0");
    EmptyHelpshift other;
    other.SetUserData({.UserId = "5"});
    // The customer was set through another instance, so the empty services hold it in common and
    // not each for itself. The login above did not change it: the id was still "0" and not 42.
    EXPECT_EQ(helpshift->UserData()->UserId, "5");
    helpshift->ShowConversation();
    EXPECT_TRUE(sdk->calls.empty());
}

TEST(ContactModes, AreSentByName) {
    EXPECT_EQ(ContactModeText(ContactMode::CONTACT_US_NEVER), "never");
    EXPECT_EQ(ContactModeText(ContactMode::CONTACT_US_AFTER_MARKING_ANSWER_UNHELPFUL),
              "after_marking_answer_unhelpful");
    // 9 is outside the named modes, and such a value falls back to "always".
    EXPECT_EQ(ContactModeText(static_cast<ContactMode>(9)), "always");
}

} // namespace
} // namespace Orvane::Helpshift
