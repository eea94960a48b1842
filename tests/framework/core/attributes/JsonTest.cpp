/*
 * Checks the JSON readers and the writer against fixed cases and against each other.
 * JsonAttrParser is lenient and reports malformed text with one exception, AltJsonAttrParser is
 * strict about containers, Host::Json reads documents, and JsonStreamReader walks a text token by
 * token. JsonAttrParser and Host::Json share one rule for numbers: a whole number that fits 64
 * bits, a double, or else the number's own text. Writer and readers depend on each other, so a
 * change to how one treats numbers must be matched in the others.
 */
#include "tests/fixtures/framework_core/Json.h"

#include "framework/core/attributes/AltJson.h"
#include "host/assets/Json.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <gmock/gmock.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <variant>

namespace Orvane::Attributes {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using Testing::Json;
using Testing::ToJson;

TEST(JsonTest, ReadsLeniently) {
    // Commas and colons may be missing, containers may stay open, and the later of two equal keys
    // wins. An unknown escape such as \q vanishes, a bad hex digit counts as 0, and half a
    // surrogate pair becomes U+FFFD. A second document after the first gives no value at all
    // rather than an exception. The sv suffix keeps the NUL inside the first text.
    const std::pair<std::string_view, std::optional<Attr>> cases[] = {
        {"\t\0 ,"sv, Attr()},
        {"null", Attr()},
        {"True", true},
        {"+5", 5},
        {"2147483647", INT32_MAX},
        {"-2147483649", -2147483649L},
        {"9223372036854775808", "9223372036854775808"},
        {"[1.0, 1e3, .5, 1e-999]", AttrList{1.0, 1000.0, 0.5, 0.0}},
        {"[1 2,]", AttrList{1, 2}},
        {R"({"a" [1, "b"], "c")", AttrDic{{"a", AttrList{1, "b"}}, {"c", Attr()}}},
        {R"({"a": 1, "a": 2})", AttrDic{{"a", 2}}},
        {R"("\"\/\n\q\u00e9\u00z1\uD83D\uDE00\uD83Dx")", "\"/\né\x01😀\uFFFDx"},
        {"\"é\n\xFF\"", "é\n\uFFFD"},
        {"{} {}", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JsonAttrParser().ParseString(text), expected) << text;
    }
}

TEST(JsonTest, EveryMalformedTextIsTheSameFailure) {
    // True is read but TRUE is not, and a byte order mark is refused. The hundred thousand
    // brackets must end in the same exception instead of exhausting the stack.
    const std::string cases[] = {"{}x",    "TRUE", "]",     "[}",     "{1: 2}",   "{\"a\"}",
                                 "\"open", "\"\\", "1.2.3", "1e999-", "\uFEFF{}", std::string(100000, '[')};
    for (const std::string& text : cases) {
        EXPECT_THAT([&] { (void)JsonAttrParser().ParseString(text); },
                    testing::ThrowsMessage<SerializationException>(testing::StrEq("Error reading data")))
            << text.substr(0, 20);
    }
}

TEST(JsonTest, ANumberTooSmallForADoubleIsZeroOfItsSignAndOneTooLargeIsItsText) {
    const std::string zeros(400, '0');
    const std::string nines(400, '9');
    // Digits and exponent have to be weighed together: a 1 after 400 zeros behind the point is
    // 1e-401, and times 1e400 that is 0.1. Half of the smallest double is about 2.47e-324, so
    // 2.4e-324 rounds to zero and 2.5e-324 to DBL_TRUE_MIN.
    const std::pair<std::string, double> readable[] = {
        {"1e-4950", 0.0},
        {"123e-10000000", 0.0},
        {"-1e-5000", -0.0},
        {"+1E-400", 0.0},
        {"0." + zeros + "1e-400", 0.0},
        {"-." + zeros + "1", -0.0},
        {"1" + zeros + "e-800", 0.0},
        {"1e-" + nines, 0.0},
        {"2.4e-324", 0.0},
        {"2.5e-324", DBL_TRUE_MIN},
        {"0." + zeros + "1e400", 0.1},
        {"1" + zeros + "e-300", 1e100},
    };
    const auto read = [](const std::string& text) -> std::optional<Attr> {
        try {
            return JsonAttrParser().ParseString("[" + text + "]").value()[0];
        } catch (const SerializationException&) {
            return std::nullopt;
        }
    };
    for (const auto& [text, expected] : readable) {
        const auto number = read(text);
        EXPECT_EQ(number, AttrDouble(expected)) << text.substr(0, 20);
        // -0.0 equals 0.0, so the check above would miss a lost sign.
        EXPECT_EQ(number && std::signbit(number->ToDouble()), std::signbit(expected)) << text.substr(0, 20);
    }
    // All of these are beyond a double, though one has a negative exponent: 1 with 400 zeros and
    // e-10 is 1e390. They come back letter for letter, the plus sign included.
    for (const std::string& text : {"-1e5000"s, "1e" + nines, "0.1e" + nines, "1" + zeros + "e-10", "+1e400"s}) {
        EXPECT_EQ(read(text), Attr(text)) << text.substr(0, 20);
    }
    // A number out of range is kept as text only if the whole token is a number; a stray character
    // at its end or a doubled sign still fails.
    for (const std::string& text : {"1e-5000-"s, "1e400e"s, "--1e400"s}) {
        EXPECT_THAT([&] { (void)JsonAttrParser().ParseString(text); },
                    testing::ThrowsMessage<SerializationException>(testing::StrEq("Error reading data")))
            << text.substr(0, 20);
    }
}

