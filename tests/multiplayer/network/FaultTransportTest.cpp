/*
 * Sends messages over transports whose link delays, loses, repeats, reorders or damages them, and
 * checks what the receivers record. A test first calls Open with its schedule, then sends, then
 * pumps the rig until the messages have come or a set time has passed. Bodies that hold their own
 * send number let an inbox be compared with the list of what was sent.
 */
#include "tests/fixtures/multiplayer_network/FaultTransport.h"

#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;

/// A server and one client of a transport behind a faulty link.
class FaultTransportTest : public Testing::HostTest {
protected:
    void Open(const FaultyTransport& kind) {
        rig = kind.Make();
        server = rig->MakeServer();
        server->RegisterReceiver(&serverInbox);
        server->Start();
        client = rig->MakeClient();
        client->RegisterReceiver(&clientInbox);
        client->Connect();
        ASSERT_TRUE(rig->PumpUntil([&] { return client->Connected(); }));
        // A server learns of a connection later than its client on some transports; a hello makes sure.
        SendMessage(*client, {0}, Bytes{});
        ASSERT_TRUE(rig->PumpUntil([&] { return !serverInbox.Messages.empty(); }));
        // The hello has an empty body and would show up as -1 in Numbers.
        serverInbox.Messages.clear();
    }

    // Either end is null if Open did not get that far. Disposing here ends both while the inboxes
    // registered with them still exist.
    void TearDown() override {
        if (client) {
            client->Dispose();
        }
        if (server) {
            server->Dispose();
        }
    }

    static std::vector<int> Numbers(const RecordingReceiver& inbox) {
        std::vector<int> numbers;
        for (const ReceivedMessage& message : inbox.Messages) {
            numbers.push_back(message.Body.empty() ? -1 : message.Body.front());
        }
        return numbers;
    }

    std::unique_ptr<FaultRig> rig;
    std::shared_ptr<INetworkServer> server;
    std::shared_ptr<INetworkClient> client;
    RecordingReceiver serverInbox;
    RecordingReceiver clientInbox;
};

class ReliableFaultTest : public FaultTransportTest, public testing::WithParamInterface<FaultyTransport> {};

// The link holds what it loses or cuts until it is sent again, as a reliable transport does: every message still comes
// once and in its order, only later.
TEST_P(ReliableFaultTest, EveryReliableMessageArrivesOnceAndInOrder) {
    SCOPED_TRACE(testing::PrintToString(GetParam().Schedule));
    Open(GetParam());
    std::vector<int> sent;
    std::size_t held = 0;
    for (int i = 0; i < 100; ++i) {
        sent.push_back(i);
        SendMessage(*client, {1}, Bytes{static_cast<std::uint8_t>(i)});
        SendMessage(*server, {1}, Bytes{static_cast<std::uint8_t>(i)});
        rig->Pump(0.01F);
        // Each round sends two messages, one each way, so three rounds with four arrivals in all
        // leave 2 * 3 - 4 = 2 held. The maximum is kept because the backlog may be gone by the
        // last round.
        held = std::max(held, 2 * sent.size() - serverInbox.Messages.size() - clientInbox.Messages.size());
    }
    EXPECT_GT(held, 0u) << "the link held nothing back";
    ASSERT_TRUE(
        rig->PumpUntil([&] { return serverInbox.Messages.size() >= 100 && clientInbox.Messages.size() >= 100; }));
    // The wait above can end at the hundredth message, so further pumping gives a surplus copy
    // time to arrive and fail the comparison.
    rig->PumpFor(20);
    EXPECT_EQ(Numbers(serverInbox), sent);
    EXPECT_EQ(Numbers(clientInbox), sent);
}

INSTANTIATE_TEST_SUITE_P(, ReliableFaultTest, testing::ValuesIn(FaultyTransports(WholeFaultSchedules())),
                         [](const auto& info) { return info.param.Name(); });

TEST_F(FaultTransportTest, UnreliableMessagesAreLostDoubledAndReordered) {
    FaultSchedule schedule{
        .Name = "Unreliable", .Seed = 11, .MaxDelay = 0.03f, .Loss = 0.2f, .Duplicate = 0.2f, .Reorder = 0.3f};
    Open({AllTransports().front(), schedule});
    for (int i = 0; i < 200; ++i) {
        // Numbers up to 199 fit a byte, so a number heard twice is a repeated message and not a
        // wrapped count.
        SendMessage(*server, {1, true}, Bytes{static_cast<std::uint8_t>(i)});
        rig->Pump(0.002F);
    }
    // Lost messages never come, so there is no count to wait for and the time is fixed.
    rig->PumpFor(300);
    const std::vector<int> heard = Numbers(clientInbox);
    std::vector<int> distinct = heard;
    std::ranges::sort(distinct);
    // Equal numbers must be neighbours here: 1, 2, 2, 3 becomes 1, 2, 3 and a tail of one, and a
    // tail that is not empty proves a repeat.
    const auto repeated = std::ranges::unique(distinct);
    EXPECT_FALSE(repeated.empty()) << "nothing came twice";
    distinct.erase(repeated.begin(), repeated.end());
    EXPECT_LT(distinct.size(), 190u) << "nothing was lost";
    EXPECT_FALSE(std::ranges::is_sorted(heard)) << "nothing came out of order";
}

TEST_F(FaultTransportTest, DamagedMessagesComeCutOrChanged) {
    Open({AllTransports().front(), {.Name = "Damaged", .Seed = 12, .Corrupt = 0.3f}});
    const Bytes body{1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 100; ++i) {
        SendMessage(*server, {1}, body);
    }
    rig->Pump();
    ASSERT_EQ(clientInbox.Messages.size(), 100u);
    const auto damaged = std::ranges::count_if(clientInbox.Messages, [&](const ReceivedMessage& message) {
        // A cut message must report its shortened length; otherwise it is not counted here and the
        // total falls below the link's own.
        return message.Body != body && static_cast<int>(message.Body.size()) == message.Data.MessageLength;
    });
    EXPECT_EQ(damaged, rig->Link().Damaged);
    EXPECT_GT(damaged, 10);
}

} // namespace
} // namespace Orvane::Network
