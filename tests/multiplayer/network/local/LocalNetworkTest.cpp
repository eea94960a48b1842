/*
 * Exercises the in-process server, its clients and their memory-backed messages, checking client
 * ids, the order of events and who receives what. The fixture hangs a recorder and an inbox on
 * both ends: recorders write events into one shared log, so a test can assert the order across
 * server and clients, while inboxes keep headers and bodies. Connecting, sending and stopping take
 * effect before the call returns, so assertions follow directly, with no clock to step. A typical
 * test starts the server, connects clients, empties the log with TakeLog and then checks the step
 * it is about.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/MemoryNetworkMessage.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using testing::ElementsAre;
using testing::IsEmpty;

class LocalNetworkTest : public testing::Test {
protected:
    LocalNetworkTest() {
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&serverInbox);
    }

    /// A client whose delegate writes into the shared log as "cN".
    LocalNetworkClient& AddClient() {
        // The client is stored before its recorder is named, so size() already counts it and the
        // first one logs as "c1". The number is the order of creation, not the network id: the
        // fourth client may log as "c4" while holding id 2.
        auto& client = *clients.emplace_back(std::make_shared<LocalNetworkClient>(server));
        auto& recorder =
            *clientLogs.emplace_back(std::make_unique<ClientRecorder>(log, "c" + std::to_string(clients.size())));
        // The client gets raw pointers, so the recorder and the inbox live behind unique_ptr,
        // where their addresses survive the growth of the vectors.
        client.AddDelegate(&recorder);
        client.RegisterReceiver(inboxes.emplace_back(std::make_unique<RecordingReceiver>()).get());
        return client;
    }

    // Empties the log as it returns it, so the next assertion sees only what happened since.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Written by the recorders of the server and of each client made by AddClient, so their
    // entries interleave in the order in which they happened.
    std::vector<std::string> log;
    std::shared_ptr<LocalNetworkServer> server = std::make_shared<LocalNetworkServer>();
    ServerRecorder serverLog{log, "server"};
    RecordingReceiver serverInbox;
    std::vector<std::shared_ptr<LocalNetworkClient>> clients;
    std::vector<std::unique_ptr<ClientRecorder>> clientLogs;
    std::vector<std::unique_ptr<RecordingReceiver>> inboxes;
};

// Ids start at 1, and 0 means that a client has none. When the second client leaves, id 2 is free
// again, so the fourth client gets 2 and not 4.
TEST_F(LocalNetworkTest, TheLowestFreeIdGoesToTheNextClient) {
    server->Start();
    for (int i = 0; i < 3; ++i) {
        AddClient().Connect();
    }
    clients[1]->Disconnect();
    AddClient().Connect();

    EXPECT_EQ(clients[0]->ClientId(), 1);
    EXPECT_EQ(clients[1]->ClientId(), 0);
    EXPECT_EQ(clients[2]->ClientId(), 3);
    EXPECT_EQ(clients[3]->ClientId(), 2);
    // On connecting, the client hears of it before the server does; on disconnecting, the server
    // hears first. Code that reacts to both ends depends on this order.
    EXPECT_THAT(TakeLog(), ElementsAre("server: started", "c1: registered", "c1: connected", "server: connected 1",
                                       "c2: registered", "c2: connected", "server: connected 2", "c3: registered",
                                       "c3: connected", "server: connected 3", "server: disconnected 2",
                                       "c2: disconnected", "c4: registered", "c4: connected", "server: connected 2"));
}

// A client that connects to a stopped server is registered under id 1 and waits. Start picks a new
// id while the old one is still taken, so the client ends up with 2. It is not announced as
// registered a second time.
TEST_F(LocalNetworkTest, AClientWaitingForTheServerIsConnectedByStartUnderAnotherId) {
    auto& client = AddClient();
    client.Connect();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.ClientId(), 1);
    EXPECT_THAT(TakeLog(), ElementsAre("c1: registered"));

    server->Start();
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.ClientId(), 2);
    EXPECT_THAT(TakeLog(), ElementsAre("server: started", "c1: connected", "server: connected 2"));
}

TEST_F(LocalNetworkTest, AServerMessageReachesTheNamedClientsOrAllOfThem) {
    server->Start();
    for (int i = 0; i < 3; ++i) {
        AddClient().Connect();
    }
    // Sends one message to the given ids and returns the ids of the clients it reached. The result
    // follows the order of the inboxes, not that of the ids passed in, so {3, 1} comes back as 1,
    // 3.
    const auto reached = [this](std::optional<Bytes> ids) {
        // Without this, a message from an earlier call would count as reached again.
        for (auto& inbox : inboxes) {
            inbox->Messages.clear();
        }
        NetworkMessageSenderExtensions::SendMessage(*server, {4, false, ids}, Bytes{9});
        std::vector<int> who;
        for (std::size_t i = 0; i < inboxes.size(); ++i) {
            if (!inboxes[i]->Messages.empty()) {
                // The receiving client is not told whom the server addressed, even when ids were
                // given.
                EXPECT_FALSE(inboxes[i]->Messages[0].Data.ClientIds);
                EXPECT_EQ(inboxes[i]->Messages[0].Body, Bytes{9});
                who.push_back(clients[i]->ClientId());
            }
        }
        return who;
    };
    EXPECT_THAT(reached(Bytes{3, 1}), ElementsAre(1, 3));
    // An empty list means everybody, just as no list does; it does not mean nobody.
    EXPECT_THAT(reached(Bytes{}), ElementsAre(1, 2, 3));
    EXPECT_THAT(reached(std::nullopt), ElementsAre(1, 2, 3));
    // An id that no client holds is skipped without an exception.
    EXPECT_THAT(reached(Bytes{7}), IsEmpty());
    // Stop has disconnected the three clients, and the new Start does not bring them back, so from
    // here the server has nobody to reach.
    server->Stop();
    server->Start();
    const auto message = server->CreateMessage({4});
    server->Stop();
    // A message made while the server ran may outlive that run; sending it must not throw.
    message->Send();
    EXPECT_THAT(reached(std::nullopt), IsEmpty());
}

TEST_F(LocalNetworkTest, AClientMessageArrivesWithItsSendersIdAlone) {
    server->Start();
    AddClient().Connect();
    auto& second = AddClient();
    second.Connect();
    TakeLog();

    // The ids 1, 2, 3 are the sender's own claim. The server sees only {2}, the id the sender
    // really holds, so a client cannot pass for another. The type, the unreliable flag and the
    // stated length of 40 arrive as given.
    NetworkMessageSenderExtensions::SendMessage(second, {6, true, Bytes{1, 2, 3}, 40}, Bytes{5, 6});
    ASSERT_EQ(serverInbox.Messages.size(), 1U);
    const auto& [data, body] = serverInbox.Messages[0];
    EXPECT_EQ(data.MessageType, 6);
    EXPECT_TRUE(data.Unreliable);
    EXPECT_EQ(data.ClientIds, Bytes{2});
    EXPECT_EQ(data.MessageLength, 40);
    EXPECT_EQ(body, (Bytes{5, 6}));
    EXPECT_THAT(TakeLog(), ElementsAre("server: message 6 from 2"));
}

// The header claims 99 bytes for a body of 3. The receiver still sees 99, and the delegates, which
// are told after it, see the real 3.
TEST_F(LocalNetworkTest, AClientSeesTheBodyLengthOnceItsReceiverHasRead) {
    server->Start();
    auto& client = AddClient();
    client.Connect();
    // ClientRecorder logs the message type but not the length, hence a delegate of its own. The
    // other overrides are empty because the interface demands them.
    struct Lengths : INetworkClientDelegate {
        void OnClientRegistered(INetworkClient&) override {}
        void OnClientConnected() override {}
        void OnClientDisconnected() override {}
        void OnMessageReceived(const NetworkMessageData& data) override { seen.push_back(data.MessageLength); }
        void OnNetworkError(const Base::Error&) override {}
        std::vector<int> seen;
    } lengths;
    client.AddDelegate(&lengths);

    NetworkMessageSenderExtensions::SendMessage(*server, {2, false, std::nullopt, 99}, Bytes{1, 2, 3});
    EXPECT_EQ(inboxes[0]->Messages.at(0).Data.MessageLength, 99);
    EXPECT_THAT(lengths.seen, ElementsAre(3));
}

TEST_F(LocalNetworkTest, NothingTravelsFromOrToAnUnconnectedClient) {
    auto& client = AddClient();
    // Made before the client connects. It stays undelivered although the client is connected by
    // the time of Send, so being connected at that moment is not enough.
    const auto early = client.CreateMessage({1});
    server->Start();
    client.Connect();
    early->Send();
    client.Disconnect();
    NetworkMessageSenderExtensions::SendMessage(client, Bytes{1});
    EXPECT_THAT(serverInbox.Messages, IsEmpty());

    auto& waiting = AddClient();
    server->Stop();
    // The server is stopped, so this client merely waits; the following Start connects it, and
    // Disconnect must then take it off the list of recipients.
    waiting.Connect();
    server->Start();
    waiting.Disconnect();
    NetworkMessageSenderExtensions::SendMessage(*server, Bytes{1});
    EXPECT_THAT(inboxes[1]->Messages, IsEmpty());
}

// Stop logs its own entry first and then, client by client, the server's view before the client's.
// A second Stop adds nothing, and the next Start finds no client waiting.
TEST_F(LocalNetworkTest, StopAnnouncesItselfBeforeTheDisconnections) {
    server->Start();
    AddClient().Connect();
    AddClient().Connect();
    TakeLog();

    server->Stop();
    server->Stop();
    EXPECT_THAT(TakeLog(), ElementsAre("server: stopped", "server: disconnected 1", "c1: disconnected",
                                       "server: disconnected 2", "c2: disconnected"));
    server->Start();
    EXPECT_THAT(TakeLog(), ElementsAre("server: started"));
}

// Fail reverses the order of Stop: the clients hear the error, then the disconnections follow, and
// "stopped" comes last. The server's delegate gets no entry for the error.
TEST_F(LocalNetworkTest, FailTellsTheClientsTheErrorButTheServerOnlyTheStop) {
    server->Start();
    AddClient().Connect();
    TakeLog();

    server->Fail(Base::Error(302, "lost"));
    EXPECT_THAT(TakeLog(),
                ElementsAre("c1: error 302: lost", "server: disconnected 1", "c1: disconnected", "server: stopped"));
    EXPECT_FALSE(server->Running());
}

// AddDelegate replays the events that led to the current state, so a delegate needs no separate
// query to catch up.
TEST_F(LocalNetworkTest, ALateDelegateHearsTheCurrentStateAtOnce) {
    server->Start();
    auto& client = AddClient();
    client.Connect();

    ClientRecorder lateClient;
    client.AddDelegate(&lateClient);
    EXPECT_THAT(lateClient.Log, ElementsAre("registered", "connected"));
    ServerRecorder lateServer;
    server->AddDelegate(&lateServer);
    EXPECT_THAT(lateServer.Log, ElementsAre("started"));
}

// Send returns only after the receiver has run, including whatever the receiver sends itself. The
// log shows the nesting: the reply reaches c1 first, then "echoed", then the server's delegate
// hears of message 1, and "sent" comes last.
TEST_F(LocalNetworkTest, DeliveryNestsInsideSend) {
    server->Start();
    auto& client = AddClient();
    client.Connect();
    struct Echo : INetworkMessageReceiver {
        void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override {
            const Bytes body = ReadRest(reader);
            // Adding to a uint8_t gives an int, which braces refuse to narrow, hence the cast.
            NetworkMessageSenderExtensions::SendMessage(*server, {static_cast<std::uint8_t>(data.MessageType + 1)},
                                                        body);
            order.push_back("echoed");
        }
        INetworkServer* server;
        std::vector<std::string>& order;
        // Virtual functions rule out aggregate initialisation, so the constructor is needed to
        // bind the reference.
        Echo(INetworkServer* s, std::vector<std::string>& o) : server(s), order(o) {}
    } echo(server.get(), log);
    server->RegisterReceiver(&echo);
    TakeLog();

    NetworkMessageSenderExtensions::SendMessage(client, {1}, Bytes{8});
    log.push_back("sent");
    EXPECT_THAT(TakeLog(), ElementsAre("c1: message 2", "echoed", "server: message 1 from 1", "sent"));
    EXPECT_EQ(inboxes[0]->Messages.at(0).Body, Bytes{8});
}

TEST_F(LocalNetworkTest, EveryReadingOfAMessageStartsAtItsFirstByte) {
    server->Start();
    const auto message = server->CreateLocalMessage({});
    // 258 is 1 * 256 + 2, so its bytes differ and a reader that began at the wrong place would
    // give another number.
    message->Writer().Write(std::int32_t{258});
    message->Send();
    // Sending closes this kind of message for writing, so readers handed out later see a fixed
    // body.
    EXPECT_THROW((void)message->Writer(), Support::InvalidOperationException);

    const auto first = message->Receive();
    const auto second = message->Receive();
    EXPECT_EQ(first->ReadInt32(), 258);
    EXPECT_EQ(second->ReadInt32(), 258);
    EXPECT_TRUE(first->Finished());
    EXPECT_EQ(message->Data().MessageLength, 4);
}

// MaxClients is 254, and ids run from 1 to 254. One client more gets an exception and stays
// without an id, but may try again once an id is free.
TEST_F(LocalNetworkTest, TheTwoHundredAndFiftyFifthClientIsRefused) {
    server->Start();
    std::vector<std::shared_ptr<LocalNetworkClient>> many;
    for (int i = 0; i < LocalNetworkServer::MaxClients; ++i) {
        many.push_back(std::make_shared<LocalNetworkClient>(server));
        many.back()->Connect();
    }
    EXPECT_EQ(many.back()->ClientId(), 254);

    LocalNetworkClient refused(server);
    // EXPECT_THROW checks only the type, so the inner handler checks the text and throws the
    // exception on.
    EXPECT_THROW(
        {
            try {
                refused.Connect();
            } catch (const Support::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Too many clients.");
                throw;
            }
        },
        Support::InvalidOperationException);
    EXPECT_FALSE(refused.Connected());
    EXPECT_EQ(refused.ClientId(), 0);

    many[9].reset(); // a destroyed client leaves, and frees its id
    refused.Connect();
    // Index 9 was the tenth to connect and held id 10, now the lowest free one.
    EXPECT_EQ(refused.ClientId(), 10);
}

// Waiting clients hold all 254 ids, and Start needs a second id for the first of them before it
// gives up the old one. It throws, but id 1 is released and the server is left running, which is
// why the newcomer connects at once under 1.
TEST_F(LocalNetworkTest, AWaitingClientThatStartFindsNoIdForLeavesItsOwnFree) {
    std::vector<std::shared_ptr<LocalNetworkClient>> waiting;
    for (int i = 0; i < LocalNetworkServer::MaxClients; ++i) {
        waiting.push_back(std::make_shared<LocalNetworkClient>(server));
        waiting.back()->Connect();
    }
    EXPECT_THROW(server->Start(), Support::InvalidOperationException);
    EXPECT_FALSE(waiting[0]->Connected());
    EXPECT_EQ(waiting[0]->ClientId(), 0);

    LocalNetworkClient newcomer(server);
    newcomer.Connect();
    EXPECT_TRUE(newcomer.Connected());
    EXPECT_EQ(newcomer.ClientId(), 1);
}

// Unlike the local message above, this one stays open after Send. Its body keeps growing, so the
// second Send hands over 1 and 2, not just 2.
TEST(MemoryNetworkMessageTest, EachSendHandsOverTheBytesWrittenSoFar) {
    struct Collector : IMemoryNetworkMessageReceiver {
        void OnMessageSent(const NetworkMessageData& data, const Bytes& body) override {
            // The body comes by reference, so the pair takes a copy that later writes cannot
            // change.
            sent.emplace_back(data.MessageType, body);
        }
        std::vector<std::pair<int, Bytes>> sent;
    } collector;

    MemoryNetworkMessage message({3}, collector);
    message.Writer().Write(std::uint8_t{1});
    message.Send();
    message.Writer().Write(std::uint8_t{2});
    message.Send();
    EXPECT_THAT(collector.sent, ElementsAre(std::pair{3, Bytes{1}}, std::pair{3, Bytes{1, 2}}));
}

// The clients come from the other factory, so they can be connected only if it uses the very
// server that was started here.
TEST(LocalNetworkFactoryTest, ClientsOfTheFactoryShareItsOneServer) {
    const auto serverFactory = std::make_shared<LocalNetworkServerFactory>();
    LocalNetworkClientFactory clientFactory(serverFactory);
    const auto server = serverFactory->Create();
    EXPECT_EQ(serverFactory->Create(), server);

    server->Start();
    const auto first = clientFactory.Create();
    const auto second = clientFactory.Create();
    first->Connect();
    second->Connect();
    EXPECT_TRUE(first->Connected() && second->Connected());
    EXPECT_EQ(second->ClientId(), 2);
    EXPECT_EQ(server->Id().size(), 36U);
}

} // namespace
} // namespace Orvane::Network
