/*
 * Checks which delegates count as equal, and that one whose receiver has died turns empty.
 */
#include "support/Delegate.h"

#include <gtest/gtest.h>

#include <optional>

namespace Support {
namespace {

struct Counter : Object {
    int Up() { return ++count; }
    int Down() { return --count; }
    int count = 0;
};

TEST(DelegateTest, EqualWhenTheyCallTheSameFunctionOnTheSameReceiver) {
    Counter a, b;
    const Delegate up(&a, &Counter::Up);
    EXPECT_TRUE(up == Delegate(&a, &Counter::Up));
    EXPECT_FALSE(up == Delegate(&a, &Counter::Down));
    EXPECT_FALSE(up == Delegate(&b, &Counter::Up));

    const auto lambda = [] { return 1; };
    const Delegate first = lambda;
    EXPECT_TRUE(first == Delegate(first));
    // A copy is equal, but a second delegate made from the same lambda is not.
    EXPECT_FALSE(first == Delegate(lambda));
}

TEST(DelegateTest, ASuccessorAtTheSameAddressIsNotTheReceiver) {
    std::optional<Counter> counter(std::in_place);
    const Delegate up(&*counter, &Counter::Up);
    EXPECT_EQ(up(), 1);

    // The new counter takes the old one's storage. A call that reached it would return 1, not 0.
    counter.emplace();
    EXPECT_FALSE(up);
    EXPECT_EQ(up(), 0);
    EXPECT_FALSE(up == Delegate(&*counter, &Counter::Up));
}

} // namespace
} // namespace Support
