/*
 * Covers text helpers for queries, addresses, glob patterns, dates, joining and UTF-16 bytes,
 * together with the digests built on such bytes. The expected values fix how malformed, empty and
 * non-ASCII input is treated, because callers get a result for much of it instead of an error.
 */
#include "framework/core/utils/StringUtils.h"

#include "framework/core/utils/CryptographyUtils.h"

#include <gmock/gmock.h>

namespace Orvane::Utils::StringUtils {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

TEST(StringUtilsTest, ReadsAndWritesQueries) {
    // A later duplicate replaces the earlier value, a key without an equals sign gets an empty
    // value, and empty parts are skipped. Broken escapes and plus signs stay as written, and only
    // the first equals sign splits, which keeps the padding of YQ==.
    EXPECT_THAT(QueryToDictionary("a=1&b&&c=%20x+%zz%4&a=2&d=YQ=="),
                ElementsAre(Pair("a", "2"), Pair("b", ""), Pair("c", " x+%zz%4"), Pair("d", "YQ==")));
    // Writing leaves spaces and equals signs in values readable; reading them back still works
    // because of the split at the first one.
    EXPECT_EQ(DictionaryToQuery({{"a", "1 2"}, {"b", "x=y"}}), "a=1 2&b=x=y");

    // Here the separators have to be escaped: an equals sign in a key, an ampersand in a value,
    // and the percent sign itself, or %26 would come back as an ampersand.
    const StringMap hostile{{"k=", "x&admin=1"}, {"p", "%26"}};
    EXPECT_THAT(QueryToDictionary(DictionaryToQuery(hostile)), ElementsAreArray(hostile));

    const std::vector<std::pair<std::string, std::string>> pairs{{"a", "1 é"}, {"b", "-._~"}};
    // The result starts with an ampersand, ready to be appended. Escapes are made per UTF-8 byte,
    // so é becomes two of them.
    EXPECT_EQ(GetJoinedUrlParams(pairs), "&a=1%20%C3%A9&b=-._~");
}

TEST(StringUtilsTest, JoinsUrisWithOneSlash) {
    EXPECT_EQ(CombineUri("http://h/api", "//user/login"), "http://h/api/user/login");
    EXPECT_EQ(CombineUri("http://h/", "x"), "http://h/x");
    EXPECT_EQ(CombineUri("", "/x"), "x");
    // An affix longer than the text is no match.
    EXPECT_FALSE(StartsWith("ab", "abc") || EndsWith("b", "ab"));
    // Whatever follows a second colon is dropped, and a port that is not a number becomes 0.
    EXPECT_THAT(ParseServer("host:8080:x"), testing::FieldsAre("host", 8080));
    EXPECT_THAT(ParseServer("host:abc"), testing::FieldsAre("host", 0));
}

TEST(StringUtilsTest, MatchesGlobs) {
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"a/*", "a/b", true},
        {"a/*", "a/b/c", false},
        {"a/**", "a/b/c", true},
        {"**/x.json", "dir/sub/x.json", true},
        {"*.JSON", "f.json", true},
        {"a?c", "ac", false},
        {"??a", "a", false},
        {"a?c", "a/c", false},
        {"É?", "éß", true},
        {"*", "", true},
        {"*ab", "aab", true},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(200, 'a'), false},
        {"**/x*.json", "a/b/x1.json", true},
        {"**/x*.json", "a/x/y.json", false},
        {"a/**/b?c", "a/x/y/b/c", false},
        {"a/**/c", "a/c", false},
        {"a/**", "b/a/c", false},
    };
    for (const auto& [pattern, text, expected] : cases) {
        EXPECT_EQ(GlobMatch(pattern, text), expected) << pattern << " on " << text;
    }
}

TEST(StringUtilsTest, FormatsDatesAndSequences) {
    EXPECT_EQ(GetIsoTimeStr(DateTime(std::chrono::seconds(1'700'000'000))), "20231114T221320Z");
    EXPECT_EQ(GetIsoTimeStr("20240229"), "20240229T000000Z");
    // 2023 was no leap year, so the date is refused and not moved to 1 March.
    EXPECT_THROW((void)GetIsoTimeStr("20230229"), Support::FormatException);
    // Empty optionals are left out along with their separator.
    EXPECT_EQ(Join(std::vector<std::optional<int>>{1, std::nullopt, 3}), "1, 3");
    EXPECT_EQ(DictToString(StringMap{{"a", "1"}, {"b", "2"}}), "a='1' b='2' ");
    EXPECT_TRUE(Contains("Crème", "ÈM", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(Contains("Crème", "ÈM", StringComparison::Ordinal));
}

TEST(StringUtilsTest, BytesAndDigestsAreOfUtf16Units) {
    // The emoji lies outside the basic plane and becomes the surrogates D83D and DE00, each with
    // its low byte first.
    EXPECT_THAT(GetBytes("a😀"), ElementsAre(0x61, 0, 0x3D, 0xD8, 0x00, 0xDE));
    EXPECT_EQ(GetString(GetBytes("a😀")), "a😀");
    // Three bytes cannot be split into two-byte units.
    EXPECT_THROW((void)GetString(std::vector<std::uint8_t>(3)), Support::ArgumentException);
    // The text is hashed as six UTF-16 bytes, so this differs from the familiar digest of the
    // three ASCII bytes.
    EXPECT_EQ(CryptographyUtils::GetHashSha256("abc"),
              "13e22856-7e8249fc-e53337f2-5d7970de-3bd68ab2-653424c7-b8f9fd05-e33caedf");
    EXPECT_EQ(CryptographyUtils::HashCombine(0, 0), 486187739);
    EXPECT_EQ(CryptographyUtils::HashCombine(-123456789, INT32_MAX), 1016355007);
}

} // namespace
} // namespace Orvane::Utils::StringUtils
