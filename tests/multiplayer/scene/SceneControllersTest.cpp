/*
 * Drives a server scene controller and a client one over an in-process transport and checks the
 * exact bytes, clock values and action counts they exchange. The server fixture joins recording
 * clients to a running controller, so most tests change the scene, advance the clock by hand or
 * send directly, then inspect the last update a client received. The client fixture builds on it
 * with a separate client controller, which tests either connect to that server or feed with
 * hand-made update bodies. Delivery happens inside the sending call, so results are checked right
 * after it without waiting.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using IO::Bytes;
using Testing::AppendInt;
using testing::ElementsAre;
using Testing::Health;
using Testing::SetHealth;
using Testing::Written;

// Serves both as the message type of an action sent alone and as the single byte in front of an
// action packed into an update. Both ends of a test must register SetHealth under the same value.
constexpr std::uint8_t kSetHealth = 20;

/// A client that only records what reaches it.
struct Listener {
    std::shared_ptr<Network::LocalNetworkClient> client;
    // The receiver lives on the heap because the client is given its raw address, which must stay
    // the same when a Listener is moved.
    std::unique_ptr<Network::RecordingReceiver> inbox = std::make_unique<Network::RecordingReceiver>();

    // Builds a new vector of copies at each call. A reference into the result is good only within
    // the same expression, so callers that need a message for longer copy it.
    std::vector<Network::ReceivedMessage> Updates() const {
        std::vector<Network::ReceivedMessage> updates;
        for (const auto& message : inbox->Messages) {
            if (message.Data.MessageType == SceneMsgType::UpdateSceneEvent) {
                updates.push_back(message);
            }
        }
        return updates;
    }
};

/// What follows the diff of an update against an empty scene: its header and the actions.
UpdateSceneEvent HeaderOfEmptyUpdate(const Bytes& body) {
    // The diff of an empty scene takes 20 bytes, so the header starts at offset 20. The body must
    // be at least that long, and the scene must really be empty, or the header would be read from
    // the middle of the diff. The action count and actions behind the header are left unread.
    IO::SystemBinaryReader reader(Bytes(body.begin() + 20, body.end()));
    UpdateSceneEvent header;
    header.Deserialize(reader);
    return header;
}

class ServerSceneControllerTest : public testing::Test {
protected:
    void SetUp() override {
        controller = std::make_shared<NetworkServerSceneController>(transport, context);
        transport->Start();
        // Connect hands out references into this vector, and tests hold two of them at once.
        // Reserving room for eight keeps them valid while more clients join; the largest test here
        // joins seven. A test that needs more than eight must raise this first.
        listeners.reserve(8);
    }

    Listener& Connect() {
        auto& listener = listeners.emplace_back();
        listener.client = std::make_shared<Network::LocalNetworkClient>(transport);
        // Registered before connecting, because the server sends the first update while the client
        // is still joining and it would otherwise go unrecorded.
        listener.client->RegisterReceiver(listener.inbox.get());
        listener.client->Connect();
        return listener;
    }

    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
    std::shared_ptr<NetworkServerSceneController> controller;
    std::vector<Listener> listeners;
};

// The total is 20 bytes of empty diff, 8 of update header and 4 of action count.
TEST_F(ServerSceneControllerTest, TheFirstUpdateOfAnEmptySceneIs32Bytes) {
    EXPECT_EQ(Written([](IO::IWriter& w) { ConnectEvent().Serialize(w); }).size(), 4u);
    EXPECT_EQ(Written([](IO::IWriter& w) { UpdateSceneEvent().Serialize(w); }).size(), 8u);
    EXPECT_EQ(Written([](IO::IWriter& w) { UpdateSceneAckEvent().Serialize(w); }).size(), 4u);

    const auto& listener = Connect();
    ASSERT_EQ(listener.Updates().size(), 1u);
    Bytes expected(20, 0);
    // The three integers are the timestamp, the last action and the action count. A float of 0 has
    // the same four zero bytes as an integer 0, so AppendInt can stand for the timestamp too. The
    // last action is 0 in this joining update, while a later sync without prediction carries -1.
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    EXPECT_EQ(listener.Updates()[0].Body, expected);
}

TEST_F(ServerSceneControllerTest, RecordsAreTheirFieldsInOrder) {
    ConnectEvent connect;
    connect.Timestamp = 1.5f;
    UpdateSceneEvent update;
    update.Timestamp = 0.25f;
    update.LastAction = -1;
    UpdateSceneAckEvent ack;
    ack.Timestamp = 2;
    const struct {
        // A reference, so that rows of different event types fit in one table. The events above
        // must outlive the rows.
        const IO::INetworkShareable& record;
        Bytes bytes;
    } rows[] = {
        {connect, {0x00, 0x00, 0xC0, 0x3F}},
        {update, {0x00, 0x00, 0x80, 0x3E, 0xFF, 0xFF, 0xFF, 0xFF}},
        {ack, {0x00, 0x00, 0x00, 0x40}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Written([&](IO::IWriter& w) { row.record.Serialize(w); }), row.bytes);
    }
    UpdateSceneEvent read;
    IO::SystemBinaryReader reader(rows[1].bytes);
    read.Deserialize(reader);
    EXPECT_EQ(read.Timestamp, 0.25f);
    EXPECT_EQ(read.LastAction, -1);
}

// The synced actions follow the diff and the header, each behind its code.
TEST_F(ServerSceneControllerTest, AnUpdateCarriesTheSyncedActionsAfterItsHeader) {
    // The handler does nothing because only the bytes matter here; the registration is what ties
    // SetHealth to its code.
    controller->RegisterAction<SetHealth>(kSetHealth, [](NetworkSceneMemento&, const SetHealth&) {});
    const auto& listener = Connect();
    controller->ApplyAction(std::make_shared<SetHealth>(2, 7));
    // Sends at once, without waiting for the sync interval. Update was never called, so the clock
    // and the expected timestamp are still 0.
    controller->SyncController()->SendScene();
    Bytes expected(20, 0);
    AppendInt(expected, 0);
    // Without prediction the server confirms no action numbers, which it tells clients with -1.
    AppendInt(expected, -1);
    AppendInt(expected, 1);
    expected.push_back(kSetHealth);
    AppendInt(expected, 2);
    AppendInt(expected, 7);
    EXPECT_EQ(listener.Updates().back().Body, expected);
}

// Steps of 0.02 bring the clock to 0.02, 0.04 and 0.06 without a send, and the fourth, at 0.08,
// sends. The header then carries the clock at the time of sending, 0.08, and not a multiple of the
// interval.
TEST_F(ServerSceneControllerTest, ASyncGoesOutOnceTheIntervalHasPassed) {
    const auto& listener = Connect();
    std::vector<bool> sent;
    for (int i = 0; i < 4; ++i) {
        const auto before = listener.Updates().size();
        controller->Update(0.02f);
        sent.push_back(listener.Updates().size() > before);
    }
    EXPECT_THAT(sent, ElementsAre(false, false, false, true));
    const auto header = HeaderOfEmptyUpdate(listener.Updates().back().Body);
    EXPECT_NEAR(header.Timestamp, 0.08f, 1e-6);
    EXPECT_EQ(header.LastAction, -1);
}

TEST_F(ServerSceneControllerTest, WithPredictionEachClientHearsItsOwnActionCount) {
    // Prediction is set before the restart and before a client joins, so both connections are
    // served with it from their first update.
    controller->ServerConfig.EnablePrediction = true;
    controller->Restart(transport);
    controller->RegisterAction<SetHealth>(kSetHealth, [](NetworkSceneMemento&, const SetHealth&) {});
    auto& first = Connect();
    auto& second = Connect();
    for (int i = 0; i < 3; ++i) {
        first.client->SendMessage({.MessageType = kSetHealth}, SetHealth(2, i));
    }
    // Counted after both joins and the three actions, so that the one extra update can come only
    // from SendScene.
    const auto before = first.Updates().size();
    controller->SyncController()->SendScene();
    ASSERT_EQ(first.Updates().size(), before + 1);
    // The same sync goes to both clients with different headers: the first sent three actions and
    // hears 3, the second sent none and hears 0.
    EXPECT_EQ(HeaderOfEmptyUpdate(first.Updates().back().Body).LastAction, 3);
    EXPECT_EQ(HeaderOfEmptyUpdate(second.Updates().back().Body).LastAction, 0);
}

TEST_F(ServerSceneControllerTest, ReceivedActionsCarryTheLagOfTheirSender) {
    controller->BufferSize = 2;
    std::vector<NetworkSceneMemento> seen;
    controller->RegisterAction<SetHealth>(
        kSetHealth, [&](NetworkSceneMemento& memento, const SetHealth&) { seen.push_back(memento); });
    auto& listener = Connect();
    // The client has acknowledged nothing, so its lag is the whole clock: 0.5 - 0 = 0.5.
    controller->Update(0.5f);
    listener.client->SendMessage({.MessageType = kSetHealth}, SetHealth(2, 1));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ClientId, 1);
    EXPECT_FLOAT_EQ(seen[0].Delta, 0.5f);
    // The threshold grows with the buffer: two kept scenes at 0.07 each give 0.14.
    EXPECT_NEAR(seen[0].Threshold, 0.14f, 1e-6);
    EXPECT_EQ(seen[0].CurrentScene, controller->Scene());
    EXPECT_EQ(controller->Clients().Find(1)->LastReceivedAction, 1);
}

TEST_F(ServerSceneControllerTest, AnAcknowledgementPicksTheSendersSceneAndItsLag) {
    controller->BufferSize = 2;
    std::vector<float> deltas;
    controller->RegisterAction<SetHealth>(
        kSetHealth, [&](NetworkSceneMemento& memento, const SetHealth&) { deltas.push_back(memento.Delta); });
    auto& listener = Connect();
    controller->Update(0.07f);
    controller->Update(0.07f);
    UpdateSceneAckEvent ack;
    // The clock is at 0.14 after two syncs, so this acknowledges the one at 0.07 and leaves the
    // client one sync behind.
    ack.Timestamp = controller->SyncController()->LastUpdateTimestamp() - 0.07f;
    listener.client->SendMessage({.MessageType = SceneMsgType::UpdateSceneAckEvent}, ack);
    EXPECT_FLOAT_EQ(controller->Clients().Find(1)->LastAckTimestamp, ack.Timestamp);
    ASSERT_NE(controller->FindSceneMemento(1), nullptr);
    EXPECT_EQ(controller->FindSceneMemento(1), controller->GetSceneForTimestamp(ack.Timestamp));
    // No client has id 2, and an unknown client has no scene.
    EXPECT_EQ(controller->FindSceneMemento(2), nullptr);

    listener.client->SendMessage({.MessageType = kSetHealth}, SetHealth(2, 1));
    ASSERT_EQ(deltas.size(), 1u);
    // The lag now counts from the acknowledged time: 0.14 - 0.07 = 0.07.
    EXPECT_NEAR(deltas[0], 0.07f, 1e-5);
    // One acknowledgement and one action arrived, and only the action is counted. Counting both
    // would put the number sent to a predicting client ahead of its own actions.
    EXPECT_EQ(controller->Clients().Find(1)->LastReceivedAction, 1);
}

TEST_F(ServerSceneControllerTest, OldScenesAreFoundByTheNearestSync) {
    // Before the first sync there is no old scene to pick, so the live one is the answer.
    EXPECT_EQ(controller->GetSceneForTimestamp(3), controller->Scene());
    controller->BufferSize = 3;
    // One more object at every sync, so that a scene's count tells which sync it is.
    Transform at;
    for (int i = 0; i < 20; ++i) {
        // Added before the update, so the sync in that same update already has the object: the
        // sync of round n holds n objects.
        controller->Instantiate(1, &at);
        controller->Update(0.07f);
    }
    const float latest = controller->SyncController()->LastUpdateTimestamp();
    const struct {
        float before;
        // How many syncs back the scene should be, or -1 for none. With syncs 0.07 apart, 0.15 is
        // nearest to 0.14 and so gives 2, where 20 - 2 = 18 objects are expected. 0.28 lies beyond
        // the three kept scenes and gives null, while a time 0.05 ahead of the latest sync still
        // gives the latest.
        int index;
    } rows[] = {{0, 0}, {0.07f, 1}, {0.15f, 2}, {0.28f, -1}, {-0.05f, 0}};
    for (const auto& row : rows) {
        const auto scene = controller->GetSceneForTimestamp(latest - row.before);
        if (row.index < 0) {
            EXPECT_EQ(scene, nullptr) << row.before;
        } else {
            ASSERT_NE(scene, nullptr) << row.before;
            // An old scene must be a copy, or later changes to the live scene would alter the
            // past.
            EXPECT_NE(scene, controller->Scene());
            EXPECT_EQ(scene->ObjectsCount(), 20 - row.index) << row.before;
        }
    }
}

// A client's joining sends a sync of its own, which the ring of old scenes counts like any other.
TEST_F(ServerSceneControllerTest, TheSyncOfAJoiningClientIsKeptInTheRing) {
    controller->BufferSize = 3;
    controller->Update(0.07f);
    Transform at;
    controller->Instantiate(1, &at);
    // Long enough for the new object to join the scene but too short for a sync, so the sync that
    // first holds it is the one Connect causes at 0.08.
    controller->Update(0.01f);
    Connect();
    const auto latest = controller->GetSceneForTimestamp(controller->Timestamp());
    const auto before = controller->GetSceneForTimestamp(controller->Timestamp() - 0.07f);
    ASSERT_NE(latest, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(latest->ObjectsCount(), 1);
    EXPECT_EQ(before->ObjectsCount(), 0);
}

TEST_F(ServerSceneControllerTest, AnActionNotSyncedGoesOutAtOnceAndASyncedOneWithTheNextUpdate) {
    std::vector<int> applied;
    controller->RegisterAction<SetHealth>(
        kSetHealth, [&](NetworkSceneMemento&, const SetHealth& a) { applied.push_back(a.Value); });
    const auto& listener = Connect();
    const auto before = listener.inbox->Messages.size();
    // Both actions are applied on the server at once, in call order. They differ in how they
    // travel: the first is sent on its own, the second waits for the next update.
    controller->ApplyAction({.Synced = false, .Unreliable = true}, std::make_shared<SetHealth>(2, 7));
    controller->ApplyAction(std::make_shared<SetHealth>(2, 8));
    EXPECT_THAT(applied, ElementsAre(7, 8));
    ASSERT_EQ(listener.inbox->Messages.size(), before + 1);
    // This refers into the recorded list, so it is checked before SendScene adds to that list.
    const auto& alone = listener.inbox->Messages.back();
    EXPECT_EQ(alone.Data.MessageType, kSetHealth);
    EXPECT_TRUE(alone.Data.Unreliable);
    // Object 2 and value 7, with no code in front, since the message type already carries it.
    EXPECT_EQ(alone.Body, Bytes({2, 0, 0, 0, 7, 0, 0, 0}));

    controller->SyncController()->SendScene();
    const auto update = listener.Updates().back();
    EXPECT_FALSE(update.Data.Unreliable);
    // The tail is the action count, the code, object 2 and value 8, or 4 + 1 + 4 + 4 = 13 bytes. A
    // count of 1 shows that the action sent alone is not repeated in the update.
    EXPECT_EQ(Bytes(update.Body.end() - 13, update.Body.end()),
              Bytes({1, 0, 0, 0, kSetHealth, 2, 0, 0, 0, 8, 0, 0, 0}));
}

// Without a record of the sender there is no acknowledged scene to compensate against, and nothing is counted.
TEST_F(ServerSceneControllerTest, AnActionFromAnUnknownSenderHasNoLag) {
    std::vector<NetworkSceneMemento> seen;
    controller->RegisterAction<SetHealth>(
        kSetHealth, [&](NetworkSceneMemento& memento, const SetHealth&) { seen.push_back(memento); });
    Connect();
    controller->Update(0.5f);
    IO::SystemBinaryReader reader(Written([](IO::IWriter& w) { SetHealth(2, 1).Serialize(w); }));
    // Handed straight to the controller, because a client that really connected would have a
    // record. The clock stands at 0.5, so a delta of 0 shows that no lag is worked out for id 9.
    controller->OnMessageReceived({.MessageType = kSetHealth, .ClientIds = {{9}}}, reader);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].OldScene, nullptr);
    EXPECT_EQ(seen[0].Delta, 0);
    EXPECT_EQ(seen[0].ClientId, 9);
    EXPECT_EQ(seen[0].Threshold, 0);
    EXPECT_EQ(controller->Clients().Find(1)->LastReceivedAction, 0);
}

TEST_F(ServerSceneControllerTest, TheMatchEndPausesForGoodAndAFullServerStillServes) {
    int asked = 0;
    // Answers true only the first time it is asked, so a controller that resumed on a later false
    // would be caught.
    controller->HasMatchFinished = [&] { return ++asked == 1; };
    controller->Update(0.1f);
    controller->Update(0.1f);
    EXPECT_TRUE(controller->Paused);
    // The second update must not move the clock, which stays at the 0.1 of the first.
    EXPECT_FLOAT_EQ(controller->Timestamp(), 0.1f);

    std::vector<bool> full;
    for (int i = 0; i < 7; ++i) {
        Connect();
        full.push_back(controller->Full());
    }
    // Full turns true with the sixth client, yet it is only a report: the seventh still joins, is
    // counted and gets its first update, even though the match is paused.
    EXPECT_THAT(full, ElementsAre(false, false, false, false, false, true, true));
    EXPECT_EQ(controller->PlayerCount(), 7);
    EXPECT_EQ(listeners.back().Updates().size(), 1u);
}

// Restarting a running server gets its start announced again, which must find a scene to clear.
TEST_F(ServerSceneControllerTest, RestartOnARunningServerStartsAFreshScene) {
    Transform at;
    controller->Instantiate(1, &at);
    controller->Update(0.1f);
    controller->Restart(transport);
    EXPECT_EQ(controller->Scene()->ObjectsCount(), 0);
    // Ids begin again as well. The first object of a fresh scene gets 2, the same id the object
    // before the restart had.
    EXPECT_EQ(controller->Instantiate(1, &at)->Id, 2);
}

TEST_F(ServerSceneControllerTest, ObjectsDestroyedBeforeTheyJoinNeverJoin) {
    Transform at;
    const auto go = controller->Instantiate(1, &at);
    controller->DestroyObject(go->Id);
    // An id that was never given out is ignored.
    controller->DestroyObject(99);
    controller->Update(0.1f);
    EXPECT_EQ(controller->Scene()->ObjectsCount(), 0);
}

TEST_F(ServerSceneControllerTest, LateUpdatesFollowTheirBehaviourUntilItsObjectGoes) {
    struct Late : NetworkBehaviour, ILateUpdateable {
        int calls = 0;
        void LateUpdate(float) override { ++calls; }
        std::shared_ptr<INetworkBehaviour> Clone() override { return nullptr; }
    };
    Transform at;
    const auto go = controller->Instantiate(1, &at);
    // The test keeps its own pointer, so the count can still be read after the object is
    // destroyed.
    const auto late = std::make_shared<Late>();
    go->AddBehaviour(late);
    controller->Update(0.01f);
    controller->Update(0.01f);
    controller->DestroyObject(go->Id);
    controller->Update(0.01f);
    // Three updates ran, but the last came after the object was destroyed and adds no call.
    EXPECT_EQ(late->calls, 2);
}

class ClientSceneControllerTest : public ServerSceneControllerTest {
protected:
    void SetUp() override {
        ServerSceneControllerTest::SetUp();
        client = std::make_shared<Network::LocalNetworkClient>(transport);
        // The client gets a context of its own, so its scene is separate from the server's and
        // changes only through what it receives or applies itself. It is not connected here; tests
        // that need the server connect it themselves.
        ctrl = std::make_shared<NetworkClientSceneController>(client, std::make_shared<NetworkSceneContext>(), true);
        ctrl->RegisterAction<SetHealth>(
            kSetHealth, [this](NetworkSceneMemento&, const SetHealth& a) { applied.push_back(a.Value); });
    }

    // Hands the controller an empty update that confirms actions up to lastAction, without a
    // server. The body is 20 bytes of diff, 4 of timestamp, then the last action and an action
    // count of 0: 32 in all.
    void Update(int lastAction) {
        Bytes body(20, 0);
        body.resize(24);
        AppendInt(body, lastAction);
        AppendInt(body, 0);
        IO::SystemBinaryReader reader(body);
        ctrl->OnMessageReceived({.MessageType = SceneMsgType::UpdateSceneEvent}, reader);
    }

    std::shared_ptr<Network::LocalNetworkClient> client;
    std::shared_ptr<NetworkClientSceneController> ctrl;
    std::vector<int> applied;
};

TEST_F(ClientSceneControllerTest, ConfirmedActionsAreDroppedAndTheRestAppliedAgain) {
    for (int i = 1; i <= 6; ++i) {
        ctrl->ApplyAction(std::make_shared<SetHealth>(2, i));
    }
    // The six actions are numbered from 1 in the order applied, so 2 confirms the first two and
    // leaves 3 to 6 pending.
    Update(2);
    applied.clear();
    Update(5);
    EXPECT_THAT(applied, ElementsAre(6));
    EXPECT_EQ(ctrl->PendingActions().size(), 1u);

    ctrl->ApplyAction(std::make_shared<SetHealth>(2, 7));
    applied.clear();
    // A number below one already confirmed brings nothing back: 1 to 5 stay dropped, and the
    // pending 6 and 7 are applied again on top of the update.
    Update(4);
    EXPECT_THAT(applied, ElementsAre(6, 7));
    applied.clear();
    // With -1 the server confirms nothing by number, so holding actions back for a confirmation
    // would keep them for good. They are applied one last time and then forgotten.
    Update(-1);
    EXPECT_THAT(applied, ElementsAre(6, 7));
    EXPECT_TRUE(ctrl->PendingActions().empty());
}

// The server counts a new connection's actions from nothing, so old ones would be confirmed by the wrong numbers.
TEST_F(ClientSceneControllerTest, AReconnectionEndsTheObjectsAndDropsUnconfirmedActions) {
    controller->RegisterObjectSerializer<Health>(5, std::make_shared<Testing::HealthSerializer<Health>>());
    ctrl->RegisterObjectParser<Health>(5, std::make_shared<Testing::HealthParser<Health>>());
    Transform at;
    controller->Instantiate(1, &at)->AddBehaviour(std::make_shared<Health>());
    controller->Update(0.1f);
    // The object joined the server's scene in the update above, so the first update of this
    // connection already brings it.
    client->Connect();
    // Kept from before the reconnection, since afterwards id 2 must name a different object on the
    // client.
    const auto seen = ctrl->Scene()->FindObject(2);
    ASSERT_NE(seen, nullptr);
    const auto health = seen->Behaviours()->Get<Health>();
    ctrl->ApplyAction(std::make_shared<SetHealth>(2, 9));

    client->Disconnect();
    client->Connect();

    EXPECT_EQ(health->Destroys, 1);
    EXPECT_TRUE(ctrl->PendingActions().empty());
    EXPECT_NE(ctrl->Scene()->FindObject(2), seen);
    EXPECT_NE(ctrl->Scene()->FindObject(2), nullptr);
}

TEST_F(ClientSceneControllerTest, AfterDisposalUpdatesChangeNothing) {
    client->Connect();
    Transform at;
    controller->Instantiate(1, &at);
    // The client stays connected, so the server's next update still reaches it. The disposed
    // controller, which has no scene any more, must ignore it.
    ctrl->Dispose();
    controller->Update(0.1f);
    EXPECT_EQ(ctrl->Scene(), nullptr);
}

TEST_F(ClientSceneControllerTest, ActionsTravelWithoutTheirCodeAndAreRefusedOnceUnregistered) {
    Network::RecordingReceiver inbox;
    transport->RegisterReceiver(&inbox);
    client->Connect();
    ctrl->Actions()->SendAction(SetHealth(2, 3), false);
    ASSERT_EQ(inbox.Messages.size(), 1u);
    EXPECT_EQ(inbox.Messages[0].Data.MessageType, kSetHealth);
    // Sent alone, the action is just its two integers, 8 bytes. SerializeAction puts the code in
    // front for packing into an update, which makes 9.
    EXPECT_EQ(inbox.Messages[0].Body.size(), 8u);
    EXPECT_EQ(Written([&](IO::IWriter& w) { ctrl->Actions()->SerializeAction(SetHealth(2, 3), w); }).size(), 9u);

    // A memento made from a scene alone takes that scene as its old one too, with a threshold of
    // 1.
    NetworkSceneMemento local(ctrl->Scene());
    EXPECT_EQ(local.OldScene, ctrl->Scene());
    EXPECT_EQ(local.Threshold, 1);
    ctrl->UnregisterAction<SetHealth>();
    EXPECT_FALSE(ctrl->Actions()->SendAction(SetHealth(2, 3), false));
    // The message recorded earlier is played back: the same bytes are refused once the action has
    // no registration. The refused send must also leave nothing on the wire, so the inbox still
    // holds one message.
    IO::SystemBinaryReader reader(inbox.Messages[0].Body);
    EXPECT_FALSE(ctrl->Actions()->ApplyActionReceived(inbox.Messages[0].Data, reader));
    EXPECT_EQ(inbox.Messages.size(), 1u);
}

TEST_F(ClientSceneControllerTest, AHandlerObjectTakesTheActionsOfItsCode) {
    struct Recorder : NetworkActionProcessor::Handler<SetHealth> {
        std::vector<int> values;
        // Starts at a value the test does not expect, so that the 0 checked below must have been
        // written by Handle.
        std::uint8_t client = 99;
        void Handle(NetworkSceneMemento* const& memento, const SetHealth& action) override {
            values.push_back(action.Value);
            client = memento->ClientId;
        }
    };
    // The fixture registered a lambda for the same action. It is removed first, and applied
    // staying empty shows that only the new handler ran.
    ctrl->UnregisterAction<SetHealth>();
    const auto recorder = std::make_shared<Recorder>();
    ctrl->RegisterAction<SetHealth>(kSetHealth, recorder);
    IO::SystemBinaryReader reader(Written([](IO::IWriter& w) { SetHealth(2, 5).Serialize(w); }));
    EXPECT_TRUE(ctrl->Actions()->ApplyActionReceived({.MessageType = kSetHealth}, reader));
    EXPECT_THAT(recorder->values, ElementsAre(5));
    EXPECT_EQ(recorder->client, 0);
    EXPECT_TRUE(applied.empty());
}

TEST(NetworkSceneActionProcessorTest, SelfApplyingActionsNeedDerivedDispatch) {
    struct Count : IStateAppliable<NetworkSceneMemento> {
        void Apply(NetworkSceneMemento& memento) const override { ++memento.ClientId; }
    };
    NetworkSceneActionProcessor processor;
    // A null scene is enough, as Count touches only ClientId.
    NetworkSceneMemento memento(nullptr);
    // No handler is registered for Count, so without derived support Process refuses it and leaves
    // the memento alone. The final ClientId of 1 confirms that only the second call applied it.
    EXPECT_FALSE(processor.Process(&memento, Count()));
    processor.DerivedEventSupport = true;
    EXPECT_TRUE(processor.Process(&memento, Count()));
    EXPECT_EQ(memento.ClientId, 1);
}

} // namespace
} // namespace Orvane::Multiplayer