// Each would otherwise pass a range check as another number, or refuse the whole text for one member.
TEST(JsonTest, ANumberThatNoValueHoldsExactlyIsItsTextAndTheRestReads) {
    // 18446744073709551621 is 2 to the 64th plus 5, so arithmetic that wraps at 64 bits would read
    // it as 5. The text keeps a leading plus as well.
    const std::pair<std::string_view, Attr> cases[] = {
        {"18446744073709551615", "18446744073709551615"},
        {"18446744073709551614", "18446744073709551614"},
        {"9223372036854775808", "9223372036854775808"},
        {"+9223372036854775808", "+9223372036854775808"},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"18446744073709551616", "18446744073709551616"},
        {"18446744073709551621", "18446744073709551621"},
        {"-18446744073709551616", "-18446744073709551616"},
        {"-9223372036854775809", "-9223372036854775809"},
        {"18446744073709551630", "18446744073709551630"},
        {"1e400", "1e400"},
        {"NaN", "NaN"},
        {"Infinity", "Infinity"},
        {"-Infinity", "-Infinity"},
    };
    for (const auto& [text, expected] : cases) {
        // The second member shows that reading goes on normally after a number that was kept as
        // text.
        const std::string document = R"({"a": )" + std::string(text) + R"(, "b": 7})";
        EXPECT_EQ(JsonAttrParser().ParseString(document), Attr(AttrDic{{"a", expected}, {"b", 7}})) << text;
    }
}

/// What a reader of JSON made of one number: a whole number, a double, the text that no value holds, or a refusal of
/// the whole text.
using Taken = std::variant<std::int64_t, double, std::string, std::monostate>;

Taken TakenByTheReplyReader(const std::string& number) {
    try {
        const Attr item = JsonAttrParser().ParseString("[" + number + "]").value()[0];
        // INT and LONG both come out as a 64-bit number, so the comparison with the document
        // reader ignores the width. The default branch records a failure, and the value it returns
        // is merely a whole 0.
        switch (item.GetAttrValueType()) {
        case AttrValueType::INT:
        case AttrValueType::LONG: return item.ToLong();
        case AttrValueType::DOUBLE: return item.ToDouble();
        case AttrValueType::STRING: return item.ToString();
        default: ADD_FAILURE() << number << " read as " << item.ToString(); return {};
        }
    } catch (const SerializationException&) {
        return std::monostate();
    }
}

Taken TakenByTheDocumentReader(const std::string& number) {
    try {
        const Host::Json document = Host::Json::Parse("[" + number + "]");
        const Host::Json& item = document.As<Host::Json::Array>()->at(0);
        // As gives null for a kind that the item does not hold, so the branches find the one kind
        // it has.
        if (const auto* whole = item.As<std::int64_t>()) {
            return *whole;
        }
        if (const auto* real = item.As<double>()) {
            return *real;
        }
        if (const auto* text = item.As<std::string>()) {
            return *text;
        }
        ADD_FAILURE() << number << " read as " << item.ToString();
        return {};
    } catch (const Support::FormatException&) {
        return std::monostate();
    }
}

