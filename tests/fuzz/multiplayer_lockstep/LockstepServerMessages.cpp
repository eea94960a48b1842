#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/Peer.h"

#include <cstdlib>

using namespace Orvane;
using namespace Orvane::Lockstep;

/// Whatever a stranger sends to a running match, as lockstep messages of any type and body, the match goes on: the
/// server throws nothing and whoever holds a seat keeps getting a turn every turn. The input is a run of messages, each
/// a type byte, a length byte and that many body bytes; a zero type lets the match run a frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto& host = *new ::Testing::HostSession();
    const auto transport = std::make_shared<Network::LocalNetworkServer>();
    LockstepNetworkServer server(transport, nullptr, nullptr);
    transport->Start();
    Lockstep::Testing::Peer first(transport), second(transport), stranger(transport);
    first.client->Connect();
    second.client->Connect();
    stranger.client->Connect();
    first.Send(LockstepMsgType::PlayerReady, PlayerReadyMessage("first-4f1b2c9e", 0, "1"));
    second.Send(LockstepMsgType::PlayerReady, PlayerReadyMessage("second-77d0a3b5", 0, "1"));
    server.Update(2000);

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t type = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const IO::Bytes body(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        if (type == 0) {
            server.Update(10);
        } else {
            stranger.SendRaw(type, body);
        }
    }
    if (!server.Running()) {
        // Only a stranger who named the tokens of both players and finished for them may end the match.
        if (server.FinishedPlayerCount() == 0 || server.FinishedPlayerCount() < server.ReadyPlayerCount()) {
            std::abort();
        }
        server.Dispose();
        return 0;
    }
    // A seat belongs to whoever last named its token, so each ready seat's holder is checked, whoever that is.
    Lockstep::Testing::Peer* peers[] = {&first, &second, &stranger};
    const auto turns = [](const Lockstep::Testing::Peer& peer) {
        return peer.Count(LockstepMsgType::Turn) + peer.Count(LockstepMsgType::EmptyTurns);
    };
    std::vector<std::pair<Lockstep::Testing::Peer*, int>> holders;
    for (const auto& seat : server.Clients()) {
        for (Lockstep::Testing::Peer* peer : peers) {
            if (seat.Ready && peer->client->ClientId() == seat.ClientId) {
                holders.emplace_back(peer, turns(*peer));
            }
        }
    }
    server.Update(300);
    for (const auto& [peer, before] : holders) {
        if (turns(*peer) != before + 3) {
            std::abort();
        }
    }
    if (holders.empty() || !host.TakeErrors().empty()) {
        std::abort();
    }
    server.Dispose();
    return 0;
}
