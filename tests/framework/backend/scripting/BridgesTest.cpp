/*
 * Drives script events through a ScriptEventProcessor that has bridges registered on it and checks
 * what comes out at the far ends. In the first test a pressed alert button sends its action back
 * into the processor, where it reaches either the command queue, whose answer returns as a script
 * event, or the event tracker. The second test goes the other way, from a view controller in the
 * host to the names of the script events that a handler hears.
 */
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/scripting/ServerBridges.h"
#include "framework/backend/tracking/OrvaneEventTracker.h"
#include "framework/core/scripting/ScriptEventProcessor.h"
#include "framework/ui/alerts/AlertBridge.h"
#include "framework/ui/controllers/GUIControlBridge.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

namespace Orvane::ScriptEvents {
namespace {

using testing::ElementsAre;
using Testing::Json;

struct Dialog : Alert::IAlertView {
    void SetMessage(std::optional<std::string>) override {}
    void SetTitle(std::optional<std::string> text) override { title = text; }
    void SetSignature(std::optional<std::string>) override {}
    void SetButtons(std::vector<std::string>) override {}
    void SetInput(bool) override {}
    void SetDismissButton(std::optional<int>) override {}
    std::string InputText() const override { return {}; }
    void Show(Alert::ResultDelegate callback) override { answer = std::move(callback); }
    // The bridge is given the prototype and shows a clone, so this pointer is the test's way to
    // the view on screen. The field is mutable because Clone is const, and the next alert
    // overwrites it.
    std::shared_ptr<IAlertView> Clone() const override { return clone = std::make_shared<Dialog>(); }
    void Dispose() override { disposed = true; }

    std::optional<std::string> title;
    Alert::ResultDelegate answer;
    mutable std::shared_ptr<Dialog> clone;
    bool disposed = false;
};

struct EchoingQueue : ServerSync::EmptyCommandQueue {
    // Answers inside Add and leaves the finished callback uncalled, so a response can reach the
    // test through CommandResponse alone.
    void Add(std::shared_ptr<ServerSync::Command> command, ServerSync::CommandFinished) override {
        CommandResponse.Raise(*command, "ok");
    }
};

struct Tracker : ServerEvents::EmptyEventTracker {
    void TrackSystemEvent(const std::string& name, Attributes::AttrDic data, Base::ErrorDelegate) override {
        tracked.push_back(name + data.ToString());
    }

    std::vector<std::string> tracked;
};

using BridgesTest = Testing::FrameworkTest;

TEST_F(BridgesTest, TheButtonsOfAnAlertQueueTrackOrOnlyClose) {
    const auto prototype = std::make_shared<Dialog>();
    const auto tracker = std::make_shared<Tracker>();
    ScriptEventProcessor processor;
    processor.RegisterBridge(std::make_shared<AlertBridge>(prototype));
    processor.RegisterBridge(std::make_shared<ServerSyncBridge>(std::make_shared<EchoingQueue>()));
    processor.RegisterBridge(std::make_shared<ServerEventsBridge>(tracker));
    std::vector<Attr> responses;
    processor.RegisterHandler("event.server.command_response",
                              [&](const Attr& arguments) { responses.push_back(arguments); });

    // There are three buttons but two actions: 0 queues a command, 1 tracks an event, 2 has no
    // action and -1 is no button at all, so the last two just close the view.
    for (const int button : {0, 1, 2, -1}) {
        processor.Process("action.alert", Json("{'title': 'Gift', 'buttons': ['Take', 'Tell', 'Close'], 'actions': ["
                                               "['action.server.command', {'name': 'take', 'args': {'n': 1}}], "
                                               "['action.server.track', {'name': 'told', 'args': {'n': 2}}]]}"));
        EXPECT_EQ(prototype->clone->title, "Gift");
        // The delegate is moved out of the view before it is called, so it stays alive whatever
        // the call does to the view.
        std::exchange(prototype->clone->answer, nullptr)(button);
        EXPECT_TRUE(prototype->clone->disposed);
    }
    EXPECT_THAT(responses, ElementsAre(Json("{'name': 'take', 'args': {'n': 1}, 'response': 'ok'}")));
    EXPECT_THAT(tracker->tracked, ElementsAre("told{n = 2}"));
}

TEST_F(BridgesTest, ViewControllersAreFollowedFromTheirAwakening) {
    ScriptEventProcessor processor;
    processor.RegisterBridge(std::make_shared<GUIControlBridge>());
    std::vector<std::string> names;
    processor.RegisterHandler([&](const std::string& name, const Attr&) { names.push_back(name); });

    // The bridge and the handler must be registered by now, because the awakening is raised before
    // AddComponent returns.
    auto& controller = Host::SceneObject::Create("View").AddComponent<GUIControl::UIViewController>();
    EXPECT_EQ(names.at(0), "event.gui.controller_awake");
    controller.ViewEvent.Raise(controller, GUIControl::ViewState::Shown);
    EXPECT_EQ(names.back(), "event.gui.controller_state_change");
}

} // namespace
} // namespace Orvane::ScriptEvents
