/*
 * Tests the small helpers of the collections folder one by one, each with inputs chosen for its
 * edge cases: empty and overfull containers, duplicates, misses and refused changes. The tests
 * share no state. Where a helper calls back into its user, as the type cache, the factory family
 * and the item reference do, a local lambda, class or mock stands at the other end and shows how
 * often and in which order it is asked.
 */
#include "framework/core/collections/CircularBuffer.h"
#include "framework/core/collections/EnumUtils.h"
#include "framework/core/collections/GenericFactory.h"
#include "framework/core/collections/IdentifiedItemReference.h"
#include "framework/core/collections/ListExtensions.h"
#include "framework/core/collections/ReadOnlyDictionary.h"
#include "framework/core/collections/ReorderableList.h"
#include "framework/core/collections/TagSet.h"
#include "framework/core/collections/TypeCache.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "host/assets/Fields.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using testing::ElementsAre;

TEST(CircularBufferTest, StatisticsSeeTheNewestSamplesOnly) {
    IntCircularBuffer numbers(3);
    EXPECT_EQ(numbers.GetAverage(), 0);
    // With room for three, the fourth sample pushes out 100 and leaves 2, -3 and -4.
    for (const int sample : {100, 2, -3, -4}) {
        numbers.Add(sample);
    }
    EXPECT_EQ(numbers.Count(), 3);
    EXPECT_EQ(numbers.GetItemAt(3), -4);
    // A window larger than the content shrinks to it: 2 + 3 + 4 = 9.
    EXPECT_EQ(numbers.GetMagnitude(10), 9);
    EXPECT_EQ(numbers.GetAverageMagnitude(2), 3.5f);
    // A negative window counts as empty and gives 0, without a division by zero.
    EXPECT_EQ(numbers.GetAverageMagnitude(-1), 0);
    // (-3 - 4) / 2 is cut towards zero in integer arithmetic, hence -3 and not -3.5 or -4.
    EXPECT_EQ(numbers.GetAverage(2), -3);

    Vector2CircularBuffer vectors(4);
    vectors.Add({9, 9});
    vectors.Reset();
    vectors.Add({3, 4});
    vectors.Add({0, 0});
    // The lengths are 5 and 0. The sum is divided by the two samples held since Reset, not by the
    // capacity of 4.
    EXPECT_EQ(vectors.GetAverageMagnitude(), 2.5f);
    EXPECT_EQ(vectors.GetAverage(), Host::Vector2(1.5f, 2));
}

TEST(TagSetTest, Matching) {
    const struct {
        TagSet set;
        TagSet::Tags query;
        // An empty query matches an empty set but no other. Case counts, and a tag repeated in the
        // query asks for nothing more than the tag once.
        bool any, all;
    } cases[] = {
        {{}, {}, true, true},
        {{"a"}, {}, false, false},
        {{"a"}, {"A"}, false, false},
        {{"a"}, {"b", "a"}, true, false},
        {{"a", "b"}, {"a", "a"}, true, true},
    };
    for (const auto& [set, query, any, all] : cases) {
        EXPECT_EQ(set.MatchAny(query), any) << set.ToString();
        EXPECT_EQ(set.MatchAll(query), all) << set.ToString();
    }
}

TEST(TagSetTest, DuplicatesCollapseAndOnlyTheTextShowsTheOrder) {
    IO::SystemBinaryReader reader(IO::Bytes{3, 0, 0, 0, 1, 'b', 1, 'a', 1, 'b'});
    TagSet read = IO::Read<TagSet>(reader);
    const TagSet sorted{"a", "b"};
    // The tag b came in twice and was kept once, at its first place; a is there already, so Add
    // reports that nothing changed.
    EXPECT_FALSE(read.Add("a"));
    EXPECT_EQ(read.ToString(), "[b, a]");
    EXPECT_EQ(read, sorted);
    // Sets that compare equal must hash alike, so the hash can't depend on the order that ToString
    // shows.
    EXPECT_EQ(read.GetHashCode(), sorted.GetHashCode());

    // Copying from an object that is no TagSet is ignored: it neither throws nor empties the set.
    read.Copy(Support::Object());
    EXPECT_TRUE(read.Equals(sorted));
    EXPECT_FALSE(read.Equals(Support::Object()));
}

