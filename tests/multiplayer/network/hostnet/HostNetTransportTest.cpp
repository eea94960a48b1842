/*
 * Runs a server and a client against each other over loopback and checks both the events they
 * report and the bytes that travel. Nothing arrives until the loop is pumped, so a test waits for
 * a condition with PumpUntil, and uses PumpFor where an event that must not come needs time to
 * show itself. Where the bytes or the number of peers matter, bare EnetHost peers take the place
 * of the client.
 */
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/hostnet/HostNetNetworkClient.h"
#include "multiplayer/network/hostnet/HostNetNetworkMessage.h"
#include "multiplayer/network/hostnet/HostNetNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::ElementsAre;
using testing::IsEmpty;

class HostNetTransportTest : public Testing::HostTest, public TransportRig {
protected:
    // The order matters. The recorder is added before the start, so that "started" is its first
    // line, which ConnectClient counts on. The client comes last, because the server has a port to
    // give it only once it listens.
    HostNetTransportTest() {
        server->ListenAddress = "127.0.0.1";
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&serverInbox);
        server->Start();
        client = std::make_unique<HostNetNetworkClient>("127.0.0.1", server->Port(), std::nullopt, Scheduler);
        client->AddDelegate(&clientLog);
        client->RegisterReceiver(&clientInbox);
    }
    // Members are destroyed in reverse order, the recorders before the client and the server.
    // Disposing of both here means that whatever they tell while closing still finds its recorders
    // alive.
    ~HostNetTransportTest() override {
        client->Dispose();
        server->Dispose();
    }

    // Waits for both ends, since either may learn of the connection first. The two server lines
    // are "started" and "connected 1", so a test that empties serverLog beforehand would wait in
    // vain. A failed assertion leaves only this method, not the test that called it.
    void ConnectClient() {
        client->Connect();
        ASSERT_TRUE(PumpUntil([&] { return client->Connected() && serverLog.Log.size() == 2; }));
    }

    std::shared_ptr<HostNetNetworkServer> server = std::make_shared<HostNetNetworkServer>(Scheduler, 0);
    /// Made once the server listens, on the port it took.
    std::unique_ptr<HostNetNetworkClient> client;
    ServerRecorder serverLog;
    ClientRecorder clientLog;
    RecordingReceiver serverInbox, clientInbox;
};

TEST_F(HostNetTransportTest, AClientBeforeConnectingHasNoIdNorLatency) {
    EXPECT_EQ(client->ClientId(), 0);
    EXPECT_EQ(client->Latency(), -1);
    // Disconnecting a client that never connected tells its delegates nothing: the log still holds
    // only the line from its setup.
    client->Disconnect();
    EXPECT_THAT(clientLog.Log, ElementsAre("registered"));
    ConnectClient();
    // A second call while connected must not open another connection; pumping on gives a stray
    // "connected 2" time to appear.
    client->Connect();
    PumpFor(20);
    EXPECT_THAT(serverLog.Take(), ElementsAre("started", "connected 1"));
    EXPECT_NE(client->ClientId(), 0);
    EXPECT_NE(server->Id(), "-1");
}

TEST_F(HostNetTransportTest, ATypeTravelsUnderItsIdPlusFortyNine) {
    auto raw = EnetHost::Client({"", 0, 1});
    const auto peer = *raw->Connect("127.0.0.1", server->Port());
    std::vector<Bytes> received;
    ASSERT_TRUE(PumpUntil([&] {
        for (const EnetEvent& event : raw->Poll()) {
            if (event.Type == EnetEvent::Kind::Received) {
                received.push_back(event.Data);
            }
        }
        // The second log line is the server's news of the raw peer; a message sent earlier would
        // have nobody to reach. It is sent again at each pass until one arrives, so several copies
        // may come, and only the first is checked.
        if (serverLog.Log.size() == 2 && received.empty()) {
            SendMessage(*server, {0}, Bytes{5});
        }
        return !received.empty();
    }));
    // Type 0 goes out as 0 + 49 = 49, followed by a zero byte and then the body.
    EXPECT_EQ(received[0], (Bytes{49, 0, 5}));

    raw->Send(peer, Bytes{49, 0, 7}, true);
    raw->Send(peer, Bytes{33, 0, 7}, true); // a system id from outside is nobody's message
    ASSERT_TRUE(PumpUntil([&] { return serverInbox.Messages.size() == 1; }));
    // The wait above ends at the first message, so this leaves time for the second to turn up if
    // it were let through. Its id of 33 lies below 49 and would give a type of -16.
    PumpFor(20);
    EXPECT_EQ(serverInbox.Messages.size(), 1U);
    EXPECT_EQ(serverInbox.Messages[0].Data.MessageType, 0);
    EXPECT_EQ(serverInbox.Messages[0].Body, Bytes{7});
}

TEST_F(HostNetTransportTest, TheHighestTypesArriveAndOneBeyondIsRefused) {
    ConnectClient();
    // On the wire 206 becomes 255, the last id that fits in one byte, and 207 becomes 256, which
    // does not. The pair thus covers the step to a second byte.
    SendMessage(*client, {206}, Bytes{1});
    SendMessage(*client, {207}, Bytes{2});
    ASSERT_TRUE(PumpUntil([&] { return serverInbox.Messages.size() == 2; }));
    EXPECT_EQ(serverInbox.Messages[1].Data.MessageType, 207);
    try {
        (void)server->CreateMessage({208});
        ADD_FAILURE() << "type 208 was accepted";
    } catch (const Support::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Message type is too big.");
    }
}

