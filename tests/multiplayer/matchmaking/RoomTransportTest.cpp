/*
 * Runs the Photon room client and server endpoints against a room service that lives inside the
 * test process. Each endpoint is a component on a scene object with its own peer of that service,
 * and a Recorder writes down its notifications and messages. What endpoints send or ask for waits
 * in the service until Dispatch, so tests alternate an action with a Dispatch before they look at
 * the result. Retries depend on time as well, and those tests run frames in between. The last
 * tests cover factories, connection tuning, the link from matchmaking to a room, and copies of the
 * settings.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/http/HttpEncoding.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/matchmaking/PhotonMatchmakingClientDelegate.h"
#include "multiplayer/matchmaking/room/PhotonNetworkInstaller.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_matchmaking/InProcessRoom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using Testing::InProcessRoomClient;
using Testing::RoomService;

/// Writes down what an endpoint tells its delegates and receiver.
class Recorder : public INetworkClientDelegate,
                 public INetworkServerDelegate,
                 public INetworkMessageReceiver,
                 public IPhotonNetworkDelegate {
public:
    void OnClientRegistered(INetworkClient&) override { heard.push_back("registered"); }
    void OnClientConnected() override { heard.push_back("connected"); }
    void OnClientDisconnected() override { heard.push_back("disconnected"); }
    // Left empty because the overload with a reader already records the message; writing it down
    // here too would count it twice.
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override { heard.push_back("error " + err.ToString()); }
    void OnServerStarted() override { heard.push_back("started"); }
    void OnServerStopped() override { heard.push_back("stopped"); }
    void OnClientConnected(std::uint8_t id) override { heard.push_back("client " + std::to_string(id)); }
    void OnClientDisconnected(std::uint8_t id) override { heard.push_back("left " + std::to_string(id)); }
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override {
        // Reads the body during the call, since the reader is only lent for it. The size is an
        // upper bound far above the one-byte bodies the tests send, so it takes whatever is there.
        messages.push_back({data, reader.ReadBytes(1 << 16)});
    }
    void OnCreatedRoom() override { heard.push_back("created room"); }
    void OnPhotonCustomRoomPropertiesChanged(const RoomProperties&) override {}
    void OnAutoReconnected() override { heard.push_back("reconnected"); }
    void OnConnectingError(DisconnectCause) override { heard.push_back("connecting error"); }
    void OnTryReconnect(int attempt, DisconnectCause) override { heard.push_back("try " + std::to_string(attempt)); }

    struct Message {
        NetworkMessageData data;
        IO::Bytes body;
    };
    std::vector<std::string> heard;
    std::vector<Message> messages;
};

std::shared_ptr<PhotonNetworkConfig> RoomConfig(const std::string& room, bool create = true) {
    auto config = std::make_shared<PhotonNetworkConfig>();
    config->RoomName = room;
    config->CreateRoom = create;
    config->RoomOptions = std::make_shared<PhotonNetworkRoomConfig>();
    return config;
}

class RoomTransportTest : public ::Testing::HostTest {
protected:
    template <class Endpoint>
    Endpoint& Add(const std::shared_ptr<InProcessRoomClient>& room, std::shared_ptr<PhotonNetworkConfig> config,
                  Recorder& recorder) {
        // The configuration and the room client go in before the recorder is attached. A client
        // tells a new delegate "registered" at that moment, so this is the first entry in its
        // list.
        auto& endpoint = Host::SceneObject::Create("Service").AddComponent<Endpoint>();
        endpoint.Init(std::move(config));
        endpoint.SetRoomClient(room);
        endpoint.AddDelegate(&recorder);
        endpoint.RegisterReceiver(&recorder);
        endpoint.AddPhotonDelegate(&recorder);
        return endpoint;
    }
    std::shared_ptr<InProcessRoomClient> NewPeer() { return std::make_shared<InProcessRoomClient>(service); }
    // Sends a message whose body is its own type byte, so that a test can tell by the body which
    // message arrived. With no ids a server's message goes to all its clients.
    static void Send(INetworkMessageSender& sender, std::uint8_t type, std::vector<std::uint8_t> ids = {},
                     bool unreliable = false) {
        NetworkMessageData data;
        data.MessageType = type;
        data.Unreliable = unreliable;
        data.ClientIds = std::move(ids);
        const auto message = sender.CreateMessage(data);
        message->Writer().Write(std::uint8_t{type});
        message->Send();
    }
    /// The server of room "m" and one client of it, both connected.
    void Meet() {
        // The server comes first and its start is dispatched before the client connects, which
        // makes it actor 1, the room's creator, and the client actor 2. Tests rely on both
        // numbers.
        server = &Add<PhotonNetworkServer>(serverRoom, RoomConfig("m"), serverSide);
        client = &Add<PhotonNetworkClient>(clientRoom, RoomConfig("m"), clientSide);
        server->Start();
        service.Dispatch();
        client->Connect();
        service.Dispatch();
    }

    // Must stay above the two peers, whose initialisers call NewPeer and hand this service to
    // them.
    RoomService service;
    std::shared_ptr<InProcessRoomClient> serverRoom = NewPeer(), clientRoom = NewPeer();
    Recorder serverSide, clientSide;
    PhotonNetworkServer* server = nullptr;
    PhotonNetworkClient* client = nullptr;
};

TEST_F(RoomTransportTest, AClientAndAServerMeetInTheMatchsRoom) {
    Meet();
    ASSERT_TRUE(server->Running());
    ASSERT_TRUE(client->Connected());
    EXPECT_EQ(server->Id(), "m");
    // Read from the client's side of the room: it finds the server there as actor 1.
    EXPECT_EQ(PhotonNetworkServer::PhotonPlayerId(*clientRoom), 1);
    EXPECT_EQ(serverSide.heard, (std::vector<std::string>{"created room", "started", "client 2"}));
    EXPECT_EQ(clientSide.heard, (std::vector<std::string>{"registered", "connected"}));

    Send(*client, 5);
    Send(*server, 6);
    service.Dispatch();
    ASSERT_EQ(serverSide.messages.size(), 1u);
    // Ids name the sender on arrival: the server sees its client's actor number, 2, while a client
    // sees the server as 0 although its actor number is 1.
    EXPECT_EQ(serverSide.messages[0].data.ClientIds, std::vector<std::uint8_t>{2});
    EXPECT_EQ(serverSide.messages[0].body, IO::Bytes{5});
    ASSERT_EQ(clientSide.messages.size(), 1u);
    EXPECT_EQ(clientSide.messages[0].data.ClientIds, std::vector<std::uint8_t>{0});

    client->Disconnect();
    service.Dispatch();
    EXPECT_EQ(serverSide.heard.back(), "left 2");
    EXPECT_EQ(clientSide.heard.back(), "disconnected");
}

TEST_F(RoomTransportTest, WhatTheServiceStillDispatchesAfterADisconnectIsNotDelivered) {
    Meet();
    // Sent while the client was connected but still waiting in the service when it disconnects.
    Send(*server, 6);
    client->Disconnect();
    service.Dispatch();
    EXPECT_THAT(clientSide.messages, ::testing::IsEmpty());
    EXPECT_EQ(clientSide.heard.back(), "disconnected");

    client->Connect();
    service.Dispatch();
    // After the new connection only this message arrives; the earlier one is gone for good and
    // does not turn up late.
    Send(*server, 7);
    service.Dispatch();
    ASSERT_EQ(clientSide.messages.size(), 1u);
    EXPECT_EQ(clientSide.messages[0].body, IO::Bytes{7});
}

TEST_F(RoomTransportTest, AnUnnamedRoomIsAnyRoomOrANewOne) {
    const struct {
        bool create;
        std::string joins;
    } cases[] = {{true, "random,create "}, {false, "random,join "}};
    for (const auto& c : cases) {
        Recorder recorder;
        const auto peer = NewPeer();
        auto& lone = Add<PhotonNetworkClient>(peer, RoomConfig("", c.create), recorder);
        lone.Connect();
        service.Dispatch();
        std::string joins;
        for (const std::string& join : peer->joins) {
            joins += (joins.empty() ? "" : ",") + join;
        }
        EXPECT_EQ(joins, c.joins);
        EXPECT_EQ(lone.Connected(), c.create);
        // Removes the room the first case created, which the second would otherwise find by its
        // random join.
        service.rooms.clear();
    }
}

TEST_F(RoomTransportTest, ASecondServerFindsTheRoomTaken) {
    Meet();
    Recorder second;
    // Uses a peer of its own but the same room name, so it gets into the room and finds the first
    // server there. It reports an error with code 0 and does not start.
    auto& other = Add<PhotonNetworkServer>(NewPeer(), RoomConfig("m"), second);
    other.Start();
    service.Dispatch();
    EXPECT_THAT(second.heard, ::testing::Contains("error 0: There is already a server in the room."));
    EXPECT_THAT(second.heard, ::testing::Not(::testing::Contains("started")));
    EXPECT_FALSE(other.Running());
}

// What a message is sent with, and to whom: its reliability holds, and a listed player who left costs nobody else it.
TEST_F(RoomTransportTest, AServerMessageKeepsItsFlagAndSkipsPlayersWhoLeft) {
    Meet();
    // Id 9 is not in the room. The first message still reaches client 2, the second goes to
    // everyone as unreliable, and the third has nobody left and is not sent at all, so the service
    // sees two flags and not three.
    Send(*server, 3, {2, 9});
    Send(*server, 4, {}, true);
    Send(*server, 5, {9});
    service.Dispatch();
    ASSERT_EQ(clientSide.messages.size(), 2u);
    EXPECT_EQ(clientSide.messages[0].body, IO::Bytes{3});
    EXPECT_EQ(service.reliableFlags, (std::vector<bool>{true, false}));
    // Not every byte value can be a message type: 199 is refused at the sender with an exception.
    EXPECT_THROW(Send(*server, 199), Support::ArgumentException);
}

// Anyone in the room could raise any event: only the server is heard by a client, only players by the server, only
// the service and the server may end a client's connection, and an actor whose number does not fit an id is nobody.
TEST_F(RoomTransportTest, OnlyTheRightActorsAreBelieved) {
    Meet();
    // A properly encoded body, so that where it is refused below the reason is the sender and not
    // the content. Actor 7 is neither the server nor a player the server knows.
    const auto body = RoomEventContent(HttpEncoding::Encode(IO::Bytes{1}, HttpEncoding::LZ4));
    clientRoom->Receive(3, body, 7);
    clientRoom->Receive(199, std::string("0: forged"), 7);
    clientRoom->Receive(251, std::string("0: forged"), 1);
    serverRoom->Receive(3, body, 7);
    // This one comes from actor 2, a real player, so the sender does not keep it out. Its bytes
    // were not made by Encode, and no message may come of them, nor may they stop the server.
    serverRoom->Receive(3, RoomEventContent(IO::Bytes{200, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}), 2);
    serverRoom->Receive(199, std::string("0: forged"), 2);
    EXPECT_TRUE(clientSide.messages.empty());
    EXPECT_TRUE(serverSide.messages.empty());
    EXPECT_TRUE(client->Connected());
    EXPECT_TRUE(server->Running());

    // Ids are one byte, and 256 cut to a byte would be 0, the id under which clients see the
    // server. The player keeps 0 as its own id, but the server neither announces it nor takes its
    // messages.
    service.Find("m")->nextActor = 256;
    Recorder far;
    auto& distant = Add<PhotonNetworkClient>(NewPeer(), RoomConfig("m"), far);
    distant.Connect();
    service.Dispatch();
    EXPECT_EQ(distant.ClientId(), 0);
    EXPECT_THAT(serverSide.heard, ::testing::Not(::testing::Contains("client 0")));
    Send(distant, 4);
    service.Dispatch();
    EXPECT_TRUE(serverSide.messages.empty());

    // A real failure of the server, in contrast to the events above: its code and text reach the
    // client, and the connection ends.
    server->Fail(Base::Error(7, "over"));
    service.Dispatch();
    EXPECT_THAT(clientSide.heard, ::testing::Contains("error 7: over"));
    EXPECT_FALSE(client->Connected());
}

// A player on the server's own connection makes none of its own: it talks to the server through the server's actor.
TEST_F(RoomTransportTest, AClientBesideItsServerSharesTheServersConnection) {
    server = &Add<PhotonNetworkServer>(serverRoom, RoomConfig("m"), serverSide);
    server->Start();
    service.Dispatch();
    // Built on the server's peer, not on one of its own. Each side must be given the other before
    // Connect, which then finishes without a Dispatch and opens no further connection.
    client = &Add<PhotonNetworkClient>(serverRoom, RoomConfig("m"), clientSide);
    client->LocalPhotonServer = server;
    server->LocalPhotonClient = client;
    const std::size_t connects = serverRoom->connects.size();
    client->Connect();
    EXPECT_EQ(serverRoom->connects.size(), connects);
    ASSERT_TRUE(client->Connected());
    // The client has the server's own actor number as its id, so the server knows it as client 1
    // where a separate player would be 2 or more.
    EXPECT_EQ(serverSide.heard.back(), "client 1");
    EXPECT_EQ(clientSide.heard.back(), "connected");

    Send(*server, 6, {1});
    Send(*client, 5);
    service.Dispatch();
    ASSERT_FALSE(clientSide.messages.empty());
    EXPECT_EQ(clientSide.messages[0].body, IO::Bytes{6});
    EXPECT_EQ(clientSide.messages[0].data.ClientIds, std::vector<std::uint8_t>{0});
    // Looks the message up by its body, so the check does not depend on its place among what the
    // server received.
    const auto fromClient = std::ranges::find(serverSide.messages, IO::Bytes{5}, &Recorder::Message::body);
    ASSERT_NE(fromClient, serverSide.messages.end());
    EXPECT_EQ(fromClient->data.ClientIds, std::vector<std::uint8_t>{1});
}

TEST_F(RoomTransportTest, AClientWithoutAServerSendsToActorZero) {
    Recorder recorder;
    auto& lone = Add<PhotonNetworkClient>(clientRoom, RoomConfig("empty"), recorder);
    lone.Connect();
    service.Dispatch();
    Recorder serverless;
    auto& other = Add<PhotonNetworkClient>(NewPeer(), RoomConfig("empty"), serverless);
    other.Connect();
    service.Dispatch();
    // Both clients are in the same room and no server is. The message must not fall to the other
    // client instead.
    Send(lone, 2);
    service.Dispatch();
    EXPECT_TRUE(serverless.messages.empty());
}

TEST_F(RoomTransportTest, AFailingConnectionIsTriedSixTimesThreeSecondsApart) {
    auto& lone = Add<PhotonNetworkClient>(clientRoom, RoomConfig("m"), clientSide);
    // Seven failures are one first attempt and six retries. All of them are used up by the loop,
    // so the second client further down meets only the failure queued for it.
    for (int i = 0; i < 7; ++i) {
        service.failingConnects.push_back(DisconnectCause::Timeout);
    }
    lone.Connect();
    service.Dispatch();
    std::vector<int> triedAt;
    // Runs 25 seconds at 60 frames each. Six retries three seconds apart need 18, and the rest of
    // the time shows that no eighth attempt follows.
    for (int frame = 0; frame < 25 * 60; ++frame) {
        const std::size_t before = clientRoom->connects.size();
        RunFrames(1);
        service.Dispatch();
        if (clientRoom->connects.size() != before) {
            triedAt.push_back(frame);
        }
    }
    EXPECT_EQ(clientRoom->connects.size(), 7u);
    // The error comes once, for the whole series, and not for each failed attempt.
    EXPECT_EQ(std::ranges::count(clientSide.heard, "error 0: Failed to connect: Timeout"), 1);
    EXPECT_EQ(std::ranges::count(clientSide.heard, "try 6"), 1);
    ASSERT_EQ(triedAt.size(), 6u);
    // Three seconds are 180 frames; the two frames of tolerance allow for the step in which the
    // wait ends.
    EXPECT_NEAR(triedAt[0], 180, 2);
    EXPECT_NEAR(triedAt[5] - triedAt[4], 180, 2);

    Recorder denied;
    // A refused login is reported after a single Dispatch, without the waits a timeout goes
    // through.
    service.failingConnects.push_back(DisconnectCause::InvalidAuthentication);
    auto& refused = Add<PhotonNetworkClient>(NewPeer(), RoomConfig("m"), denied);
    refused.Connect();
    service.Dispatch();
    EXPECT_THAT(denied.heard, ::testing::Contains("error 0: Failed to connect: InvalidAuthentication"));
}

TEST_F(RoomTransportTest, ALossMidGameRejoinsWithoutANewConnection) {
    Meet();
    clientRoom->Drop(DisconnectCause::NetworkFailure);
    service.Dispatch();
    EXPECT_TRUE(client->Connected()) << "the match goes on while the client comes back";
    // Just over the three seconds that pass before a retry.
    RunSeconds(3.1f);
    service.Dispatch();
    EXPECT_THAT(clientSide.heard, ::testing::Contains("reconnected"));
    // Coming back is told as "reconnected" alone. A second "connected" would look to a delegate
    // like a new session.
    EXPECT_EQ(std::ranges::count(clientSide.heard, "connected"), 1);
    EXPECT_TRUE(client->Connected());
}

TEST_F(RoomTransportTest, LateDelegatesHearOnlyTheirRegistration) {
    Meet();
    Recorder late;
    client->AddDelegate(&late);
    server->AddDelegate(&late);
    // The one entry comes from the client. The server adds none, although it is running and has a
    // client by then.
    EXPECT_EQ(late.heard, std::vector<std::string>{"registered"});
}

TEST_F(RoomTransportTest, FactoriesFindTheEndpointOrAddOneWithTheInstallersConfiguration) {
    auto& object = Host::SceneObject::Create("Service");
    PhotonNetworkSettingsData settings;
    PhotonNetworkClientFactory clients(settings, object.GetTransform(), clientRoom);
    const auto made = clients.CreateTyped();
    EXPECT_EQ(made->Config, settings.Config);
    // The second call finds the component the first one added, so calling a factory again does not
    // put two clients on one object.
    EXPECT_EQ(clients.CreateTyped(), made);
    PhotonNetworkServerFactory servers(settings, object.GetTransform(), serverRoom);
    // The object already holds a client; the server is added beside it and gets the room client
    // given to its factory.
    EXPECT_EQ(servers.CreateTyped()->RoomClient(), serverRoom);
}

TEST_F(RoomTransportTest, TuningsApplyWhileConnectedOnlyWhenEnabled) {
    auto config = RoomConfig("m");
    config->CustomPhotonConfig = std::make_shared<CustomPhotonConfig>();
    config->CustomPhotonConfig->RestorePhotonConfig(*clientRoom);
    auto& lone = Add<PhotonNetworkClient>(clientRoom, config, clientSide);
    lone.Connect();
    service.Dispatch();
    // The tunings are present but not enabled, so connecting leaves the peer's interval at 50.
    EXPECT_EQ(clientRoom->SendInterval(), 50);
    lone.Disconnect();
    service.Dispatch();

    // Changes the configuration object the endpoint already holds. It takes effect because the
    // values are applied on connecting, not when the endpoint is made.
    config->CustomPhotonConfig->Enabled = true;
    lone.Connect();
    service.Dispatch();
    EXPECT_EQ(clientRoom->SendInterval(), 100000);
    EXPECT_EQ(clientRoom->MaximumTransferUnit(), 1500);
    // Two messages and two frames make one flush: messages are gathered and go out together, not
    // each by itself.
    Send(lone, 2);
    Send(lone, 2);
    RunFrames(1);
    RunFrames(1);
    EXPECT_EQ(clientRoom->Flushes(), 1);
    lone.Disconnect();
    service.Dispatch();
    // Disconnecting puts the peer's earlier values back, so the tunings do not stay on a peer that
    // is used again.
    EXPECT_EQ(clientRoom->SendInterval(), 50);
    EXPECT_EQ(clientRoom->MaximumTransferUnit(), 1200);
}

/// A matchmaking client that counts its stops.
class StoppingMatchmaking : public Matchmaking::BaseMatchmakingClient {
public:
    // Does not call the base class, so a stop is counted and has no other effect.
    void Stop() override { ++stops; }
    int stops = 0;
};

TEST_F(RoomTransportTest, AFoundMatchPointsTheRoomClientAtItsRoomAndServer) {
    StoppingMatchmaking matchmaking;
    Matchmaking::PhotonMatchmakingClientDelegate matcher(matchmaking);
    auto config = RoomConfig("old", false);
    config->ForceRegion = RoomRegion::us;
    config->GameVersion = "7";
    Matchmaking::Match match;
    match.Id = "m9";
    match.ServerInfo = Attributes::AttrDic{{"addr", "host:1"}};
    // The match is found before there is a room client. The matcher keeps it and applies it when
    // AddDelegate below announces the client to it.
    matcher.OnMatched(match);
    auto& room = Add<PhotonNetworkClient>(clientRoom, config, clientSide);
    room.AddDelegate(&matcher);
    EXPECT_EQ(config->RoomName, "m9");
    // A match that is not yet running has its room created. For a running one, as in the loop
    // below, the room must exist and is only joined.
    EXPECT_TRUE(config->CreateRoom);
    EXPECT_EQ(config->ForceRegion, RoomRegion::eu) << "a match without a region sets the first one";
    EXPECT_EQ(config->ForceServer, "host:1");
    // The match says nothing about the version, so the configured one stays.
    EXPECT_EQ(config->GameVersion, "7");

    const struct {
        std::string region;
        RoomRegion expected;
    } regions[] = {{"US", RoomRegion::us}, {"asia", RoomRegion::asia}, {"mars", RoomRegion::eu}};
    for (const auto& c : regions) {
        match.ServerInfo = Attributes::AttrDic{{"region", c.region}, {"app_id", "app"}};
        match.Running = true;
        // The room client is registered by now, so each further match changes the configuration at
        // once.
        matcher.OnMatched(match);
        EXPECT_EQ(config->ForceRegion, c.expected) << c.region;
        EXPECT_EQ(config->ForceAppId, "app");
        EXPECT_FALSE(config->CreateRoom);
    }

    // An error of the room connection also ends the matchmaking, with one stop.
    matcher.OnNetworkError(Base::Error(1, "lost"));
    EXPECT_EQ(matchmaking.stops, 1);
    matcher.Dispose();
}

TEST(RoomSettingsTest, RoomOptionsAndCopies) {
    PhotonNetworkRoomConfig room;
    // BackendEnv has three outcomes: an empty string when nothing is set, the text when there is
    // one, and no value when the property holds something other than text, such as the number 3
    // below.
    EXPECT_EQ(room.BackendEnv(), std::string());
    room.SetBackendEnv("qa");
    EXPECT_EQ(room.BackendEnv(), std::string("qa"));
    room.CustomProperties.Set("be_env", Attributes::AttrInt(3));
    EXPECT_EQ(room.BackendEnv(), std::nullopt);
    room.Plugins = std::vector<std::string>{"a"};
    room.ForcedPlugins = std::vector<std::string>{"b"};
    // Forced plugins replace the ordinary list; the two are not joined.
    EXPECT_EQ(room.ToPhoton().Plugins, std::vector<std::string>{"b"});

    PhotonNetworkConfig config;
    config.Protocol = RoomProtocol::Tcp;
    config.TroubleshootingConfig->MaxReconnectAttempts = 2;
    config.RoomOptions = std::make_shared<PhotonNetworkRoomConfig>(room);
    const PhotonNetworkConfig copy(config);
    // The protocol and the way to reconnect belong to the connection and come along.
    EXPECT_EQ(copy.Protocol, RoomProtocol::Tcp);
    EXPECT_EQ(copy.TroubleshootingConfig->MaxReconnectAttempts, 2);
    // The copy has its own objects with equal contents, so changing the copy's reconnect or room
    // settings leaves the original as it was.
    EXPECT_NE(copy.TroubleshootingConfig, config.TroubleshootingConfig);
    EXPECT_NE(copy.RoomOptions, config.RoomOptions);
    EXPECT_EQ(copy.RoomOptions->ForcedPlugins, room.ForcedPlugins);
}

} // namespace
} // namespace Orvane::Network
