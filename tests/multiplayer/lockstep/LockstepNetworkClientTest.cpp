#include "multiplayer/lockstep/LockstepNetworkClient.h"

#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "support/Exceptions.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/Peer.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using Attributes::AttrDic;
namespace Type = LockstepMsgType;

/// Plays the server's side by hand: it records what the client sends and sends what the test says.
class ServerSide : public Network::INetworkMessageReceiver {
public:
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override {
        received.push_back({data.MessageType, reader.ReadBytes(1 << 20)});
    }
    std::vector<Peer::Received> received;
};

class LockstepNetworkClientTest : public ::Testing::HostTest {
protected:
    explicit LockstepNetworkClientTest(bool stats = false) {
        transport->RegisterReceiver(&serverSide);
        transport->Start();
        std::shared_ptr<Network::INetworkClient> network = std::make_shared<Network::LocalNetworkClient>(transport);
        if (stats) {
            network = std::make_shared<Network::NetworkStatsClient>(network, nullptr);
        }
        client = std::make_shared<LockstepNetworkClient>(network, lockstep, factory);
        client->PlayerId = "me";
        client->SendTrack = [this](const std::string& name, const AttrDic& data, Base::ErrorDelegate) {
            tracks.emplace_back(name, data);
        };
        RegisterTestCommands(*factory);
        network->Connect();
    }
    ~LockstepNetworkClientTest() override { client->Dispose(); }

    void Send(std::uint8_t type, const IO::INetworkShareable& body) {
        Network::NetworkMessageData data;
        data.MessageType = type;
        transport->SendMessage(data, body);
    }
    [[nodiscard]] int Sent(std::uint8_t type) const {
        return static_cast<int>(std::ranges::count(serverSide.received, type, &Peer::Received::type));
    }

    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    ServerSide serverSide;
    std::shared_ptr<LockstepClient> lockstep = std::make_shared<LockstepClient>();
    std::shared_ptr<LockstepCommandFactory> factory = std::make_shared<LockstepCommandFactory>();
    std::shared_ptr<LockstepNetworkClient> client;
    std::vector<std::pair<std::string, AttrDic>> tracks;
};

TEST_F(LockstepNetworkClientTest, ReadinessWaitsForTheSetupOfEachConnection) {
    client->SendPlayerReady();
    EXPECT_EQ(Sent(Type::PlayerReady), 0);
    auto config = std::make_shared<LockstepConfig>();
    config->CommandStepDuration = 50;
    Send(Type::ClientSetup, ClientSetupMessage(config, std::make_shared<LockstepGameParams>(8u)));
    EXPECT_EQ(Sent(Type::PlayerReady), 1);
    EXPECT_EQ(lockstep->Config->CommandStepDuration, 50);
    EXPECT_EQ(lockstep->GameParams->RandomSeed, 8u);
    Send(Type::ClientSetup, ClientSetupMessage());
    EXPECT_EQ(Sent(Type::PlayerReady), 1);

    client->Network->Disconnect();
    client->Network->Connect();
    client->SendPlayerReady();
    EXPECT_EQ(Sent(Type::PlayerReady), 1);
    Send(Type::ClientSetup, ClientSetupMessage());
    EXPECT_EQ(Sent(Type::PlayerReady), 2);
}

