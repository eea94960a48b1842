/*
 * Paints draw lists into a Sdl::Screenshot and checks single pixels or whole pictures. Most tests
 * write a scene as JSON, load it, run frames and paint the runtime's last draw list, finding their
 * pixels through the main camera. Others build a DrawList by hand, in screen pixels, to reach
 * exact fractions of a pixel, rotations or texture coordinates. Points are chosen in pairs, some
 * where paint must be and some where it must not.
 */
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/render/FrameChanges.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Screen.h"
#include "host/render/Shapes.h"
#include "host/scene/World.h"
#include "host/sdl/Screenshot.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/host_sdl/Screenshots.h"

#include <numeric>

namespace Host {
namespace {

struct DrawingTest : Testing::HostTest {
    DrawingTest() : HostTest({"content"}, true, Testing::RealGlyphs()) {
        GetScreen() = {.width = 500, .height = 800};
        // Front and Back share one place, so only the sorting order puts the red piece over the
        // green one, which is twice its size. The polygon is an L, which a fill of its outer hull
        // would get wrong.
        WriteContent("Scenes/Sample", R"({"$type": "Scene", "children": {
            "Camera": {"tag": "MainCamera", "position": [0, 0, -10],
                       "components": {"Camera": {"orthographicSize": 4, "backgroundColor": "#000040"}}},
            "Front": {"position": [0, 3], "components": {"SpriteRenderer": {"sprite": "Art/Pieces/Red", "sortingOrder": 1}}},
            "Back": {"position": [0, 3], "scale": 2, "components": {"SpriteRenderer": {"sprite": "Art/Pieces/Green"}}},
            "Text": {"position": [0, 1], "components": {"TextRenderer": {"text": "¡Año <color=#ffcc00>jugoso</color>!\n12,345",
                     "fontSize": 0.7, "outline": 0.08, "outlineColor": "#803010", "shadow": [0, -0.08]}}},
            "Shape": {"components": {"PolygonRenderer": {"fillColor": "#00ff00",
                      "points": [[-2, -3], [-1, -3], [-1, -2.5], [-1.5, -2.5], [-1.5, -2], [-2, -2]]}}},
            "Sparks": {"position": [1, -2], "components": {"ParticleSystem": {"sprites": ["Art/Pieces/Yellow"],
                       "bursts": [{"count": 12}], "startSpeed": [2, 6], "startSize": 0.4, "startLifetime": 0.5}}}}})");
        GetWorld().LoadScene("Sample");
        // Twelve frames let the sparks spread while all of them still live;
        // ParticlesPlayUntilTheLastOneDies counts on both that and the time already passed.
        RunFrames(12);
    }

    // Takes the point on the plane z = 0 and asks for the main camera at every call, so a scene
    // must be loaded first and a test that loads its own gets pixels for that one.
    static Vector2Int Pixel(Vector2 world) { return Camera::Main()->WorldToScreenPoint({world, 0}); }
};

TEST_F(DrawingTest, ASceneShowsItsSpritesTextAndShapes) {
    Testing::SaveScreenshot(GetRuntime(), "Sample");
    const Sdl::Screenshot picture(GetRuntime().LastDrawList());
    EXPECT_GT(picture.At(Pixel({0.15f, 2.75f})).r, picture.At(Pixel({0.15f, 2.75f})).g + 0.3f);
    // The first point is in the upright leg of the L, x -2 to -1.5. The second is in its notch,
    // right of -1.5 and above -2.5, where the background #000040 has no green.
    EXPECT_EQ(picture.At(Pixel({-1.8f, -2.2f})).g, 1);
    EXPECT_EQ(picture.At(Pixel({-1.2f, -2.3f})).g, 0);
    int white = 0;
    for (int x = 0; x < 500; ++x) {
        // Counts along one row through the text. The tagged word's #ffcc00 has a green of 0.8 and
        // the outline's #803010 about 0.19, so neither passes for white.
        white += picture.At({x, Pixel({0, 0.6f}).y}).g > 0.95f ? 1 : 0;
    }
    EXPECT_GT(white, 20);
    // Start speeds are drawn from a range, so the test asks the system where a spark is instead of
    // naming a point.
    const Vector3 spark = GetWorld().FindFirst<ParticleSystem>()->Particles().back().position;
    EXPECT_GT(picture.At(Pixel(spark)).r, 0.5f);
}

