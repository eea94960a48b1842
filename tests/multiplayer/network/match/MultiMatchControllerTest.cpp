/*
 * Checks that one server can host several matches, each with its own logic object, its own clients
 * and a sender confined to them. A client joins by sending a MatchConnectMessage under
 * ConnectType; the first to name a match makes the controller ask the factory for its logic, and
 * the client's later messages go there. The match ends when its last client leaves or the server
 * stops. The matches write into one log under their ids, and the factory keeps the objects it made
 * so that tests can look inside them.
 */
#include "multiplayer/network/match/MultiMatchController.h"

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
using testing::IsEmpty;

// The controller and Join must use the same type, since it marks a message as a request to join.
constexpr std::uint8_t ConnectType = 50;

/// The logic of one match: it logs what it hears, keeps the bodies, and can send through its sender.
class MatchLogic : public ServerRecorder, public RecordingReceiver {
public:
    MatchLogic(std::vector<std::string>& shared, const std::string& id, std::shared_ptr<INetworkMessageSender> sender)
        : ServerRecorder(shared, id), sender(std::move(sender)) {}

    std::shared_ptr<INetworkMessageSender> sender;
};

class MatchFactory : public INetworkMatchDelegateFactory {
public:
    explicit MatchFactory(std::vector<std::string>& log) : m_log(log) {}

    std::shared_ptr<Support::Object> Create(const std::string& matchId,
                                            std::shared_ptr<INetworkMessageSender> sender) override {
        auto logic = std::make_shared<MatchLogic>(m_log, matchId, std::move(sender));
        // A match that is started again under the same id replaces the earlier entry, so a test
        // that needs the old object must hold it itself.
        made[matchId] = logic;
        // The controller gets the object through its ServerRecorder side alone, yet messages must
        // also reach its RecordingReceiver side, so that side has to be found from this one
        // pointer.
        return std::static_pointer_cast<ServerRecorder>(logic);
    }

    std::map<std::string, std::shared_ptr<MatchLogic>> made;

private:
    std::vector<std::string>& m_log;
};

class MultiMatchControllerTest : public testing::Test {
protected:
    // The controller, a member, is already in place when the server starts and the clients
    // connect. They get ids in turn, so clients[i] has id i + 1.
    MultiMatchControllerTest() {
        server->Start();
        for (int i = 0; i < 3; ++i) {
            auto& client = *clients.emplace_back(std::make_shared<LocalNetworkClient>(server));
            client.RegisterReceiver(inboxes.emplace_back(std::make_unique<RecordingReceiver>()).get());
            client.Connect();
        }
    }

    // Takes an index into clients, not a network id: Join(0, "A") shows up in the log as "A:
    // connected 1".
    void Join(int client, const std::string& match) {
        MatchConnectMessage connect;
        connect.MatchId = match;
        clients[client]->SendMessage({ConnectType}, connect);
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::shared_ptr<LocalNetworkServer> server = std::make_shared<LocalNetworkServer>();
    std::shared_ptr<MatchFactory> factory = std::make_shared<MatchFactory>(log);
    // Declared after the server and the factory because members are initialised in that order and
    // it needs both.
    MultiMatchController controller{server, factory, ConnectType};
    std::vector<std::shared_ptr<LocalNetworkClient>> clients;
    std::vector<std::unique_ptr<RecordingReceiver>> inboxes;
};

TEST_F(MultiMatchControllerTest, ClientsAreGroupedByTheMatchTheyName) {
    Join(0, "A");
    Join(1, "A");
    Join(2, "B");
    EXPECT_EQ(factory->made.size(), 2U);
    // The second client to name A finds the match running, so "A: started" appears once.
    EXPECT_THAT(TakeLog(),
                ElementsAre("A: started", "A: connected 1", "A: connected 2", "B: started", "B: connected 3"));

    NetworkMessageSenderExtensions::SendMessage(*clients[2], {7}, Bytes{1});
    EXPECT_THAT(TakeLog(), ElementsAre("B: message 7 from 3")) << "once, though the server calls two paths";
    EXPECT_EQ(factory->made["B"]->Messages.at(0).Body, Bytes{1});
    EXPECT_THAT(factory->made["A"]->Messages, IsEmpty());
}

TEST_F(MultiMatchControllerTest, AMatchSendsToItsOwnClientsOnly) {
    Join(0, "A");
    Join(1, "A");
    Join(2, "B");
    // An empty id list means everybody on a plain server; through a match's sender it means the
    // clients of that match, here 1 and 2.
    NetworkMessageSenderExtensions::SendMessage(*factory->made["A"]->sender, {8, false, Bytes{}}, Bytes{2});
    EXPECT_EQ(inboxes[0]->Messages.size(), 1U);
    EXPECT_EQ(inboxes[1]->Messages.size(), 1U);
    EXPECT_THAT(inboxes[2]->Messages, IsEmpty());
}

TEST_F(MultiMatchControllerTest, AMatchEndsWithItsLastClientAndThenReachesNobody) {
    Join(0, "A");
    Join(1, "A");
    Join(2, "B");
    // Keeps the logic and its sender usable after the match has ended.
    const auto a = factory->made["A"];
    TakeLog();

    clients[0]->Disconnect();
    EXPECT_THAT(TakeLog(), ElementsAre("A: disconnected 1"));
    clients[1]->Disconnect();
    EXPECT_THAT(TakeLog(), ElementsAre("A: disconnected 2", "A: stopped"));
    EXPECT_EQ(controller.GetMatch("A"), nullptr);

    // Client 3 is still connected to the server, so a sender that fell back to everybody would
    // reach it.
    NetworkMessageSenderExtensions::SendMessage(*a->sender, Bytes{3});
    EXPECT_THAT(inboxes[2]->Messages, IsEmpty()) << "an ended match must not reach the others";
    // Naming an ended match starts a fresh one, with a new logic object.
    Join(2, "A");
    EXPECT_NE(factory->made["A"], a);
}

// Client 1 is in both matches. A loses its only client and stops, while B goes on with client 2.
TEST_F(MultiMatchControllerTest, ALeavingClientLeavesEveryMatchItJoined) {
    Join(0, "A");
    Join(0, "B");
    Join(1, "B");
    TakeLog();
    clients[0]->Disconnect();
    EXPECT_THAT(TakeLog(), ElementsAre("A: disconnected 1", "A: stopped", "B: disconnected 1"));
    EXPECT_THAT(controller.GetMatch("B")->ClientIds, ElementsAre(2));
}

TEST_F(MultiMatchControllerTest, StoppingTheServerEndsEveryMatch) {
    Join(0, "A");
    Join(2, "B");
    // Client 2 has joined no match, so its message has no logic to go to and must simply pass
    // without an exception.
    NetworkMessageSenderExtensions::SendMessage(*clients[1], {7}, Bytes{1});
    TakeLog();
    server->Stop();
    EXPECT_EQ(controller.MatchCount(), 0U);
    // Other entries, such as disconnections, may appear as well, and the order of the two matches
    // is left open.
    EXPECT_THAT(TakeLog(), testing::IsSupersetOf({"A: stopped", "B: stopped"}));
}

} // namespace
} // namespace Orvane::Network
