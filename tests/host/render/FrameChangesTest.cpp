/*
 * Hands frames of textured squares one after another to a single FrameChanges and checks which
 * pixels the returned areas cover. An answer depends on the frame taken before it, so the order of
 * the Show calls is part of each test. Points away from a change are checked too, since repainting
 * everything would pass the other checks.
 */
#include "host/render/FrameChanges.h"

#include "host/render/Sprite.h"

#include <gtest/gtest.h>

namespace Host {
namespace {

/// Frames of a 100x100 screen made of squares. A square's rectangle is in screen pixels with y up, as it is drawn; the
/// changes come back with y down.
class FrameChangesTest : public testing::Test {
protected:
    struct Square {
        const Texture* texture;
        Rect rect;
    };

    std::vector<Rect> Show(std::initializer_list<Square> squares, Vector2 screen = {100, 100}) {
        DrawList frame;
        frame.Begin(screen);
        for (const Square& square : squares) {
            frame.AddQuad(square.texture, square.rect, {1, 1, 1, 1});
        }
        return changes.Take(frame);
    }

    /// Whether a pixel, with y up, lies in one of the areas.
    static bool Covers(const std::vector<Rect>& areas, Vector2 point) {
        // Flips the point with a fixed height of 100, so it fits only frames of the default
        // screen. A fox at {10, 10} with size 10 spans y 80 to 90 in the areas, and {15, 15} is
        // looked up as {15, 85}.
        return std::ranges::any_of(areas, [&](const Rect& area) { return area.Contains({point.x, 100 - point.y}); });
    }

    FrameChanges changes;
    std::shared_ptr<Texture> grass = Texture::FromSize({4, 4});
    std::shared_ptr<Texture> fox = Texture::FromSize({4, 4});
    std::shared_ptr<Texture> bee = Texture::FromSize({4, 4});
};

TEST_F(FrameChangesTest, TheFirstFrameAFrameAfterForgettingAndANewScreenSizeArePaintedWhole) {
    const std::vector<Rect> whole{{0, 0, 100, 100}};
    EXPECT_EQ(Show({{grass.get(), {0, 0, 100, 100}}}), whole);
    EXPECT_TRUE(Show({{grass.get(), {0, 0, 100, 100}}}).empty());
    changes.Forget();
    EXPECT_EQ(Show({{grass.get(), {0, 0, 100, 100}}}), whole);
    EXPECT_EQ(Show({{grass.get(), {0, 0, 100, 100}}}, {100, 120}), (std::vector<Rect>{{0, 0, 100, 120}}));
}

TEST_F(FrameChangesTest, OnlyWhereASpriteMovedComesOrGoesIsPaintedAgain) {
    static_cast<void>(
        Show({{grass.get(), {0, 0, 100, 100}}, {fox.get(), {10, 10, 10, 10}}, {bee.get(), {80, 80, 5, 5}}}));

    const auto moved =
        Show({{grass.get(), {0, 0, 100, 100}}, {fox.get(), {30, 10, 10, 10}}, {bee.get(), {80, 80, 5, 5}}});
    // The fox went from x 10-20 to x 30-40, and the place it left needs paint as much as the one
    // it reached.
    EXPECT_TRUE(Covers(moved, {15, 15}) && Covers(moved, {35, 15}));
    EXPECT_FALSE(Covers(moved, {82, 82}) || Covers(moved, {15, 60}));

    // The fox's batch goes, and the bee's after it is matched all the same.
    const auto gone = Show({{grass.get(), {0, 0, 100, 100}}, {bee.get(), {80, 80, 5, 5}}});
    EXPECT_TRUE(Covers(gone, {35, 15}));
    // {15, 15} changed one frame earlier and must not be reported again.
    EXPECT_FALSE(Covers(gone, {82, 82}) || Covers(gone, {15, 15}));

    const auto came =
        Show({{grass.get(), {0, 0, 100, 100}}, {fox.get(), {50, 50, 10, 10}}, {bee.get(), {80, 80, 5, 5}}});
    EXPECT_TRUE(Covers(came, {55, 55}));
    EXPECT_FALSE(Covers(came, {82, 82}) || Covers(came, {35, 15}));
}

TEST_F(FrameChangesTest, APictureDrawnIntoRepaintsWhereverItIsShown) {
    static_cast<void>(
        Show({{grass.get(), {0, 0, 100, 100}}, {fox.get(), {10, 10, 10, 10}}, {fox.get(), {70, 70, 10, 10}}}));
    // The quads stay the same, so only the edited pixels can mark both foxes as changed.
    fox->EditPixels()[0] = 255;
    const auto areas =
        Show({{grass.get(), {0, 0, 100, 100}}, {fox.get(), {10, 10, 10, 10}}, {fox.get(), {70, 70, 10, 10}}});
    EXPECT_TRUE(Covers(areas, {15, 15}) && Covers(areas, {75, 75}));
    EXPECT_FALSE(Covers(areas, {90, 5}));
}

TEST_F(FrameChangesTest, ManyScatteredChangesBecomeOneAreaAroundThem) {
    const auto swarm = [this](float shift) {
        DrawList frame;
        frame.Begin({100, 100});
        for (int bee = 0; bee < 20; ++bee) {
            // Bee 7 lands in column 2 of row 1, at {40 + shift, 20}. The counter hides the texture
            // of the same name, hence the explicit this.
            frame.AddQuad(this->bee.get(),
                          {static_cast<float>(bee % 5) * 20 + shift, static_cast<float>(bee / 5) * 20, 2, 2},
                          {1, 1, 1, 1});
        }
        return changes.Take(frame);
    };
    static_cast<void>(swarm(0));
    const auto areas = swarm(1);
    // The two points lie in the first and the last bee, so the one area must span the swarm.
    ASSERT_EQ(areas.size(), 1);
    EXPECT_TRUE(Covers(areas, {1, 1}) && Covers(areas, {82, 62}));
}

} // namespace
} // namespace Host
