#include "framework/social/donations/DonationsManager.h"

#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Action = DonationsManager::ActionType;
using Attributes::AttrDic;
using Testing::Json;

TEST(ItemRequestTest, CollectsNoMoreThanWasGivenAndNotYetCollected) {
    ItemRequest request;
    request.AddContribution(9, 5);
    request.SetCollected(9, 2);
    request.CollectContribution(9, 10);
    EXPECT_EQ(request.GetCollectedBy(9), 5);
    request.AddContribution(9, 4);
    request.CollectContribution(9, 1);
    EXPECT_EQ(request.GetCollectedBy(9), 6);
    EXPECT_EQ(request.TotalCollectedAmount(), 6);
    request.CollectContribution(8, 3);
    EXPECT_EQ(request.GetCollectedBy(8), 0);
    EXPECT_EQ(request.TotalReceivedAmount(), 9);
}

class DonationsManagerTest : public Testing::HostTest {
protected:
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<DonationsManager> donations = std::make_shared<DonationsManager>();
    std::vector<Action> actions;
    Support::Subscription listening =
        donations->DonationsSignal.Subscribe([this](Action action, const AttrDic&) { actions.push_back(action); });

    DonationsManagerTest() { donations->Setup(connection); }

    /// The local player (7) asks for item 1 as "a"; player 8 asks for item 2 as "a" and item 3 as "b".
    void Join() {
        connection->Join(Json(R"({'donations': {'stats': {'end_cooldown_ts': 1700000100}, 'donations': [
            {'requester_id': 7, 'donation_id': 'r1', 'item_id': 1, 'amount': 10, 'type': 'a', 'created_at': 5,
             'contributions': [{'contributor_id': 9, 'amount_contributed': 3, 'amount_collected': 1},
                               {'contributor_id': 9, 'amount_contributed': 2, 'amount_collected': 1}]},
            {'requester_id': 8, 'donation_id': 'r2', 'item_id': 2, 'amount': 4, 'type': 'a'},
            {'requester_id': 8, 'donation_id': 'r3', 'item_id': 3, 'amount': 4, 'type': 'b'}]}})")
                             .AsDic());
    }

    [[nodiscard]] std::vector<std::string> Held() const {
        std::vector<std::string> ids;
        for (const auto& request : donations->ItemsRequests()) {
            ids.push_back(request->RequestUuid);
        }
        return ids;
    }
};

TEST_F(DonationsManagerTest, AJoinLoadsRequestsWithTheirContributions) {
    Join();
    ASSERT_TRUE(donations->IsLoggedIn());
    EXPECT_EQ(donations->EndCooldownTs().count(), 1700000100);
    EXPECT_EQ(donations->NumRequests(), 3);
    EXPECT_EQ(donations->NumDonations(), 2);
    const auto own = donations->GetItemRequest(7, "r1");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetContributedBy(9), 5);
    EXPECT_EQ(own->GetCollectedBy(9), 1);
    EXPECT_EQ(own->TotalCollectedAmount(), 2);
    EXPECT_EQ(own->Timestamp.count(), 5);
    connection->Join(AttrDic());
    EXPECT_FALSE(donations->IsLoggedIn());
    EXPECT_EQ(donations->NumRequests(), 0);
}

TEST_F(DonationsManagerTest, SendsIdsAsTheServerWantsThemAndAppliesTheReply) {
    Join();
    std::shared_ptr<ItemRequest> made;
    donations->RequestItem(4, 6, "a", AttrDic{{"note", "x"}},
                           [&](const Base::Error&, auto request) { made = request; });
    const AttrDic request = connection->Last("donation.request").kwargs;
    EXPECT_EQ(request["user_id"].GetAttrValueType(), Attributes::AttrValueType::LONG);
    EXPECT_EQ(request["user_id"].ToLong(), 7);
    connection->Reply("donation.request");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RequestUuid, request["donation_id"].ToString());
    EXPECT_EQ(made->Metadata["note"].ToString(), "x");
    EXPECT_EQ(donations->NumRequests(), 4);

    donations->ContributeItem(8, "r2", 2, "a", nullptr);
    const AttrDic contribution = connection->Last("donation.contribute").kwargs;
    EXPECT_EQ(contribution["user_id"].GetAttrValueType(), Attributes::AttrValueType::STRING);
    EXPECT_EQ(contribution["requester_id"].GetAttrValueType(), Attributes::AttrValueType::LONG);
    connection->Reply("donation.contribute");
    EXPECT_EQ(donations->GetItemRequest(8, "r2")->GetContributedBy(7), 2);
    EXPECT_EQ(donations->NumDonations(), 3);

    donations->CollectItem(9, "r1", "a", nullptr);
    EXPECT_EQ(connection->Last("donation.collect").kwargs["amount"].ToInt(), 4);
    connection->Reply("donation.collect");
    EXPECT_EQ(donations->GetItemRequest(7, "r1")->GetCollectedBy(9), 5);

    donations->RemoveRequest("r1", "a", nullptr);
    connection->Fail("donation.remove", Base::Error(1005, "no"));
    EXPECT_EQ(donations->NumRequests(), 4);
    donations->RemoveRequest("r1", "a", nullptr);
    connection->Reply("donation.remove");
    EXPECT_EQ(donations->GetItemRequest(7, "r1"), nullptr);
    EXPECT_EQ(donations->NumRequests(), 3);
}

