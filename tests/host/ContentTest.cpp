/*
 * Checks the reading of JSON content into assets, the field JSON that documents are stored in, and
 * above all how the preferences file survives damage, failing system calls, kills and a moved data
 * folder. Tests reach the running game through global getters such as GetResources and
 * GetPreferences. Restart ends one run and begins the next, and the function handed to it changes
 * the disk between the two. The preferences are read at the first GetPreferences call of a run, so
 * a fault meant for that read has to be in place before it. A saved file has a last good copy
 * beside it, ending in .bak, and bytes that had to give way are kept under names ending in
 * .unreadable, .unreadable2 and so on. TakeWarnings hands over what was logged since it was last
 * called, which is why some tests call it just to start from an empty log.
 */
#include "host/assets/Curve.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/audio/Audio.h"
#include "host/platform/Preferences.h"
#include "host/platform/SaveOutcomes.h"
#include "host/platform/SavedFileWriter.h"
#include "host/platform/SavedFiles.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"
#include "support/Files.h"
#include "support/Numbers.h"
#include "support/Text.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/Kills.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <set>

namespace Host {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// The values are bits that can be combined, and the gap between 1 and 4 is deliberate: it makes a
// name list that merely counts upwards give Right the wrong value.
enum class Side { None, Left = 1, Right = 4 };

// The argument only selects the overload. Names count up from 0, so None is 0 and Left is 1, while
// Right would come out as 2 and therefore states its 4.
std::string_view EnumNames(Side) {
    return "None Left Right=4";
}

// A link may be written as a path, which leads to a shared asset, or as an object in place, which
// belongs to this Node alone. Both forms end up in the same list of pointers.
struct Node : Asset {
    int size = 0;
    Side side = Side::None;
    std::vector<AssetPtr<Node>> links;

    void Describe(Fields& fields) override {
        fields("size", size);
        fields("side", side);
        fields("links", links);
    }
    // The error names only the key of this object, and the loader puts the way to it in front: a
    // Node of size -1 inside another's list is reported as links.0.size.
    void OnLoaded() override {
        if (size < 0) {
            throw ContentError("size", "must not be negative");
        }
    }
};

// The members are picked for what a careless reader or writer would lose: the 64 bits of id, the
// short form of 0.1f, and the difference between an absent number and zero.
struct Save {
    std::uint64_t id = 0;
    float ratio = 0.1f;
    std::optional<int> extra;

    void Describe(Fields& fields) {
        fields("id", id);
        fields("ratio", ratio);
        fields("extra", extra);
    }
};

// Content names its class by the text in $type, so Node has to be registered before a test loads a
// file that says "Node".
struct ContentTest : Testing::HostTest {
    ContentTest() { GetTypes().Add<Node>(); }
};

TEST_F(ContentTest, AssetsAreSharedMayFormCyclesAndCopyWhatTheyOwn) {
    WriteContent("Nodes/B", R"({"$type": "Node", "side": "Left|Right", "links": ["Nodes/A", {"size": 3}]})");
    WriteContent("Nodes/A", R"({"$extends": "Nodes/_Base", "links": ["Nodes/B"]})");
    WriteContent("Nodes/_Base", R"({"$type": "Node", "size": 7})");
    // Only two assets come back from three files, as _Base serves others to extend and is not
    // listed itself. The order follows the names and not the order of writing: A is first though B
    // was written before it.
    const auto nodes = GetResources().LoadAll<Node>("Nodes");
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0]->size, 7);
    // A links to B and B links back to A. Comparing pointers shows that the cycle closes on the
    // same two objects instead of on further copies.
    EXPECT_EQ(nodes[0]->links[0], nodes[1]);
    // Left is 1 and Right is 4, so "Left|Right" gives 1 | 4 = 5, a value that has no name of its
    // own.
    EXPECT_EQ(static_cast<int>(nodes[1]->side), 5);

    // The copy keeps pointing at A, which was linked by its path, but gets its own version of the
    // object written in place. Otherwise a change to the copy's second link would show in the
    // original as well.
    const auto copy = DeepCopy(*nodes[1]);
    EXPECT_EQ(copy->links[0], nodes[0]);
    EXPECT_NE(copy->links[1], nodes[1]->links[1]);
    EXPECT_EQ(copy->links[1]->size, 3);
}

TEST_F(ContentTest, ALaterFolderPatchesAnEarlierOne) {
    WriteContent("A", R"({"$type": "Node", "size": 1, "side": "Left"})");
    const Testing::TemporaryFolder upper;
    // Inside the upper folder's A, the name "A" in $extends means the file of the folder below. So
    // size becomes 2 while side stays Left, and this is not taken for a file that extends itself.
    upper.Write("A.json", R"({"$extends": "A", "size": 2})");
    GetResources().AddFolder(upper.Path());
    EXPECT_EQ(GetResources().Require<Node>("A")->size, 2);
    EXPECT_EQ(GetResources().Require<Node>("A")->side, Side::Left);
    // Seen from the upper folder, this path leads out and straight back in to a file that exists.
    // Nothing but the refusal of ".." can make the answer empty.
    EXPECT_FALSE(GetResources().FindFile("../" + upper.Path().filename().string() + "/A.json"));
}

TEST_F(ContentTest, EachFileThatExtendsASharedBaseGetsItsFieldsAndNamesItsBasesInAMistake) {
    WriteContent("Nodes/_Inner", R"({"$type": "Node", "size": 7, "side": "Left"})");
    WriteContent("Nodes/_Base", R"({"$extends": "Nodes/_Inner", "size": 4})");
    // The nested link extends _Inner directly, so it gets size 7, while A itself goes through
    // _Base and gets 4. The two must not be mixed although both end at the same innermost file.
    WriteContent("Nodes/A", R"({"$extends": "Nodes/_Base", "links": [{"$extends": "Nodes/_Inner"}]})");
    WriteContent("Nodes/B", R"({"$extends": "Nodes/_Base", "side": "Right"})");
    WriteContent("Nodes/C", R"({"$extends": "Nodes/_Base", "sise": 1})");
    const auto a = GetResources().Require<Node>("Nodes/A");
    const auto b = GetResources().Require<Node>("Nodes/B");
    EXPECT_EQ(a->size, 4);
    EXPECT_EQ(a->side, Side::Left);
    EXPECT_EQ(a->links.at(0)->size, 7);
    EXPECT_EQ(b->size, 4);
    EXPECT_EQ(b->side, Side::Right);
    // A and B are built from the same base, and A adds a link. An empty list here shows that what
    // A laid over the base did not stay in it for B.
    EXPECT_TRUE(b->links.empty());
    // The misspelt key stands in C, but it could as well have come from a base, so the message
    // lists the chain of bases, nearest first, beside the file's own name.
    EXPECT_THAT([] { (void)GetResources().Require<Node>("Nodes/C"); },
                testing::ThrowsMessage<ContentError>(
                    AllOf(HasSubstr("C.json (with Nodes/_Base, Nodes/_Inner)"), HasSubstr("sise: unknown key"))));
}

TEST_F(ContentTest, AListingFollowsTheStackOfFoldersAndWhatWasBuiltInCode) {
    using Paths = std::vector<std::string>;
    WriteContent("Nodes/A", R"({"$type": "Node"})");
    // Listing once before the folder is added matters: a result that was kept from here and not
    // renewed would lack Nodes/B further down.
    EXPECT_EQ(GetResources().List("Nodes"), Paths{"Nodes/A"});
    const Testing::TemporaryFolder upper;
    upper.Write("Nodes/B.json", R"({"$type": "Node"})");
    GetResources().AddFolder(upper.Path());
    GetResources().Add("Nodes/C", std::make_shared<Node>());
    // The name begins with the same five letters but lies in another folder. It must stay out of
    // the listing, so a bare comparison of prefixes is not enough.
    GetResources().Add("NodesBesides/D", std::make_shared<Node>());
    EXPECT_EQ(GetResources().List("Nodes"), (Paths{"Nodes/A", "Nodes/B", "Nodes/C"}));
    GetResources().RemoveFolder(upper.Path());
    // Removing the folder takes away only Nodes/B, as Nodes/C was added in code and depends on no
    // folder. The slash at the end of the name makes no difference.
    EXPECT_EQ(GetResources().List("Nodes/"), (Paths{"Nodes/A", "Nodes/C"}));
}

