/*
 * Checks that a query string is read into a nested tree and that such a tree is written back as a
 * query. Each table holds the tree as JSON with single quotes.
 */
#include "framework/core/attributes/UrlQuery.h"

#include "tests/fixtures/framework_core/Json.h"

#include <gtest/gtest.h>

namespace Orvane::Attributes {
namespace {

using Testing::Json;

TEST(UrlQueryTest, ReadsNestedNames) {
    // A list that later gets a named key becomes a dictionary: in "b[]=1&b[x]=2&b[]=3" the first
    // value moves to key '0' and the third lands under the empty key. Indexes 2 and 0 leave a gap
    // at 1, filled with an empty string, while an index of 20000 or -1 stays a dictionary key.
    const std::pair<const char*, const char*> cases[] = {
        {"??&& a=1 &", "{'a': '1'}"},
        {"flag&x=1+%41&more", "{'': ['flag', 'more'], 'x': '1+A'}"},
        {"=1&flag", "{'': '1'}"},
        {"a=b=c", "{'a': 'b=c'}"},
        {"b[]=x&b[]=y&c[d][0]=z", "{'b': ['x', 'y'], 'c': {'d': ['z']}}"},
        {"a=1&a[b]=2", "{'a': {'b': '2'}}"},
        {"b[]=1&b[x]=2&b[]=3", "{'b': {'0': '1', 'x': '2', '': '3'}}"},
        {"a[2]=v&a[0][k]=1&a[0][l]=2", "{'a': [{'k': '1', 'l': '2'}, '', 'v']}"},
        {"a%5Bb%5D=1", "{'a': {'b': '1'}}"},
        {"a[2000000000]=x&b[-1]=y", "{'a': {'2000000000': 'x'}, 'b': {'-1': 'y'}}"},
        {"a[20000]=x", "{'a': {'20000': 'x'}}"},
    };
    for (const auto& [query, tree] : cases) {
        EXPECT_EQ(UrlQueryAttrParser().ParseString(query), Json(tree)) << query;
    }
    // Without a closing bracket, even 100000 opening ones must stay part of one flat key.
    const std::string endless(100000, '[');
    EXPECT_EQ(UrlQueryAttrParser().ParseString(endless + "=x"), (AttrDic{{endless, "x"}}));
}

TEST(UrlQueryTest, WritesNestedNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"{'a': 'x y', 'b': [1, 2], 'c': {'d&': true}, 'e': null}", "a=x%20y&b[]=1&b[]=2&c[d%26]=True&e="},
        {"{'a': [[1], [2]], 'none': {}}", "a[][]=1&a[][]=2"},
        {"['x=', 2]", "x%3D&2"},
    };
    for (const auto& [tree, query] : cases) {
        EXPECT_EQ(UrlQueryAttrSerializer().SerializeString(Json(tree)), query);
    }
}

} // namespace
} // namespace Orvane::Attributes