// A server that connected and then sent only valid empty turns, and never the setup, held the client for as long as it
// liked, unready and untold.
TEST_F(LockstepNetworkClientTest, AConnectionWithoutASetupIsToldAndClosedAfterItsTime) {
    std::vector<int> errors;
    const auto listener =
        client->ErrorProduced.Subscribe([&](const Base::Error& error) { errors.push_back(error.Code()); });
    client->SendPlayerReady();
    const auto wait = [&](int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 100) {
            Send(Type::EmptyTurns, EmptyTurnsMessage(1));
            lockstep->Update(100);
        }
    };
    wait(client->SetupTimeout - 100);
    EXPECT_TRUE(client->Network->Connected());
    EXPECT_TRUE(errors.empty());
    wait(100);
    EXPECT_FALSE(client->Network->Connected());
    EXPECT_EQ(errors, std::vector<int>{LockstepNetworkClient::NoSetupErrorCode});

    // Each connection has its own time, and a setup within it keeps the connection through the match.
    client->Network->Connect();
    wait(client->SetupTimeout - 100);
    Send(Type::ClientSetup, ClientSetupMessage());
    Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
    ASSERT_TRUE(lockstep->Running());
    wait(2 * client->SetupTimeout);
    EXPECT_TRUE(client->Network->Connected());
    EXPECT_EQ(errors.size(), 1U);
}

// As installed, the clock runs by a scheduler, which has it only once it has started: nothing else updates it while
// it waits for its setup.
TEST_F(LockstepNetworkClientTest, AScheduledClockIsToldOfAMissingSetupToo) {
    Utils::UpdateScheduler scheduler;
    const auto scheduled = std::make_shared<LockstepClient>(&scheduler);
    // By the frames given below, not by the real time that the test takes.
    scheduled->ClientConfig->RealTimeUpdate = false;
    const auto network = std::make_shared<Network::LocalNetworkClient>(transport);
    LockstepNetworkClient waiting(network, scheduled, factory);
    std::vector<int> errors;
    const auto listener =
        waiting.ErrorProduced.Subscribe([&](const Base::Error& error) { errors.push_back(error.Code()); });
    network->Connect();
    waiting.SendPlayerReady();
    const auto wait = [&](int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 100) {
            scheduler.Update(0.1F, 0.1F);
        }
    };
    wait(waiting.SetupTimeout - 500);
    EXPECT_TRUE(network->Connected());
    EXPECT_TRUE(errors.empty());
    wait(1000);
    EXPECT_FALSE(network->Connected());
    EXPECT_EQ(errors, std::vector<int>{LockstepNetworkClient::NoSetupErrorCode});

    // A setup in time ends the wait; the clock itself stays out of the scheduler until it starts.
    network->Connect();
    wait(1000);
    Send(Type::ClientSetup, ClientSetupMessage());
    wait(2 * waiting.SetupTimeout);
    EXPECT_TRUE(network->Connected());
    EXPECT_EQ(errors.size(), 1U);
    EXPECT_FALSE(scheduler.Contains(scheduled.get()));
    waiting.Dispose();
}

// A setup whose clock cannot run is refused before the client adopts it or says that it is ready.
TEST_F(LockstepNetworkClientTest, ASetupWithoutPositiveDurationsIsRefused) {
    client->SendPlayerReady();
    for (const auto& [step, turn] : {std::pair{0, 100}, {10, 0}, {-10, 100}, {10, -100}}) {
        auto config = std::make_shared<LockstepConfig>();
        config->SimulationStepDuration = step;
        config->CommandStepDuration = turn;
        EXPECT_NO_THROW(Send(Type::ClientSetup, ClientSetupMessage(config))) << step << turn;
    }
    EXPECT_EQ(client->Dropped().Count(), 4u);
    EXPECT_EQ(client->Dropped().LastReason(), "A match's step durations must be positive.");
    EXPECT_EQ(Sent(Type::PlayerReady), 0);
    EXPECT_EQ(lockstep->Config->SimulationStepDuration, 10);
    EXPECT_EQ(lockstep->Config->CommandStepDuration, 100);
    Send(Type::ClientSetup, ClientSetupMessage());
    EXPECT_EQ(Sent(Type::PlayerReady), 1);
}

