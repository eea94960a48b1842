/*
 * Checks how BootIdFrom reads a boot id from a stream: only the exact lower-case form, with at
 * most one newline after it, is returned, and anything else gives an empty text.
 */
#include "host/Clock.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Host {
namespace {

TEST(ClockTest, TakesABootIdOnlyInTheKernelsForm) {
    const std::string id = "6f1c2b9e-0d3a-4e5f-8a7b-1c2d3e4f5a6b";
    const std::pair<std::string, std::string> rows[] = {
        {id + "\n", id},
        {id, id},
        {"", ""},
        {"\n", ""},
        {id.substr(0, 35) + "\n", ""},
        {id + "0\n", ""},
        {id + "\n\n", ""},
        {id + "\nmore", ""},
        {std::string(4'000'000, 'a'), ""},
        {"6F1C2B9E-0D3A-4E5F-8A7B-1C2D3E4F5A6B\n", ""},
        {"6f1c2b9e00d3a-4e5f-8a7b-1c2d3e4f5a6b\n", ""},
        {"6f1c2b9e-0d3a-4e5f-8a7b-1c2d3e4f5a6g\n", ""},
        {std::string("6f1c2b9e-0d3a-4e5f-8a7b-1c2d3e4f5a6\0", 36) + "\n", ""},
    };
    for (const auto& [text, expected] : rows) {
        std::istringstream in(text);
        EXPECT_EQ(BootIdFrom(in), expected) << text.substr(0, 60);
    }
    // Only the kernel's form is read from a long text, and no more.
    std::istringstream in(std::string(4'000'000, 'a'));
    (void)BootIdFrom(in);
    // An id has 36 characters and its newline makes 37, so 38 means one character more was read,
    // enough to see that the text goes on.
    EXPECT_EQ(in.tellg(), 38);
}

} // namespace
} // namespace Host
