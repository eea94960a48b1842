/*
 * Checks the wrappers that sit in front of a client or a server and hold messages back, by a delay
 * in seconds or by blocking a direction. A held message waits in a queue until the wrapper's clock
 * reaches its time: the client's clock is moved by the scheduler, the server's by calling Update.
 * The first tests run over the in-process network. Later ones use a transport that the test drives
 * by hand, to check which messages come through when they arrive around a Disconnect or a Connect.
 */
#include "framework/core/scheduling/UpdateScheduler.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/NetworkEndpointBases.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/network/simulate/SimulateNetworkClient.h"
#include "multiplayer/network/simulate/SimulateNetworkServer.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::ElementsAre;
using testing::IsEmpty;

/// An in-process server and one client, each behind its wrapper; the client's clock runs on a scheduler that the test
/// steps.
class SimulateNetworkTest : public testing::Test {
protected:
    SimulateNetworkTest() {
        server.AddDelegate(&serverLog);
        server.RegisterReceiver(&serverInbox);
        client.AddDelegate(&clientLog);
        client.RegisterReceiver(&clientInbox);
        server.Start();
        client.Connect();
        // Drops the entries for starting and connecting, so that tests see only their own events.
        serverLog.Take();
        clientLog.Take();
    }

    void Step(float seconds) { scheduler->Update(seconds, seconds); }
    // The tests tag each message by its first body byte, so this gives the order of arrival at the
    // client. An empty body would make at() throw.
    std::vector<int> Arrived() const {
        std::vector<int> bodies;
        for (const auto& message : clientInbox.Messages) {
            bodies.push_back(message.Body.at(0));
        }
        return bodies;
    }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<LocalNetworkServer> local = std::make_shared<LocalNetworkServer>();
    // Gets no scheduler, unlike the client, so its clock moves only when a test calls Update.
    SimulateNetworkServer server{local};
    SimulateNetworkClient client{local, scheduler};
    ServerRecorder serverLog;
    ClientRecorder clientLog;
    RecordingReceiver serverInbox, clientInbox;
};

// With no delay set, nothing is queued and no step is needed: both messages have arrived when the
// send returns.
TEST_F(SimulateNetworkTest, WithoutDelaysEverythingPassesAtOnce) {
    SendMessage(client, {3}, Bytes{1});
    SendMessage(server, {4, true}, Bytes{2});
    EXPECT_EQ(serverInbox.Messages.at(0).Data.ClientIds, Bytes{1});
    EXPECT_THAT(serverLog.Take(), ElementsAre("message 3 from 1"));
    EXPECT_THAT(Arrived(), ElementsAre(2));
    EXPECT_THAT(clientLog.Take(), ElementsAre("message 4"));
    EXPECT_EQ(client.QueuedReceptions() + client.QueuedEmissions() + server.QueuedReceptions(), 0U);
}

TEST_F(SimulateNetworkTest, AReceptionDelayHoldsAMessageUntilTheClockReachesIt) {
    client.ReceptionDelay = 0.2F;
    // Puts the clock at 1.0 before the send, so the message is due at 1.2, counted from its
    // arrival. It is still held at 1.125 and comes through at 1.25.
    Step(1.0F);
    SendMessage(server, Bytes{1});
    Step(0.125F);
    EXPECT_THAT(Arrived(), IsEmpty());
    Step(0.125F);
    EXPECT_THAT(Arrived(), ElementsAre(1));
    EXPECT_THAT(clientLog.Take(), ElementsAre("message 0"));
}

// Message 1 is due at 0.5 and message 2, by its own shorter delay, at 0.25. At 0.375 message 2
// still waits behind message 1; at 0.625 both arrive, in the order sent.
TEST_F(SimulateNetworkTest, AReliableMessageNeverOvertakesAnEarlierOne) {
    client.ReceptionDelay = 0.5F;
    SendMessage(server, Bytes{1});
    client.ReceptionDelay = 0.25F;
    SendMessage(server, Bytes{2});
    Step(0.375F);
    EXPECT_THAT(Arrived(), IsEmpty());
    Step(0.25F);
    EXPECT_THAT(Arrived(), ElementsAre(1, 2));
}

TEST_F(SimulateNetworkTest, AnUnreliableMessageWithoutDelayPassesTheQueue) {
    client.ReceptionDelay = 0.5F;
    SendMessage(server, Bytes{1});
    client.ReceptionDelay = 0;
    // Unreliable and without delay, message 2 skips the queue. Message 3 has no delay either, but
    // it is reliable and so must wait for message 1, which is due at 0.5.
    SendMessage(server, {0, true}, Bytes{2});
    SendMessage(server, Bytes{3});
    EXPECT_THAT(Arrived(), ElementsAre(2));
    Step(0.5F);
    EXPECT_THAT(Arrived(), ElementsAre(2, 1, 3));
}

