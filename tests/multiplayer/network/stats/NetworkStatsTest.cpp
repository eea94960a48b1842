/*
 * Checks the wrappers that count traffic and sample latency around a client and a server. Upload
 * grows by a modelled size when a message is sent, download by the length its header states. At
 * each interval the server wrapper sends its clients a stamped message, from which the client
 * wrapper takes a sample before passing it on; a client that measures latency itself is sampled on
 * the scheduler instead. Connecting clears a client's counters and samples.
 */
#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "multiplayer/network/stats/NetworkStatsServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using testing::ElementsAre;
using testing::IsEmpty;

/// A client that measures latency itself and reports what the test sets.
class MeasuringClient : public LocalNetworkClient {
public:
    using LocalNetworkClient::LocalNetworkClient;
    bool LatencySupported() const override { return true; }
    int Latency() const override { return latency; }
    int latency = 0;
};

class NetworkStatsTest : public Testing::HostTest {
protected:
    NetworkStatsTest() {
        server.AddDelegate(&serverLog);
        server.RegisterReceiver(&serverInbox);
    }

    // Wraps a new in-process client that talks to the unwrapped server. These clients share one
    // inbox, so a message sent to two of them is counted twice there.
    NetworkStatsClient& AddClient() {
        auto& client = *clients.emplace_back(
            std::make_shared<NetworkStatsClient>(std::make_shared<LocalNetworkClient>(local), scheduler));
        client.RegisterReceiver(&clientInbox);
        return client;
    }
    void Step(float seconds) { scheduler->Update(seconds, seconds); }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<LocalNetworkServer> local = std::make_shared<LocalNetworkServer>();
    NetworkStatsServer server{local, scheduler};
    std::vector<std::shared_ptr<NetworkStatsClient>> clients;
    ServerRecorder serverLog;
    RecordingReceiver serverInbox, clientInbox;
};

TEST_F(NetworkStatsTest, UploadCountsTheModelledSizesOfSentMessagesOnly) {
    server.Start();
    auto& client = AddClient();
    client.Connect();

    // Written but not sent, so it must add nothing to the upload.
    const auto unsent = client.CreateMessage({1});
    unsent->Writer().Write(std::int32_t{5});
    const auto message = client.CreateMessage({1});
    message->Writer().Write(std::int32_t{5});
    message->Writer().Write(true);
    message->Writer().Write(std::string_view("abc"));
    message->Send();
    // A modelled size, not the length of the body: the body has 4 + 1 + 1 + 3 = 9 bytes, yet 15
    // are counted.
    EXPECT_EQ(client.UploadBandwith(), 15);
    EXPECT_EQ(serverInbox.Messages.at(0).Body, (Bytes{5, 0, 0, 0, 1, 3, 'a', 'b', 'c'}));
    // Download counts the lengths that the headers report, which the in-process network takes from the sender.
    EXPECT_EQ(server.DownloadBandwith(), 0);

    NetworkMessageSenderExtensions::SendMessage(server, {0, false, std::nullopt, 3}, Bytes{1, 2, 3});
    // Again the model: a body of 3 bytes counts as 7 for the sender, while the receiving side adds
    // the 3 stated in the header.
    EXPECT_EQ(server.UploadBandwith(), 7);
    EXPECT_EQ(client.DownloadBandwith(), 3);
    client.Disconnect();
    client.Connect();
    EXPECT_EQ(client.UploadBandwith() + client.DownloadBandwith(), 0);
}

TEST_F(NetworkStatsTest, TheServerStampsItsClientsEveryIntervalAndTheyTakeSamples) {
    server.Start();
    auto& first = AddClient();
    auto& second = AddClient();
    first.Connect();
    second.Connect();
    ClientRecorder firstLog;
    first.AddDelegate(&firstLog);
    // A delegate added late is told at once of the registration and the connection; these entries
    // are dropped here.
    firstLog.Take();

    Step(9);
    EXPECT_THAT(clientInbox.Messages, IsEmpty());
    // Completes the default interval of 10 seconds. Each of the two clients gets one stamp, and
    // since delivery happens within the send, the sample is 0.
    Step(1);
    ASSERT_EQ(clientInbox.Messages.size(), 2U);
    EXPECT_EQ(clientInbox.Messages[0].Data.MessageType, NetworkStatsBase::LatencyMessageType);
    EXPECT_THAT(clientInbox.Messages[0].Body, IsEmpty()) << "the stamp is read before the receiver";
    EXPECT_THAT(first.Latencies(), ElementsAre(0));
    EXPECT_THAT(second.Latencies(), ElementsAre(0));
    EXPECT_THAT(firstLog.Log, ElementsAre("message 99"));
    // The stamps are the wrapper's own traffic and do not count as upload.
    EXPECT_EQ(server.UploadBandwith(), 0);

    server.Stop();
    // Long enough for two more intervals, so a timer that outlived Stop would show up in the
    // inbox.
    Step(20);
    EXPECT_EQ(clientInbox.Messages.size(), 2U);
}

TEST_F(NetworkStatsTest, LatencySamplesStayInOrder) {
    auto measuring = std::make_shared<MeasuringClient>(local);
    NetworkStatsClient client(measuring, scheduler);
    // Without samples the three figures are -1, which keeps "unknown" apart from a measured 0.
    EXPECT_EQ(client.LowestLatency(), -1);
    EXPECT_EQ(client.HighestLatency(), -1);
    EXPECT_EQ(client.AverageLatency(), -1);

    // Samples are taken at each interval even though the client has not connected. They are kept
    // sorted, duplicates included: 30, 10, 20, 20 become 10, 20, 20, 30, with an average of 80 / 4
    // = 20.
    for (const int latency : {30, 10, 20, 20}) {
        measuring->latency = latency;
        Step(10);
    }
    EXPECT_THAT(client.Latencies(), ElementsAre(10, 20, 20, 30));
    EXPECT_EQ(client.LowestLatency(), 10);
    EXPECT_EQ(client.HighestLatency(), 30);
    EXPECT_EQ(client.AverageLatency(), 20);

    client.PingInterval = 1;
    client.Connect();
    for (const int latency : {1, 2}) {
        measuring->latency = latency;
        Step(1);
    }
    // Connect has cleared the old samples, so this is (1 + 2) / 2, cut to 1 by integer division.
    // With the first four still there it would be 83 / 6, cut to 13.
    EXPECT_EQ(client.AverageLatency(), 1);
}

TEST_F(NetworkStatsTest, ConnectionEventsPassThroughBothWrappers) {
    auto& client = AddClient();
    ClientRecorder clientLog;
    client.AddDelegate(&clientLog);
    server.Start();
    client.Connect();
    // Disposing of the wrapper also disconnects the client inside it, and both ends hear of that
    // once.
    client.Dispose();
    EXPECT_THAT(clientLog.Log, ElementsAre("registered", "connected", "disconnected"));
    EXPECT_THAT(serverLog.Log, ElementsAre("started", "connected 1", "disconnected 1"));
}

} // namespace
} // namespace Orvane::Network