TEST_F(ContentTest, AMistakeNamesItsFileAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\n,}", "line 2"},
        {R"({"$type": "Nod"})", "$type: expected"},
        {R"({"$type": "Node", "links": [{"sise": 1}]})", "links.0.sise: unknown key"},
        {R"({"$type": "Node", "size": "big"})", "size: expected a whole number"},
        {R"({"$type": "Node", "side": "Up"})", "side: expected one of None Left"},
        {R"({"$type": "Node", "links": [{"size": -1}]})", "links.0.size: must not be negative"},
        {R"({"$type": "Node", "links": ["Gone"]})", "links.0: there is no Node at \"Gone\""},
        {R"({"$extends": "Bad"})", "$extends: \"Bad\" extends itself"},
        {R"({"$extends": "Gone"})", "$extends: there is no file"},
        {R"({"$type": "Template", "children": {"A": {"components": {"Nope": {}}}}})", "children.A.components.Nope"},
        {R"({"$type": "Template", "components": {"Camera": {"depth": []}}})", "components.Camera.depth: expected"},
    };
    // A case may hold a template or a Node, so both ways of loading are run, and the first that
    // throws supplies the message which is compared.
    const auto load = [] {
        (void)GetResources().LoadTemplate("Bad");
        (void)GetResources().Require<Node>("Bad");
    };
    // This has to come before the loop, while there is no Bad.json yet, since absence is worded
    // differently from a mistake inside a file.
    EXPECT_THAT(load, testing::ThrowsMessage<ContentError>(HasSubstr("Bad: the content has no Node")));
    for (const auto& [text, message] : cases) {
        // Every case rewrites the same path. A failed load must therefore not be remembered, or a
        // case would be answered with the message of the one before it.
        WriteContent("Bad", text);
        EXPECT_THAT(load, testing::ThrowsMessage<ContentError>(AllOf(HasSubstr("Bad.json"), HasSubstr(message))));
    }
}

// Only a file or a folder that is not there lets the content answer that it has none: any other failure names the
// file and the system's reason (a link that leads to itself fails as a folder of another owner does, even for root).
TEST_F(ContentTest, AFileOrFolderThatCannotBeReadIsNamedWithTheReason) {
    WriteContent("Nodes/A", R"({"$type": "Node"})");
    // The fixture's content folder is found by going up twice from a file known to be in it: from
    // Nodes/A.json to Nodes, and from there to the root.
    const std::filesystem::path root = GetResources().FindFile("Nodes/A.json")->parent_path().parent_path();
    std::filesystem::create_symlink("Loop.json", root / "Nodes/Loop.json");
    std::filesystem::create_symlink("Looped", root / "Looped");
    const std::string reason =
        ": cannot be read: " + std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
    EXPECT_THAT([] { (void)GetResources().Require<Node>("Nodes/Loop"); },
                testing::ThrowsMessage<ContentError>(HasSubstr((root / "Nodes/Loop.json").string() + reason)));
    EXPECT_THAT([] { (void)GetResources().List("Looped"); },
                testing::ThrowsMessage<ContentError>(HasSubstr((root / "Looped").string() + reason)));
    // One entry that cannot be read makes the listing of its whole folder fail. Leaving it out
    // silently would look the same as content that was never there.
    EXPECT_THAT([] { (void)GetResources().List("Nodes"); },
                testing::ThrowsMessage<ContentError>(HasSubstr((root / "Nodes/Loop.json").string() + reason)));
    EXPECT_EQ(GetResources().List("Missing"), std::vector<std::string>());
}

TEST_F(ContentTest, FieldJsonIsExactAndOverwritesOnlyWhatIsPresent) {
    Save save;
    // The id is 2^64 - 1, which a double would round up to 2^64. The unknown key "newer" is passed
    // over, as a document may hold more than this class knows, whereas content with an unknown key
    // is refused. The members not named keep 0.1 and null.
    OverwriteFromFieldJson(save, R"({"id": 18446744073709551615, "newer": true})");
    EXPECT_EQ(ToFieldJson(save), R"({"id":18446744073709551615,"ratio":0.1,"extra":null})");
    // A hundred thousand open brackets must end in an exception that the caller can handle. A
    // reader that went one call deeper for each would run out of stack first.
    EXPECT_THROW(OverwriteFromFieldJson(save, std::string(100000, '[')), Support::FormatException);
}

// Each would otherwise refuse the whole document for one member, or be matched item by item past any use.
TEST_F(ContentTest, ANumberThatNoValueHoldsAndAListPastTheMostAreMembersOfTheWrongKindOfADocument) {
    // The defaults differ from what the refused values could turn into, so a member that was
    // skipped can be told from one that was set to zero or cleared.
    struct Record {
        Save save;
        double scale = 2;
        std::vector<int> counts{9};
        std::string name;

        void Describe(Fields& fields) {
            fields("save", save);
            fields("scale", scale);
            fields("counts", counts);
            fields("name", name);
        }
    };
    // One item more than a document's list may have, so the limit itself is what refuses it; the
    // items are plain whole numbers.
    const std::string many = "[" + Support::Join(std::vector<std::string>(kMostListItems + 1, "1"), ",") + "]";
    // Each row puts one refused value beside a ratio of 0.5 that must still arrive.
    // 18446744073709551621 is 2^64 + 5, so a conversion that wrapped round would store the id 5,
    // and the check for 0 would catch it.
    const std::pair<std::string, std::string> cases[] = {
        {R"("save": {"id": 1e400, "ratio": 0.5})", "save.id: expected a whole number, found \"1e400\""},
        {R"("scale": -1E+999, "save": {"ratio": 0.5})", "scale: expected a number, found \"-1E+999\""},
        {R"("scale": NaN, /* NaN */ "save": {"ratio": 0.5})", "scale: expected a number, found \"NaN\""},
        {R"("scale": -Infinity, "save": {"ratio": 0.5})", "scale: expected a number"},
        {R"("save": {"id": 18446744073709551621, "ratio": 0.5})", "save.id: expected a whole number"},
        {R"("scale": 9223372036854775808, "save": {"ratio": 0.5})",
         "scale: expected a number, found \"9223372036854775808\""},
        {R"("counts": )" + many + R"(, "save": {"ratio": 0.5})", "counts: expected a list of at most"},
        {R"("name": 1e400, "save": {"ratio": 0.5})", "name: expected a text, found \"1e400\""},
        {R"("name": -Infinity, "save": {"ratio": 0.5})", "name: expected a text, found \"-Infinity\""},
        {R"("name": 18446744073709551616, "save": {"ratio": 0.5})", "name: expected a text"},
        {R"("name": "NaN", "save": {"ratio": 0.5})", "name: expected a text, found \"NaN\""},
    };
    for (const auto& [members, warning] : cases) {
        Record record;
        // The name holds 1e400 and NaN inside a text, where they must be left alone. In the rows
        // that give "name" a second time with a refused value, the first one stays.
        OverwriteFromFieldJson(record, R"({"name": "1e400 NaN", )" + members + "}");
        EXPECT_EQ(record.save.id, 0u) << members.substr(0, 40);
        EXPECT_FLOAT_EQ(record.save.ratio, 0.5f) << members.substr(0, 40);
        EXPECT_EQ(record.scale, 2) << members.substr(0, 40);
        EXPECT_EQ(record.counts, std::vector<int>{9}) << members.substr(0, 40);
        EXPECT_EQ(record.name, "1e400 NaN");
        // Exactly one warning is expected, so the rest of the document must not be reported along
        // with the member that was refused.
        EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr(warning))) << members.substr(0, 40);
    }
    // Content is ours: there, such a list is read, and such a number is a mistake.
    EXPECT_THAT(FromContentJson<Record>(R"({"counts": )" + many + "}").counts, testing::SizeIs(kMostListItems + 1));
    EXPECT_THAT([&] { (void)FromContentJson<Record>(R"({"scale": 1e400})"); },
                testing::ThrowsMessage<ContentError>(HasSubstr("scale: expected a number")));
    EXPECT_THAT([&] { (void)FromContentJson<Record>(R"({"name": NaN})"); },
                testing::ThrowsMessage<ContentError>(HasSubstr("name: expected a text")));
    // Leniency towards 1e400 covers a well-formed number that is too large. It does not reach
    // 1.2.3, which is no number at all, so the text as a whole fails to parse.
    EXPECT_THROW((void)Json::Parse("[1e400, 1.2.3]"), Support::FormatException);
}

