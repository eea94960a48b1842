#include "host/sdl/ScaledCopies.h"

#include <gtest/gtest.h>

namespace Host::Sdl {
namespace {

// A picture that stands upright comes with a zero or a minus zero in its part as it moves; both are the one copy, which
// was once made again in every frame that the sign changed.
TEST(ScaledCopiesTest, ZeroAndMinusZeroFindTheSameCopy) {
    const SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    const Handle<SDL_Renderer, SDL_DestroyRenderer> renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_NE(renderer, nullptr);
    const Handle<SDL_Texture, SDL_DestroyTexture> picture(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 4, 4));
    ASSERT_NE(picture, nullptr);
    ScaledCopies copies(*renderer);
    constexpr std::array<std::uint8_t, 4> kUntinted{255, 255, 255, 255};
    const ScaledCopies::Part part{{0, 0}, {4, 0}, {0, 4}, {0, 0}, {4, 4}};
    const ScaledCopies::Part signedZeros{{-0.0f, -0.0f}, {4, -0.0f}, {-0.0f, 4}, {-0.0f, -0.0f}, {4, 4}};
    SDL_Texture* const first = copies.Get(*picture, 1, part, {8, 8}, kUntinted, true);
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        copies.EndFrame();
        EXPECT_EQ(copies.Get(*picture, 1, frame % 2 == 0 ? signedZeros : part, {8, 8}, kUntinted, true), first);
    }
}

} // namespace
} // namespace Host::Sdl