TEST_F(DrawingTest, MasksCutTilesBatchAndTrailsFade) {
    WriteContent("Scenes/Shapes", R"({"$type": "Scene", "children": {
        "Camera": {"tag": "MainCamera", "position": [0, 0, -10],
                   "components": {"Camera": {"orthographicSize": 4, "backgroundColor": "#000000"}}},
        "Mask": {"position": [0, 3], "components": {"RectMask": {"size": [1, 1]}}, "children": {
            "Wide": {"components": {"PolygonRenderer": {"masked": true, "points": [[-2, -1], [2, -1], [2, 1], [-2, 1]]}}}}},
        "Tiles": {"components": {"TileMap": {}}},
        "Comet": {"position": [-2, -3], "components": {"TrailRenderer": {}}}}})");
    GetWorld().LoadScene("Shapes");
    const auto red = GetResources().Require<Sprite>("Art/Pieces/Red");
    // The gap at x = 0 must stay dark, yet both tiles must share one batch.
    for (const int x : {-1, 1}) {
        GetWorld().FindFirst<TileMap>()->SetTile({x, 0}, red);
    }
    // This frame lets the trail start at {-2, -3}. The jump to {2, -3} then draws it across {0,
    // -3}, the point checked below.
    RunFrames();
    GetWorld().Find("Comet")->GetTransform().SetPosition({2, -3, 0});
    RunFrames();

    const auto isLit = [&](Vector2 world) {
        // Paints anew at every call, so the same check works before and after the trail fades.
        return Sdl::Screenshot(GetRuntime().LastDrawList()).At(Pixel(world)).r > 0.5f;
    };
    // The mask leaves x -0.5 to 0.5 and y 2.5 to 3.5 of a polygon that reaches from -2 to 2 and
    // from 2 to 4. The two dark points are inside the polygon but 0.1 outside the mask.
    EXPECT_TRUE(isLit({0.4f, 3.4f}));
    EXPECT_FALSE(isLit({0.6f, 3}) || isLit({0, 2.4f}));
    EXPECT_TRUE(isLit({-1, 0}) && isLit({1, 0}));
    EXPECT_FALSE(isLit({0, 0}));
    EXPECT_EQ(std::ranges::count(GetRuntime().LastDrawList().Batches(), red->GetTexture(), &DrawList::Batch::texture),
              1);
    EXPECT_TRUE(isLit({0, -3}));
    RunSeconds(0.5f);
    EXPECT_FALSE(isLit({0, -3}));
}

TEST_F(DrawingTest, ParticlesPlayUntilTheLastOneDies) {
    ParticleSystem& sparks = *GetWorld().FindFirst<ParticleSystem>();
    EXPECT_EQ(sparks.Particles().size(), 12);
    EXPECT_TRUE(sparks.IsPlaying());
    // Together with the fixture's twelve frames this outlasts the lifetime of 0.5 s.
    RunSeconds(0.4f);
    EXPECT_FALSE(sparks.IsPlaying());
}

TEST_F(DrawingTest, AFramePaintedOnlyWhereItChangedMatchesOnePaintedWhole) {
    FrameChanges changes;
    // The first take reports the whole screen and is dropped. It must see the same frame that the
    // kept picture is painted from, or the later areas would not describe the difference between
    // them.
    static_cast<void>(changes.Take(GetRuntime().LastDrawList()));
    Sdl::Screenshot kept(GetRuntime().LastDrawList());
    // The sparks fly on, and a sprite swells as a pulsing button does.
    GetWorld().Find("Front")->GetTransform().SetLocalScale(Vector3(1.3f));
    RunFrames(2);

    const DrawList& frame = GetRuntime().LastDrawList();
    const std::vector<Rect> areas = changes.Take(frame);
    ASSERT_FALSE(areas.empty());
    // The areas must add up to less than half the screen, 200,000 pixels; otherwise repainting
    // everything would pass the comparison below.
    EXPECT_LT(std::accumulate(areas.begin(), areas.end(), 0.0f,
                              [](float sum, const Rect& area) { return sum + area.width * area.height; }),
              500 * 800 / 2);
    kept.Repaint(frame, areas);
    EXPECT_TRUE(kept == Sdl::Screenshot(frame));
}