// Whatever the game stores of a member, at the edges of its kind, comes back as it was written.
TEST_F(ContentTest, EveryKindOfMemberThatADocumentHoldsReadsBackAsWritten) {
    using Wide = std::numeric_limits<std::int64_t>;
    using Unsigned = std::numeric_limits<std::uint64_t>;
    using Real = std::numeric_limits<double>;
    using Single = std::numeric_limits<float>;
    struct Record {
        std::int64_t whole = 0;
        int small = 0;
        std::uint32_t count = 0;
        std::uint64_t id = 0;
        double real = 0;
        float single = 0;
        std::string text;

        void Describe(Fields& fields) {
            fields("whole", whole);
            fields("small", small);
            fields("count", count);
            fields("id", id);
            fields("real", real);
            fields("single", single);
            fields("text", text);
        }
    };
    // Both ends and their neighbours are included. Near 2^63 a double can no longer tell adjacent
    // whole numbers apart, so a detour through one would show here.
    const std::int64_t wholes[] = {Wide::min(), Wide::min() + 1, -1, 0, Wide::max() - 1, Wide::max()};
    // The second and third ids are 2^63 - 1 and 2^63, on either side of the point where a signed
    // 64-bit number ends.
    const std::uint64_t ids[] = {0, std::uint64_t{Wide::max()}, std::uint64_t{1} << 63, Unsigned::max() - 1,
                                 Unsigned::max()};
    // Among these are a zero with a sign, a sum that needs 17 digits, whole numbers past 2^53 and
    // past both 64-bit limits, and the smallest values below the normal range.
    const double reals[] = {0,
                            -0.0,
                            0.1 + 0.2,
                            1e19,
                            -1e19,
                            0x1p53 + 2,
                            0x1p63,
                            0x1p64,
                            Real::max(),
                            -Real::max(),
                            Real::min(),
                            Real::denorm_min(),
                            -Real::denorm_min(),
                            1e15,
                            123456789012345678.0};
    const float singles[] = {0, 0.1f, Single::max(), -Single::max(), Single::min(), Single::denorm_min()};
    // The reals are the longest list, with 15 values, and the shorter ones are gone through again
    // from their start. At i = 7 the record holds wholes[1], ids[2] and singles[1].
    for (std::size_t i = 0; i < std::size(reals); ++i) {
        Record written{.whole = wholes[i % std::size(wholes)],
                       .small = i % 2 == 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max(),
                       .count = i % 2 == 0 ? 0 : std::numeric_limits<std::uint32_t>::max(),
                       .id = ids[i % std::size(ids)],
                       .real = reals[i],
                       .single = singles[i % std::size(singles)],
                       .text = std::string("1e400 \"NaN\"\x01\xc3\xa9")};
        const std::string text = ToFieldJson(written);
        Record read;
        // An empty result means that no member was refused. Without this check a skipped member
        // whose written value equals its default would pass unnoticed.
        EXPECT_THAT(ReadFieldJson(read, text), testing::IsEmpty()) << text;
        EXPECT_EQ(read.whole, written.whole) << text;
        EXPECT_EQ(read.small, written.small) << text;
        EXPECT_EQ(read.count, written.count) << text;
        EXPECT_EQ(read.id, written.id) << text;
        // The bits are compared because == holds -0.0 and 0.0 to be equal, so a lost sign would
        // not be seen.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.real), std::bit_cast<std::uint64_t>(written.real)) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.single), std::bit_cast<std::uint32_t>(written.single)) << text;
        EXPECT_EQ(read.text, written.text) << text;
    }
}

// A name from outside the content reaches the file system only in the form of a resource path.
TEST_F(ContentTest, ANameFromOutsideIsAContentNameOrNothing) {
    WriteContent("Nodes/A-1_b", R"({"$type": "Node"})");
    // The second row is exactly as long as a name may be, as "Nodes/" takes 6 characters. The row
    // with the zero byte passes its length of 13, 11 for the good name and 2 more, since the text
    // would otherwise end at that byte and be a valid name.
    const std::pair<std::string, bool> cases[] = {
        {"Nodes/A-1_b", true},
        {"Nodes/" + std::string(kLongestContentName - 6, 'a'), true},
        {"Nodes/" + std::string(300, 'a'), false},
        {"Nodes/../Nodes/A-1_b", false},
        {"/Nodes/A-1_b", false},
        {"Nodes//A-1_b", false},
        {"Nodes/A-1_b/", false},
        {"Nodes/A-1_b\n", false},
        {std::string("Nodes/A-1_b\0x", 13), false},
        {"Nodes/A 1", false},
        {"Nodes/\xC3\xA9", false},
        {"", false},
    };
    for (const auto& [name, form] : cases) {
        EXPECT_EQ(IsContentName(name), form) << name;
        // Form and presence are separate answers: the longest name is well formed, yet no file has
        // it. Only the one name that was written above is held.
        EXPECT_EQ(GetResources().HoldsOutsideName(name, ".json"), name == "Nodes/A-1_b") << name;
    }
    // A look-up that fails for another reason than absence is no answer for a name from outside.
    const std::filesystem::path root = GetResources().FindFile("Nodes/A-1_b.json")->parent_path().parent_path();
    std::filesystem::create_symlink("Loop.json", root / "Nodes/Loop.json");
    // The same link that makes FindFile throw gives a plain no here, so a caller that passes on a
    // name from outside needs no handler for it.
    EXPECT_FALSE(GetResources().HoldsOutsideName("Nodes/Loop", ".json"));
    EXPECT_THROW((void)GetResources().FindFile("Nodes/Loop.json"), ContentError);
}

TEST_F(ContentTest, ALogEntryStaysOneLineWhateverANameInItHolds) {
    LogWarning("The level \"x\r\nwarning: forged\x01\" is skipped");
    // The expected text is a raw string: the break and the control character have become visible
    // escapes, while the quotes around the name remain as they were.
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(R"(The level "x\r\nwarning: forged\x01" is skipped)"));
}

TEST_F(ContentTest, CurvesPassThroughTheirKeysWithoutOvershooting) {
    // The last two keys both have the value 1. A curve led smoothly through all three points would
    // rise above 1 between them, and 0.6, halfway from 0.2 to 1, is where that would show.
    const auto curve = FromContentJson<Curve>("[[0, 0], [0.2, 1], [1, 1]]");
    EXPECT_FLOAT_EQ(curve.Evaluate(0.6f), 1);
    // Before the first key its value holds, so -1 gives 0 and the slope of the first stretch is
    // not carried on backwards.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(FromContentJson<Curve>(R"("EaseIn")").Evaluate(0.5f), 0.25f);
}