TEST(TagSetTest, FindsTaggedObjectsInListOrder) {
    struct Area : ITagged {
        Area(std::initializer_list<std::string> names) : tags(names) {}
        const TagSet& Tags() const override { return tags; }
        TagSet tags;
    } pond{"wet"}, marsh{"wet", "slow"};
    const std::vector areas{&pond, &marsh};
    // Pond matches one of the two tags and is passed over; the order of the tags in the query is
    // irrelevant.
    EXPECT_EQ(FindObjectWithAllTags(areas, {"slow", "wet"}), &marsh);
    EXPECT_THAT(FindObjectsWithAnyTags(areas, {"slow", "wet"}), ElementsAre(&pond, &marsh));
    // The search for a single object throws when nothing matches, so callers need no null check.
    EXPECT_THROW((void)FindObjectWithAnyTags(areas, {"dry"}), Support::InvalidOperationException);
}

TEST(TypeCacheTest, RemembersHitsUnderThePlainNameAndForgetsMisses) {
    const TypeCache::Type type{"Crate"};
    std::vector<std::string> asked;
    // emplace_back returns the stored string, so one expression both records the question and
    // decides the answer.
    TypeCache cache([&](std::string_view name) { return asked.emplace_back(name) == "Crate, Game" ? &type : nullptr; });
    EXPECT_EQ(cache.GetType("Crate"), nullptr);
    EXPECT_EQ(cache.GetType("Crate", "Game"), &type);
    // The hit from Game was stored under plain "Crate" and answers here although another assembly
    // is named. The first miss was not stored, or the call before this one would have failed.
    EXPECT_EQ(cache.GetType("Crate", "Other"), &type);
    EXPECT_THAT(asked, ElementsAre("Crate", "Crate, Game"));

    const Testing::HostSession host;
    EXPECT_NE(TypeCacheSingleton::GetInstance().GetType("Host.Camera", "Host"), nullptr);
}

enum class Language { English, Simplified, Chinese, Unnamed };

// The unnamed parameter carries no value; its type alone selects the table for this enum. With a
// deduced return type, the function must be defined before the code that uses it.
auto EnumDescriptions(Language) {
    return std::to_array<EnumDescription<Language>>(
        {{Language::English, "en"}, {Language::Simplified, "zh"}, {Language::Chinese, "zh"}});
}

TEST(EnumUtilsTest, DescriptionsLeadBothWays) {
    EXPECT_EQ(EnumUtils::GetDescription(Language::Chinese), "zh");
    EXPECT_EQ(EnumUtils::GetDescription(Language::Unnamed, "?"), "?");
    // Two entries share "zh", and the earlier one wins.
    EXPECT_EQ(EnumUtils::FromDescription<Language>("zh"), Language::Simplified);
    // The comparison is case-sensitive, and an unknown text yields the enumerator with value zero.
    EXPECT_EQ(EnumUtils::FromDescription<Language>("ZH"), Language::English);
}

TEST(FamilyGenericFactoryTest, TheFirstMemberThatSupportsTheModelCreates) {
    struct Divider : IGenericFactory<int, int> {
        explicit Divider(int by) : divisor(by) {}
        bool SupportsModel(const int& model) const override { return model % divisor == 0; }
        int Create(const int& model) override { return model / divisor; }
        int divisor;
    };
    FamilyGenericFactory<int, int> family({std::make_shared<Divider>(2), std::make_shared<Divider>(3)});
    // Both members support 12, and the first makes 12 / 2 = 6; 15 is odd, so the second makes 15 /
    // 3 = 5.
    EXPECT_THAT(family.CreateMultiple(std::array{12, 15}), ElementsAre(6, 5));
    EXPECT_FALSE(family.SupportsModel(7));
    EXPECT_THROW((void)family.Create(7), Support::InvalidOperationException);
    EXPECT_THROW(family.Add(nullptr), Support::ArgumentNullException);
}