// A reply and the documents that the game reads take each number by one rule, so that a member never passes one of
// them and fails the other, nor comes out as another number on the way.
TEST(JsonTest, BothReadersTakeEachNumberByTheOneRule) {
    using enum Support::NumberToken::Kind;
    // The kind is what ReadNumberToken must say of the text, and taken is what both readers must
    // make of it.
    struct Row {
        std::string text;
        Support::NumberToken::Kind kind;
        Taken taken;
    };
    const std::string nines(400, '9');
    // 1.79769313486232E+308 is DBL_MAX written with fifteen digits. Rounded up like that it lies
    // above the largest double, yet it must read as DBL_MAX, or the writer's own output would not
    // read back. -0 is a whole number and loses its sign, while -1e-400 is real and keeps it.
    const Row rows[] = {
        {"9223372036854775807", Whole, INT64_MAX},
        {"9223372036854775808", OutOfRange, "9223372036854775808"},
        {"18446744073709551615", OutOfRange, "18446744073709551615"},
        {"18446744073709551616", OutOfRange, "18446744073709551616"},
        {"-9223372036854775808", Whole, INT64_MIN},
        {"-9223372036854775809", OutOfRange, "-9223372036854775809"},
        {"-18446744073709551616", OutOfRange, "-18446744073709551616"},
        {"2147483648", Whole, std::int64_t{2147483648}},
        {"-0", Whole, std::int64_t{0}},
        {"0.0", Real, 0.0},
        {"1e3", Real, 1000.0},
        {"1E+20", Real, 1e20},
        {"-2.5e-3", Real, -2.5e-3},
        {"9223372036854775808.0", Real, 0x1p63},
        {"1e-400", Real, 0.0},
        {"-1e-400", Real, -0.0},
        {"2.5e-324", Real, DBL_TRUE_MIN},
        {"1e-" + nines, Real, 0.0},
        {"1.79769313486232E+308", Real, DBL_MAX},
        {"1.7976931348623157e308", Real, DBL_MAX},
        {"1e400", NotFinite, "1e400"},
        {"-1E+400", NotFinite, "-1E+400"},
        {"1e" + nines, NotFinite, "1e" + nines},
        {"0.1e99999999999999999999", NotFinite, "0.1e99999999999999999999"},
        {"NaN", NotFinite, "NaN"},
        {"Infinity", NotFinite, "Infinity"},
        {"-Infinity", NotFinite, "-Infinity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 30));
        const Support::NumberToken rule = Support::ReadNumberToken(row.text);
        EXPECT_EQ(rule.kind, row.kind);
        const Taken reply = TakenByTheReplyReader(row.text);
        const Taken document = TakenByTheDocumentReader(row.text);
        EXPECT_EQ(reply, row.taken);
        EXPECT_EQ(document, row.taken);
        // Zero keeps its sign through both.
        if (const auto* real = std::get_if<double>(&row.taken)) {
            EXPECT_EQ(std::signbit(std::get<double>(reply)), std::signbit(*real));
            EXPECT_EQ(std::signbit(std::get<double>(document)), std::signbit(*real));
        }
    }

    const Taken refused = std::monostate();
    // Outside strict JSON the rule is the lenient reader's, while the document reader refuses the text as a whole.
    const std::pair<std::string, Taken> lenient[] = {
        {"007", std::int64_t{7}},
        {"-0012", std::int64_t{-12}},
        {"+5", std::int64_t{5}},
        {".5", 0.5},
    };
    for (const auto& [text, taken] : lenient) {
        EXPECT_EQ(TakenByTheReplyReader(text), taken) << text;
        EXPECT_EQ(TakenByTheDocumentReader(text), refused) << text;
    }
    // What is no number is refused by both.
    for (const std::string text : {"1e", "1.2.3", "--1e400", "1e5-"}) {
        EXPECT_EQ(Support::ReadNumberToken(text).kind, NotANumber) << text;
        EXPECT_EQ(TakenByTheReplyReader(text), refused) << text;
        EXPECT_EQ(TakenByTheDocumentReader(text), refused) << text;
    }
}

TEST(JsonTest, WritesCompactAscii) {
    // A lone value is written as its plain text, True and 2, while inside a container the same
    // values become true and 2.0. A float is widened first and then written with fifteen digits,
    // hence 0.100000001490116. What is not finite becomes null, since JSON has no word for it.
    const std::pair<Attr, const char*> cases[] = {
        {Attr(), "null"},
        {true, "True"},
        {2.0, "2"},
        {NAN, "null"},
        {"é😀\x7F\x01/\t", R"("\u00E9\uD83D\uDE00\u007F\u0001/\t")"},
        {AttrDic{{"a", 0.1f}, {"b", 2.0}, {"c\"", "\\"}}, R"({"a":0.100000001490116,"b":2.0,"c\"":"\\"})"},
        {AttrList{true, Attr(), -5L, 1e20, 1e-5, INFINITY, AttrDic()}, "[true,null,-5,1E+20,1E-05,null,{}]"},
    };
    for (const auto& [attr, expected] : cases) {
        EXPECT_EQ(ToJson(attr), expected);
    }
    // Fifteen digits round this value to just beyond a double's range, and the reader has to bring
    // it back.
    EXPECT_EQ(Json(ToJson(-DBL_MAX)), -DBL_MAX);

    JsonAttrSerializer pretty;
    pretty.SetPrettyPrint(true);
    EXPECT_EQ(pretty.SerializeString(Json("{'a': [1], 'b': []}")),
              "{\n    \"a\": [\n        1\n    ],\n    \"b\": []\n}");
}

