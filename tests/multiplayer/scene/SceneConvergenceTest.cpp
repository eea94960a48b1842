#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/messages/SceneMessages.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/FaultTransport.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace Orvane::Multiplayer {
namespace {

using Testing::Health;
using Testing::HealthParser;
using Testing::HealthSerializer;
using Testing::SetHealth;

constexpr float kFrame = 1.0f / 60;
constexpr std::uint8_t kHealthCode = 5;
constexpr std::uint8_t kSetHealthCode = 20;
/// What the wire keeps of a component: moves below 0.05 wait, and short floats have steps of 1/64.
constexpr float kPrecision = 0.05f + 1.0f / 64 + 1e-4f;

void ApplySetHealth(NetworkSceneMemento& memento, const SetHealth& action) {
    if (const auto go = memento.CurrentScene->FindObject(action.ObjectId)) {
        if (const auto health = go->TypedBehaviours()->Get<Health>()) {
            health->Value = action.Value;
        }
    }
}

struct Peer {
    std::shared_ptr<Network::INetworkClient> client;
    std::shared_ptr<NetworkClientSceneController> controller;
    bool joined = false;
};

struct Mode {
    std::string transport;
    bool prediction;
    /// The link's faults, if it has any.
    std::optional<Network::FaultSchedule> faults;