TEST_F(SimulateNetworkTest, ACutCableHoldsEachDirectionUntilItIsMended) {
    client.SetBlockReception(true);
    client.SetBlockEmission(true);
    SendMessage(server, Bytes{1});
    SendMessage(server, Bytes{2});
    SendMessage(client, {5}, Bytes{7});
    SendMessage(client, {6}, Bytes{8});
    // No delay is set, so time alone would have released the messages long ago; only the block
    // holds them.
    Step(10);
    EXPECT_THAT(Arrived(), IsEmpty());
    EXPECT_THAT(serverInbox.Messages, IsEmpty());

    // Unblocking delivers what was held within the call itself, in order and without another step.
    client.SetBlockReception(false);
    EXPECT_THAT(Arrived(), ElementsAre(1, 2));
    client.SetBlockEmission(false);
    EXPECT_THAT(serverLog.Take(), ElementsAre("message 5 from 1", "message 6 from 1"));
    EXPECT_EQ(serverInbox.Messages.at(1).Body, Bytes{8});
}

TEST_F(SimulateNetworkTest, AnEmissionDelayActsOnEveryMessage) {
    client.EmissionDelay = 0.25F;
    SendMessage(client, {5}, Bytes{7});
    EXPECT_THAT(serverInbox.Messages, IsEmpty());
    // The clock stands exactly at the due time of 0.25, which is enough for release.
    Step(0.25F);
    ASSERT_EQ(serverInbox.Messages.size(), 1U);
    EXPECT_EQ(serverInbox.Messages[0].Body, Bytes{7});
}

// Message 1 would be due 0.5 after it was sent, but reconnecting empties the queue, so only
// message 2 arrives. The client is not announced as registered again.
TEST_F(SimulateNetworkTest, ConnectingDropsWhatIsQueuedAndRestartsTheClock) {
    client.ReceptionDelay = 0.5F;
    Step(2);
    SendMessage(server, Bytes{1});
    client.Disconnect();
    client.Connect();
    EXPECT_EQ(client.QueuedReceptions(), 0U);
    EXPECT_THAT(clientLog.Take(), ElementsAre("disconnected", "connected"));

    SendMessage(server, Bytes{2});
    Step(0.5F);
    EXPECT_THAT(Arrived(), ElementsAre(2));
}

TEST_F(SimulateNetworkTest, StartingARunningServerKeepsWhatItHolds) {
    server.ReceptionDelay = 0.1F;
    SendMessage(client, {5}, Bytes{7});
    // Start on a running server must leave the queue alone; otherwise the message from the client
    // would be lost before Update releases it.
    server.Start();
    server.Update(0.1F);
    EXPECT_EQ(serverInbox.Messages.size(), 1U);
}

TEST_F(SimulateNetworkTest, AServerThatNobodyStepsHoldsDelayedMessagesForever) {
    server.ReceptionDelay = 0.1F;
    SendMessage(client, {5}, Bytes{7});
    // Steps the scheduler, which moves the client's clock but not the server's, so the message
    // stays held although its delay is long over.
    Step(1);
    EXPECT_THAT(serverInbox.Messages, IsEmpty());
    server.Update(0.1F);
    EXPECT_EQ(serverInbox.Messages.size(), 1U);
}

/// A client whose transport hands on what it is given at any time, as a library that still held a datagram at a
/// `Disconnect` did; it ignores what is sent through it.
class HandingOnClient : public NetworkClientBase<>, public IMemoryNetworkMessageReceiver {
public:
    [[nodiscard]] std::uint8_t ClientId() const override { return 1; }
    // Stays true even after Disconnect, so asking the transport cannot tell the wrapper that its
    // user has left.
    [[nodiscard]] bool Connected() const override { return true; }
    void Connect() override {}
    void Disconnect() override {}
    [[nodiscard]] int GetDelay(int) const override { return 0; }
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return std::make_unique<MemoryNetworkMessage>(data, *this);
    }
    void OnMessageSent(const NetworkMessageData&, const Bytes&) override {}
    void Dispose() override {}

    // Goes straight to the registered receiver without asking about the connection, so one must be
    // registered by then. The default header makes the message reliable, which obliges the wrapper
    // to keep its order.
    void HandOn(std::uint8_t body) {
        IO::SystemBinaryReader reader(Bytes{body});
        m_receiver->OnMessageReceived({}, reader);
    }
    /// As a transport that was still connecting when it was told to disconnect, and ignored that.
    void AnnounceConnection() {
        m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
    }
};

/// A reliable stream of 1, 2, 3 in which the wrapper holds 1 for its delay when the client connects again, or
/// disconnects, and 2 comes from the transport before the next `Connect`.
struct HeldAtACall {
    const char* name;
    // True calls Disconnect while message 1 is held; false calls Connect a second time instead.
    bool disconnect;
    std::vector<int> arrived;

    // GoogleTest finds this by argument-dependent lookup and names the row in a failure instead of
    // dumping its bytes.
    friend void PrintTo(const HeldAtACall& row, std::ostream* out) { *out << row.name; }
};