TEST_F(ContentTest, AMemberOfTheWrongKindIsSkippedInADocumentAndAnErrorInContent) {
    struct Slot {
        Save save;
        Support::OrderedMap<std::string, std::string> names;
        std::shared_ptr<Node> node;
        std::vector<int> counts;

        void Describe(Fields& fields) {
            fields("save", save);
            fields("names", names);
            fields("node", node);
            fields("counts", counts);
        }
    };
    // The text has one wrong value at each kind of depth: in a nested object, in a map, in a
    // shared object and in a list. Good values stand beside them to show how far each refusal
    // reaches.
    const std::string text = R"({"save": {"id": "seven", "ratio": 0.5, "extra": [1]},
        "names": {"a": "x", "b": 2, "c": "z"}, "node": {"side": {}, "size": 3}, "counts": [1, "two", 3]})";
    Slot slot;
    // Values other than the defaults are set first, so the checks can tell a member that was left
    // alone from one that was reset.
    slot.save.id = 4;
    slot.counts = {9};
    OverwriteFromFieldJson(slot, text);
    EXPECT_EQ(slot.save.id, 4);
    EXPECT_FLOAT_EQ(slot.save.ratio, 0.5f);
    EXPECT_FALSE(slot.save.extra);
    // In a map each entry counts as a member, so only b is dropped and the others keep their
    // order. A list is treated differently, as counts shows.
    EXPECT_EQ(ToFieldJson(slot.names), R"({"a":"x","c":"z"})");
    // The slot began without a node. The document brings one into being, and its wrong side does
    // not prevent that.
    ASSERT_TRUE(slot.node);
    EXPECT_EQ(slot.node->size, 3);
    // A list is one member: an item of the wrong kind leaves it whole as it was, and the warning says so.
    EXPECT_EQ(slot.counts, std::vector<int>{9});
    EXPECT_THAT(TakeWarnings(),
                testing::ElementsAre(HasSubstr("save.id: expected a whole number, found \"seven\"; the member save.id "
                                               "is skipped"),
                                     HasSubstr("save.extra: expected a whole number"),
                                     HasSubstr("names.b: expected a text"),
                                     HasSubstr("node.side: expected a whole number"),
                                     HasSubstr("counts.1: expected a whole number, found \"two\"; the member counts "
                                               "is skipped")));

    // Content stops at the first mistake, so the same text that gave five warnings above gives a
    // single error here, for the member described first.
    EXPECT_THAT([&] { (void)FromContentJson<Slot>(text); },
                testing::ThrowsMessage<ContentError>(HasSubstr("save.id: expected a whole number")));
    // What a class refuses as it loads is no member of the wrong kind.
    EXPECT_THAT([&] { OverwriteFromFieldJson(slot, R"({"node": {"size": -1}})"); },
                testing::ThrowsMessage<ContentError>(HasSubstr("node.size: must not be negative")));
}

TEST_F(ContentTest, PreferencesSurviveARestartAndADamagedFileGivesWayToItsLastGoodCopy) {
    GetPreferences().SetString("user", "12");
    GetPreferences().SetInt("volume", 3);
    Restart();
    EXPECT_EQ(GetPreferences().GetInt("volume"), 3);
    const std::filesystem::path file = DataFolder() / "preferences.json";
    // The bytes are kept as they lie on the disk, save number included, so a repair can be
    // compared with them exactly.
    const std::string good = Support::ReadFile(file).value();

    // The second part of each pair is the ending of the name under which the damage is kept,
    // counting from none to 2 to 3. The last text is sound JSON, but preferences keep numbers as
    // texts, so a bare 3 is of the wrong kind.
    const std::pair<std::string, const char*> damages[] = {
        {"garbage", ""}, {good.substr(0, good.size() / 2), "2"}, {R"({"user": "12", "volume": 3})", "3"}};
    for (const auto& [damaged, number] : damages) {
        Support::WriteFileAtomically(file, damaged);
        Restart();
        EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << damaged;
        EXPECT_EQ(Support::ReadFile(file), good) << damaged;
        EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable" + number), damaged);
    }

    // Without a copy, the members of the right kind are kept, and a file that cannot be read is set aside.
    std::filesystem::remove(file.string() + ".bak");
    Support::WriteFileAtomically(file, R"({"user": "12", "volume": 3})");
    Restart();
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    // The 3 is a number where a text belongs, and with the copy gone nothing can stand in for it.
    // The user beside it is unharmed and stays.
    EXPECT_FALSE(GetPreferences().HasKey("volume"));
    Support::WriteFileAtomically(file, "{");
    Restart();
    EXPECT_FALSE(GetPreferences().HasKey("user"));
    // The text without a copy had the same bytes as the third damage, which was already kept, so
    // it took no new name. This is the fourth distinct one.
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable4"), "{");
}

TEST_F(ContentTest, AMemberOfTheWrongKindComesFromAStaleCopyAndTheOthersFromTheFile) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    Restart([&] {
        // The copy is older in its user and sound in its volume. That way each value in the result
        // shows which of the two files it came from.
        Support::WriteFileAtomically(file, R"({"user": "13", "volume": 3, "name": "Ann"})");
        Support::WriteFileAtomically(LastGoodCopyOf(file), R"({"volume": "2", "user": "12"})");
    });
    EXPECT_EQ(GetPreferences().GetString("user"), "13");
    EXPECT_EQ(GetPreferences().GetInt("volume"), 2);
    // The repaired file keeps the order of its own members and takes only the volume from the
    // copy. Neither of the pair had a save number, and the repair adds none.
    EXPECT_EQ(Support::ReadFile(file), R"({"user":"13","volume":"2","name":"Ann"})");
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), R"({"user": "13", "volume": 3, "name": "Ann"})");
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("volume: expected a text")));
}

TEST_F(ContentTest, AValueThatItsOwnerRefusesGivesWayToTheCopyThatSavesBeforeItsJudgementLeaveAlone) {
    // A judge of this form returns nothing for a value it accepts and the reason for one it
    // refuses; the reason then appears in the warning.
    const auto number = [](const std::string& value) {
        return Support::Parse<int>(value) ? std::nullopt : std::optional<std::string>("not a number");
    };
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetString("user", "12");
    GetPreferences().Flush();
    // "twelve" is a text like other preferences, so the file layer has no quarrel with it. Only
    // the owner's judgement, given later through SetKind, can find it wrong.
    Restart([&] { Support::WriteFileAtomically(file, R"({"user": "twelve"})"); });
    // Saved before the owner judges its value, as a start does; a kill here leaves the copy's value on the disk.
    GetPreferences().SetInt("volume", 3);
    GetPreferences().Flush();
    // The save brought the new volume to the copy, but left "12" there for the user that nobody
    // has judged yet. Had it copied "twelve" too, the last good value would be lost.
    // ReadSavedBytes gives the text without the save number.
    EXPECT_EQ(ReadSavedBytes(file, LastGoodCopyOf(file)).bytes, R"({"user":"12","volume":"3"})");
    Restart();

    GetPreferences().SetKind("volume", number);
    GetPreferences().SetKind("user", number);
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    EXPECT_EQ(GetPreferences().GetInt("volume"), 3);
    // What is kept aside is the file as the save left it, with the new volume, and not the text it
    // had when the run began.
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), R"({"user":"twelve","volume":"3"})");
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(AllOf(HasSubstr("set aside as preferences.json.unreadable"),
                                                           HasSubstr("user: not a number"))));
    // Judging writes both files without waiting for a save, so a kill right after it cannot bring
    // the refused value back.
    for (const std::filesystem::path& saved : {file, LastGoodCopyOf(file)}) {
        EXPECT_EQ(ReadSavedBytes(file, saved).bytes, R"({"user":"12","volume":"3"})") << "at once, in " << saved;
    }

    // A value that the file lacks while its copy holds one is brought back as the file is read, whoever owns it; one
    // that both lack was never set.
    Restart([&] { Support::WriteFileAtomically(file, R"({"volume":"3"})"); });
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    EXPECT_EQ(ReadSavedBytes(file).bytes, R"({"volume":"3","user":"12"})");
    GetPreferences().SetKind("user", number);
    GetPreferences().SetKind("name", number);
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    // Giving a key a judge does not create it: the name was in neither file and remains unset.
    EXPECT_FALSE(GetPreferences().HasKey("name"));
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr(R"(it lacks "user", which its last good copy holds)")));

    // Without a good copy the value is dropped, and its file is still kept.
    Restart([&] {
        Support::WriteFileAtomically(file, R"({"user": "twelve"})");
        std::filesystem::remove(file.string() + ".bak");
    });
    GetPreferences().SetKind("user", number);
    EXPECT_FALSE(GetPreferences().HasKey("user"));
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable3"), R"({"user": "twelve"})");
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("has no good copy")));
}

