#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/SocketException.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/HeldLookup.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/ServerEnd.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <numeric>
#include <thread>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Eq;
using testing::Field;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

/// What every transport promises, whatever carries the bytes.
class TransportContractTest : public Testing::HostTest, public testing::WithParamInterface<TransportKind> {
protected:
    struct Peer {
        std::shared_ptr<INetworkClient> client;
        std::unique_ptr<ClientRecorder> log = std::make_unique<ClientRecorder>();
        std::unique_ptr<RecordingReceiver> inbox = std::make_unique<RecordingReceiver>();
    };

    void SetUp() override {
        server = rig->MakeServer();
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&serverInbox);
        server->Start();
    }

    void TearDown() override {
        for (Peer& peer : peers) {
            peer.client->Dispose();
        }
        server->Dispose();
    }

    /// Connects a client and waits until both ends have heard of it; returns the id that the server gave.
    int Connect() {
        Peer& peer = peers.emplace_back();
        peer.client = rig->MakeClient();
        peer.client->AddDelegate(peer.log.get());
        peer.client->RegisterReceiver(peer.inbox.get());
        const std::size_t known = ConnectedIds().size();
        peer.client->Connect();
        EXPECT_TRUE(rig->PumpUntil([&] { return peer.client->Connected() && ConnectedIds().size() > known; }));
        return ConnectedIds().empty() ? 0 : ConnectedIds().back();
    }

    /// The ids that the server has announced and not taken back, in order.
    std::vector<int> ConnectedIds() const {
        std::vector<int> ids;
        for (const std::string& line : serverLog.Log) {
            if (line.starts_with("connected ")) {
                ids.push_back(std::stoi(line.substr(10)));
            } else if (line.starts_with("disconnected ")) {
                std::erase(ids, std::stoi(line.substr(13)));
            }
        }
        return ids;
    }

    std::unique_ptr<TransportRig> rig = GetParam().Make();
    std::shared_ptr<INetworkServer> server;
    ServerRecorder serverLog;
    RecordingReceiver serverInbox;
    std::vector<Peer> peers;
};

TEST_P(TransportContractTest, ClientsConnectUnderDistinctIds) {
    const int first = Connect();
    const int second = Connect();
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_THAT(peers[0].log->Log, ElementsAre("registered", "connected"));
    if (rig->ClientsKnowTheirId()) {
        EXPECT_EQ(peers[1].client->ClientId(), second);
    }

    ClientRecorder late;
    peers[0].client->AddDelegate(&late);
    EXPECT_EQ(late.Log.front(), "registered");
    // A bridge's delegate hears each of its two servers.
    ServerRecorder lateServer;
    server->AddDelegate(&lateServer);
    EXPECT_THAT(lateServer.Log, AllOf(Not(IsEmpty()), Each(Eq("started"))));
}

TEST_P(TransportContractTest, AClientMessageArrivesWhole_WithItsSenderAlone) {
    Connect();
    const int second = Connect();
    Bytes large(70000);
    std::ranges::generate(large, [n = 0]() mutable { return static_cast<std::uint8_t>(n++ * 7); });

    SendMessage(*peers[1].client, {7}, Bytes{1, 2, 3});
    SendMessage(*peers[1].client, {8}, Bytes{});
    SendMessage(*peers[1].client, {9}, large);
    ASSERT_TRUE(rig->PumpUntil([&] { return serverInbox.Messages.size() == 3; }));

    const auto& messages = serverInbox.Messages;
    EXPECT_EQ(messages[0].Data.MessageType, 7);
    EXPECT_EQ(messages[0].Body, (Bytes{1, 2, 3}));
    EXPECT_EQ(messages[0].Data.ClientIds, Bytes{static_cast<std::uint8_t>(second)});
    EXPECT_FALSE(messages[0].Data.Unreliable);
    EXPECT_EQ(messages[1].Data.MessageType, 8);
    EXPECT_THAT(messages[1].Body, IsEmpty());
    EXPECT_EQ(messages[2].Body, large);
    const std::string from = " from " + std::to_string(second);
    EXPECT_THAT(serverLog.Take(), IsSupersetOf({"message 7" + from, "message 8" + from, "message 9" + from}));
}