TEST_F(DrawingTest, ScreenAndWorldPointsConvertBothWays) {
    Camera& camera = *Camera::Main();
    // Turned about all three axes, so that a mix-up of axes or signs cannot cancel out.
    camera.GetTransform().SetLocalEulerAngles({10, 20, 30});
    for (const bool orthographic : {true, false}) {
        camera.orthographic = orthographic;
        const Vector3 point(1, 2, 3);
        // The screen point keeps its depth as a third coordinate, without which the way back could
        // not find the distance from the camera.
        EXPECT_LT(glm::distance(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(point)), point), 1e-4f);
    }
}

// The software renderer blits these from copies at the size shown, mirrored and turned as the quads are. It once
// mirrored a quarter-turned picture rather than turning it.
TEST_F(DrawingTest, MirroredAndTurnedPicturesFaceTheirWay) {
    WriteContent("Art/Ramp.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
        <defs><linearGradient id="g"><stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
        </linearGradient></defs><rect width="64" height="64" fill="url(#g)"/></svg>)svg");
    WriteContent("Scenes/Ramps", R"({"$type": "Scene", "children": {
        "Camera": {"tag": "MainCamera", "position": [0, 0, -10], "components": {"Camera": {"orthographicSize": 4}}},
        "Plain": {"position": [-1.5, 2], "scale": 1.7, "components": {"SpriteRenderer": {"sprite": "Art/Ramp"}}},
        "Mirrored": {"position": [1.5, 2], "scale": 1.7,
                     "components": {"SpriteRenderer": {"sprite": "Art/Ramp", "flipX": true}}},
        "Turned": {"position": [0, -2], "rotation": 90, "scale": 1.7,
                   "components": {"SpriteRenderer": {"sprite": "Art/Ramp"}}}}})");
    GetWorld().LoadScene("Ramps");
    RunFrames(2);
    const Sdl::Screenshot picture(GetRuntime().LastDrawList());
    const auto shade = [&](Vector2 world) { return picture.At(Pixel(world)).r; };
    const Vector2 across(0.3f, 0), down(0, 0.3f);
    // The plain ramp brightens to the right. The mirrored one darkens, so its sign of -1 makes the
    // same check serve both.
    for (const auto& [centre, sign] : {std::pair(Vector2(-1.5f, 2), 1.0f), std::pair(Vector2(1.5f, 2), -1.0f)}) {
        EXPECT_GT(sign * (shade(centre + across) - shade(centre - across)), 0.5f) << centre.x;
        EXPECT_NEAR(shade(centre + down), shade(centre - down), 0.05f) << centre.x;
    }
    const Vector2 turned(0, -2);
    // A quarter turn makes the shade run vertically and stay level across. The absolute value
    // accepts either end as the bright one.
    EXPECT_GT(std::abs(shade(turned + down) - shade(turned - down)), 0.5f);
    EXPECT_NEAR(shade(turned + across), shade(turned - across), 0.05f);
}

// A slanted line, or any turned rectangle of plain colour, covers its own pixels and not the box around it.
TEST_F(DrawingTest, ASlantedLineCoversOnlyItsOwnPixels) {
    WriteContent("Scenes/Slant", R"({"$type": "Scene", "children": {
        "Camera": {"tag": "MainCamera", "position": [0, 0, -10], "components": {"Camera": {"orthographicSize": 4}}},
        "Line": {"components": {"PolygonRenderer": {"points": [[-2, -2], [2, 2]], "closed": false,
                 "lineWidth": 0.2, "lineColor": "#ffffff"}}}}})");
    GetWorld().LoadScene("Slant");
    RunFrames(2);
    const Sdl::Screenshot picture(GetRuntime().LastDrawList());
    const auto isLit = [&](Vector2 world) { return picture.At(Pixel(world)).r > 0.5f; };
    EXPECT_TRUE(isLit({0, 0}) && isLit({1, 1}) && isLit({-1.5f, -1.5f}));
    // All three points are in the box around the line. Even the nearest, {0.5, -0.5}, is about 0.7
    // from its middle, where half the line's width is 0.1.
    EXPECT_FALSE(isLit({-1.5f, 1.5f}) || isLit({1.5f, -1.5f}) || isLit({0.5f, -0.5f}));
}

