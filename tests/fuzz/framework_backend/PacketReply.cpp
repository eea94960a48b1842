/*
 * Queues two atomic commands, answers the packets with the input as the body and counts how often
 * each command finishes. The message center listens on the same receiver, so messages in the reply
 * are handled too. A double finish or a logged error aborts.
 */
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/commands/MessageCenter.h"
#include "framework/core/events/OrvaneAppEvents.h"
#include "tests/fixtures/framework_backend/ScriptedLogin.h"
#include "tests/fixtures/framework_http/FakeHttpClient.h"
#include "tests/fixtures/host/HostTest.h"

#include <cstdlib>

using namespace Orvane;

/// The input answers packet 1, which holds the commands "a" and "b". Whatever it says, no command finishes twice,
/// nothing throws, and the queue sends on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Testing::HostSession host;
    const auto events = std::make_shared<AppEvents::OrvaneAppEvents>(nullptr);
    const auto http = std::make_shared<Testing::FakeHttpClient>();
    const auto queue = std::make_shared<ServerSync::CommandQueue>(nullptr, http);
    queue->LoginData = std::make_shared<Testing::ScriptedLogin>();
    queue->CommandReceiver = std::make_shared<ServerSync::CommandReceiver>();
    const ServerMessaging::MessageCenter center(queue, queue->CommandReceiver, events);

    std::map<std::string, int> finishes;
    for (const std::string id : {"a", "b"}) {
        const Attributes::AttrDic command{{"cid", id}, {"atomic", true}};
        // The callback outlives the loop's pass, so it copies the id.
        queue->Add(std::make_shared<ServerSync::Command>(command), [&, id](auto&&...) { ++finishes[id]; });
    }
    Network::HttpResponse reply(200);
    reply.SetOriginalBody(IO::Bytes(data, data + size));
    // The first round answers packet 1; the second gives the same reply to what the queue sends
    // next, so a repeated answer is covered.
    for (int round = 0; round < 2; ++round) {
        queue->Update();
        http->Answer(reply);
    }
    // Zero finishes are allowed, since a reply may leave a command unanswered.
    if (finishes["a"] > 1 || finishes["b"] > 1 || !host.TakeErrors().empty()) {
        std::abort();
    }
    return 0;
}
