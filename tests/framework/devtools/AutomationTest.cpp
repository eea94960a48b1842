/*
 * Plays simulated pointer input against a small UI and counts what reaches it. The input comes
 * from the bot, from the input module directly, or from HTTP requests to the automation server.
 * Each path ends at the same target, whose log the tests read. Actions are spread over frames, so
 * a test has to run frames before it checks the log.
 */
#include "framework/devtools/automation/AutomationServer.h"
#include "framework/devtools/automation/AutomationServerInstaller.h"
#include "framework/devtools/bot/BaseTestingBot.h"
#include "framework/http/CurlHttpClient.h"
#include "host/platform/Platform.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

namespace Orvane {
namespace {

using AutomationServer::AutomationDriver;
using Network::HttpRequest;
using testing::ElementsAre;

struct PointerLog : Host::Component, Host::IPointerClickHandler, Host::IDragHandler {
    void OnPointerClick(Host::PointerEventData&) override { ++clicks; }
    // Only the horizontal part is kept, which is enough because the drag under test moves along x
    // alone.
    void OnDrag(Host::PointerEventData& data) override { steps.push_back(data.delta.x); }

    int clicks = 0;
    std::vector<float> steps;
};

class AutomationTest : public Testing::FrameworkTest {
protected:
    AutomationTest() {
        Host::SceneObject& system = Host::SceneObject::Create("EventSystem");
        m_module = system.AddComponent<TestingBot::TestableActionStandaloneInputModule>();
        system.AddComponent<Host::EventSystem>();
        Testing::ShowUI(*this, R"("components": {"Canvas": {}},
            "children": {"Target": {"layer": "UI", "size": [400, 400], "components": {"Image": {}}}})");
        m_log = Testing::FindUI("Target").AddComponent<PointerLog>();
    }

    AutomationDriver& StartServer(bool isDebugBuild) {
        Host::GetPlatform().isDebugBuild = isDebugBuild;
        const auto installer = std::make_shared<AutomationServer::AutomationServerInstaller>();
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The address is
        // therefore built from the driver's Port and not from this setting.
        installer->Settings.Port = 0;
        Container().Install(installer);
        Initialize();
        RunFrames(2);
        return *Resolve<AutomationDriver>();
    }

    Network::HttpResponse Ask(const HttpRequest& request) {
        std::optional<Network::HttpResponse> answer;
        const auto client = std::make_shared<Network::CurlHttpClient>(Resolve<Utils::ICoroutineRunner>());
        client->Send(request, [&](const Network::HttpResponse& response) { answer = response; });
        EXPECT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        // EXPECT_TRUE does not end the function, so if no answer came in time, value() throws here
        // and the test stops.
        return answer.value();
    }

    Host::Ref<TestingBot::TestableActionStandaloneInputModule> m_module;
    Host::Ref<PointerLog> m_log;
};

TEST_F(AutomationTest, TheBotClicksWhatIsOnACanvas) {
    auto& bot = Host::SceneObject::Create("Bot").AddComponent<TestingBot::BaseTestingBot>();
    ASSERT_THAT(bot.GetUIClickableElements(), ElementsAre(&m_log->Owner()));
    // The bot's own object is on no canvas, so this click must not reach the target. The one after
    // it is the only click counted, and it lands somewhere between the sixth and the tenth frame.
    bot.ClickOnUISceneObject(bot.Owner());
    bot.ClickOnUISceneObject(m_log->Owner());
    RunFrames(5);
    EXPECT_EQ(m_log->clicks, 0);
    RunFrames(5);
    EXPECT_EQ(m_log->clicks, 1);

    Testing::ClickUI(*this, "Target");
    EXPECT_EQ(m_log->clicks, 2);
}

TEST_F(AutomationTest, QueuedActionsPlayInTurnAndADragMovesEvenly) {
    // At 0.25 seconds a frame, a drag of 100 pixels over one second moves 100 * 0.25 = 25 pixels
    // each frame, which is the step expected below.
    SetFrameTime(0.25f);
    const Host::Vector2 middle = Testing::ScreenPointOf(m_log->Owner());
    m_module->SimulateClick(middle, 0);
    m_module->SimulateDrag(middle, middle + Host::Vector2(100, 0), 1);
    RunFrames(3);
    EXPECT_EQ(m_log->clicks, 1);
    // The drag was queued together with the click, but no movement is seen while the click plays.
    EXPECT_THAT(m_log->steps, ElementsAre());
    RunFrames(6);
    EXPECT_THAT(m_log->steps, ElementsAre(25, 25, 25));
}

TEST_F(AutomationTest, AScriptFindsAndClicksThroughTheServerButAWebPageCannot) {
    const std::string server = "http://127.0.0.1:" + std::to_string(StartServer(true).Port);
    HttpRequest click(server + "/drag", HttpRequest::MethodType::POST);
    for (const Attributes::Attr& object : Ask(HttpRequest(server + "/objects")).TryParseJson().value().AsList()) {
        // The path includes the parents of an object, so only its end is compared.
        if (object["path"].ToString().ends_with("/Target")) {
            // Only a start point is given and no end, and such a drag request arrives as a click
            // on the target.
            click.AddQueryParam("x", object["x"]);
            click.AddQueryParam("y", object["y"]);
        }
    }
    EXPECT_EQ(Ask(click).StatusCode(), 200);
    EXPECT_TRUE(RunUntil([this] { return m_log->clicks == 1; }));

    // Browsers add this header to a cross-origin POST and a plain script does not. The same
    // request that got 200 is refused because of it.
    click.SetHeader("Origin", "http://elsewhere.invalid");
    EXPECT_EQ(Ask(click).StatusCode(), 403);
}

TEST_F(AutomationTest, AReleaseBuildDoesNotListen) {
    // The driver can still be resolved in a release build; it just opens no port.
    EXPECT_FALSE(StartServer(false).IsListening());
}

} // namespace
} // namespace Orvane