TEST_F(DonationsManagerTest, RequestsThatAreNotHeldChangeNothing) {
    Join();
    donations->ContributeItem(8, "gone", 2, "a", nullptr);
    connection->Reply("donation.contribute");
    connection->Push(701, Json("{'requester_id': 8, 'donation_id': 'gone', 'user_id': 9, 'amount': 3}").AsDic());
    EXPECT_EQ(donations->NumDonations(), 2);
    EXPECT_THAT(actions, ElementsAre(Action::ContributeReceived));

    std::string error;
    // Another player's request, or one never held, cannot be collected from.
    donations->CollectItem(9, "r2", "a", [&](const Base::Error& e) { error = e.Msg(); });
    EXPECT_EQ(error, "[DonationsManager] Trying to collect an item of an unknown request");
    EXPECT_EQ(connection->Count("donation.collect"), 0);
}

TEST_F(DonationsManagerTest, BroadcastsChangeTheRequestsAndAreAlwaysSignalled) {
    connection->Push(700, Json("{'user_id': 8, 'donation_id': 'r9'}").AsDic());
    EXPECT_TRUE(actions.empty());
    Join();
    connection->Push(700, Json("{'user_id': 8, 'donation_id': 'r4', 'donation_type': 'b', 'ts': 60}").AsDic());
    connection->Push(701, Json("{'requester_id': 8, 'donation_id': 'r4', 'user_id': 9, 'amount': 3}").AsDic());
    EXPECT_EQ(donations->GetItemRequest(8, "r4")->GetContributedBy(9), 3);
    connection->Push(702, Json("{'user_id': 8, 'donation_id': 'missing'}").AsDic());
    EXPECT_EQ(donations->NumRequests(), 4);
    connection->Push(703, Json("{'user_id': 8, 'donation_type': 'b'}").AsDic());
    EXPECT_THAT(Held(), ElementsAre("r1", "r2"));
    connection->Push(703, Json("{'user_id': 7, 'donation_type': 'a'}").AsDic());
    EXPECT_THAT(Held(), IsEmpty());
    EXPECT_EQ(donations->NumRequests(), 0);
    EXPECT_THAT(actions, ElementsAre(Action::RequestReceived, Action::ContributeReceived, Action::RequestRemoved,
                                     Action::RequestUserRemoved, Action::RequestUserRemoved));
}

TEST_F(DonationsManagerTest, RefusesWhileLoggedOutAndHidesWhatItStillHolds) {
    std::vector<std::string> errors;
    const auto keep = [&](const Base::Error& error) { errors.push_back(error.Msg()); };
    donations->RequestItem(1, 1, "a", AttrDic(), [&](const Base::Error& error, auto) { keep(error); });
    donations->ContributeItem(8, "r2", 1, "a", keep);
    donations->CollectItem(9, "r1", "a", keep);
    donations->RemoveRequest("r1", "a", keep);
    EXPECT_THAT(errors, ElementsAre("[DonationsManager] Trying to request an item when not logged in",
                                    "[DonationsManager] Trying to contribute to an item when not logged in",
                                    "[DonationsManager] Trying to collect an item when not logged in",
                                    "[DonationsManager] Trying to remove an item when not logged in"));
    EXPECT_TRUE(connection->calls.empty());

    donations->Login(keep);
    EXPECT_EQ(connection->Last("donation.login").kwargs["user_id"].ToString(), "7");
    connection->Reply("donation.login", Json("{'donations': {}}"));
    EXPECT_TRUE(donations->IsLoggedIn());
    donations->Login(keep);
    EXPECT_EQ(connection->Count("donation.login"), 1);
    EXPECT_THAT(errors, Contains("").Times(2));
}

} // namespace
} // namespace Orvane::Social