TEST(IdentifiedItemReferenceTest, AsksUntilItHasFoundItsItem) {
    struct Sword : IIdentifiedItem {
        std::string GetId() const override { return "sword"; }
    };
    struct Reference : IdentifiedItemReference<Sword> {
        MOCK_METHOD(std::shared_ptr<Sword>, GetItem, (const std::string&), (const));
    } reference;
    Host::OverwriteFromFieldJson(reference, R"({"_id": "sword"})");
    const auto sword = std::make_shared<Sword>();
    // Exactly two calls are allowed. The null isn't remembered, so the second Get asks again; the
    // third must return the stored sword, as another call would fail the test.
    EXPECT_CALL(reference, GetItem("sword")).WillOnce(testing::Return(nullptr)).WillOnce(testing::Return(sword));
    EXPECT_EQ(reference.Get(), nullptr);
    EXPECT_EQ(reference.Get(), sword);
    EXPECT_EQ(reference.Get(), sword);
}

TEST(ListExtensionsTest, SortedInsertionAndDifferences) {
    using namespace ListExtensions;
    // The 99 is there to be wiped: the comparisons below start by clearing the result list.
    std::vector<int> list, result{99};
    EXPECT_EQ(First(list, -1), -1);
    for (const int item : {3, 7, 1, 5, 7}) {
        AddSorted(list, item);
    }
    EXPECT_THAT(list, ElementsAre(1, 3, 5, 7, 7));
    EXPECT_EQ(Last(list), 7);

    // Gives what the second list has beyond the first, once each: both 7s become one.
    EXPECT_THAT(RemovedElements({2, 3, 5}, list, result), ElementsAre(1, 7));
    // Follows the order of the first list and drops its second 7.
    EXPECT_THAT(IntersectedElements({7, 2, 3, 7}, list, result), ElementsAre(7, 3));
    // Unlike the two calls above, Where appends: 7 and 3 are still there, and 1 is added.
    EXPECT_THAT(Where(list, result, [](int n) { return n < 2; }), ElementsAre(7, 3, 1));
}

TEST(ReorderableListTest, IsStoredUnderTheSingleKeyArray) {
    ReorderableList<std::string> list;
    Host::OverwriteFromFieldJson(list, R"({"array": ["b", "c"]})");
    list.Insert(0, "a");
    list.RemoveAt(list.IndexOf("c"));
    EXPECT_EQ(Host::ToFieldJson(list), R"({"array":["a","b"]})");
    // With two items, 2 is the last valid place for an insertion, and 1 the last valid index for
    // reading.
    EXPECT_THROW(list.Insert(3, "x"), Support::ArgumentOutOfRangeException);
    EXPECT_THROW(list[2], Support::ArgumentOutOfRangeException);
    EXPECT_EQ(Host::ToFieldJson(SearchableList<int>{1}), R"({"_internal":[1]})");
}

TEST(ReadOnlyDictionaryTest, ShowsLaterChangesAndRefusesItsOwn) {
    const auto counts = std::make_shared<Support::OrderedMap<std::string, int>>();
    const ReadOnlyDictionary<std::string, int> view(counts);
    // The view reads through to the shared map, so an entry set after its construction shows up.
    counts->Set("red", 3);
    EXPECT_THROW(view.Remove("red"), Support::NotSupportedException);
    EXPECT_TRUE(view.Contains("red", 3));
    EXPECT_EQ(*view.Keys().begin(), "red");
    // Reading an unknown key throws; it doesn't add a default entry as operator[] of std::map
    // would.
    EXPECT_THROW(view["blue"], Support::KeyNotFoundException);
}

} // namespace
} // namespace Orvane::Utils