/// The wrapper in front of a transport that hands on whatever a row of the table has it hand on.
template <class Row>
class HandingOnTest : public testing::TestWithParam<Row> {
protected:
    /// The first byte of each message that came through, in order.
    [[nodiscard]] std::vector<int> Arrived() const {
        std::vector<int> arrived;
        for (const auto& message : inbox.Messages) {
            arrived.push_back(message.Body.at(0));
        }
        return arrived;
    }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<HandingOnClient> transport = std::make_shared<HandingOnClient>();
    SimulateNetworkClient client{transport, scheduler};
    RecordingReceiver inbox;
};

using SimulateNetworkHeldMessageTest = HandingOnTest<HeldAtACall>;

// After Disconnect, neither the held 1 nor the 2 that follows comes through, and the stream begins
// anew with 3. A second Connect without a Disconnect drops nothing, so 1, 2 and 3 all arrive. In
// no case does 2 arrive without 1.
TEST_P(SimulateNetworkHeldMessageTest, WhatIsDroppedIsNeverFollowedByTheRestOfItsStream) {
    client.RegisterReceiver(&inbox);
    client.Connect();
    client.ReceptionDelay = 0.5F;
    transport->HandOn(1);
    GetParam().disconnect ? client.Disconnect() : client.Connect();
    transport->HandOn(2);
    // One second outlasts the delay of 0.5, so whatever is still held comes out here, before the
    // next Connect.
    scheduler->Update(1, 1);
    client.Connect();
    transport->HandOn(3);
    scheduler->Update(1, 1);

    EXPECT_EQ(Arrived(), GetParam().arrived);
}

// The first argument is left empty, so the tests carry no prefix; the lambda names each after its
// row, which must therefore be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, SimulateNetworkHeldMessageTest,
                         testing::Values(HeldAtACall{"Disconnected", true, {3}},
                                         HeldAtACall{"ConnectedAgain", false, {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Whether the wrapper's user leaves again as soon as it hears of the connection.
struct MadeAfterADisconnect {
    const char* name;
    bool leaveAtOnce;
    std::vector<int> arrived;

    friend void PrintTo(const MadeAfterADisconnect& row, std::ostream* out) { *out << row.name; }
};

using SimulateNetworkLateConnectionTest = HandingOnTest<MadeAfterADisconnect>;

// The transport ignores the Disconnect and reports a connection afterwards. The wrapper must then
// listen from the first message on, so 1 and 2 both arrive. If the user leaves again on hearing of
// the connection, neither does.
TEST_P(SimulateNetworkLateConnectionTest, AConnectionMadeAfterADisconnectIsHeardFromItsStart) {
    struct Leaver : ClientRecorder {
        SimulateNetworkClient* client = nullptr;
        // Disconnects from inside the notification, so what it changes in the wrapper must survive
        // the rest of that notification.
        void OnClientConnected() override { client->Disconnect(); }
    } leaver;
    leaver.client = &client;
    client.RegisterReceiver(&inbox);
    if (GetParam().leaveAtOnce) {
        client.AddDelegate(&leaver);
    }
    client.Connect();
    client.Disconnect();
    // Sends both messages through the queue, so the test covers holding them as well as accepting
    // them.
    client.ReceptionDelay = 0.5F;
    transport->AnnounceConnection();
    transport->HandOn(1);
    transport->HandOn(2);
    scheduler->Update(1, 1);

    EXPECT_EQ(Arrived(), GetParam().arrived);
}

INSTANTIATE_TEST_SUITE_P(, SimulateNetworkLateConnectionTest,
                         testing::Values(MadeAfterADisconnect{"Kept", false, {1, 2}},
                                         MadeAfterADisconnect{"LeftAtOnce", true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulateNetworkOverInProcessTest, AClientDisconnectedWhileItWaitsForTheServerHearsItOnceItStarts) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    const auto local = std::make_shared<LocalNetworkServer>();
    SimulateNetworkClient client{local, scheduler};
    ClientRecorder log;
    RecordingReceiver inbox;
    client.AddDelegate(&log);
    client.RegisterReceiver(&inbox);
    client.ReceptionDelay = 0.25F;
    // The in-process client only registers with a stopped server, and so ignores the `Disconnect`.
    client.Connect();
    client.Disconnect();
    // Starting the server connects the client that still waits there, although its user has called
    // Disconnect in the meantime.
    local->Start();
    SendMessage(*local, Bytes{1});
    scheduler->Update(0.25F, 0.25F);

    EXPECT_TRUE(client.Connected());
    // No "disconnected" appears, because the ignored call ended no connection. The message still
    // waits out its delay of 0.25 before it is logged.
    EXPECT_THAT(log.Take(), ElementsAre("registered", "connected", "message 0"));
    ASSERT_EQ(inbox.Messages.size(), 1U);
    EXPECT_EQ(inbox.Messages[0].Body, Bytes{1});
}

} // namespace
} // namespace Orvane::Network
