/*
 * Checks that an error survives the trip through its "code: message: detail" text, and what makes
 * it count as a failure.
 */
#include "framework/core/base/Error.h"

#include <gtest/gtest.h>

namespace Orvane::Base {
namespace {

TEST(ErrorTest, ReadsItsTextForm) {
    const std::pair<const char*, Error> cases[] = {
        {"", Error()},
        {"no separator", Error("no separator")},
        {"12:", Error(12)},
        {"abc: x", Error("x")},
        {"404: Not found", Error(404, "Not found")},
        {"-1: Not found: http://page", Error(-1, "Not found", "http://page")},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Error::FromString(text), expected) << text;
        EXPECT_EQ(Error::FromString(expected.ToString()), expected) << text;
    }
}

TEST(ErrorTest, OnlyACodeOrAMessageMakesAFailure) {
    Error error("failed", "detail");
    error.SetClientMsg("Sorry");
    EXPECT_FALSE(Error::IsNullOrEmpty(error));
    // Clear leaves the client message in place, and that message alone is no failure.
    error.Clear();
    EXPECT_TRUE(Error::IsNullOrEmpty(error));
    EXPECT_EQ(error.ClientMsg(), "Sorry");
    EXPECT_TRUE(Error(1).HasError());
}

} // namespace
} // namespace Orvane::Base