// The save number is the file layer's alone: it decides which of the pair is newer however high it is, and a member
// of its name that no save wrote first never reaches the owner.
TEST_F(ContentTest, TheSaveNumbersDecideWhichOfThePairIsNewerAndNoOwnerSeesThem) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    // A null copy means that none is on the disk. The volume stands only in the copies, so having
    // it afterwards tells that the copy was used, in whole or to fill a gap.
    struct Row {
        const char* row;
        const char* file;
        const char* copy;
        const char* user;
        bool volume;
    };
    // The numbers may be longer than a machine word: the third row compares 23 digits with 2^64 -
    // 1, which a comparison in 64 bits could not hold. A text, or digits with leading zeros,
    // counts as no number.
    const Row rows[] = {
        {"a copy numbered higher is the newer save", R"({"saveNumber":10,"user":"other"})",
         R"({"saveNumber":20,"user":"real","volume":"3"})", "real", true},
        {"a number of twenty digits is still a number", R"({"saveNumber":12345678901234567890,"user":"a"})",
         R"({"saveNumber":5,"user":"b","volume":"3"})", "a", false},
        {"one past the highest stays newer", R"({"saveNumber":99999999999999999999999,"user":"a"})",
         R"({"saveNumber":18446744073709551615,"user":"b","volume":"3"})", "a", false},
        {"a member of its name that is no number", R"({"saveNumber":"x","user":"a"})", nullptr, "a", false},
        // An unnumbered file older than its copy takes what it lacks from it.
        {"one with leading zeros is no number", R"({"saveNumber":0011,"user":"a"})",
         R"({"saveNumber":5,"user":"b","volume":"3"})", "a", true},
        {"one beside the number", R"({"saveNumber":4,"saveNumber":"x","user":"a"})", R"({"saveNumber":4,"user":"a"})",
         "a", false},
    };
    for (const Row& row : rows) {
        Restart([&] {
            // The copy of the row before has to go first, or a row that gives none would be read
            // together with the wrong one.
            std::filesystem::remove(LastGoodCopyOf(file));
            Support::WriteFileAtomically(file, row.file);
            if (row.copy != nullptr) {
                Support::WriteFileAtomically(LastGoodCopyOf(file), row.copy);
            }
        });
        EXPECT_EQ(GetPreferences().GetString("user"), row.user) << row.row;
        EXPECT_EQ(GetPreferences().HasKey("volume"), row.volume) << row.row;
        EXPECT_FALSE(GetPreferences().HasKey("saveNumber")) << row.row;
        // The next save goes past both, and a start reads what it wrote.
        GetPreferences().SetString("name", "Ann");
        GetPreferences().Flush();
        for (const std::filesystem::path& saved : {file, LastGoodCopyOf(file)}) {
            const std::string bytes = Support::ReadFile(saved).value();
            EXPECT_TRUE(bytes.starts_with(R"({"saveNumber":)")) << row.row << ": " << bytes;
            // The text starts with a brace and a quote, so the number's name is found at position
            // 2. If the search from the end arrives at the same place, the name occurs only once.
            EXPECT_EQ(bytes.find("saveNumber", 2), bytes.rfind("saveNumber")) << row.row << ": " << bytes;
        }
        Restart();
        EXPECT_EQ(GetPreferences().GetString("user"), row.user) << row.row;
        EXPECT_EQ(GetPreferences().GetString("name"), "Ann") << row.row;
        EXPECT_FALSE(GetPreferences().HasKey("saveNumber")) << row.row;
        (void)TakeWarnings();
    }
}

// The next start brings a key that the file lacks back from its copy, so a copy left older by a failed write must not
// bring back one that the game removed: not even one that the system can give neither to a read nor to a write at the
// save, and can give again at the next start.
TEST_F(ContentTest, AKeyRemovedBySaveWhoseCopyCannotBeWrittenStaysRemoved) {
    using Step = Testing::FailingWrites::Step;
    // A row gives the steps that fail, the error they report and how often; -1 sets no end to it,
    // so trying again does not help.
    struct Failing {
        const char* row;
        std::set<Step> steps;
        int error;
        int times;
    };
    const Failing rows[] = {{"its rename", {Step::Rename}, 0, 1},
                            {"the sync of its folder", {Step::FolderSync}, 0, 1},
                            {"its reads and its rename", {Step::Open, Step::Read, Step::Rename}, EACCES, -1}};
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetString("user", "12");
    GetPreferences().SetString("retries", "2");
    GetPreferences().Flush();
    for (const Failing& failing : rows) {
        // Each row begins with both files holding the key, so that only the copy's failed write
        // can leave it behind.
        Restart();
        GetPreferences().SetString("retries", "2");
        GetPreferences().Flush();
        GetPreferences().DeleteKey("retries");
        {
            // Only steps on the copy fail, and the file itself is saved. The block ends the fault
            // before the restart, so the next start could read an old copy if one were left.
            const Testing::FailingWrites failures(
                [&](Step step, const std::filesystem::path& name) {
                    return failing.steps.contains(step) && name.filename() == LastGoodCopyOf(file).filename();
                },
                failing.error, failing.times);
            GetPreferences().Flush();
            // Without a step that really failed, the checks after the restart would pass and prove
            // nothing.
            ASSERT_FALSE(failures.Failed().empty()) << failing.row;
        }
        // The failure is told while the save runs. The start that follows must be silent, as it
        // should find nothing left to repair.
        EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("last good copy of " + file.string()))) << failing.row;
        Restart();
        EXPECT_FALSE(GetPreferences().HasKey("retries")) << failing.row;
        EXPECT_EQ(GetPreferences().GetString("user"), "12") << failing.row;
        EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << failing.row;
    }
}

// A copy that the system cannot give at a save may yet be the one good save there is, should the file be damaged, and
// the want of handles that refuses its read may refuse the file's write as well: such a save removes nothing.
TEST_F(ContentTest, ACopyThatCannotBeReadIsKeptByASaveThatCannotWriteTheFile) {
    using Step = Testing::FailingWrites::Step;
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetString("user", "12");
    GetPreferences().SetString("retries", "2");
    GetPreferences().Flush();
    // These bytes still have the key that is deleted next, so an unchanged file and copy can be
    // recognised afterwards.
    const std::optional<std::string> copied = Support::ReadFile(LastGoodCopyOf(file));
    ASSERT_TRUE(copied);
    GetPreferences().DeleteKey("retries");
    {
        // The filter below compares whole paths and not only the last part, so links in the path
        // of the data folder are resolved first.
        const std::filesystem::path folder = std::filesystem::canonical(DataFolder());
        const Testing::FailingWrites tooFew(
            [&](Step step, const std::filesystem::path& name) {
                const bool ofTheCopy = name.filename() == LastGoodCopyOf(file).filename();
                // The copy can be neither opened nor read, and nothing can be created in the data
                // folder, so the file's own save fails too. Removing the copy at this point would
                // leave the file as the only save.
                return ((step == Step::Open || step == Step::Read) && ofTheCopy) ||
                       (step == Step::Create && (name == folder || name.parent_path() == folder));
            },
            EMFILE, -1);
        EXPECT_THROW(GetPreferences().Flush(), Support::IOException);
        ASSERT_FALSE(tooFew.Failed().empty());
    }
    EXPECT_EQ(Support::ReadFile(file), copied) << "the file's write was to fail";
    EXPECT_EQ(Support::ReadFile(LastGoodCopyOf(file)), copied);
    (void)TakeErrors();

    // The file is now cut off in the middle of a value. The user can come only from the copy that
    // the failed save left in place.
    Restart([&] { Support::WriteFileAtomically(file, R"({"user":"1)"); });
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    (void)TakeWarnings();
}

// A copy left older by a save that the folder's going cut short is removed when it would bring a key back, but the copy
// at the folder's old path is then a second game's.
TEST_F(ContentTest, TheCopyOfASecondGameWhereTheDataFolderWasIsNeverRemoved) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetString("user", "12");
    GetPreferences().SetString("retries", "2");
    GetPreferences().Flush();
    GetPreferences().DeleteKey("retries");
    const Testing::TemporaryFolder elsewhere;
    // The second game's files still hold a key that the first game has just deleted. That would be
    // a reason to remove the copy if it were the first game's own.
    const std::string second = R"({"OrvaneLoginUserId": "\"77\"", "retries": "9"})";
    {
        bool gone = false;
        // Between the file's save and its copy's, as another program may at any instant.
        const Testing::FailingWrites going([&](Testing::FailingWrites::Step step, const std::filesystem::path& name) {
            // The filter is called at each step, so the flag makes the exchange happen once, at
            // the point where the file has its new text and the copy does not.
            if (step == Testing::FailingWrites::Step::FolderSync && name.filename() == file.filename() && !gone) {
                gone = true;
                // The second folder is filled elsewhere and then renamed into place, so the path
                // leads to a complete pair as soon as it exists again.
                std::filesystem::rename(DataFolder(), elsewhere.Path() / "moved");
                Support::WriteFileAtomically(elsewhere.Path() / "second/preferences.json", second);
                Support::WriteFileAtomically(elsewhere.Path() / "second/preferences.json.bak", second);
                std::filesystem::rename(elsewhere.Path() / "second", DataFolder());
            }
            // No step is made to fail. The filter serves only to run this code in the middle of a
            // save.
            return false;
        });
        EXPECT_NO_THROW(GetPreferences().Flush()) << "the file itself is saved";
        ASSERT_TRUE(gone);
    }
    EXPECT_EQ(Support::ReadFile(file), second);
    EXPECT_EQ(Support::ReadFile(LastGoodCopyOf(file)), second) << "the second game's copy";
    // The save did reach the first game's folder, wherever that is now: its file has the user and
    // no longer the deleted key.
    EXPECT_THAT(Support::ReadFile(elsewhere.Path() / "moved/preferences.json").value(),
                AllOf(HasSubstr(R"("user":"12")"), testing::Not(HasSubstr("retries"))));
    // The first game's folder returns to its path, so that the end of the test meets the folder it
    // began with.
    std::filesystem::remove_all(DataFolder());
    std::filesystem::rename(elsewhere.Path() / "moved", DataFolder());
    (void)TakeWarnings();
}