// What the writer gives of a whole number or of a double that fifteen digits hold, the reader gives back as it was.
TEST(JsonTest, WhatIsWrittenOfANumberAtTheEdgesReadsBack) {
    const std::int64_t wholes[] = {INT64_MIN, INT64_MIN + 1, INT32_MIN - 1LL, INT32_MIN,     -1,
                                   0,         INT32_MAX,     INT32_MAX + 1LL, INT64_MAX - 1, INT64_MAX};
    const double reals[] = {0.0,     -0.0,     0.5,          2.0,           1e15,
                            1e19,    -1e19,    1e20,         1e-5,          1e-300,
                            DBL_MAX, -DBL_MAX, DBL_TRUE_MIN, -DBL_TRUE_MIN, 123456789012345.0};
    AttrList written;
    // 0.0 and -0.0 are equal, so a list that refused duplicates would drop the second and shift
    // the indices used below.
    written.SetAllowDuplicates(true);
    for (const std::int64_t whole : wholes) {
        written.Add(whole);
    }
    for (const double real : reals) {
        written.Add(real);
    }
    const std::string text = ToJson(written);
    const AttrList read = JsonAttrParser().ParseString(text).value().AsList();
    // An assertion, because the loops below index up to this count.
    ASSERT_EQ(read.Count(), written.Count()) << text;
    for (std::size_t i = 0; i < std::size(wholes); ++i) {
        EXPECT_EQ(read.Get(static_cast<int>(i)).ToLong(), wholes[i]) << text;
    }
    for (std::size_t i = 0; i < std::size(reals); ++i) {
        const Attr item = read.Get(static_cast<int>(std::size(wholes) + i));
        // 2.0 and 1e15 must be written so that they do not come back as whole numbers.
        EXPECT_EQ(item.GetAttrValueType(), AttrValueType::DOUBLE) << reals[i];
        // Compares bits, since -0.0 would pass as 0.0 under ordinary equality.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(item.ToDouble()), std::bit_cast<std::uint64_t>(reals[i])) << reals[i];
    }
}

TEST(AltJsonTest, IsStrictAboutContainersAndLooseAboutLoneValues) {
    // Text after the first closed container is ignored. Escapes lose their backslash and nothing
    // more, so \n becomes the letter n. A fraction such as 0.1 goes through float, but 1e-50,
    // which a float would turn into zero, keeps its double value.
    const std::pair<const char*, Attr> cases[] = {
        {R"({"a" : [1, {}, []], "b": 2} x)", Json("{'a': [1, {}, []], 'b': 2}")},
        {R"( "a\"b\n" )", "a\"bn"},
        {"TRUE", true},
        {"Null", Attr()},
        {"4294967296", 4294967296},
        {"0.1", AttrDouble(0.1f)},
        {"1e-50", 1e-50},
        {"1e-5000", 0.0},
        {"-1e-5000", -0.0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(AltJsonAttrParser().ParseString(text), expected) << text;
    }
    EXPECT_TRUE(std::signbit(AltJsonAttrParser().ParseString("-1e-5000")->ToDouble()));
    // A number too large for a double is refused here, where JsonAttrParser would return its text.
    for (const char* text : {"[1 2]", "[1,]", "[1", "[{]]", R"({"a" 1})", R"("a"b")", "12abc", "1e5000", "1e-5000x"}) {
        EXPECT_THROW((void)AltJsonAttrParser().ParseString(text), SerializationException) << text;
    }
}

