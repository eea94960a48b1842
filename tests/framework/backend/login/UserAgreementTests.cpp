/*
 * Drives the age agreement popup from the login data to the server's answer. The fixture installs
 * the service over a popup template and hooks it into the login; StartGame then logs in, announces
 * the loaded game and runs frames. Tests work on the popup's clone by object path and answer its
 * request through the fake HTTP client.
 */
#include "framework/backend/login/UserAgreementService.h"
#include "framework/backend/login/UserAgreementServiceInstaller.h"
#include "framework/backend/login/UserAgreementViewController.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "host/assets/TypeRegistry.h"
#include "host/ui/Controls.h"
#include "tests/fixtures/host/UI.h"
#include "tests/framework/backend/login/LoginTest.h"

namespace Orvane::Login {
namespace {

using namespace Testing;

class UserAgreementTest : public LoginTest {
protected:
    UserAgreementTest() {
        Host::GetTypes().Add<UserAgreementViewController>();
        Host::SceneObject& view = ShowUI(*this, R"(
            "components": {"Canvas": {}, "UserAgreementViewController": {
                "yearsOldLabel": "#Age", "closeButton": "#Close", "acceptButton": "#Accept", "ageSlider": "#Slider"}},
            "children": {
                "Age": {"anchor": "top", "size": 300, "components": {"Text": {}}},
                "Close": {"anchor": "left", "size": 300, "components": {"Button": {}}},
                "Accept": {"anchor": "right", "size": 300, "components": {"Button": {}}},
                "Slider": {"anchor": "bottom", "size": 300, "components": {"Slider": {}}}})");
        // The lookups below rely on the clone being called "Original(Clone)", so this name and
        // those paths must change together.
        view.SetName("Original");
        const auto installer = std::make_shared<UserAgreementServiceInstaller>();
        installer->Settings = {.Enable = true, .PopupTemplate = view};
        Events();
        Container().Bind<ILoginData>().ToInstance(login);
        Container().Bind<Network::IHttpClient>().ToInstance(http);
        Container().Bind<Hardware::IDeviceInfo>().ToSingle<Hardware::EmptyDeviceInfo>();
        Container().Install(installer);
        // The delegate gets a raw pointer that does not own the service, which can be resolved
        // only after the install above.
        login->OnLoadUserData = {Resolve<IUserAgreementService>().get(), &IUserAgreementService::LoadUserData};
    }

    // The fragment is spliced in behind user_id, so it holds members of login_data without outer
    // braces.
    void StartGame(const std::string& loginData) {
        LogIn(200, "{'login_data': {'user_id': 255, " + loginData + "}}");
        Events().TriggerGameWasLoaded();
        RunFrames(2);
    }

    // A missing popup and an inactive one both count as hidden; the null test keeps FindUI from
    // running without an object.
    static bool IsShown() {
        return TryFindUI("Original(Clone)") != nullptr && FindUI("Original(Clone)").ActiveInHierarchy();
    }
};

TEST_F(UserAgreementTest, AcceptingSendsTheAgeAndEndsTheAsking) {
    StartGame("'legal_agreement': {'display': true}");
    // Close is disabled because the login data does not say skippable, Accept because the slider
    // has not been moved yet.
    EXPECT_FALSE(FindUI<Host::Button>("Original(Clone)/Close").interactable);
    EXPECT_FALSE(FindUI<Host::Button>("Original(Clone)/Accept").interactable);
    FindUI<Host::Slider>("Original(Clone)/Slider").SetValue(1);
    EXPECT_EQ(TextOf("Original(Clone)/Age"), "100+ Years Old");
    // Stepping back from the top checks that the last position is sent: 0.999 becomes age 99.
    FindUI<Host::Slider>("Original(Clone)/Slider").SetValue(0.999f);

    ClickUI(*this, "Original(Clone)/Accept");
    EXPECT_EQ(http->Last().Url(), "http://game.test/api/255/0/legal/agreement");
    EXPECT_EQ(http->Last().BodyText(), "age=99&user_id=255&country=");
    http->Answer(200, "{'is_anonymous': true}");
    // A second load would show the popup again if the request still stood.
    Events().TriggerGameWasLoaded();
    RunFrames(2);

    EXPECT_TRUE(login->GetUser()->IsAnonymous());
    EXPECT_FALSE(IsShown());
}

TEST_F(UserAgreementTest, AnAnswerCutShortChangesNoChoiceAndTheAskingGoesOn) {
    StartGame("'legal_agreement': {'display': true}");
    FindUI<Host::Slider>("Original(Clone)/Slider").SetValue(0.5f);
    ClickUI(*this, "Original(Clone)/Accept");
    // The closing brace is missing. Both values differ from the user's current ones, so applying
    // just the readable part would fail the checks below.
    http->Answer(200, "{'is_anonymous': true, 'enable_facebook': false");
    Events().TriggerGameWasLoaded();
    RunFrames(2);

    EXPECT_FALSE(login->GetUser()->IsAnonymous());
    EXPECT_TRUE(login->GetUser()->IsFacebookEnabled());
    EXPECT_TRUE(IsShown());
}

TEST_F(UserAgreementTest, TheLabelCountsTheYearsAndOneYearIsSingular) {
    StartGame("'legal_agreement': {'display': true}");
    // The share times 100 is cut to whole years: 0.015 gives 1.5, hence 1, and 0.999 gives 99.9,
    // hence 99.
    const std::vector<std::pair<float, std::string>> cases{{0, "0 Years Old"},
                                                           {0.015f, "1 Year Old"},
                                                           {0.025f, "2 Years Old"},
                                                           {0.999f, "99 Years Old"},
                                                           {1, "100+ Years Old"}};
    for (const auto& [share, text] : cases) {
        FindUI<Host::Slider>("Original(Clone)/Slider").SetValue(share);
        EXPECT_EQ(TextOf("Original(Clone)/Age"), text) << share;
    }
}

TEST_F(UserAgreementTest, ANewPlayerIsAskedAfterTheTutorialAndMaySkipIfAllowed) {
    StartGame("'is_ngu': true, 'legal_agreement': {'display': true, 'skippable': true}");
    EXPECT_FALSE(IsShown());

    Events().MainTutorialFinished().Run();
    RunFrames(2);
    ClickUI(*this, "Original(Clone)/Close");
    EXPECT_FALSE(IsShown());
}

TEST_F(UserAgreementTest, ALaterLoginWithdrawsTheRequest) {
    // The request from this login is still waiting for the game to load when StartGame logs in
    // again without legal_agreement, which must clear it.
    LogIn(200, "{'login_data': {'user_id': 255, 'legal_agreement': {'display': true}}}");
    StartGame("");
    EXPECT_FALSE(IsShown());
}

} // namespace
} // namespace Orvane::Login
