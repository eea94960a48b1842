/*
 * Checks that Patch applies a list of operations to a tree in place, and that Diff produces a list
 * with which Patch turns one tree into another. Patch reports failure as false, while single
 * operations such as Move and Replace throw. Each case parses its own tree, because a patch
 * changes the tree even through a const Attr.
 */
#include "framework/core/attributes/AttrPatcher.h"

#include "tests/fixtures/framework_core/Json.h"

#include <gtest/gtest.h>

namespace Orvane::Attributes::AttrPatcher {
namespace {

using Testing::Json;

constexpr const char* kData = "{'v': 5, 'l': [1, 2]}";

TEST(AttrPatcherTest, AppliesOperations) {
    // The leading slash is optional, and an empty path names the empty key, not the root. In a key
    // a lone ~ stands for a slash and ~0 for a tilde, so a~b~0 names a/b~. Replacing an absent key
    // adds it, and removing one succeeds without a change.
    const std::pair<const char*, const char*> cases[] = {
        {"{'op': 'add', 'path': 'l/2', 'value': [3]}", "{'v': 5, 'l': [1, 2, [3]]}"},
        {"{'op': 'replace', 'path': '/a~b~0:token:', 'value': 1}", "{'v': 5, 'l': [1, 2], 'a/b~:token:': 1}"},
        {"{'op': 'replace', 'path': '', 'value': 1}", "{'v': 5, 'l': [1, 2], '': 1}"},
        {"{'op': 'remove', 'path': '/l/0'}", "{'v': 5, 'l': [2]}"},
        {"{'op': 'remove', 'path': '/absent'}", kData},
        {"{'op': 'move', 'from': '/l/0', 'path': '/l/1'}", "{'v': 5, 'l': [2, 1]}"},
        {"{'op': 'copy', 'from': '/l', 'path': '/l/0'}", "{'v': 5, 'l': [[1, 2], 1, 2]}"},
        {"{'op': 'test', 'path': '/l/1', 'value': 2}", kData},
    };
    for (const auto& [operation, expected] : cases) {
        const Attr data = Json(kData);
        EXPECT_TRUE(Patch({Json(operation)}, data)) << operation;
        EXPECT_EQ(data, Json(expected)) << operation;
    }
}

TEST(AttrPatcherTest, AFailureChangesNothingAndEndsThePatch) {
    // Index 3 lies past the end of a list of two, where 2 would append, and 5.0 fails the test
    // because a double does not equal the int 5. A move to /v/x finds its source but no place to
    // put it, so the source must still be there afterwards.
    for (const char* operation : {
             "{'path': '/v'}",
             "{'op': 'add', 'path': '/v/x', 'value': 1}",
             "{'op': 'add', 'path': '/l/3', 'value': 1}",
             "{'op': 'move', 'from': '/absent', 'path': '/v'}",
             "{'op': 'move', 'from': '/l/0', 'path': '/v/x'}",
             "{'op': 'move', 'from': '/l', 'path': '/l/0'}",
             "{'op': 'copy', 'from': '/l/2', 'path': '/v'}",
             "{'op': 'test', 'path': '/v', 'value': 5.0}",
         }) {
        const Attr data = Json("{'l': [1, 2]}");
        // The first step turns the data into kData, the middle one fails and the last must not
        // run. The result shows that earlier steps stay applied and are not rolled back.
        const AttrList patch{Json("{'op': 'add', 'path': '/v', 'value': 5}"), Json(operation),
                             Json("{'op': 'remove', 'path': '/l'}")};
        EXPECT_FALSE(Patch(patch, data)) << operation;
        EXPECT_EQ(data, Json(kData)) << operation;
    }

    const Attr data = Json(kData);
    EXPECT_THROW(Move("/l/0", "/l/x", data), Support::FormatException);
    EXPECT_THROW(Replace("/l/2", 1, data), Support::ArgumentOutOfRangeException);
    EXPECT_EQ(data, Json(kData));
}

TEST(AttrPatcherTest, RefusesToBlowATreeUp) {
    for (const char* operation :
         {"{'op': 'copy', 'from': '/l', 'path': '/l/0'}", "{'op': 'copy', 'from': '/d', 'path': '/d/d'}"}) {
        // Copying the list into itself doubles its contents, so ten steps already make 1024 copies
        // of the text. The dictionary gains one level of depth with each step instead. Patch has
        // to refuse both before the thousand steps are done.
        const AttrList patch(std::vector(1000, Json(operation)));
        EXPECT_FALSE(Patch(patch, AttrDic{{"l", AttrList{std::string(1000, 'x')}}, {"d", AttrDic()}})) << operation;
    }
}

TEST(AttrPatcherTest, ReachesAsDeepAsJsonDoes) {
    // The lists are left open, which the reader accepts. A number in the innermost list still fits
    // the depth limit, while one more list around the whole does not.
    const std::string opening(kMaxAttrDepth, '[');
    const Attr data = Json(opening);
    EXPECT_TRUE(Patch(Diff(data, Json(opening + "1")), data));
    EXPECT_FALSE(Patch(Diff(data, AttrList{Json(opening)}), data));
}

TEST(AttrPatcherTest, ADiffTurnsOneTreeIntoTheOther) {
    // Items are removed from the end, /2 before /1, so that no removal shifts the index of the
    // next. The key a/0 would be written a~0, which reads back as a~, so Diff replaces the whole
    // dictionary around it; it does the same below an empty key.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"[1, 2, 3]", "[1]", "[{'op': 'remove', 'path': '/2'}, {'op': 'remove', 'path': '/1'}]"},
        {"{'a/b': [1]}", "{'a/b': [1.0, 2]}",
         "[{'op': 'replace', 'path': '/a~b/0', 'value': 1.0}, {'op': 'add', 'path': '/a~b/1', 'value': 2}]"},
        {"{'a': 1}", "{'~': []}",
         "[{'op': 'remove', 'path': '/a', 'value': null}, {'op': 'add', 'path': '/~0', 'value': []}]"},
        {"{'': {'a': 1}}", "{'': {'a': 2}}", "[{'op': 'replace', 'path': '/', 'value': {'a': 2}}]"},
        {"[{'a/0': 1}]", "[{'a/0': 2}]", "[{'op': 'replace', 'path': '/0', 'value': {'a/0': 2}}]"},
    };
    for (const auto& [from, to, expected] : cases) {
        const Attr data = Json(from);
        const AttrList patch = Diff(data, Json(to));
        EXPECT_EQ(patch, Json(expected));
        EXPECT_TRUE(Patch(patch, data));
        EXPECT_EQ(data, Json(to));
    }

    const Attr root = Json(kData);
    // A dictionary cannot become a number in place, so this patch fails and leaves the root as it
    // was.
    EXPECT_FALSE(Patch(Diff(root, 1), root));
    EXPECT_EQ(root, Json(kData));
}

} // namespace
} // namespace Orvane::Attributes::AttrPatcher
