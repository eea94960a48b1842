#include "framework/social/connection/ConnectionManager.h"
#include "tests/fixtures/framework_social/FakeWebSocketClient.h"
#include "tests/fixtures/host/HostTest.h"

#include <cstdlib>

using namespace Orvane;

/// Whatever frames the router sends, nothing crashes, every call ends at most once, and once the socket drops every
/// call that went out has ended. One line is one frame; the first byte chooses the listeners and what the client asks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto& host = *new Testing::HostSession();
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const auto client = std::make_shared<Testing::FakeWebSocketClient>();
    Connection::ConnectionManager manager(client);
    manager.SetForcedUser(Connection::ConnectionManager::UserData{1, "t", ""});
    std::vector<Support::Subscription> listeners;
    if (choice & 1) {
        listeners.push_back(manager.OnNotificationReceived.Subscribe([](int, const std::string&, const auto&) {}));
        listeners.push_back(manager.OnPendingNotification.Subscribe([](int, const std::string&, const auto&) {}));
    }
    listeners.push_back(manager.OnProcessServices.Subscribe([&](const Attributes::AttrDic& services) {
        if (choice & 2) {
            manager.AutosubscribeToTopic("room", {services["chat"]["id"].ToLong(), "room"});
        }
    }));

    std::vector<int> completions;
    const auto call = [&] {
        const std::size_t id = completions.size();
        completions.push_back(0);
        manager.Call("p", std::nullopt, std::nullopt,
                     [&completions, id](const Base::Error&, const WAMP::OptionalList&, const WAMP::OptionalDic&) {
                         ++completions[id];
                     });
    };
    manager.Reconnect();
    client->Open();
    std::string_view frames(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!frames.empty()) {
        const std::size_t end = std::min(frames.find('\n'), frames.size());
        try {
            client->Receive(std::string(frames.substr(0, end)));
        } catch (const std::exception&) {
            // A frame that breaks the protocol is refused with an exception, which the frame's update pass logs.
        }
        frames.remove_prefix(std::min(end + 1, frames.size()));
        if (choice & 4) {
            call();
        }
        if (choice & 8) {
            manager.Publish("t", std::nullopt, std::nullopt, [](const Base::Error&, const auto&) {});
        }
        manager.Update();
    }
    const std::size_t queued = manager.QueuedCount();
    client->Close();
    const std::size_t sent = completions.size() - queued;
    for (std::size_t i = 0; i < completions.size(); ++i) {
        if (completions[i] > 1 || (i < sent && completions[i] != 1)) {
            std::abort();
        }
    }
    manager.Dispose();
    (void)host.TakeErrors();
    return 0;
}