// The software renderer places an upright picture on whole pixels. Half a pixel beyond the top left corner of the
// screen it once took one pixel more each way, and showed a column and a row of the picture twice.
TEST_F(DrawingTest, APictureOverTheScreensEdgeKeepsItsSize) {
    GetScreen() = {.width = 16, .height = 16};
    const std::shared_ptr<Texture> grid = Texture::FromSize({5, 5});
    std::vector<std::uint8_t>& pixels = grid->EditPixels();
    for (int i = 0; i < 25; ++i) {
        // Red tells the column and green the row, so each pixel has its own pair and a repeated
        // column or row shows. Pixel 7, in column 2 of row 1, gets red 100 and green 50.
        pixels[i * 4] = static_cast<std::uint8_t>(i % 5 * 50);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(i / 5 * 50);
        pixels[i * 4 + 3] = 255;
    }
    const auto paint = [&](Vector2 corner) {
        DrawList list;
        list.Begin({16, 16});
        list.SetMatrix(Matrix4(1));
        list.AddQuad(grid.get(), {corner.x, corner.y, 5, 5}, {});
        return Sdl::Screenshot(list);
    };
    // With y up, this quad ends at {4.5, 16.5}, half a pixel past the left and top edges. The
    // other is moved one pixel right and down, which keeps the same half-pixel fraction but fits
    // on the screen, so {0, 15} here must match {1, 14} there.
    const Sdl::Screenshot over = paint({-0.5f, 11.5f});
    const Sdl::Screenshot inside = paint({0.5f, 10.5f});
    for (int x = 0; x < 4; ++x) {
        for (int y = 12; y < 16; ++y) {
            const Color shown = over.At({x, y}), moved = inside.At({x + 1, y - 1});
            EXPECT_TRUE(shown.r == moved.r && shown.g == moved.g) << x << ", " << y;
        }
    }
}

// The middle of a sliced picture whose borders meet shows one column of it, stretched; turned, it once showed nothing.
TEST_F(DrawingTest, ATurnedQuadShowsEvenOneColumnOfItsPicture) {
    GetScreen() = {.width = 64, .height = 64};
    const std::shared_ptr<Texture> white = Texture::FromSize({4, 4});
    std::ranges::fill(white->EditPixels(), 255);
    // A width of 0 picks a single column and a height of 0 a single row; the last one shows the
    // whole picture for comparison.
    for (const Rect& uv : {Rect{0.5f, 0, 0, 1}, Rect{0, 0.5f, 1, 0}, Rect{0, 0, 1, 1}}) {
        DrawList list;
        list.Begin({64, 64});
        // The quad is centred on the origin, turned there by half a radian and then moved, so {32,
        // 32} is its middle at any angle.
        list.SetMatrix(glm::rotate(glm::translate(Matrix4(1), Vector3(32, 32, 0)), 0.5f, Vector3(0, 0, 1)));
        list.AddQuad(white.get(), {-10, -10, 20, 20}, {}, uv);
        const Sdl::Screenshot picture(list);
        EXPECT_GT(picture.At({32, 32}).r, 0.5f) << uv.width << " by " << uv.height;
    }
}

// A picture as wide as a 3:4 window, whose raster is smaller than the window, once drew its right part shifted.
TEST_F(DrawingTest, AWholeWindowPictureIsDrawnInOnePiece) {
    // Screen and picture are both 3:4, so covering the one with the other crops nothing and the
    // ramp runs over the full width.
    GetScreen() = {.width = 768, .height = 1024};
    WriteContent("Art/Ramp.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1440" height="1920">
        <defs><linearGradient id="g"><stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
        </linearGradient></defs><rect width="1440" height="1920" fill="url(#g)"/></svg>)svg");
    WriteContent("Scenes/Ramp", R"({"$type": "Scene", "children": {
        "Camera": {"tag": "MainCamera", "position": [0, 0, -10], "components": {"Camera": {}}},
        "Screen": {"components": {"Canvas": {}}, "children": {
            "Picture": {"anchor": "stretch", "components": {"Image": {"sprite": "Art/Ramp", "fit": "Cover"}}}}}}})");
    GetWorld().LoadScene("Ramp");
    RunFrames(2);
    const Sdl::Screenshot picture(GetRuntime().LastDrawList());
    float before = 0;
    for (int x = 0; x < 768; x += 8) {
        const float shown = picture.At({x, 700}).r;
        // The ramp may only brighten from left to right, give or take 0.02 for rounding; a part
        // drawn out of place would step back to a darker shade.
        EXPECT_GE(shown, before - 0.02f) << "at " << x;
        before = shown;
    }
    // The last sample, at x = 760, is near the white end. An all-black picture would pass the loop
    // but not this.
    EXPECT_GT(before, 0.9f);
}

} // namespace
} // namespace Host