    [[nodiscard]] std::string Name() const {
        return transport + (prediction ? "WithPrediction" : "") + (faults ? "_" + faults->Name : "");
    }
    friend void PrintTo(const Mode& mode, std::ostream* out) {
        *out << mode.Name();
        if (mode.faults) {
            *out << " (seed " << mode.faults->Seed << ")";
        }
    }
};

class SceneConvergenceTest : public ::Testing::HostTest, public testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        for (auto& kind : Network::AllTransports()) {
            if (kind.Name == GetParam().transport) {
                rig = GetParam().faults ? std::make_unique<Network::FaultRig>(kind.Make(), *GetParam().faults)
                                        : kind.Make();
            }
        }
        ASSERT_NE(rig, nullptr);
        server = rig->MakeServer();
        controller = std::make_shared<NetworkServerSceneController>(server, std::make_shared<NetworkSceneContext>());
        controller->ServerConfig.EnablePrediction = GetParam().prediction;
        controller->Restart(server);
        controller->RegisterObjectSerializer<Health>(kHealthCode, std::make_shared<HealthSerializer<Health>>());
        controller->RegisterAction<SetHealth>(kSetHealthCode, ApplySetHealth);
        server->Start();
        for (int i = 0; i < 3; ++i) {
            auto& peer = peers.emplace_back();
            peer.client = rig->MakeClient();
            peer.controller = std::make_shared<NetworkClientSceneController>(
                peer.client, std::make_shared<NetworkSceneContext>(), true);
            peer.controller->RegisterObjectParser<Health>(kHealthCode, std::make_shared<HealthParser<Health>>());
            peer.controller->RegisterAction<SetHealth>(kSetHealthCode, ApplySetHealth);
        }
    }

    void TearDown() override {
        for (auto& peer : peers) {
            peer.controller->Dispose();
            peer.client->Disconnect();
        }
        controller->Dispose();
        server->Stop();
    }

    void Frame() {
        controller->Update(kFrame);
        for (auto& peer : peers) {
            peer.controller->Update(kFrame);
        }
        rig->Pump(kFrame);
    }

    RVector RandomPosition() {
        std::uniform_real_distribution<float> coordinate(-50, 50);
        return {coordinate(random), coordinate(random), coordinate(random)};
    }

    std::shared_ptr<NetworkSceneObject> RandomObject() {
        std::vector<std::shared_ptr<NetworkSceneObject>> objects;
        controller->Scene()->GetSyncObjectEnumerator(objects);
        if (objects.empty()) {
            return nullptr;
        }
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)];
    }

    void RandomServerStep() {
        const int roll = std::uniform_int_distribution(0, 99)(random);
        if (roll < 8) {
            Transform transform(RandomPosition());
            transform.Rotation =
                RQuaternion::CreateFromYawPitchRoll(std::uniform_real_distribution<float>(-3, 3)(random), 0.3f, 0);
            const auto go = controller->Instantiate(1, &transform, roll == 0);
            go->AddBehaviour(std::make_shared<Health>());
        } else if (roll < 11) {
            if (const auto go = RandomObject()) {
                controller->DestroyObject(go->Id);
            }
        } else if (roll < 40) {
            if (const auto go = RandomObject()) {
                go->Transform.Position = RandomPosition();
                go->Transform.Scale = {1, 1.5f, 2};
            }
        }
        // Slow movers, which only the sum of their steps ever takes far.
        std::vector<std::shared_ptr<NetworkSceneObject>> objects;
        controller->Scene()->GetSyncObjectEnumerator(objects);
        for (const auto& go : objects) {
            if (go->Id % 3 == 0) {
                go->Transform.Position.X += 0.004f;
            }
        }
    }

    /// Each object's health is set by one client only, always upwards, so the server never returns to a value that
    /// a client's mispredicted copy would keep.
    void RandomClientStep(int index) {
        auto& peer = peers[index];
        if (!peer.joined || std::uniform_int_distribution(0, 9)(random) != 0) {
            return;
        }
        std::vector<std::shared_ptr<NetworkSceneObject>> objects;
        peer.controller->Scene()->GetSyncObjectEnumerator(objects);
        for (const auto& go : objects) {
            if (go->Id % static_cast<int>(peers.size()) == index) {
                peer.controller->ApplyAction(std::make_shared<SetHealth>(go->Id, ++counter));
                return;
            }
        }
    }

    [[nodiscard]] std::string Difference(const Peer& peer) const {
        const auto& live = *controller->Scene();
        const auto& view = *peer.controller->Scene();
        if (live.SyncObjectsCount() != view.SyncObjectsCount()) {
            return "counts " + std::to_string(live.SyncObjectsCount()) + " and " +
                   std::to_string(view.SyncObjectsCount());
        }
        for (const auto& [id, go] : live.SyncObjects()) {
            const auto seen = view.FindObject(id);
            if (!seen) {
                return "missing " + std::to_string(id);
            }
            const Transform& a = go->Transform;
            const Transform& b = seen->Transform;
            const float components[][2] = {{a.Position.X, b.Position.X}, {a.Position.Y, b.Position.Y},
                                           {a.Position.Z, b.Position.Z}, {a.Rotation.X, b.Rotation.X},
                                           {a.Rotation.Y, b.Rotation.Y}, {a.Rotation.Z, b.Rotation.Z},
                                           {a.Rotation.W, b.Rotation.W}, {a.Scale.X, b.Scale.X},
                                           {a.Scale.Y, b.Scale.Y},       {a.Scale.Z, b.Scale.Z}};
            for (const auto& pair : components) {
                if (std::abs(pair[0] - pair[1]) > kPrecision) {
                    return "transform of " + std::to_string(id) + ": " + a.ToString() + " and " + b.ToString();
                }
            }
            const auto health = go->TypedBehaviours()->Get<Health>();
            const auto seenHealth = seen->TypedBehaviours()->Get<Health>();
            if (!seenHealth || health->Value != seenHealth->Value) {
                return "health of " + std::to_string(id);
            }
        }
        return {};
    }

    /// The server changes its scene at random while clients come and go and act, then every client must come to
    /// the server's scene.
    void PlayAndConverge() {
        for (int frame = 0; frame < 900; ++frame) {
            RandomServerStep();
            for (int i = 0; i < static_cast<int>(peers.size()); ++i) {
                auto& peer = peers[i];
                // The first joins at once, the others late; the second leaves and comes back.
                if (!peer.joined && frame == i * 150) {
                    peer.client->Connect();
                    peer.joined = true;
                }
                if (i == 1 && frame == 500) {
                    peer.client->Disconnect();
                    peer.joined = false;
                }
                if (i == 1 && frame == 520) {
                    peer.client->Connect();
                    peer.joined = true;
                }
                RandomClientStep(i);
            }
            Frame();
        }
        ASSERT_GT(controller->Scene()->SyncObjectsCount(), 5);
        const bool converged = rig->PumpUntil([&] {
            Frame();
            return std::ranges::all_of(peers, [&](const Peer& peer) { return Difference(peer).empty(); });
        });
        for (const auto& peer : peers) {
            EXPECT_EQ(Difference(peer), "");
        }
        EXPECT_TRUE(converged);
    }

    std::unique_ptr<Network::TransportRig> rig;
    std::shared_ptr<Network::INetworkServer> server;
    std::shared_ptr<NetworkServerSceneController> controller;
    std::vector<Peer> peers;
    std::mt19937 random{17};
    int counter = 0;
};

TEST_P(SceneConvergenceTest, EveryClientEndsWithTheServersScene) {
    PlayAndConverge();
}