TEST_P(TransportContractTest, AServerMessageReachesTheNamedClientsOrAll) {
    const int first = Connect();
    Connect();
    const int third = Connect();

    SendMessage(*server, {5, false, Bytes{static_cast<std::uint8_t>(third), static_cast<std::uint8_t>(first)}},
                Bytes{1});
    SendMessage(*server, {6, false, Bytes{}}, Bytes{2});
    SendMessage(*server, {7}, Bytes{3});
    ASSERT_TRUE(rig->PumpUntil([&] {
        return peers[0].inbox->Messages.size() == 3 && peers[1].inbox->Messages.size() == 2 &&
               peers[2].inbox->Messages.size() == 3;
    }));
    rig->PumpFor(20);

    const auto types = [](const Peer& peer) {
        std::vector<int> seen;
        for (const auto& message : peer.inbox->Messages) {
            seen.push_back(message.Data.MessageType);
            EXPECT_FALSE(message.Data.ClientIds && !message.Data.ClientIds->empty());
            EXPECT_EQ(message.Body, Bytes{static_cast<std::uint8_t>(message.Data.MessageType - 4)});
        }
        return seen;
    };
    EXPECT_THAT(types(peers[0]), ElementsAre(5, 6, 7));
    EXPECT_THAT(types(peers[1]), ElementsAre(6, 7));
    EXPECT_THAT(types(peers[2]), ElementsAre(5, 6, 7));
    EXPECT_THAT(peers[1].log->Log, ElementsAre("registered", "connected", "message 6", "message 7"));
}

TEST_P(TransportContractTest, ReliableMessagesKeepTheirOrder) {
    Connect();
    for (int i = 0; i < 50; ++i) {
        SendMessage(*peers[0].client, {static_cast<std::uint8_t>(i)}, Bytes{static_cast<std::uint8_t>(i)});
        SendMessage(*server, {static_cast<std::uint8_t>(i)}, Bytes{static_cast<std::uint8_t>(i)});
    }
    ASSERT_TRUE(
        rig->PumpUntil([&] { return serverInbox.Messages.size() == 50 && peers[0].inbox->Messages.size() == 50; }));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(serverInbox.Messages[i].Body, Bytes{static_cast<std::uint8_t>(i)});
        EXPECT_EQ(peers[0].inbox->Messages[i].Data.MessageType, i);
    }
}

TEST_P(TransportContractTest, AClientThatLeavesIsAnnouncedOnBothEnds) {
    const int first = Connect();
    const int second = Connect();
    peers[0].client->Disconnect();
    ASSERT_TRUE(rig->PumpUntil([&] { return ConnectedIds() == std::vector{second}; }));
    EXPECT_TRUE(rig->PumpUntil([&] { return peers[0].log->Log.back() == "disconnected"; }));
    EXPECT_FALSE(peers[0].client->Connected());
    EXPECT_THAT(serverLog.Log, testing::Contains("disconnected " + std::to_string(first)));

    SendMessage(*server, {1}, Bytes{1});
    ASSERT_TRUE(rig->PumpUntil([&] { return peers[1].inbox->Messages.size() == 1; }));
    rig->PumpFor(20);
    EXPECT_THAT(peers[0].inbox->Messages, IsEmpty());
}

