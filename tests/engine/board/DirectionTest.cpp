/*
 * Checks the direction flags, their sets and turns, a second pair of value types for the same job,
 * and the dictionary that stores directions in content. A direction is one bit and a set is
 * several, so the same functions take both. Members are listed clockwise starting from Up, in
 * whatever order the set was put together.
 */
#include "engine/board/Direction.h"

#include "engine/board/ExperimentalDirection.h"
#include "engine/board/SerializableDictionary.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using enum Direction;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

TEST(DirectionTest, EveryDirectionAgreesWithItsPlaceOnTheCompass) {
    for (int index = 0; index < 8; ++index) {
        const Direction direction = kClockwise[index];
        EXPECT_EQ(At(All, index), direction);
        EXPECT_EQ(IndexOf(All, direction), index);
        EXPECT_EQ(Next(direction), kClockwise[(index + 1) % 8]);
        // Three steps back are the same as five forward, which keeps the index from going
        // negative.
        EXPECT_EQ(Previous(direction, 3), kClockwise[(index + 5) % 8]);
        EXPECT_EQ(AsVector2Int(Opposite(direction)), -AsVector2Int(direction));
        const float radians = glm::radians(GetAngle(direction));
        // Angles grow counterclockwise from Up: 90 degrees give the vector (-1, 0), which is Left.
        // Rounding removes the small errors of sine and cosine.
        EXPECT_EQ(Vector2Int(std::lround(-std::sin(radians)), std::lround(std::cos(radians))), AsVector2Int(direction));
    }
}

TEST(DirectionTest, SetsTurnMemberByMember) {
    EXPECT_EQ(Next(Plus(Up, Right), 2), Plus(Right, Down));
    // A count of 0 turns by one step, just like 1; a full turn takes 8.
    EXPECT_EQ(Next(Up, 0), UpRight);
    EXPECT_EQ(Next(Up, 8), Up);
    EXPECT_EQ(Previous(Up, 8), Up);
    // Only the straight member turns, by a quarter from Left to Up, and UpRight stays.
    // PreviousDiagonal below does the reverse and leaves Up alone.
    EXPECT_EQ(NextStraight(Plus(Left, UpRight)), Plus(Up, UpRight));
    EXPECT_EQ(PreviousStraight(Up, 3), Left);
    EXPECT_EQ(PreviousDiagonal(Plus(Up, UpRight)), Plus(Up, UpLeft));
    EXPECT_EQ(Opposite(Plus(Up, DownRight)), Plus(Down, UpLeft));
}

TEST(DirectionTest, SetsListTheirMembersClockwiseAndHaveNoStepOfTheirOwn) {
    const Direction set = Plus(Plus(Left, UpRight), Down);
    std::vector<Vector2Int> steps;
    std::ranges::copy(AsVector2IntCollection(set), std::back_inserter(steps));
    EXPECT_THAT(steps, ElementsAre(Vector2Int(1, 1), Vector2Int(0, -1), Vector2Int(-1, 0)));
    // One past the last member is None, so looking up None gives the length, 3; a direction that
    // is not in the set gives -1.
    EXPECT_EQ(At(set, 3), None);
    EXPECT_EQ(IndexOf(set, None), 3);
    EXPECT_EQ(IndexOf(set, Up), -1);
    // A set of several directions has no single step or angle, so both come out as zero.
    EXPECT_EQ(AsVector2Int(set), Vector2Int(0, 0));
    EXPECT_EQ(GetAngle(set), 0.0f);
}

TEST(DirectionTest, EverySetCountsListsAndIndexesItsMembersInClockwiseOrder) {
    for (unsigned bits = 0; bits < 256; ++bits) {
        const auto set = static_cast<Direction>(bits);
        std::vector<Direction> members;
        // The expected list is built by filtering the compass order, independently of the
        // functions under test.
        std::ranges::copy_if(kClockwise, std::back_inserter(members),
                             [&](Direction one) { return HasAnyOf(set, one); });
        const DirectionList listed = AsCollection(set);
        EXPECT_THAT(std::vector(listed.begin(), listed.end()), ElementsAreArray(members)) << bits;
        EXPECT_EQ(Length(set), std::ssize(members)) << bits;
        EXPECT_EQ(At(set, static_cast<int>(members.size())), None) << bits;
        for (std::size_t place = 0; place < members.size(); ++place) {
            EXPECT_EQ(At(set, static_cast<int>(place)), members[place]) << bits;
        }
        const auto single = std::ranges::find(kClockwise, set);
        // Only a single direction has a place on the compass; the empty set and sets of several
        // give -1.
        EXPECT_EQ(ClockwiseIndex(set), single != kClockwise.end() ? single - kClockwise.begin() : -1) << bits;
    }
    EXPECT_EQ(ClockwiseIndex(static_cast<Direction>(256)), -1);
    // The bit 256 is no direction and is ignored, while 5 is Up and Down, hence 2.
    EXPECT_EQ(Length(static_cast<Direction>(256 + 5)), 2);
}

TEST(DirectionTest, ValueTypesIndexWrapAndPrint) {
    using One = Experimental::Direction;
    using Experimental::DirectionSet;
    const DirectionSet set = One::Left + One::Up;
    EXPECT_EQ(set[0], One::Up);
    // With two members, -1 wraps to the last one and 5 to index 1, both Left.
    EXPECT_EQ(set.AtWrappedIndex(-1), One::Left);
    EXPECT_EQ(set.AtWrappedIndex(5), One::Left);
    EXPECT_EQ(set - One::Up, One::Left);
    EXPECT_EQ(~DirectionSet::Straight, DirectionSet::Diagonals);
    EXPECT_EQ(One::DownRight.Opposite().ToString(), "Direction.UpLeft");
    EXPECT_EQ(set.ToString(), "DirectionSet {Up, Left}");
    // A complete group is printed by its own name, and only the rest is listed singly.
    EXPECT_EQ((DirectionSet::Straight + One::UpLeft).ToString(), "DirectionSet {Straight, UpLeft}");
    EXPECT_THROW((void)set[2], Support::ArgumentOutOfRangeException);
    // Wrapping cannot help an empty set, since there is no member to land on.
    EXPECT_THROW((void)DirectionSet::None.AtWrappedIndex(1), Support::ArgumentOutOfRangeException);
}

TEST(SerializableDictionaryTest, IsStoredAsTwoListsOfEqualLength) {
    using Dictionary = Utils::SerializableDictionary<int, Direction>;
    const auto dictionary = Host::FromContentJson<Dictionary>(R"({"keys": [7, 2], "values": ["Down", "Up|Left"]})");
    EXPECT_EQ(dictionary.At(2), Plus(Up, Left));
    // Names are accepted when reading, but numbers are written: Up is 1 and Left is 8, so the pair
    // becomes 9. The keys keep their order and are not sorted.
    EXPECT_EQ(Host::ToFieldJson(dictionary), R"({"keys":[7,2],"values":[4,9]})");
    EXPECT_THAT([] { (void)Host::FromContentJson<Dictionary>(R"({"keys": [1, 2, 3], "values": [1, 2]})"); },
                testing::ThrowsMessage<Host::ContentError>(HasSubstr("there are 3 keys and 2 values")));
}

} // namespace
} // namespace Vesk
