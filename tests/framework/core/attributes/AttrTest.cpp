/*
 * Pins down the Attr tree: the kind that a plain C++ value takes, how kinds convert, and how
 * equality, order, duplicates and hashes behave. An Attr acts as a handle, so a change made
 * through a look-up reaches the tree even from a const variable, while a missed look-up, a
 * conversion between containers and a Clone give something detached. The Json helper builds the
 * expected trees from text in single quotes.
 */
#include "framework/core/attributes/AttrUtils.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

#include <set>

namespace Orvane::Attributes {
namespace {

using testing::ElementsAre;
using Testing::Json;

constexpr std::int64_t k2To32 = std::int64_t{1} << 32;

// A look-up does not accept a plain number, so writing has to go through Set or a setter.
static_assert(!std::is_assignable_v<decltype(AttrDic()["key"]), int>);
// A pointer converts to bool by itself in C++, so without a guard it could end up stored as true.
static_assert(!std::is_convertible_v<void*, Attr>);

TEST(AttrTest, PlainValuesPickTheirKind) {
    using enum AttrValueType;
    std::vector<AttrValueType> kinds;
    // A short becomes an INT, while an unsigned int becomes a LONG, which can hold its whole
    // range.
    for (const Attr& value : AttrList{Attr(), "text", true, short{1}, 1, 1U, 1LL, 1.0f, 1.0}) {
        kinds.push_back(value.GetAttrValueType());
    }
    EXPECT_THAT(kinds, ElementsAre(EMPTY, STRING, BOOL, INT, INT, LONG, LONG, FLOAT, DOUBLE));
}

TEST(AttrTest, EveryKindConvertsToEveryType) {
    // Text with a thousands separator reads as a double but as no whole number. A long beyond an
    // int gives 0, while the double 1e20 stops at the largest value of each type. Numbers turn
    // into bool by their whole part, so 0.5 is false and -2.75 true. 16777217 is the first whole
    // number that a float cannot hold, so a detour through float would show.
    const struct {
        Attr value;
        int asInt;
        std::int64_t asLong;
        double asDouble;
        bool asBool;
        const char* asText;
    } cases[] = {
        {Attr(), 0, 0, 0, false, ""},
        {" +12 ", 12, 12, 12, false, " +12 "},
        {"1,000.5", 0, 0, 1000.5, false, "1,000.5"},
        {"12abc", 0, 0, 0, false, "12abc"},
        {" TRUE", 0, 0, 0, true, " TRUE"},
        {true, 1, 1, 1, true, "True"},
        {16777217, 16777217, 16777217, 16777217, true, "16777217"},
        {k2To32, 0, k2To32, 4294967296.0, true, "4294967296"},
        {0.5f, 0, 0, 0.5, false, "0.5"},
        {-2.75, -2, -2, -2.75, true, "-2.75"},
        {1e20, INT32_MAX, INT64_MAX, 1e20, true, "1E+20"},
        {AttrDic{{"a", AttrList{1, 2}}, {"b", AttrDic()}}, 0, 0, 0, false, "{a = [1,2], b = {}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asText);
        EXPECT_EQ(c.value.ToInt(), c.asInt);
        EXPECT_EQ(c.value.ToLong(), c.asLong);
        EXPECT_EQ(c.value.ToDouble(), c.asDouble);
        EXPECT_EQ(c.value.ToBool(), c.asBool);
        EXPECT_EQ(c.value.ToString(), c.asText);
    }
}

TEST(AttrTest, SettersKeepTheKindAndChangeTheTree) {
    const AttrDic dic{{"text", ""}, {"int", 0}, {"long", AttrLong(5)}, {"flag", false}, {"none", Attr()}};
    // Each setter converts to the kind already in place: the text becomes "True", the int loses
    // its fraction, the long cannot read "1.5" and falls to 0, and the empty value stays empty.
    dic.GetValue("text").SetBool(true);
    dic.GetValue("int").SetDouble(16777217.9);
    dic.GetValue("long").SetString("1.5");
    // The low 32 bits of this value are all zero, so a detour through an int would leave the flag
    // false.
    dic.GetValue("flag").SetLong(k2To32);
    dic.GetValue("none").SetInt(1);
    EXPECT_EQ(dic, (AttrDic{{"text", "True"}, {"int", 16777217}, {"long", AttrLong(0)}, {"flag", true}, {"none", {}}}));

    for (const auto& [text, expected] :
         {std::pair(" true ", true), {"yes", true}, {"False", false}, {"0", false}, {"", false}}) {
        // Starts as the opposite of the expected value, so a SetString that did nothing would
        // fail.
        AttrBool flag(!expected);
        flag.SetString(text);
        EXPECT_EQ(flag.ToBool(), expected) << text;
    }
}

TEST(AttrTest, LookUpsAliasWhileMissesAndConversionsAreDetached) {
    const Attr root = Json("{'list': [{'a': 1}]}");
    // This is the one change that reaches the tree, since look-ups that hit and AsDic on a
    // dictionary share its nodes.
    root["list"][0].AsDic().Set("b", 2);
    root["missing"].AsDic().Set("c", 3);
    // A list read as a dictionary has its indices as text keys. Its items are copies as well, as
    // clearing item "0" leaves the tree alone.
    root["list"].AsDic()["0"].AsDic().Clear();
    root.AsList()[0].AsList().Clear();
    root.Clone()["list"][0]["a"].AsValue().SetInt(9);
    EXPECT_EQ(root, Json("{'list': [{'a': 1, 'b': 2}]}"));
    // Misses can be chained: an index past the end gives an empty value here, where Get would
    // throw.
    EXPECT_TRUE(root["list"][7]["x"].IsEmptyValue());
    EXPECT_FALSE(Attr::IsNullOrEmpty(AttrDic()));
}

TEST(AttrTest, EqualityIsStrictAboutKindsButNotAboutKeyOrder) {
    EXPECT_NE(AttrInt(1), AttrLong(1));
    EXPECT_NE(AttrFloat(1), AttrDouble(1));
    EXPECT_NE(Attr(NAN), Attr(NAN));
    EXPECT_EQ(Json("{'a': 1, 'b': 2}"), Json("{'b': 2, 'a': 1}"));
    // Looking up the other side's key gives an empty value too, so comparing values without
    // checking that the key exists would call these equal.
    EXPECT_NE(Json("{'a': null}"), Json("{'b': null}"));
    EXPECT_NE(Json("[1, 2]"), Json("[2, 1]"));
    // Comparison with a plain value converts first, so 5.7f equals 5 by its whole part.
    EXPECT_TRUE(AttrString("5") == 5 && AttrFloat(5.7f) == 5 && AttrInt(5) == "5");
}

TEST(AttrTest, ADictionaryKeepsInsertionOrder) {
    AttrDic dic{{"z", 1}, {"a", 2}, {"m", 3}};
    // Setting a key that exists changes its value and kind but not its place, so z stays first.
    dic.Set("z", "4");
    EXPECT_TRUE(dic.Remove("a"));
    EXPECT_THAT(dic.ToDictionary<int>(), ElementsAre(std::pair("z", 4), std::pair("m", 3)));
    EXPECT_TRUE(dic.ContainsValue("4"));
    EXPECT_FALSE(dic.TryGet("a"));
}

TEST(AttrTest, AListRefusesDuplicatesAndBadIndices) {
    AttrList list{1, 2};
    list.SetAllowDuplicates(false);
    // Setting index 0 to the 1 it already holds counts as a duplicate too. Index 3 is past the
    // end, while 2, the count, appends.
    EXPECT_FALSE(list.Add(1) || list.Set(0, 1) || list.Insert(0, 2) || list.Insert(3, 9) || list.Insert(-1, 9));
    EXPECT_TRUE(list.Insert(2, 3));
    EXPECT_TRUE(list.Clone().Add(1));
    EXPECT_THROW((void)list.Get(-1), Support::ArgumentOutOfRangeException);
    EXPECT_THROW((void)list.GetValue(3), Support::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(3), Support::ArgumentOutOfRangeException);
    EXPECT_THAT(list.ToList<std::string>(), ElementsAre("1", "2", "3"));
}

TEST(AttrTest, EveryChangeReachesTheHash) {
    // Both halves of k2To32 + 1 are 1, so a hash that merely combined them with xor would give the
    // same as for 0.
    std::vector<Attr> values{Attr(),    false,      0,          AttrLong(0),    "",
                             AttrDic(), AttrList(), k2To32 + 1, AttrList{1, 2}, AttrList{2, 1}};
    // Sets one bit at a time, in a long and in a double with the same bit pattern, so the hash
    // must take in each of these bits and the kind as well.
    for (int bit = 0; bit < 62; ++bit) {
        values.push_back(std::int64_t{1} << bit);
        values.push_back(std::bit_cast<double>(std::int64_t{1} << bit));
    }
    std::set<int> hashes;
    for (const Attr& value : values) {
        hashes.insert(AttrDic{{"user", AttrDic{{"coins", value}}}}.GetHashCode());
    }
    EXPECT_EQ(hashes.size(), values.size());
    // The two zeros compare equal, so they must hash alike although their bits differ.
    EXPECT_EQ(Attr(0.0).GetHashCode(), Attr(-0.0).GetHashCode());
}

TEST(AttrUtilsTest, ReadsTheErrorOfAReply) {
    const auto error = AttrUtils::GetError(Json("{'error': {'code': '42', 'message': 'm', 'client_localize': 'k'}}"));
    EXPECT_EQ(error->ToString(), "42: m");
    EXPECT_EQ(error->ClientLocalize(), "k");
    EXPECT_FALSE(AttrUtils::GetError(Json("{'ok': 1}")));
    EXPECT_FALSE(AttrUtils::GetError(std::nullopt));

    // Whatever is not empty counts as an error, even without a code.
    for (const char* failure : {"'denied'", "{'client_message': 'Sorry'}", "['x']", "true", "7"}) {
        EXPECT_TRUE(AttrUtils::GetError(AttrDic{{"error", Json(failure)}})->HasError()) << failure;
    }
    // The error member is present here, so GetError returns an object, but one that holds no
    // error. Without that member it returns nothing.
    for (const char* success : {"null", "''", "{}", "[]", "false", "{'code': 0}"}) {
        EXPECT_FALSE(AttrUtils::GetError(AttrDic{{"error", Json(success)}})->HasError()) << success;
    }
}

} // namespace
} // namespace Orvane::Attributes
