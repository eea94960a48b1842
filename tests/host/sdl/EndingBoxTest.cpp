/*
 * Breaks each line for a box ten wide and compares the text with the row's, then measures the
 * pieces between the newlines by itself.
 */
#include "host/sdl/EndingBox.h"

#include <gtest/gtest.h>

namespace Host::Sdl {
namespace {

// SDL's box breaks no line, and one wider than the screen is cut off on both sides.
TEST(EndingBoxTest, TheLineIsBrokenSoThatTheBoxShowsItWhole) {
    struct Case {
        const char* row;
        std::string_view line;
        std::string broken;
    };
    const Case cases[] = {
        {"short", "it ends", "it ends"},
        {"between words", "one two three four", "one two\nthree four"},
        {"a path after a slash", "in /home/player/a/b/c/data now", "in /home/\nplayer/a/\nb/c/data\nnow"},
        {"a word without a slash at the widest", "abcdefghijkl", "abcdefghij\nkl"},
        {"never inside a character", "abcdefghi\xc3\xa9z", "abcdefghi\n\xc3\xa9z"},
        {"where the text breaks it", "one\ntwo three", "one\ntwo three"},
    };
    for (const Case& each : cases) {
        const std::string broken = BrokenForABox(each.line, 10);
        EXPECT_EQ(broken, each.broken) << each.row;
        // Without a further newline `find` gives npos, which `min` turns into the size, so `start`
        // passes the end and the loop stops.
        for (std::size_t start = 0; start <= broken.size();) {
            const std::size_t end = std::min(broken.find('\n', start), broken.size());
            // Counted in bytes: nine letters and the two of \xc3\xa9 would make 11.
            EXPECT_LE(end - start, 10U) << each.row;
            start = end + 1;
        }
    }
}

} // namespace
} // namespace Host::Sdl