TEST_P(SceneConvergenceTest, ASlowObjectStillMovesOnTheClients) {
    peers[0].client->Connect();
    Transform start;
    const auto go = controller->Instantiate(1, &start);
    go->AddBehaviour(std::make_shared<Health>());
    for (int frame = 0; frame < 300; ++frame) {
        go->Transform.Position.X += 0.002f;
        Frame();
    }
    ASSERT_TRUE(rig->PumpUntil([&] {
        Frame();
        return Difference(peers[0]).empty();
    }));
    EXPECT_NEAR(peers[0].controller->Scene()->FindObject(go->Id)->Transform.Position.X, 0.6f, kPrecision);
}

// In process an update is delivered inside the server's send, so what a client does on hearing it reaches the
// server in the middle of its sync; it belongs to the next one, and must not be taken for sent.
TEST_P(SceneConvergenceTest, WhatAClientDoesOnAnUpdateReachesTheOthers) {
    peers[0].client->Connect();
    peers[1].client->Connect();
    Transform start;
    const auto go = controller->Instantiate(1, &start);
    go->AddBehaviour(std::make_shared<Health>());
    bool acted = false;
    const auto acting = peers[0].controller->ServerUpdated.Subscribe([&] {
        if (!acted && peers[0].controller->Scene()->FindObject(go->Id)) {
            acted = true;
            peers[0].controller->ApplyAction(std::make_shared<SetHealth>(go->Id, 42));
        }
    });
    ASSERT_TRUE(rig->PumpUntil([&] {
        Frame();
        const auto seen = peers[1].controller->Scene()->FindObject(go->Id);
        return acted && seen && seen->TypedBehaviours()->Get<Health>()->Value == 42;
    }));
}

