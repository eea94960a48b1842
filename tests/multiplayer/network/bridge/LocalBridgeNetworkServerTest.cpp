/*
 * Sets a bridge over two in-process servers, so that clients on both sides of it live in one
 * process: one joins the network side directly, the other joins the bridge itself. Recorders are
 * attached to the bridge and to both clients before anything starts, and the tests compare what
 * they took. Delivery happens within the call, so results are checked right after a send, with no
 * waiting.
 */
#include "multiplayer/network/bridge/LocalBridgeNetworkServer.h"

#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using testing::ElementsAre;

/// A bridge whose network side is another in-process server, so that its remote client is in-process too.
class LocalBridgeNetworkServerTest : public testing::Test {
protected:
    LocalBridgeNetworkServerTest() {
        bridge->AddDelegate(&log);
        bridge->RegisterReceiver(&inbox);
        remote->AddDelegate(&remoteLog);
        remote->RegisterReceiver(&remoteInbox);
        player->AddDelegate(&playerLog);
        player->RegisterReceiver(&playerInbox);
    }

    // Initialisers run in the order of declaration: the bridge needs both servers, and the player
    // needs the bridge.
    std::shared_ptr<LocalNetworkServer> network = std::make_shared<LocalNetworkServer>();
    std::shared_ptr<LocalNetworkServer> local = std::make_shared<LocalNetworkServer>();
    std::shared_ptr<LocalBridgeNetworkServer> bridge = std::make_shared<LocalBridgeNetworkServer>(network, local);
    std::shared_ptr<LocalNetworkClient> remote = std::make_shared<LocalNetworkClient>(network);
    std::shared_ptr<LocalNetworkClient> player = std::make_shared<LocalNetworkClient>(bridge);
    ServerRecorder log;
    RecordingReceiver inbox;
    ClientRecorder remoteLog, playerLog;
    RecordingReceiver remoteInbox, playerInbox;
};

TEST_F(LocalBridgeNetworkServerTest, StartAndStopReachBothServers) {
    network->Start();
    // Drops what the bridge passed on from the network side, so that the next take holds only what
    // starting the bridge adds.
    log.Take();
    bridge->Start();
    EXPECT_TRUE(local->Running());
    EXPECT_THAT(log.Take(), ElementsAre("started")) << "only the in-process server had to start";
    bridge->Stop();
    EXPECT_FALSE(network->Running());
    EXPECT_FALSE(local->Running());
    EXPECT_THAT(log.Take(), ElementsAre("stopped", "stopped"));
}

TEST_F(LocalBridgeNetworkServerTest, OneDelegateHearsBothSetsOfClientsUnderTheirOwnIds) {
    bridge->Start();
    log.Take();
    remote->Connect();
    player->Connect();
    // Each side numbers its own clients from 1, so an id alone does not tell which side a client
    // is on.
    EXPECT_EQ(remote->ClientId(), 1);
    EXPECT_EQ(player->ClientId(), 1);
    EXPECT_THAT(log.Take(), ElementsAre("connected 1", "connected 1"));

    NetworkMessageSenderExtensions::SendMessage(*player, {3}, Bytes{4});
    NetworkMessageSenderExtensions::SendMessage(*remote, {5}, Bytes{6});
    ASSERT_EQ(inbox.Messages.size(), 2U);
    EXPECT_EQ(inbox.Messages[0].Body, Bytes{4});
    EXPECT_EQ(inbox.Messages[1].Body, Bytes{6});
}

TEST_F(LocalBridgeNetworkServerTest, AMessageWrittenOnceReachesRemoteAndInProcessClientsAlike) {
    bridge->Start();
    remote->Connect();
    player->Connect();
    remoteLog.Log.clear();

    const auto message = bridge->CreateMessage({9, false, Bytes{1}});
    message->Writer().Write(std::int32_t{77});
    message->Writer().Write(std::string_view("hi"));
    message->Send();
    ASSERT_EQ(remoteInbox.Messages.size(), 1U);
    ASSERT_EQ(playerInbox.Messages.size(), 1U);
    EXPECT_EQ(remoteInbox.Messages[0].Body, playerInbox.Messages[0].Body);
    // The number 77 takes four bytes, lowest first; the text is a length byte of 2 and then its
    // two characters. The Bytes{1} given at creation is not part of the body.
    EXPECT_EQ(remoteInbox.Messages[0].Body, (Bytes{77, 0, 0, 0, 2, 'h', 'i'}));
    EXPECT_EQ(remoteInbox.Messages[0].Data.MessageType, 9);
}

} // namespace
} // namespace Orvane::Network