// The server may end one connection, as when another takes over a player's seat: what was sent to that client before
// still reaches it, the server announces the disconnection at once, and nothing the client sends afterwards is heard.
TEST_P(TransportContractTest, AClientThatTheServerDisconnectsGetsWhatWasSentToItFirst) {
    const int first = Connect();
    const int second = Connect();
    const auto id = static_cast<std::uint8_t>(first);
    SendMessage(*server, {3, false, Bytes{id}}, Bytes{4, 5});
    server->DisconnectClient(id);
    EXPECT_EQ(ConnectedIds(), std::vector{second});
    if (peers[0].client->Connected()) {
        SendMessage(*peers[0].client, {6}, Bytes{6});
    }
    ASSERT_TRUE(rig->PumpUntil([&] { return !peers[0].client->Connected(); }));
    ASSERT_EQ(peers[0].inbox->Messages.size(), 1U);
    EXPECT_EQ(peers[0].inbox->Messages[0].Body, (Bytes{4, 5}));
    EXPECT_EQ(peers[0].log->Log.back(), "disconnected");

    server->DisconnectClient(id);
    SendMessage(*peers[1].client, {7}, Bytes{7});
    ASSERT_TRUE(rig->PumpUntil([&] { return !serverInbox.Messages.empty(); }));
    rig->PumpFor(20);
    EXPECT_THAT(serverInbox.Messages, ElementsAre(Field(&ReceivedMessage::Body, Bytes{7})));
    EXPECT_EQ(std::ranges::count(serverLog.Log, "disconnected " + std::to_string(first)), 1);
    EXPECT_TRUE(peers[1].client->Connected());
}

TEST_P(TransportContractTest, StopDisconnectsEveryClientAndAnnouncesTheStop) {
    const int first = Connect();
    const int second = Connect();
    serverLog.Take();

    server->Stop();
    server->Stop();
    EXPECT_FALSE(server->Running());
    const auto log = serverLog.Take();
    EXPECT_THAT(log, IsSupersetOf({"disconnected " + std::to_string(first), "disconnected " + std::to_string(second)}));
    EXPECT_THAT(log, Contains("stopped"));
    EXPECT_EQ(log.size(), 2 + std::ranges::count(log, "stopped"));
    EXPECT_TRUE(rig->PumpUntil(
        [&] { return std::ranges::all_of(peers, [](const Peer& peer) { return !peer.client->Connected(); }); }));
    EXPECT_EQ(peers[1].log->Log.back(), "disconnected");

    server->Start();
    EXPECT_THAT(serverLog.Take(), AllOf(Not(IsEmpty()), Each(Eq("started"))));
}

// A match server tells its players the end and stops or disposes of its network server in the same pass. Over UDP the
// goodbye once overtook what was still on its way, and the client's library dropped that.
TEST_P(TransportContractTest, WhatIsSentJustBeforeAStopOrADisposeReachesEveryClientFirst) {
    const auto lastWords = [&](const std::function<void()>& end) {
        const std::size_t from = peers.size();
        Connect();
        Connect();
        SendMessage(*server, {4}, Bytes{1});
        SendMessage(*server, {5}, Bytes(3000, 2));
        end();
        ASSERT_TRUE(rig->PumpUntil([&] {
            return std::all_of(peers.begin() + static_cast<std::ptrdiff_t>(from), peers.end(),
                               [](const Peer& peer) { return !peer.client->Connected(); });
        }));
        for (std::size_t i = from; i < peers.size(); ++i) {
            EXPECT_THAT(peers[i].log->Log,
                        ElementsAre("registered", "connected", "message 4", "message 5", "disconnected"))
                << "client " << i;
        }
    };
    lastWords([&] { server->Stop(); });
    server->Start();
    lastWords([&] { server->Dispose(); });
}

INSTANTIATE_TEST_SUITE_P(, TransportContractTest, testing::ValuesIn(AllTransports()),
                         [](const testing::TestParamInfo<TransportKind>& info) { return info.param.Name; });

/// One text as a client's receiver got it: the connection that it names, and its place in that connection's count.
struct CountedText {
    int Connection;
    int Number;

    bool operator==(const CountedText&) const = default;
    friend void PrintTo(const CountedText& text, std::ostream* out) { *out << text.Connection << ":" << text.Number; }
};

/// Keeps the texts that it receives, and hands the next one, once armed, to a handler that may leave.
class CountingReceiver : public INetworkMessageReceiver {
public:
    void OnMessageReceived(const NetworkMessageData&, IO::IReader& reader) override {
        const std::string text = reader.ReadString();
        const std::size_t colon = text.find(':');
        ASSERT_NE(colon, std::string::npos) << text;
        Texts.push_back({std::stoi(text.substr(0, colon)), std::stoi(text.substr(colon + 1))});
        if (const auto handler = std::exchange(AtNext, nullptr)) {
            handler();
        }
    }

