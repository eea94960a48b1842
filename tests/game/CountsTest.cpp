/*
 * Checks that CountsOf pairs an amount in one document with that of the same-named resource in a
 * second document and in a JSON text, and gives null where there is no single match. WithResources
 * makes the documents and TextOf turns one into JSON; each source has its own factor, so a number
 * shows where it came from. The results point into their sources, so the tests keep these as
 * locals while they read them.
 */
#include "game/economy/Counts.h"

#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/ResourcesManager.h"
#include "host/assets/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace M3Core {
namespace {

using GameResources::ResourceModel;

/// A document with these resources, each holding its number times `factor`, and in the reverse order when asked.
GameModel WithResources(int count, int factor, bool reversed) {
    GameModel model;
    model.Resources = std::make_shared<GameResources::ResourcesListModel>();
    for (int index = 0; index < count; ++index) {
        // The amount follows the name and not the place: 3 items reversed with factor 2 are R2 =
        // 4, R1 = 2, R0 = 0.
        const int number = reversed ? count - 1 - index : index;
        model.Resources->Resources.push_back({.Name = "R" + std::to_string(number), .Amount = number * factor});
    }
    return model;
}

Host::Json TextOf(const GameModel& model) {
    Host::Json::Array items;
    for (const ResourceModel& resource : model.Resources->Resources) {
        items.push_back(Host::Json::Object{{ResourceModel::kNameKey, resource.Name},
                                           {ResourceModel::kAmountKey, std::int64_t{resource.Amount}}});
    }
    return Host::Json::Object{
        {"_resources", Host::Json::Object{{GameResources::ResourcesListModel::kListKey, std::move(items)}}}};
}

// A hundred thousand items took most of a minute while each was searched for in the whole list; matched by maps, they
// take a moment (the figures are in the benchmarks).
TEST(CountsTest, EachItemOfALongListMeetsItsNamesakesWhereverTheyStand) {
    constexpr int kItems = 100'000;
    // The count is even, so no resource has the same index in both orders, and pairing by position
    // would fail at once: R0 is first here and last in the others.
    GameModel model = WithResources(kItems, 1, false);
    GameModel other = WithResources(kItems, 2, true);
    const Host::Json text = TextOf(WithResources(kItems, 3, true));

    const std::vector<DocumentCount> counts = CountsOf(model, &text, &other);
    ASSERT_EQ(counts.size(), kItems);
    for (int index = 0; index < kItems; ++index) {
        const DocumentCount& count = counts[index];
        // Compares addresses: the result must refer to the model's own amount, in list order.
        ASSERT_EQ(count.value, &model.Resources->Resources[index].Amount);
        ASSERT_NE(count.twin, nullptr);
        ASSERT_EQ(*count.twin, index * 2) << count.place;
        ASSERT_NE(count.sent, nullptr);
        ASSERT_EQ(*count.sent->As<std::int64_t>(), std::int64_t{index} * 3) << count.place;
    }
}

TEST(CountsTest, AnItemThatTheOthersLackOrNameTwiceMeetsNone) {
    GameModel model = WithResources(3, 1, false);
    GameModel other = WithResources(2, 2, false);
    Host::Json text = TextOf(WithResources(3, 3, false));
    auto& items = *text["_resources"]["_resources"].As<Host::Json::Array>();
    // R0, R1, R2 becomes R1, R2, R1. The copy comes before the erase, as index 1 is R1 only while
    // R0 still stands in front.
    items.push_back(items[1]);
    (void)items.erase(items.begin());

    const std::vector<DocumentCount> counts = CountsOf(model, &text, &other);
    ASSERT_EQ(counts.size(), 3);
    // R0 holds 0 in any case, so only the null pointer tells a lacking item from one with nothing
    // in it.
    EXPECT_EQ(counts[0].sent, nullptr) << "the text lacks R0";
    EXPECT_EQ(counts[1].sent, nullptr) << "the text names R1 twice";
    ASSERT_NE(counts[2].sent, nullptr);
    EXPECT_EQ(*counts[2].sent->As<std::int64_t>(), 6);
    EXPECT_EQ(*counts[1].twin, 2);
    EXPECT_EQ(counts[2].twin, nullptr) << "the other document lacks R2";
}

} // namespace
} // namespace M3Core