TEST_F(LockstepNetworkClientTest, TheStartNumbersThePlayerAndStartsTheClock) {
    std::vector<std::string> events;
    const auto started = client->StartScheduled.Subscribe([&](int time) { events.push_back(std::to_string(time)); });
    Send(Type::ClientStart, ClientStartMessage(0, -3000, {"other", "me"}));
    EXPECT_TRUE(lockstep->Running());
    EXPECT_EQ(client->PlayerNumber(), 1);
    EXPECT_EQ(lockstep->UpdateTime(), -3000);
    EXPECT_EQ(events, std::vector<std::string>{"-3000"});
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].first, "log_battle_start_lockstep");
    EXPECT_FALSE(tracks[0].second.Get("battle.reconnect").ToBool());

    lockstep->Stop();
    Send(Type::ClientStart, ClientStartMessage(0, 0, {"other"}));
    EXPECT_EQ(client->PlayerNumber(), 255);
}

TEST_F(LockstepNetworkClientTest, CommandsAndTurnsTravelAndForeignMessagesPassOn) {
    ServerSide further;
    client->RegisterReceiver(&further);
    Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
    ASSERT_TRUE(lockstep->AddPendingCommand(std::make_shared<MoveCommand>(3)));
    ASSERT_EQ(Sent(Type::Command), 1);
    IO::SystemBinaryReader reader(serverSide.received.back().body);
    const auto command = IO::Read<ServerCommandData>(reader);
    EXPECT_EQ(command.Command(), (IO::Bytes{kMoveCode, 3, 0, 0, 0}));

    ServerTurnData turn;
    turn.AddCommand(command);
    Send(Type::EmptyTurns, EmptyTurnsMessage(2));
    Send(Type::Turn, turn);
    EXPECT_EQ(lockstep->TurnBuffer(), 3);

    Send(Type::ClientConnectionStatus, ClientChangedConnectionStatusMessage(3, false));
    Send(1, EmptyTurnsMessage(1));
    EXPECT_EQ(further.received.size(), 2u);
}

TEST_F(LockstepNetworkClientTest, TheEndStopsTheClockAndHandsOverTheResult) {
    std::vector<std::optional<Attributes::Attr>> ends;
    const auto ended =
        client->EndReceived.Subscribe([&](const std::optional<Attributes::Attr>& end) { ends.push_back(end); });
    client->SendPlayerFinish(AttrDic{{"score", 1}});
    EXPECT_EQ(Sent(Type::PlayerFinish), 0);
    Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
    client->SendPlayerFinish(AttrDic{{"score", 1}});
    EXPECT_EQ(Sent(Type::PlayerFinish), 1);
    Send(Type::ClientEnd, AttrMessage(AttrDic{{"won", true}}));
    EXPECT_FALSE(lockstep->Running());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE((*ends[0])["won"].ToBool());
    EXPECT_EQ(tracks.size(), 1u) << "no statistics without a statistics client";
}

// An end without a result, or one that says another connection has taken the seat, ends the match as any end does:
// the clock stops and the data is handed over as it came. When the server then closes the connection, the client
// does not come back by itself, not even when it was on its way back for a lost turn.
TEST_F(LockstepNetworkClientTest, AnEndWithoutResultOrForATakenSeatEndsTheMatchForGood) {
    const AttrDic seatTaken{{"reason", "seat_taken"}};
    const std::optional<Attributes::Attr> datas[] = {std::nullopt, Attributes::Attr(seatTaken)};
    for (const auto& data : datas) {
        for (const bool lostTurn : {false, true}) {
            const std::string row = (data ? "seat taken" : "no result") + std::string(lostTurn ? ", a turn lost" : "");
            if (!client->Network->Connected()) {
                client->Network->Connect();
            }
            std::vector<std::optional<Attributes::Attr>> ends;
            const auto ended =
                client->EndReceived.Subscribe([&](const std::optional<Attributes::Attr>& end) { ends.push_back(end); });
            Send(Type::ClientSetup, ClientSetupMessage());
            client->SendPlayerReady();
            Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
            ASSERT_TRUE(lockstep->Running()) << row;
            if (lostTurn) {
                Network::NetworkMessageSenderExtensions::SendMessage(*transport, {Type::Turn}, IO::Bytes{0xff});
            }
            Send(Type::ClientEnd, AttrMessage(data));
            EXPECT_FALSE(lockstep->Running()) << row;
            ASSERT_EQ(ends.size(), 1U) << row;
            EXPECT_EQ(ends[0], data) << row;

            const int ready = Sent(Type::PlayerReady);
            transport->DisconnectClient(1);
            for (int i = 0; i < 10; ++i) {
                lockstep->Update(client->RejoinRetryTime);
            }
            EXPECT_FALSE(client->Network->Connected()) << row;
            EXPECT_EQ(Sent(Type::PlayerReady), ready) << row;
        }
    }
}