TEST(JsonStreamReaderTest, AConsumerSkipsWhatItDoesNotWant) {
    JsonStreamReader reader(R"([{"a": {"b": [{}]}, "c": 5.0, "d": [1], "e": {}}, 5.5, "7"])");
    // Four reads pass the opening bracket, the opening brace and the name a, and stop at the brace
    // of its value. SkipElement then passes over that whole value, so the next read lands on the
    // name c.
    for (int i = 0; i < 4; ++i) {
        reader.Read();
    }
    reader.SkipElement();
    reader.Read();
    EXPECT_EQ(reader.GetStringValue(), "c");
    reader.Read();
    // 5.0 has no fraction and reads as the int 5. Further down 5.5 does not fit a long, so the
    // given default of -1 comes back.
    EXPECT_EQ(reader.GetIntValue(-1), 5);
    // Passes over d and e to the end of the outer object; the empty object in e must not be taken
    // for that end.
    reader.SkipToObjectEnd();
    reader.Read();
    EXPECT_EQ(reader.GetLongValue(-1), -1);
    EXPECT_EQ(reader.GetFloatValue(), 5.5f);
    reader.Read();
    // Text that holds a number reads as that number, but not as true.
    EXPECT_EQ(reader.GetDoubleValue(), 7);
    EXPECT_FALSE(reader.GetBoolValue());
}

TEST(JsonStreamReaderTest, OnlyOneClosedDocumentWithNothingButWhiteSpaceAfterItIsWhole) {
    const struct {
        std::string_view text;
        const char* problem;
        /// The text is malformed, and the problem is the reader's failure.
        bool throws = false;
    } cases[] = {
        {R"({"a": [1, {"b": "}"}]})", nullptr},
        {"  [1, 2] \r\n\t", nullptr},
        {"5", nullptr},
        // The reader takes a NUL for a blank, and the parser a text of them for an empty value.
        {"{}\0"sv, nullptr},
        {"", "it holds no document"},
        {"\0\0"sv, "it holds no document"},
        {R"({"a": [1, {"b": 2})", "it ends inside its document"},
        {R"({"a": "cut)", "A string is not closed.", true},
        {R"({"a": 1}})", "it holds 1 byte after its document"},
        {"]", "A closing bracket has no opening one.", true},
        {R"({"a": 1} {})", "it holds 2 bytes after its document"},
        {"{}, ", "it holds 2 bytes after its document"},
    };
    // Blanks right after the document are not counted: behind {"a": 1} the text " {}" makes 2
    // bytes. An open container is reported as a result, while an open string or a stray closing
    // bracket is thrown.
    for (const auto& [text, problem, throws] : cases) {
        std::optional<std::string> found;
        try {
            // Returns nothing for a whole document and the reason otherwise; malformed text
            // throws, and the handler keeps that message as the problem.
            found = WholeDocumentProblem(text);
            EXPECT_FALSE(throws) << text;
        } catch (const Support::FormatException& failure) {
            EXPECT_TRUE(throws) << text;
            found = failure.what();
        }
        if (problem == nullptr) {
            EXPECT_EQ(found, std::nullopt) << text;
        } else {
            // StartsWith leaves room for details after the reason. If no problem was found, the
            // word whole takes its place and the match fails with a readable message.
            EXPECT_THAT(found.value_or("whole"), testing::StartsWith(problem)) << text;
        }
    }
    EXPECT_EQ(JsonAttrParser().ParseString(R"({"a": [1)")->ToString(),
              JsonAttrParser().ParseString(R"({"a": [1]})")->ToString())
        << "the reader itself stays lenient";
}

TEST(JsonStreamReaderTest, AConfigurationReadsAsGameData) {
    ConfigStreamReader reader(R"({"x": 1})");
    reader.Read();
    // The reader wraps the text in two outer levels, game_data and config, that are not in the
    // text itself. Parsing the element uses up these as well, so no token is left afterwards.
    EXPECT_EQ(reader.ParseElement(), Json("{'game_data': {'config': {'x': 1}}}"));
    EXPECT_EQ(reader.Token(), StreamToken::ObjectEnd);
    EXPECT_FALSE(reader.Read());
}

} // namespace
} // namespace Orvane::Attributes
