/*
 * Pins down the order in which a PriorityQueue hands out its values, what draining and removal
 * leave behind, and how ReferenceComparer tells pointers apart.
 */
#include "framework/core/collections/PriorityQueue.h"

#include <gmock/gmock.h>

#include <string>
#include <unordered_set>

namespace Orvane::Utils {
namespace {

template <class Queue>
std::string Walk(const Queue& queue) {
    return std::string(queue.begin(), queue.end());
}

TEST(PriorityQueueTest, HighestPriorityFirstThenOrderOfArrival) {
    PriorityQueue<int, char> queue;
    queue.Add(1, 'a');
    queue.Add(5, 'b');
    queue.Add(1, 'c');
    queue.Enqueue(5, 'd');
    // Taken before the draining below, so the last check fails if the two queues share their
    // levels.
    const auto copy = queue;

    // Priority 5 gives b and d, then priority 1 gives a and c; the fifth call meets an empty queue
    // and yields '\0' instead of throwing.
    for (const char expected : {'b', 'd', 'a', 'c', '\0'}) {
        EXPECT_EQ(queue.Dequeue(), expected);
    }
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Levels().size(), 2u);
    EXPECT_EQ(Walk(copy), "bdac");
}

TEST(PriorityQueueTest, RemoveTakesEveryOccurrenceAndKeepsThePriorities) {
    PriorityQueue<int, char, std::greater<>> lowestFirst;
    for (const auto& [priority, value] : {std::pair{3, 'c'}, {2, 'x'}, {2, 'x'}, {1, 'x'}, {1, 'a'}}) {
        lowestFirst.Add(priority, value);
    }
    // The front is the x of priority 1, added before a. This one call also takes both x of
    // priority 2, so the next finds none.
    EXPECT_TRUE(lowestFirst.Remove(*lowestFirst.begin()));
    EXPECT_FALSE(lowestFirst.Remove('x'));
    EXPECT_EQ(Walk(lowestFirst), "ac");
    // Level 2 has lost all its values but still counts.
    EXPECT_EQ(lowestFirst.Levels().size(), 3u);

    lowestFirst.Dispose();
    EXPECT_TRUE(lowestFirst.Levels().empty());
}

TEST(ReferenceComparerTest, TellsEqualValuesApart) {
    const std::string first = "same", second = "same";
    const std::unordered_set<const std::string*, ReferenceComparer, ReferenceComparer> set{&first, &second, &first};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace Orvane::Utils