// A failure says nothing about the file's bytes: what the system could not give at once is read again, and nothing is
// set aside or written over.
TEST_F(ContentTest, AFileOrCopyThatTheSystemCannotGiveOnceIsReadAgainAndLeftAsItIs) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetInt("volume", 2);
    GetPreferences().Flush();
    GetPreferences().SetInt("volume", 3);
    GetPreferences().Flush();
    const std::string whole = Support::ReadFile(file).value();
    for (const auto step : {Testing::FailingWrites::Step::Open, Testing::FailingWrites::Step::Read}) {
        for (const int error : {EACCES, EMFILE, EIO}) {
            for (const std::filesystem::path& failing : {file, LastGoodCopyOf(file)}) {
                const std::string row = testing::PrintToString(failing.filename()) + " " + std::strerror(error) +
                                        (step == Testing::FailingWrites::Step::Open ? " at its opening" : " at a read");
                // The copy is given the file's exact bytes, save number included, so that one text
                // serves to check both files after the fault.
                Restart([&] { Support::WriteFileAtomically(LastGoodCopyOf(file), whole); });
                {
                    const Testing::FailingWrites once(
                        [&](Testing::FailingWrites::Step at, const std::filesystem::path& name) {
                            return at == step && name == failing;
                        },
                        error);
                    // This first call reads the pair while the fault is set, and the value must
                    // come from the repeated read without the caller noticing.
                    EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << row;
                    // One failure proves that the fault was met, also in the rows for the copy: a
                    // start reads the copy even when the file is whole.
                    EXPECT_EQ(once.Failures(), 1) << row;
                }
                EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << row;
                EXPECT_EQ(Support::ReadFile(file), whole) << row;
                EXPECT_EQ(Support::ReadFile(LastGoodCopyOf(file)), whole) << row;
                EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << row;
            }
        }
    }
}

// What the system cannot give twice may still be whole: the run ends before anything is written over it or its copy.
TEST_F(ContentTest, AFileOrCopyThatTheSystemCannotGiveTwiceEndsTheRunWithOneLineAndIsLeftAsItIs) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetInt("volume", 3);
    GetPreferences().Flush();
    const std::string whole = Support::ReadFile(file).value();
    const Testing::TemporaryFolder told;
    // The child made inside the restart returns from it like the parent and goes on in this loop.
    // Comparing process numbers is how the code after it tells the two apart.
    const pid_t test = getpid();
    for (const int error : {EACCES, EMFILE, EIO}) {
        for (const std::filesystem::path& failing : {file, LastGoodCopyOf(file)}) {
            const std::string row = testing::PrintToString(failing.filename()) + " " + std::strerror(error);
            const std::filesystem::path line = told.Path() / "stderr";
            // The fault is set inside the function given to Restart but has to last beyond it,
            // until the child reads the preferences, so it is declared outside. In the parent it
            // stays empty.
            std::optional<Testing::FailingWrites> always;
            Restart([&] {
                if (const pid_t child = fork(); child == 0) {
                    // The child's error output goes to a file outside the data folder, where the
                    // parent can count its lines.
                    const int out = open(line.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                    dup2(out, STDERR_FILENO);
                    always.emplace([&](Testing::FailingWrites::Step,
                                       const std::filesystem::path& name) { return name == failing; },
                                   error, -1);
                } else {
                    int status = 0;
                    // Waiting here keeps the parent's own start back until the child has ended.
                    // Two games at once on one data folder would be refused.
                    waitpid(child, &status, 0);
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << row << ": the run went on";
                }
            });
            if (getpid() != test) {
                (void)GetPreferences();
                // This is reached only if the read did not end the run. The status 0 then fails
                // the parent's check for 1, and _exit keeps the child from carrying on with the
                // tests.
                _exit(0);
            }
            const std::string said = Support::ReadFile(line).value_or("");
            EXPECT_EQ(std::ranges::count(said, '\n'), 1) << row << ": " << said;
            EXPECT_THAT(said, AllOf(HasSubstr(failing.string()), HasSubstr(std::strerror(error)))) << row;
            EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << row;
            EXPECT_EQ(Support::ReadFile(file), whole) << row;
            EXPECT_EQ(Support::ReadFile(LastGoodCopyOf(file)), whole) << row;
            EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << row;
            EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << row;
        }
    }
}

// An earlier build set a whole file aside when the system could not give it for a moment; where neither the file nor
// its copy is whole, the newest whole one of those brings the player back.
TEST_F(ContentTest, TheNewestWholeFileSetAsideIsReadWhereNeitherTheFileNorItsCopyIsWhole) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    const auto aside = [&](const char* number, const std::string& text, int minutesAgo) {
        const std::filesystem::path name = file.string() + ".unreadable" + number;
        Support::WriteFileAtomically(name, text);
        // The age is set by hand because the order of age must differ from that of the numbers and
        // from the order of writing.
        last_write_time(name, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    };
    // As that build left them, the copy older than the file, or with damage set aside since.
    const std::pair<std::optional<std::string>, std::optional<std::string>> pairs[] = {
        {std::nullopt, std::nullopt}, {"{", std::nullopt}, {std::nullopt, "{"}, {"{", R"({"volume": 1})"}};
    // The last pair has a copy that parses but holds a bare number where a text belongs, so it is
    // not whole either.
    for (const auto& [text, copy] : pairs) {
        const std::string row = text.value_or("no file") + ", " + copy.value_or("no copy");
        Restart([&] {
            for (const char* name : {"", ".bak", ".unreadable", ".unreadable2", ".unreadable3", ".unreadable4"}) {
                std::filesystem::remove(file.string() + name);
            }
            // The newest of the three is garbage and is passed over. Of the two whole ones, 30
            // minutes beats 40, so the volume is 3, whatever the numbers in the names say.
            aside("", R"({"volume":"3"})", 30);
            aside("2", R"({"volume":"2"})", 40);
            aside("3", "garbage", 10);
            for (const auto& [at, held] : {std::pair(file, text), std::pair(LastGoodCopyOf(file), copy)}) {
                if (held) {
                    Support::WriteFileAtomically(at, *held);
                }
            }
        });
        EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << row;
        EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("what was set aside as preferences.json.unreadable")))
            << row;
        EXPECT_EQ(Support::ReadFile(file), R"({"volume":"3"})") << row;
        GetPreferences().SetInt("music", 1);
        // After an ordinary save the pair is whole again, so the next start has no need of the
        // files set aside and logs nothing.
        GetPreferences().Flush();
        Restart();
        EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << row;
        EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << row;
    }
}

