/*
 * Checks that skipping five numbers leaves a generator where drawing five leaves its twin with the
 * same seed, 42.
 */
#include "host/Random.h"

#include <gtest/gtest.h>

namespace Host {
namespace {

TEST(RandomTest, SkippingLeavesTheNumbersThatWouldHaveFollowed) {
    Random drawn(42), skipped(42);
    for (int i = 0; i < 5; ++i) {
        static_cast<void>(drawn.Next());
    }
    skipped.Skip(5);
    EXPECT_EQ(skipped.Next(), drawn.Next());
    EXPECT_EQ(skipped.Value(), drawn.Value());
}

} // namespace
} // namespace Host