    std::vector<CountedText> Texts;
    std::function<void()> AtNext;
};

/// What every client promises, over a server end that names in each text the connection that it goes on.
class ClientContractTest : public Testing::HostTest, public testing::WithParamInterface<ClientKind> {
protected:
    void SetUp() override {
        client->AddDelegate(&log);
        client->RegisterReceiver(&inbox);
    }

    void TearDown() override { client->Dispose(); }

    /// Connects, and waits until the server end holds that connection and no other.
    void Connect(int connection) {
        client->Connect();
        ASSERT_TRUE(end->Rig->PumpUntil(
            [&] { return client->Connected() && end->Accepted() == connection && end->Open() == 1; }));
    }

    /// How many of their messages the delegates were told of.
    [[nodiscard]] std::ptrdiff_t Told() const {
        return std::ranges::count_if(log.Log, [](const std::string& line) { return line.starts_with("message"); });
    }

    [[nodiscard]] std::ptrdiff_t HeardOn(int connection) const {
        return std::ranges::count(inbox.Texts, connection, &CountedText::Connection);
    }

    std::unique_ptr<ServerEnd> end = GetParam().Make();
    std::shared_ptr<INetworkClient> client = end->MakeClient();
    ClientRecorder log;
    CountingReceiver inbox;
};

TEST_P(ClientContractTest, NothingReachesAClientFromItsDisconnectToItsNextConnect) {
    TransportRig& rig = *end->Rig;
    const auto heard = [&] { return std::pair(inbox.Texts, Told()); };
    const auto leave = [&] {
        ASSERT_TRUE(rig.PumpUntil([&] { return !client->Connected(); }));
        rig.PumpFor(50);
    };
    // Long enough for a library that works on a thread of its own to take in what was sent, with no pass to hand it on.
    const auto letArrive = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };

    // The second text is on its way when the first one's handler disconnects.
    Connect(1);
    inbox.AtNext = [&] { client->Disconnect(); };
    end->Send();
    end->Send();
    letArrive();
    leave();
    EXPECT_EQ(heard(), std::pair(std::vector<CountedText>{{1, 0}}, std::ptrdiff_t{1}));

    // This one has come in, unless the transport delivers at once, when the client disconnects between two passes.
    Connect(2);
    end->Send();
    letArrive();
    const auto before = heard();
    client->Disconnect();
    leave();
    EXPECT_EQ(heard(), before);

    // A Connect right after the Disconnect, while the old connection still brings texts, between two passes and then
    // from a handler: what the old one brings after the Disconnect is never heard, and the new one's texts are.
    Connect(3);
    end->SetStreaming(true);
    std::vector<std::size_t> left;
    const auto reconnect = [&] {
        left.push_back(inbox.Texts.size());
        client->Disconnect();
        client->Connect();
    };
    ASSERT_TRUE(rig.PumpUntil([&] { return HeardOn(3) > 0; }));
    reconnect();
    ASSERT_TRUE(rig.PumpUntil([&] { return HeardOn(4) > 0; }));
    inbox.AtNext = reconnect;
    ASSERT_TRUE(rig.PumpUntil([&] { return HeardOn(5) > 0; }));
    end->SetStreaming(false);
    rig.PumpFor(50);
    ASSERT_EQ(left.size(), 2U);
    const auto from = [&](std::size_t index) { return inbox.Texts.begin() + static_cast<std::ptrdiff_t>(index); };
    EXPECT_THAT(std::vector(from(left[0]), from(left[1])), Each(Field(&CountedText::Connection, 4)));
    EXPECT_THAT(std::vector(from(left[1]), inbox.Texts.end()), Each(Field(&CountedText::Connection, 5)));
    EXPECT_EQ(Told(), static_cast<std::ptrdiff_t>(inbox.Texts.size()));

    // Each connection's texts come in their order, from its first and with no gap: only a tail is ever dropped.
    std::map<int, std::vector<int>> numbers;
    for (const CountedText& text : inbox.Texts) {
        numbers[text.Connection].push_back(text.Number);
    }
    for (const auto& [connection, heard] : numbers) {
        std::vector<int> stream(heard.size());
        std::iota(stream.begin(), stream.end(), 0);
        EXPECT_EQ(heard, stream) << "on connection " << connection;
    }
}

