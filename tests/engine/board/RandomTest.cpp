/*
 * Pins the exact numbers that seeded random draws produce, and how weighted picks and shuffles
 * consume them. Results depend on the count and order of draws, so one draw more or less shifts
 * whatever follows it.
 */
#include "engine/board/Extensions.h"
#include "engine/board/RandomGenerator.h"
#include "support/Exceptions.h"

#include <gmock/gmock.h>

#include <limits>

namespace Vesk {
namespace {

using namespace Utils;
using testing::ElementsAre;

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

struct Weighted {
    int weight;
    [[nodiscard]] int Weight() const { return weight; }
};

TEST(RandomGeneratorTest, SeedsGiveTheirFixedSequences) {
    // Seeds 42 and -42 agree, so the sign is dropped. kMin has no positive counterpart in int and
    // needs handling of its own.
    const struct {
        int seed, first, second, thousandth;
    } cases[] = {
        {0, 1559595546, 1755192844, 1297201354},    {42, 1434747710, 302596119, 2076300622},
        {-42, 1434747710, 302596119, 2076300622},   {2000000000, 224431583, 2141996799, 605194397},
        {kMin, 1559595546, 1755192844, 1295831522},
    };
    for (const auto& expected : cases) {
        RandomGenerator random(expected.seed);
        std::vector<int> draws(1000);
        std::ranges::generate(draws, [&] { return random.Next(); });
        EXPECT_THAT((std::array{draws[0], draws[1], draws.back()}),
                    ElementsAre(expected.first, expected.second, expected.thousandth))
            << "seed " << expected.seed;
    }
}

TEST(RandomGeneratorTest, RangesScaleOneDrawAndTheWidestTakeTwo) {
    RandomGenerator random(42);
    EXPECT_EQ(random.Next(100), 66);
    EXPECT_EQ(random.Next(-5, 5), -4);
    EXPECT_EQ(random.Next(7, 7), 7);
    // The result is about -0.52 times 2^31, which is the fourth draw with a sign: the empty range
    // from 7 to 7 has used up the third.
    EXPECT_EQ(random.Next(kMin, kMax), -1122627736);
    EXPECT_THROW(random.Next(-1), Support::ArgumentOutOfRangeException);
}

TEST(ExtensionsTest, AWeightedPickDrawsOnceAndSkipsWhatWeighsNothing) {
    RandomGenerator random(1), twin(1);
    for (int i = 0; i < 50; ++i) {
        // The weights add up to 4, so 0 to 2 pick index 0 and 3 picks index 2.
        EXPECT_EQ(Extensions::Next(std::vector<Weighted>{{3}, {0}, {1}}, random), twin.Next(4) < 3 ? 0 : 2);
    }
    for (const auto& hopeless : {std::vector<Weighted>{}, {{0}, {0}}, {{kMin}, {kMin}}}) {
        EXPECT_EQ(Extensions::Next(hopeless, random), -1);
        // A pick without a result still costs one draw, which the twin has to match to stay in
        // step.
        twin.Next();
    }
    EXPECT_EQ(random.Next(), twin.Next());
}

TEST(ExtensionsTest, ShufflesDrawInTheirFixedOrder) {
    // Seed 42 draws about 0.67, 0.14, 0.13 and 0.52.
    RandomGenerator random(42);
    std::vector<int> single{1}, list{1, 2, 3, 4};
    Extensions::Shuffle(single, random);
    Extensions::Shuffle(list, random);
    // Positions are filled from the last down: 0.67 * 4 swaps indices 2 and 3, 0.14 * 3 swaps 0
    // and 2, 0.13 * 2 swaps 0 and 1. The single element before it drew nothing.
    EXPECT_THAT(list, ElementsAre(2, 4, 1, 3));

    random = RandomGenerator(42);
    list = {1, 2, 3, 4};
    Extensions::OrderByRandomKey(list, random);
    // The draws serve as keys for 1 to 4, and sorting them upwards gives 3, 2, 4, 1.
    EXPECT_THAT(list, ElementsAre(3, 2, 4, 1));
}

} // namespace
} // namespace Vesk
