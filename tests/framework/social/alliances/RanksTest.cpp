#include "framework/social/alliances/Ranks.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using Rank = DefaultRankManager::Rank;

int RankOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const InvalidRankException& error) {
        EXPECT_EQ(error.what(), "Invalid member Rank " + std::to_string(error.Rank));
        return error.Rank;
    }
    return -100;
}

TEST(DefaultRankManagerTest, PromotesDemotesAndNamesEachRank) {
    const DefaultRankManager ranks;
    EXPECT_EQ(ranks.FounderRank(), Rank::Lead);
    EXPECT_EQ(ranks.DefaultRank(), Rank::Member);
    const std::vector<std::tuple<int, int, int, bool, std::string>> table{
        {Rank::Lead, Rank::Lead, Rank::Colead, true, "socialFramework.AlliancesLead"},
        {Rank::Colead, Rank::Lead, Rank::Member, true, "socialFramework.AlliancesColead"},
        {Rank::Member, Rank::Colead, Rank::Member, false, "socialFramework.AlliancesSoldier"},
    };
    for (const auto& [rank, promotion, demotion, permitted, name] : table) {
        EXPECT_EQ(ranks.GetPromotionRank(rank), promotion);
        EXPECT_EQ(ranks.GetDemotionRank(rank), demotion);
        EXPECT_EQ(ranks.HasPermission(rank, RankPermission::EditAlliance), permitted);
        EXPECT_EQ(ranks.HasPermission(rank, RankPermission::ManageCandidates), permitted);
        EXPECT_EQ(ranks.GetRankNameTid(rank), name);
    }
}

TEST(DefaultRankManagerTest, LetsLeadsChangeAnythingAndColeadsNothingAboutLeads) {
    const DefaultRankManager ranks;
    EXPECT_TRUE(ranks.CanChangeRank(1, 2, 1));
    EXPECT_FALSE(ranks.CanChangeRank(1, 1, 0));
    EXPECT_FALSE(ranks.CanChangeRank(1, 0, 1));
    EXPECT_FALSE(ranks.CanChangeRank(2, 2, 2));
    EXPECT_TRUE(ranks.CanChangeRank(0, 0, 2));
    EXPECT_EQ(ranks.GetRankChangeMessageTid(2, 1), "socialFramework.ChatPlayerPromoted");
    EXPECT_EQ(ranks.GetRankChangeMessageTid(1, 2), "socialFramework.ChatPlayerDemoted");
    EXPECT_EQ(ranks.GetRankChangeMessageTid(1, 1), "");
}

TEST(DefaultRankManagerTest, RefusesTheFirstUnknownRankItIsGiven) {
    const DefaultRankManager ranks;
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.GetPromotionRank(3); }), 3);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.GetDemotionRank(-1); }), -1);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.GetRankNameTid(5); }), 5);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.CanChangeRank(0, 7, 2); }), 7);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.CanChangeRank(8, 7, 9); }), 8);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.GetRankChangeMessageTid(2, 3); }), 3);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.IsPromotion(4, 5); }), 5);
    EXPECT_EQ(RankOf([&] { std::ignore = ranks.HasPermission(5, RankPermission::ManageCandidates); }), 5);
    EXPECT_FALSE(ranks.HasPermission(0, static_cast<RankPermission>(7)));
    EXPECT_FALSE(ranks.Exists(-1));
}

TEST(DefaultAccessTypeManagerTest, OpensOnlyOpenAlliancesAndTakesCandidatesOnlyInPrivateOnes) {
    const DefaultAccessTypeManager types;
    EXPECT_TRUE(types.IsPublic(0));
    EXPECT_TRUE(types.AcceptsCandidates(1));
    EXPECT_FALSE(types.IsPublic(2));
    EXPECT_FALSE(types.AcceptsCandidates(2));
    try {
        std::ignore = types.IsPublic(3);
        ADD_FAILURE();
    } catch (const InvalidAccessTypeException& error) {
        EXPECT_EQ(error.AccessType, 3);
        EXPECT_STREQ(error.what(), "Invalid access type 3");
    }
}

} // namespace
} // namespace Orvane::Social
