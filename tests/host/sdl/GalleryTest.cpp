/*
 * Builds the gallery from its template and runs frames on it, so that the tests look at a screen
 * already laid out and drawn. One test resizes the screen and looks for the controls on it; the
 * other compares layout counts and texture versions across frames in which nothing changes.
 */
#include "host/assets/Resources.h"
#include "host/render/DrawList.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/host/UI.h"
#include "tests/fixtures/host_sdl/Screenshots.h"

namespace Testing {
namespace {

using namespace Host;

class GalleryTest : public HostTest {
protected:
    GalleryTest() : HostTest({"content", "tests/host/sdl/content"}, true, RealGlyphs()) {
        EventSystem::CreateObject();
        Instantiate(*GetResources().LoadTemplate("Gallery"));
        RunFrames();
    }

    /// A glyph that is rasterised changes the version of the texture that takes it.
    std::vector<int> TextureVersions() {
        std::vector<int> versions;
        for (const DrawList::Batch& batch : GetRuntime().LastDrawList().Batches()) {
            // A batch without a texture still takes a place, so that versions stay in step with
            // batches.
            versions.push_back(batch.texture != nullptr ? batch.texture->Version() : 0);
        }
        return versions;
    }
};

TEST_F(GalleryTest, EveryControlIsOnTheScreenAtEveryShape) {
    for (const auto& [name, height] : {std::pair("9x16", 960), std::pair("9x20", 1200), std::pair("3x4", 720)}) {
        // The new size is laid out by the frames run after it, so positions are read only then.
        GetScreen() = {.width = 540, .height = height};
        RunFrames();
        for (const char* path : {"Close", "Volume", "Name", "Sound", "View", "Play", "Coins"}) {
            EXPECT_TRUE(GetScreen().Area().Contains(ScreenPointOf(FindUI(path)))) << path << " at " << name;
            EXPECT_TRUE(IsReachable(FindUI(path))) << path << " at " << name;
        }
        SaveScreenshot(GetRuntime(), std::string("gallery-") + name);
    }
}

TEST_F(GalleryTest, AnUnchangedScreenLaysOutAndRasterisesNothing) {
    const int layouts = LayoutRebuildCount();
    const std::vector<int> versions = TextureVersions();
    RunFrames(10);
    EXPECT_EQ(LayoutRebuildCount(), layouts);
    EXPECT_EQ(TextureVersions(), versions);

    // Shows that the versions do move when a label changes; otherwise the equality above would
    // prove nothing.
    FindUI<Text>("Play/Label").SetText("Quiz");
    RunFrames();
    EXPECT_NE(TextureVersions(), versions);
}

} // namespace
} // namespace Testing
