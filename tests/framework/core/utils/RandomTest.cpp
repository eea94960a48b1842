/*
 * Pins down the seeded generator to exact numbers and the generated ids and tokens to their
 * formats. XRandom has to repeat its sequence for a given seed, while security tokens must not
 * repeat when the shared host generator is reset.
 */
#include "host/Random.h"

#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/core/utils/XRandom.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using Support::Fix64;
using testing::MatchesRegex;
using RandomUtilsTest = Testing::HostTest;

TEST(XRandomTest, ASeedGivesTheSequenceThatPeersExpect) {
    // The engine's states are 48271, 182605794, 1291394886, 1914720637, 2078669041 and 407355683.
    for (const std::uint32_t seed : {0, 1}) {
        XRandom random(seed);
        EXPECT_EQ(random.Next(), 48271U);
        // The upper bound is exclusive: 182605794 modulo 10 is 4, and -5 + 4 = -1. Likewise
        // 1291394886 modulo 1000 is 886, plus 10 gives 896.
        EXPECT_EQ(random.Range(-5, 5), -1);
        EXPECT_EQ(random.Range(10U, 1010U), 896U);
        // A fixed-point draw uses two states, the first as the high word. 1914720637 is odd, so
        // modulo the width of 2 it leaves 1, which added to the lower bound 1 gives the whole part
        // 2; the next state is the fraction.
        EXPECT_EQ(random.Range(Fix64(1), Fix64(3)).RawValue(), (std::int64_t{2} << 32) + 2078669041);
        EXPECT_EQ(random.Range(7, 7), 7);
    }
}

TEST_F(RandomUtilsTest, IdsHaveTheirShapes) {
    // The timestamp sits above the low 31 bits of the id.
    EXPECT_EQ(RandomUtils::GenerateUserId() >> 31, static_cast<std::uint64_t>(TimeUtils::Timestamp()));
    EXPECT_THAT(RandomUtils::GetUuid(),
                MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_THAT(RandomUtils::GetUuid("N"), MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(RandomUtils::GenerateClientToken(),
                MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8000-0000[0-9a-f]{8}"));
}

TEST_F(RandomUtilsTest, TokensAreUnbiasedAndIndependentOfTheSharedGenerator) {
    int ones = 0;
    for (int i = 0; i < 1000; ++i) {
        // The same seed is set before both tokens, so a token drawn from the shared generator
        // would come out equal.
        Host::GetRandom() = Host::Random(1);
        const std::string token = RandomUtils::GenerateSecurityToken();
        ones += std::popcount(std::stoul(token.substr(28), nullptr, 16));
        Host::GetRandom() = Host::Random(1);
        ASSERT_NE(RandomUtils::GenerateSecurityToken(), token);
    }
    // 1000 tokens with 32 bits each should hold about 16000 ones. The standard deviation is about
    // 89, so the margin of 1000 does not fail by chance.
    EXPECT_NEAR(ones, 16000, 1000);
}

} // namespace
} // namespace Orvane::Utils