// A kill at any step of a save leaves what was there before it or what it wrote, never a mix of the two: a member that
// the save removed does not come back beside one that it added, nor is a whole file set aside.
TEST_F(ContentTest, AKillAtAnyStepOfASaveLeavesWhatWasThereBeforeItOrAllThatItWrote) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    GetPreferences().SetString("user", "12");
    GetPreferences().SetString("retries", "2");
    GetPreferences().Save();
    const Testing::TemporaryFolder saved;
    // The snapshot is taken between two runs, when no save can be under way, so each attempt can
    // start from the same complete pair.
    Restart([&] { std::filesystem::copy(DataFolder(), saved.Path(), std::filesystem::copy_options::recursive); });
    // The writer makes each save on its own thread; in two saves handed on at once, the second may replace the first
    // while it waits, or follow it.
    struct Change {
        const char* name;
        std::vector<std::string> removed, added;
        bool addsFirst = false;
    };
    const Change changes[] = {
        {"removes a member", {"retries"}, {}},
        {"adds a member", {}, {"volume"}},
        {"removes one and adds another", {"retries"}, {"volume"}},
        {"adds one, then removes another in a second save", {"retries"}, {"volume"}, true},
    };
    const pid_t test = getpid();
    for (const Change& change : changes) {
        bool ended = false;
        int step = 1;
        // Each round kills the save one step later than the round before, until a child gets
        // through to its own exit. That way the number of steps need not be known here.
        for (; !ended; ++step) {
            ASSERT_LT(step, 50) << change.name << ": the save does not end";
            Restart([&] {
                // The killed child of the round before may have left a half-made save, so the
                // folder is emptied and filled from the snapshot again.
                for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
                    std::filesystem::remove_all(entry);
                }
                std::filesystem::copy(saved.Path(), DataFolder(), std::filesystem::copy_options::recursive);
                if (const pid_t child = fork(); child == 0) {
                    Testing::KillAtTheNthChange(step, {DataFolder()});
                } else {
                    int status = 0;
                    waitpid(child, &status, 0);
                    // Once the save ends by itself, its steps are over.
                    ended = WIFEXITED(status);
                }
            });
            if (getpid() != test) {
                for (const std::string& key : change.added) {
                    GetPreferences().SetString(key, "3");
                }
                if (change.addsFirst) {
                    GetPreferences().Save();
                }
                for (const std::string& key : change.removed) {
                    GetPreferences().DeleteKey(key);
                }
                GetPreferences().Save();
                // The saves run on the writer's thread. Leaving before they are done would look
                // like a save that came to its end, and the loop would stop with steps untried.
                GetSavedFileWriter().WaitUntilIdle();
                Testing::SettleKills();
                _exit(0);
            }
            const std::string row = std::string(change.name) + ", killed at step " + std::to_string(step);
            const auto holds = [](const std::vector<std::string>& keys, bool held) {
                return std::ranges::all_of(
                    keys, [&](const std::string& key) { return GetPreferences().HasKey(key) == held; });
            };
            const bool before = holds(change.removed, true) && holds(change.added, false);
            const bool after = holds(change.removed, false) && holds(change.added, true);
            // Both keys together are right only after the first of two saves. In a change made by
            // one save the same sight is a mix of old and new, and fails.
            const bool between = change.addsFirst && holds(change.removed, true) && holds(change.added, true);
            EXPECT_TRUE(before || between || after) << row;
            EXPECT_EQ(GetPreferences().GetString("user"), "12") << row;
            EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << row;
            EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << row;
        }
        // The count goes up once more after the round that ended by itself. More than 3 therefore
        // means that rounds 1 and 2 at least were killed, which a save of two files must allow.
        EXPECT_GT(step, 3) << change.name << ": a save writes the file and its copy";
    }
}

// Most changes are saved at once, so a full disk would otherwise log its failure at every one of them. A flush waits
// for its save, and throws when it fails.
TEST_F(ContentTest, EveryFailedFlushOfThePreferencesThrowsButTheLogSaysItOnceUntilASaveSucceeds) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    // A folder in the file's place fails every save, as a full disk does.
    const auto block = [&] {
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file / "in the way");
    };
    // The runtime saves them on a pause, and logs what fails.
    const auto pause = [this] {
        GetRuntime().SetPaused(true);
        GetRuntime().SetPaused(false);
        SettleSaves();
    };
    // Read first, since a start sets aside what lies in the file's place.
    (void)GetPreferences();
    block();
    GetPreferences().SetInt("volume", 3);
    pause();
    // The values change each time, so every flush has something new to save and cannot pass for
    // want of work.
    for (int volume = 4; volume <= 6; ++volume) {
        GetPreferences().SetInt("volume", volume);
        EXPECT_THROW(GetPreferences().Flush(), Support::RepeatedIOException) << "the same failure, told already";
        GetPreferences().SetInt("music", volume);
        pause();
    }
    // One pause before the loop, then three flushes and three pauses within it, have failed by
    // now, and the log has a single line for them all.
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr(file.string())));
    EXPECT_TRUE(GetSaveOutcomes().Failing()) << "the window tells it too";

    std::filesystem::remove_all(file);
    GetPreferences().Flush();
    // The last values from the time of failure are saved, so a failed save keeps its changes
    // waiting instead of dropping them.
    EXPECT_THAT(Support::ReadFile(file).value(), AllOf(HasSubstr(R"("volume":"6")"), HasSubstr(R"("music":"6")")));
    EXPECT_FALSE(GetSaveOutcomes().Failing());
    // The success in between ends the silence: the same cause failing anew must be logged again,
    // or the player would believe that saving still works.
    block();
    GetPreferences().SetInt("volume", 7);
    pause();
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr(file.string())))
        << "a failure after a save that succeeded";
    EXPECT_TRUE(GetSaveOutcomes().Failing());
    // The ending's save of them works again, and loses nothing.
    std::filesystem::remove_all(file);
}

// What could not be set aside at the start is set aside before the next save, but not once the data folder has gone:
// the name at its old path may now be a second game's.
TEST_F(ContentTest, WhatWaitsToBeSetAsideIsLeftAloneOnceTheDataFolderHasGone) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    // A pipe is no regular file and can hold no preferences, so the start wants it out of the way.
    // With renames failing it cannot move it, and the task is left for the next save.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    {
        const Testing::FailingWrites full([](Testing::FailingWrites::Step step, const std::filesystem::path&) {
            return step == Testing::FailingWrites::Step::Rename;
        });
        (void)GetPreferences();
    }
    (void)TakeWarnings();
    const Testing::TemporaryFolder elsewhere;
    // The path now leads to a folder with another game's file, while the task of setting something
    // aside under that same name is still waiting.
    std::filesystem::rename(DataFolder(), elsewhere.Path() / "moved");
    Support::WriteFileAtomically(elsewhere.Path() / "second/preferences.json", R"({"OrvaneLoginUserId": "\"77\""})");
    std::filesystem::rename(elsewhere.Path() / "second", DataFolder());

    GetPreferences().SetInt("volume", 3);
    try {
        // The refusal is caught by hand because its wording matters: it has to name the moved
        // folder, not some failed write inside it.
        GetPreferences().Flush();
        ADD_FAILURE() << "saved";
    } catch (const Support::IOException& refusal) {
        EXPECT_THAT(refusal.what(),
                    testing::StartsWith("The data folder " + DataFolder().string() + " has been moved"));
    }
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::StartsWith("The data folder "))) << "told once";
    EXPECT_EQ(Support::ReadFile(file), R"({"OrvaneLoginUserId": "\"77\""})");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable")) << "the second game's file set aside";
    std::filesystem::remove_all(DataFolder());
    std::filesystem::rename(elsewhere.Path() / "moved", DataFolder());
}