TEST_F(HostNetTransportTest, AFailureReachesTheClientsWhoThenLeave) {
    ConnectClient();
    clientLog.Take();
    // Failing does not stop the server. The clients are told the error first and then find
    // themselves disconnected, and the server hears of their leaving only later, hence the second
    // wait.
    server->Fail(Base::Error(302, "Match lost"));
    EXPECT_TRUE(server->Running());
    ASSERT_TRUE(PumpUntil([&] { return !client->Connected(); }));
    EXPECT_THAT(clientLog.Take(), ElementsAre("error 302: Match lost", "disconnected"));
    EXPECT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected 1"; }));
}

TEST_F(HostNetTransportTest, ConnectingAgainBeforeTheGoodbyeIsAnsweredEndsTheOldConnectionAndMakesANewOne) {
    ConnectClient();
    client->Disconnect();
    EXPECT_TRUE(client->Connected()) << "the layer reports the disconnection later";
    // The goodbye is still unanswered here, so connecting has to end the old connection itself:
    // "disconnected" is told within this call, before the new connection is made.
    client->Connect();
    EXPECT_FALSE(client->Connected());
    EXPECT_THAT(clientLog.Log, ElementsAre("registered", "connected", "disconnected"));
    ASSERT_TRUE(PumpUntil([&] { return client->Connected(); }));
    PumpFor(50);
    EXPECT_TRUE(client->Connected()) << "the old connection's end does not end the new one";
    EXPECT_THAT(clientLog.Log, ElementsAre("registered", "connected", "disconnected", "connected"));
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() == 4; }));
    // The returning client gets a new id, 2; the old one is not handed out again.
    EXPECT_THAT(serverLog.Log, ElementsAre("started", "connected 1", "disconnected 1", "connected 2"));

    SendMessage(*server, {3}, Bytes{9});
    ASSERT_TRUE(PumpUntil([&] { return !clientInbox.Messages.empty(); }));
    EXPECT_EQ(clientInbox.Messages[0].Body, Bytes{9});
}

TEST_F(HostNetTransportTest, APortInUseFailsToStart) {
    HostNetNetworkServer taken(Scheduler, server->Port());
    taken.ListenAddress = "127.0.0.1";
    ServerRecorder log;
    taken.AddDelegate(&log);
    try {
        taken.Start();
        ADD_FAILURE() << "a second server took the port";
    } catch (const Support::Exception& e) {
        EXPECT_STREQ(e.what(), "Failed to start.");
    }
    EXPECT_FALSE(taken.Running());
    // A server that failed to start looks like one never started: not running, with "-1" for its
    // id, and its delegate has heard nothing.
    EXPECT_EQ(taken.Id(), "-1");
    EXPECT_THAT(log.Log, IsEmpty());
}

// A crowd from one address could take every connection the server had, and keep a player from elsewhere out.
TEST_F(HostNetTransportTest, ACrowdFromOneAddressLeavesRoomForThePlayersOfOthers) {
    // The limits are set before the start, so the fixture's server gives way to a new one that
    // tells the same recorder. The fixture's client stays unconnected in this test.
    server->Dispose();
    server = std::make_shared<HostNetNetworkServer>(Scheduler, 0, HostNetTopology{8});
    server->ListenAddress = "127.0.0.1";
    server->PeersPerAddress = 3;
    server->AddDelegate(&serverLog);
    server->Start();
    serverLog.Take();
    std::vector<std::unique_ptr<EnetHost>> crowd;
    for (int i = 0; i < 20; ++i) {
        crowd.push_back(EnetHost::Client({"", 0, 1}));
        ASSERT_NE(crowd.back()->Connect("127.0.0.1", server->Port()), std::nullopt);
    }
    // The prefix leaves out "disconnected" lines, so this counts the connections ever made, not
    // those still open.
    const auto connections = [&] {
        return std::ranges::count_if(serverLog.Log, [](const std::string& line) { return line.starts_with("conn"); });
    };
    // A raw peer gets on with its handshake only when polled. The crowd is captured by reference,
    // so peers added later are polled too.
    const auto step = [&] {
        for (auto& peer : crowd) {
            (void)peer->Poll();
        }
    };
    ASSERT_TRUE(PumpUntil([&] {
        step();
        return connections() == 3;
    }));
    PumpFor(100);
    EXPECT_EQ(connections(), 3) << "one address holds no more";

    // Two players behind one router, and one of their own.
    for (const char* address : {"127.0.0.2", "127.0.0.2", "127.0.0.3"}) {
        auto raw = EnetHost::Client({"", 0, 1, EnetHost::DefaultHandshakeTimeout, 0, address});
        ASSERT_NE(raw->Connect("127.0.0.1", server->Port()), std::nullopt);
        crowd.push_back(std::move(raw));
    }
    EXPECT_TRUE(PumpUntil([&] {
        step();
        return connections() == 6;
    })) << connections()
        << " connections";
}

} // namespace
} // namespace Orvane::Network