// A message cut short or damaged on its way, as a link can deliver one that its checks let through, is dropped where
// it lands: nothing of it is applied, nothing is thrown out of the transport's update, and the next whole one works.
TEST_F(LockstepNetworkClientTest, ABrokenMessageIsDroppedAndCounted) {
    std::vector<std::optional<Attributes::Attr>> ends;
    const auto ended =
        client->EndReceived.Subscribe([&](const std::optional<Attributes::Attr>& end) { ends.push_back(end); });
    client->SendPlayerReady();
    ServerTurnData turn;
    turn.AddCommand(ServerCommandData(7, 0, IO::Bytes{kMoveCode, 3, 0, 0, 0}));
    const auto bytes = [](const IO::INetworkShareable& body) {
        return IO::WrittenBytes([&](IO::IWriter& writer) { body.Serialize(writer); });
    };
    struct Row {
        const char* name;
        std::uint8_t type;
        IO::Bytes body;
    };
    const Row rows[] = {
        {"setup", Type::ClientSetup, bytes(ClientSetupMessage())},
        {"start", Type::ClientStart, bytes(ClientStartMessage(0, 0, {"me"}))},
        {"empty turns", Type::EmptyTurns, bytes(EmptyTurnsMessage(2))},
        {"turn", Type::Turn, bytes(turn)},
        {"end", Type::ClientEnd, bytes(AttrMessage(AttrDic{{"won", true}}))},
    };
    const auto state = [&] {
        return std::tuple(lockstep->Running(), lockstep->TurnBuffer(), Sent(Type::PlayerReady), ends.size(),
                          client->PlayerIds());
    };
    std::uint64_t dropped = 0;
    for (const Row& row : rows) {
        auto before = state();
        std::vector<IO::Bytes> broken;
        for (std::size_t cut = 0; cut < row.body.size(); ++cut) {
            broken.emplace_back(row.body.begin(), row.body.begin() + static_cast<std::ptrdiff_t>(cut));
        }
        if (row.type == Type::Turn) {
            // A count of commands that promises more than the body holds.
            broken.push_back(row.body);
            broken.back()[0] = 0xff;
        }
        for (const IO::Bytes& body : broken) {
            EXPECT_NO_THROW(Network::NetworkMessageSenderExtensions::SendMessage(*transport, {row.type}, body))
                << row.name << " of " << body.size() << " bytes";
            EXPECT_EQ(state(), before) << row.name << " of " << body.size() << " bytes";
        }
        dropped += broken.size();
        EXPECT_EQ(client->Dropped().Count(), dropped) << row.name;
        if (row.type == Type::Turn || row.type == Type::EmptyTurns) {
            // Turns after a lost one would be taken for the ones before them: the client takes none until it has left
            // and joined again, on its next update, and been started afresh.
            Network::NetworkMessageSenderExtensions::SendMessage(*transport, {row.type}, row.body);
            EXPECT_EQ(state(), before) << row.name << " after a lost one";
            const int ready = Sent(Type::PlayerReady);
            lockstep->Update(0);
            Send(Type::ClientSetup, ClientSetupMessage());
            EXPECT_EQ(Sent(Type::PlayerReady), ready + 1) << row.name;
            Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
            before = state();
        }
        Network::NetworkMessageSenderExtensions::SendMessage(*transport, {row.type}, row.body);
        EXPECT_NE(state(), before) << row.name;
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE((*ends[0])["won"].ToBool());
}

class LockstepRejoinTest : public ::Testing::HostTest, public Network::TransportRig {};

// The way back after a lost turn began its connection again every `RejoinRetryTime` while it was still on its way, so
// a server whose name took longer than that to look up was never reached again.
TEST_F(LockstepRejoinTest, AConnectionOnItsWayIsNotBegunAgainByTheRetry) {
    const auto server = std::make_shared<Network::TcpSocketNetworkServer>(Scheduler, "127.0.0.1", 0);
    server->Start();
    const auto network = std::make_shared<Network::TcpSocketNetworkClient>(Scheduler, "server.test", server->Port());
    network->Resolver = [](const std::string&, int port) {
        return Network::ResolveHost("127.0.0.1", port, SOCK_STREAM);
    };
    const auto lockstep = std::make_shared<LockstepClient>();
    const auto client =
        std::make_shared<LockstepNetworkClient>(network, lockstep, std::make_shared<LockstepCommandFactory>());
    client->RejoinRetryTime = 200;
    struct Connections : Network::INetworkClientDelegate {
        int made = 0;
        void OnClientRegistered(Network::INetworkClient&) override {}
        void OnClientConnected() override { ++made; }
        void OnClientDisconnected() override {}
        void OnMessageReceived(const Network::NetworkMessageData&) override {}
        void OnNetworkError(const Base::Error&) override {}
    } connections;
    network->AddDelegate(&connections);
    network->Connect();
    ASSERT_TRUE(PumpUntil([&] { return network->Connected() && server->Clients().size() == 1; }));
    lockstep->Start(0);

    // From now on a look-up takes 300 ms, as with a resolver whose first name server does not answer.
    network->Resolver = [](const std::string&, int port) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return Network::ResolveHost("127.0.0.1", port, SOCK_STREAM);
    };
    Network::NetworkMessageSenderExtensions::SendMessage(*server, {Type::Turn}, IO::Bytes{0xff}); // a turn lost
    ASSERT_TRUE(PumpUntil([&] { return client->Dropped().Count() == 1; }));
    const auto lost = std::chrono::steady_clock::now();
    // The clock runs on meanwhile, several retry times for each look-up.
    while (connections.made < 2 && std::chrono::steady_clock::now() - lost < std::chrono::seconds(3)) {
        lockstep->Update(10);
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(connections.made, 2) << "back within " << (std::chrono::steady_clock::now() - lost).count() << " ns";
    EXPECT_TRUE(network->Connected());
    network->RemoveDelegate(&connections);
    client->Dispose();
    network->Dispose();
    server->Dispose();
    TakeWarnings();
}

class LockstepStatsClientTest : public LockstepNetworkClientTest {
protected:
    LockstepStatsClientTest() : LockstepNetworkClientTest(true) {}
};

TEST_F(LockstepStatsClientTest, TheEndReportsTheConnectionsFigures) {
    client->MatchId = "m1";
    Send(Type::ClientStart, ClientStartMessage(0, 0, {"me"}));
    Send(Type::ClientEnd, AttrMessage());
    std::vector<std::string> names;
    for (const auto& [name, data] : tracks) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"log_battle_start_lockstep", "log_battle_end_lag_info",
                                               "log_battle_end_bandwidth_info", "log_battle_end_buffer_info",
                                               "log_battle_end_disconects"}));
    EXPECT_EQ(tracks[4].second.Keys(), (std::vector<std::string>{"battle.unique_id", "user_id", "battle.disconnects",
                                                                 "battle.disconnect_time"}));
    EXPECT_EQ(tracks[1].second.Get("battle.unique_id").ToString(), "m1");
}

} // namespace
} // namespace Orvane::Lockstep
