#include "host/sdl/Backdrop.h"

#include <gtest/gtest.h>

#include <vector>

namespace Host::Sdl {
namespace {

TEST(BackdropTest, TakesTheColourThatMostOfTheEdgeShows) {
    struct Row {
        const char* what;
        std::vector<std::uint32_t> pixels;
        std::optional<std::uint32_t> colour;
    };
    const Row rows[] = {
        {"no pixels", {}, std::nullopt},
        {"one colour, its opacity left out", {0xFF9BD84F, 0x809BD84F}, 0x9BD84F},
        // Three shades of grass, each alone, against two pixels of one tree: the shades are one colour, given as
        // their mean.
        {"shades of one colour", {0xFF204010, 0xFF9AD74A, 0xFF9CD94C, 0xFF204010, 0xFF9BD84B}, 0x9BD84B},
        {"the largest of several", {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF000000}, 0xFF0000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DominantColour(row.pixels), row.colour) << row.what;
    }
}

} // namespace
} // namespace Host::Sdl