/// What every client that is given an address to connect to promises.
class AddressedClientContractTest : public ClientContractTest {};

// The engine-networking client once returned from a `Connect` to an address that it could not use, and never told of
// it.
TEST_P(AddressedClientContractTest, EveryConnectIsAnsweredWhateverTheAddress) {
    // A resolver that knows the loopback's name alone, and asks nothing of the network.
    const auto resolver = [](const std::string& host, int port) {
        if (host != "localhost") {
            throw SocketException(EAI_NONAME, "Cannot resolve " + host);
        }
        return ResolveHost("127.0.0.1", port, SOCK_STREAM);
    };
    for (const char* address : {"", "::1", "999.1.1.1", "127.0.0.1"}) {
        const auto other = end->Rig->MakeClientOf(address, resolver, std::chrono::seconds(5));
        ASSERT_NE(other, nullptr);
        ClientRecorder otherLog;
        other->AddDelegate(&otherLog);
        bool threw = false;
        try {
            other->Connect();
        } catch (const SocketException&) {
            threw = true; // a refusal that the system gives at once, as TCP's
        }
        EXPECT_TRUE(threw || end->Rig->PumpUntil([&] { return otherLog.Log.size() > 1; }))
            << "nothing told of a connect to \"" << address << "\"";
        EXPECT_EQ(other->Connected(), !otherLog.Log.empty() && otherLog.Log.back() == "connected") << address;
        other->Dispose();
    }
}

// A host name was once looked up inside `Connect`, on the game thread, for as long as the system's resolver took; and
// each attempt started a look-up of its own, so that a resolver slower than the time-out gathered threads.
TEST_P(AddressedClientContractTest, ANameIsLookedUpOffTheGameThreadOneAtATime) {
    constexpr std::chrono::milliseconds timeout{500};
    HeldLookup hung(SOCK_STREAM);
    const auto named = end->Rig->MakeClientOf("server.test", hung.Resolver(), timeout);
    ASSERT_NE(named, nullptr);
    ClientRecorder namedLog;
    named->AddDelegate(&namedLog);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        named->Connect();
        auto slowest = std::chrono::steady_clock::now() - start;
        while (std::ranges::count(namedLog.Log, "disconnected") < attempt &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            const auto before = std::chrono::steady_clock::now();
            end->Rig->Pump();
            slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_LT(slowest, std::chrono::milliseconds(50)) << "no call waits on the look-up";
        ASSERT_EQ(std::ranges::count(namedLog.Log, "disconnected"), attempt)
            << "a look-up that hangs is given up as a connect that never began";
        EXPECT_GE(std::chrono::steady_clock::now() - start, timeout);
    }
    EXPECT_EQ(hung.Calls(), 1) << "the second attempt waited for the look-up under way";

    named->Connect();
    hung.Release();
    EXPECT_TRUE(end->Rig->PumpUntil([&] { return named->Connected(); })) << "and the last one took its answer";
    EXPECT_EQ(hung.Calls(), 1);
    named->Dispose();
}

INSTANTIATE_TEST_SUITE_P(, ClientContractTest, testing::ValuesIn(AllClients()),
                         [](const testing::TestParamInfo<ClientKind>& info) { return info.param.Name; });

/// The clients of the transports that reach a server by its address and port.
std::vector<ClientKind> AddressedClients() {
    std::vector<ClientKind> kinds = AllClients();
    std::erase_if(kinds, [](const ClientKind& kind) {
        return kind.Name != "Tcp" && kind.Name != "Udp" && kind.Name != "HostNet";
    });
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(, AddressedClientContractTest, testing::ValuesIn(AddressedClients()),
                         [](const testing::TestParamInfo<ClientKind>& info) { return info.param.Name; });

} // namespace
} // namespace Orvane::Network