TEST_F(ContentTest, ADamagedFileThatCannotBeReplacedIsLeftAsItIsAndKeptOnce) {
    GetPreferences().SetInt("volume", 3);
    // Restarting leaves a good pair on the disk, so the copy can answer once the file has been
    // damaged.
    Restart();
    const std::filesystem::path file = DataFolder() / "preferences.json";
    Support::WriteFileAtomically(file, "garbage");
    // Marked so that nothing can replace it, while its folder can still be written to.
    const int handle = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    const Support::ScopeExit closer([handle] { close(handle); });
    int flags = 0;
    if (ioctl(handle, FS_IOC_GETFLAGS, &flags) != 0) {
        GTEST_SKIP() << "this file system keeps no flags";
    }
    // The original flags are kept apart, since the mark is added to the other variable and has to
    // be taken off again exactly.
    int unmarked = flags;
    flags |= FS_IMMUTABLE_FL;
    // Setting this mark needs a privilege that an ordinary user lacks, so the test is skipped
    // there and not failed.
    if (ioctl(handle, FS_IOC_SETFLAGS, &flags) != 0) {
        GTEST_SKIP() << "this user cannot mark a file immutable";
    }
    // Guards run in reverse order of their making: the mark is removed first, through a handle
    // that the guard above closes afterwards. With the mark still on, the file could not be
    // deleted with its folder.
    const Support::ScopeExit unmark([handle, &unmarked] { (void)ioctl(handle, FS_IOC_SETFLAGS, &unmarked); });

    // The damaged file stays in place, so the second start meets it again. It must see that these
    // bytes are kept already and not add another copy of them.
    for (int start = 0; start < 2; ++start) {
        Restart();
        EXPECT_EQ(GetPreferences().GetInt("volume"), 3);
    }
    EXPECT_EQ(Support::ReadFile(file), "garbage");
    // Kept once, and never removed, though the file is still there.
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), "garbage");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable2"));
}

TEST_F(ContentTest, AMissingFileIsReadFromItsLastGoodCopyAndWrittenAgain) {
    GetPreferences().SetInt("volume", 3);
    Restart();
    const std::filesystem::path file = DataFolder() / "preferences.json";
    const std::string good = Support::ReadFile(file).value();

    Restart([&] { std::filesystem::remove(file); });
    EXPECT_EQ(GetPreferences().GetInt("volume"), 3);
    // The file is back with the same bytes, written at the read itself and not at the next save.
    EXPECT_EQ(Support::ReadFile(file), good);

    // A copy that cannot be read gives nothing, as no copy does, but it is said, and kept before a save overwrites it.
    Restart([&] {
        std::filesystem::remove(file);
        Support::WriteFileAtomically(file.string() + ".bak", "{");
    });
    EXPECT_FALSE(GetPreferences().HasKey("volume"));
    GetPreferences().SetInt("volume", 4);
    GetPreferences().Flush();
    // The damaged copy is kept under the name of the file it belongs to, not under one made from
    // .bak, so there is one series of names for the pair.
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), "{");
    const std::filesystem::path other = DataFolder() / "other.json";
    // The same rule is tried without the preferences, on a file read directly: a missing file
    // whose copy is damaged counts as absent, and the damaged bytes are kept all the same.
    Support::WriteFileAtomically(LastGoodCopyOf(other), "{");
    EXPECT_EQ(ReadSavedFile(other, {.read =
                                        [](const std::string& text, const std::string& name) {
                                            Support::OrderedMap<std::string, std::string> values;
                                            return ReadFieldJson(values, text, name);
                                        }})
                  .outcome,
              SavedFileRead::Outcome::Absent);
    EXPECT_EQ(Support::ReadFile(other.string() + ".unreadable"), "{");
    EXPECT_THAT(TakeWarnings(),
                testing::ElementsAre(HasSubstr("preferences.json is missing; its last good copy is read"),
                                     HasSubstr("preferences.json is missing, and its last good copy cannot be read"),
                                     HasSubstr("other.json is missing, and its last good copy cannot be read")));
}

TEST_F(ContentTest, AFileWithMembersOfTheWrongKindAndNoWholeCopyIsKeptOnceBesideIt) {
    const std::filesystem::path file = DataFolder() / "preferences.json";
    // The user is sound and the volume is a bare number, so the text can be used in part and yet
    // may not be overwritten without a trace.
    const std::string damaged = R"({"user": "12", "volume": 3})";
    // With no copy, a copy as damaged, and no file beside such a copy.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {damaged, std::nullopt}, {damaged, damaged}, {std::nullopt, damaged}};
    for (const auto& [text, copy] : cases) {
        Restart([&] {
            for (const char* name : {"", ".bak", ".unreadable", ".unreadable2"}) {
                std::filesystem::remove(file.string() + name);
            }
            for (const auto& [name, bytes] : {std::pair(file, text), std::pair(LastGoodCopyOf(file), copy)}) {
                if (bytes) {
                    Support::WriteFileAtomically(name, *bytes);
                }
            }
        });
        // A second start looks at what the first one left. It must not keep the same damage again
        // under a new name.
        Restart();
        EXPECT_EQ(GetPreferences().GetString("user"), "12");
        EXPECT_FALSE(GetPreferences().HasKey("volume"));
        EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), damaged);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable2"));
    }

    // A file that cannot be read gives way to such a copy, whose text the next save would overwrite in both places.
    Restart([&] {
        std::filesystem::remove(file.string() + ".unreadable");
        Support::WriteFileAtomically(file, "{");
        Support::WriteFileAtomically(LastGoodCopyOf(file), damaged);
    });
    EXPECT_EQ(GetPreferences().GetString("user"), "12");
    GetPreferences().SetInt("volume", 4);
    GetPreferences().Flush();
    // The file's bytes are set aside first and the copy's take the next number, so neither is lost
    // when the save replaces both.
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), "{");
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable2"), damaged);
}

TEST_F(ContentTest, ASoundIsDroppedWhenMutedOrJustPlayed) {
    WriteContent("Audio/Pop.wav", "");
    int plays = 0;
    const auto listening = GetAudio().Played.Subscribe([&](const std::string&) { ++plays; });
    // The sound is asked for as "Pop" and found as Audio/Pop.wav. The first call plays it, and the
    // second comes at once after it and is dropped.
    GetAudio().PlaySound("Pop");
    GetAudio().PlaySound("Pop");
    // A second goes by so that the last call is no longer too soon after the first. If it is
    // dropped as well, muting is the cause, and the count stays at 1.
    RunSeconds(1);
    GetAudio().SetBusMuted(GetAudio().BusNames().front(), true);
    GetAudio().PlaySound("Pop");
    EXPECT_EQ(plays, 1);
}

/// Each file below the folder, with its size and the time of its last change.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>
Listing(const std::filesystem::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Only a regular file has a size to ask for, so a folder is entered as 0 and is compared
        // by its time alone.
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    }
    return files;
}

// Two games on one folder would overwrite each other's saves from what each holds in memory.
TEST(RuntimeTest, ASecondRuntimeOnADataFolderIsRefusedUntilTheFirstEndsEvenByAKill) {
    const Testing::TemporaryFolder data;
    const RuntimeOptions options{.dataFolder = data.Path()};
    // The pipe carries no data. Its closing by the child is the signal that the first runtime is
    // up and has saved.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // An exception in the child ends it on the spot, because the lambda is noexcept. It would
        // otherwise travel up into the test framework and run the remaining tests in a second
        // process.
        [&]() noexcept {
            const Runtime runtime(options);
            GetPreferences().SetInt("volume", 3);
            GetPreferences().Flush();
            close(started[1]);
            // The child sleeps with its runtime alive, so the folder stays in use until the signal
            // below, and the runtime's destructor never runs.
            pause();
        }();
    }
    // The parent must close its own writing end, as a read sees the end of a pipe only when no
    // process holds that end open.
    close(started[1]);
    char nothing;
    ASSERT_EQ(read(started[0], &nothing, 1), 0);
    close(started[0]);
    // What the second start must neither read over, sweep nor write.
    data.Write(".writing-Ab12Cd", "cut short");
    // The unfinished file is dated an hour back so that it looks long abandoned, which makes it
    // the likeliest thing for a start to clear away.
    last_write_time(data.Path() / ".writing-Ab12Cd",
                    std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = Listing(data.Path());

    EXPECT_THAT([&] { Runtime second(options); },
                testing::ThrowsMessage<Support::IOException>(
                    AllOf(HasSubstr("a game is already using the data folder"), HasSubstr(data.Path().string()))));
    // Names, sizes and times are all as before, so the refusal came before the second runtime had
    // touched anything in the folder.
    EXPECT_EQ(Listing(data.Path()), before);

    // This signal leaves the child no chance to tidy up, so whatever marks the folder as used has
    // to vanish with the process.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    // The first round follows a kill and the second an ordinary end. Both must leave the folder
    // free for the next start.
    for (int start = 0; start < 2; ++start) {
        const Runtime runtime(options);
        EXPECT_EQ(GetPreferences().GetInt("volume"), 3) << start;
    }
}

} // namespace
} // namespace Host