// An object made after the last sync and gone before the next must not stay behind on a client that joined between.
TEST_P(SceneConvergenceTest, AClientJoiningBetweenSyncsKeepsNoGhosts) {
    peers[0].client->Connect();
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    Transform start;
    const auto go = controller->Instantiate(1, &start);
    go->AddBehaviour(std::make_shared<Health>());
    Frame();
    peers[1].client->Connect();
    controller->DestroyObject(go->Id);
    ASSERT_TRUE(rig->PumpUntil([&] {
        Frame();
        return Difference(peers[0]).empty() && Difference(peers[1]).empty() && controller->Scene()->ObjectsCount() == 0;
    }));
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(peers[1].controller->Scene()->ObjectsCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, SceneConvergenceTest,
                         testing::Values(Mode{"InProcess", false}, Mode{"InProcess", true}, Mode{"Tcp", false},
                                         Mode{"Tcp", true}),
                         [](const auto& info) { return info.param.Name(); });

// An update cut short on its way is dropped before the client's view sees any of it. Past it not even a whole update
// applies, since each is the change since the one before; the client joins again for the whole scene.
TEST_P(SceneConvergenceTest, ACutUpdateIsDroppedAndTheClientJoinsAgainForTheWholeScene) {
    const auto listener = rig->MakeClient();
    Network::RecordingReceiver updates;
    listener->RegisterReceiver(&updates);
    listener->Connect();
    for (int i = 0; i < 3; ++i) {
        Transform start(RandomPosition());
        controller->Instantiate(1, &start)->AddBehaviour(std::make_shared<Health>());
    }
    const auto update = [&]() -> const Network::ReceivedMessage* {
        for (const auto& message : updates.Messages) {
            if (message.Data.MessageType == SceneMsgType::UpdateSceneEvent && message.Body.size() > 40) {
                return &message;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(rig->PumpUntil([&] {
        Frame();
        return update() != nullptr;
    }));
    const IO::Bytes whole = update()->Body;
    auto& reader = *peers[2].controller;
    // Each cut is tried as the first update of a connection, which is a whole scene.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        reader.OnClientConnected();
        IO::SystemBinaryReader body(IO::Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_NO_THROW(reader.OnMessageReceived({SceneMsgType::UpdateSceneEvent}, body)) << cut << " bytes";
        EXPECT_EQ(reader.Scene()->SyncObjectsCount(), 0) << cut << " bytes";
    }
    EXPECT_EQ(reader.Dropped().Count(), whole.size());
    IO::SystemBinaryReader late(whole);
    reader.OnMessageReceived({SceneMsgType::UpdateSceneEvent}, late);
    EXPECT_EQ(reader.Scene()->SyncObjectsCount(), 0) << "an update after a lost one";
    EXPECT_TRUE(rig->PumpUntil([&] {
        Frame();
        return Difference(peers[2]).empty();
    })) << Difference(peers[2]);
    listener->Dispose();
}

/// The same over a link that delays, loses (and so sends again), reorders and cuts, on every transport.
class SceneFaultConvergenceTest : public SceneConvergenceTest {};

TEST_P(SceneFaultConvergenceTest, EveryClientEndsWithTheServersScene) {
    SCOPED_TRACE(testing::PrintToString(GetParam()));
    PlayAndConverge();
}

INSTANTIATE_TEST_SUITE_P(, SceneFaultConvergenceTest, testing::ValuesIn([] {
                             std::vector<Mode> modes;
                             for (const auto& kind : Network::FaultyTransports(Network::WholeFaultSchedules())) {
                                 modes.push_back({kind.Transport.Name, true, kind.Schedule});
                             }
                             return modes;
                         }()),
                         [](const auto& info) { return info.param.Name(); });

/// Over a link that damages messages, what cannot be read is dropped where it lands and nothing leaves an update.
class SceneDamageTest : public SceneConvergenceTest {};

TEST_P(SceneDamageTest, BrokenUpdatesAndActionsAreDroppedAndCounted) {
    SCOPED_TRACE(testing::PrintToString(GetParam()));
    for (auto& peer : peers) {
        peer.client->Connect();
        peer.joined = true;
    }
    const auto dropped = [&] {
        std::uint64_t count = controller->Dropped().Count();
        for (const auto& peer : peers) {
            count += peer.controller->Dropped().Count();
        }
        return count;
    };
    const auto& link = static_cast<Network::FaultRig&>(*rig).Link();
    // Over real sockets on a busy machine little may pass in a given number of frames: play until the link has damaged
    // something and a reader has dropped it, within a bound that still ends a run where that never happens.
    for (int frame = 0; frame < 600 || (frame < 6000 && (link.Damaged == 0 || dropped() == 0)); ++frame) {
        RandomServerStep();
        for (int i = 0; i < static_cast<int>(peers.size()); ++i) {
            RandomClientStep(i);
        }
        Frame();
    }
    EXPECT_GT(link.Damaged, 0);
    EXPECT_GT(dropped(), 0u);
}

// Each update is the change since the one before, so a client that had to drop one would keep what it missed for good.
// It comes back to the server's scene once the link is whole again. Damage is cut short only here: a changed byte may
// still read as another update, and nothing in an update shows it. The clients do nothing of their own meanwhile: a
// prediction whose action the server never read stays, as any misprediction does until the server changes that value.
TEST_P(SceneDamageTest, AClientThatDroppedAnUpdateComesBackToTheServersScene) {
    SCOPED_TRACE(testing::PrintToString(GetParam()));
    auto& link = static_cast<Network::FaultRig&>(*rig).Link();
    link.Schedule().Change = 0;
    for (auto& peer : peers) {
        peer.client->Connect();
        peer.joined = true;
    }
    const auto clientsDropped = [&] {
        return std::ranges::count_if(peers, [](const Peer& peer) { return peer.controller->Dropped().Count() > 0; });
    };
    for (int frame = 0; frame < 600 || (frame < 6000 && clientsDropped() == 0); ++frame) {
        RandomServerStep();
        Frame();
    }
    ASSERT_GT(clientsDropped(), 0);

    link.Schedule().Corrupt = 0;
    for (int frame = 0; frame < 300; ++frame) {
        RandomServerStep();
        Frame();
    }
    const bool converged = rig->PumpUntil([&] {
        Frame();
        return std::ranges::all_of(peers, [&](const Peer& peer) { return Difference(peer).empty(); });
    });
    for (const auto& peer : peers) {
        EXPECT_EQ(Difference(peer), "") << "client " << &peer - peers.data();
    }
    EXPECT_TRUE(converged);
}

INSTANTIATE_TEST_SUITE_P(, SceneDamageTest, testing::ValuesIn([] {
                             std::vector<Mode> modes;
                             for (const auto& schedule : Network::FaultSchedules()) {
                                 if (schedule.Damages()) {
                                     for (const auto& kind : Network::FaultyTransports({schedule})) {
                                         modes.push_back({kind.Transport.Name, true, kind.Schedule});
                                     }
                                 }
                             }
                             return modes;
                         }()),
                         [](const auto& info) { return info.param.Name(); });

} // namespace
} // namespace Orvane::Multiplayer
