/*
 * Checks where rectangles, layout groups and texts end up on the screen, and what is then drawn.
 * Most tests show a scene from content, read areas in screen pixels from the lower left corner,
 * then change something and read again, mostly after running frames. Characters are half as wide
 * as the font is high, so the expected numbers can be worked out by hand. The last tests bring a
 * glyph source of their own, which counts what is asked of it and lets drawn characters be counted
 * as quads.
 */
#include "host/render/DrawList.h"
#include "host/render/Sprite.h"
#include "host/render/Text.h"
#include "host/ui/Graphic.h"
#include "tests/host/ui/UITest.h"

namespace Testing {
namespace {

using namespace Host;
using Area = std::array<int, 4>;
using LayoutTest = UITest;

TEST_F(LayoutTest, ContentPlacesRectangles) {
    // Areas are x, y, width and height. Four margins are left, top, right and bottom: [10, 20, 30,
    // 40] leaves 1080 - 10 - 30 = 1040 by 1920 - 20 - 40 = 1860. A named anchor sets the pivot
    // too: at "top" the box hangs from the edge, its lower side at 1920 - 100 - 20 = 1800.
    const std::pair<std::string, Area> cases[] = {
        {"", {0, 0, 1080, 1920}},
        {R"("size": [200, 100])", {440, 910, 200, 100}},
        {R"("anchor": "top", "size": [200, 100], "position": [10, -20])", {450, 1800, 200, 100}},
        {R"("anchor": "bottom-right", "size": 100, "margins": [30, 40])", {950, 40, 100, 100}},
        {R"("margins": [10, 20, 30, 40])", {10, 40, 1040, 1860}},
        {R"("anchor": "top-stretch", "size": [0, 200], "margins": 20)", {20, 1700, 1040, 200}},
        {R"("anchor": [0.25, 0.5], "size": 100, "pivot": [0, 0])", {270, 960, 100, 100}},
        {R"("anchor": [0, 0, 0.5, 0.25])", {0, 0, 540, 480}},
    };
    for (const auto& [keys, area] : cases) {
        Show(R"("Box": {)" + keys + "}");
        EXPECT_EQ(AreaOf("Box"), area) << keys;
    }
    EXPECT_THAT([&] { Show(R"("Box": {"anchor": "north"})"); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr("children.Box.anchor")));
}

TEST_F(LayoutTest, TheReferenceScreenFitsEveryShapeAndFollowsItsCamera) {
    auto& canvas = Show(R"("Frame": {"size": [1080, 1920]}, "Corner": {"anchor": "top-left", "size": 100})")
                       .RequireComponent<Canvas>();
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.GetTransform().SetPosition({7, -3, -10});
    canvas.SetWorldCamera(&camera);

    for (const RenderMode mode : {RenderMode::Overlay, RenderMode::Camera}) {
        canvas.SetRenderMode(mode);
        // The smaller ratio to the reference of 1080 by 1920 sets the scale: 540 / 1080 = 0.5, not
        // 1200 / 1920 = 0.625. The frame is then 960 high with 120 left above and below, while the
        // corner keeps to the real edge of the screen.
        GetScreen() = {.width = 540, .height = 1200};
        RunFrames();
        EXPECT_EQ(AreaOf("Frame"), (Area{0, 120, 540, 960}));
        EXPECT_EQ(AreaOf("Corner"), (Area{0, 1150, 50, 50}));
        // Now the height decides, 960 / 1920 = 0.5, and the 180 left over is split between the
        // sides.
        GetScreen() = {.width = 720, .height = 960};
        RunFrames();
        EXPECT_EQ(AreaOf("Frame"), (Area{90, 0, 540, 960}));
    }
}

// A canvas at rest is not fitted again, so each thing that it is fitted to must bring a fit when it changes.
TEST_F(LayoutTest, ACameraCanvasFollowsEachThingThatItIsFittedTo) {
    auto& canvas = Show(R"("Frame": {"size": [1080, 1920]})").RequireComponent<Canvas>();
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    Transform& holder = SceneObject::Create("Holder").GetTransform();
    canvas.GetTransform().SetParent(&holder);
    canvas.SetWorldCamera(&camera);
    canvas.SetRenderMode(RenderMode::Camera);
    const auto distance = [&] { return (canvas.GetTransform().Position() - camera.GetTransform().Position()).z; };

    // The changes pile up, each made on top of those before it: the holder is still twice as large
    // when the canvas is moved by hand.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"the camera moves", [&] { camera.GetTransform().SetPosition({3, -2, -10}); }},
        {"the camera zooms", [&] { camera.orthographicSize = 8; }},
        {"the camera turns to a perspective", [&] { camera.orthographic = false; }},
        {"the camera widens its view", [&] { camera.fieldOfView = 40; }},
        {"the holder moves", [&] { holder.SetLocalPosition({-4, 1, 2}); }},
        {"the holder grows", [&] { holder.SetLocalScale(Vector3(2)); }},
        {"the canvas is moved by hand", [&] { canvas.GetTransform().SetLocalPosition({9, 9, 9}); }},
        {"the canvas is resized by hand", [&] { canvas.GetRectTransform().SetSizeDelta({10, 10}); }},
        {"the canvas stands further away", [&] { canvas.planeDistance = 30; }},
        {"the screen grows", [&] { GetScreen() = {.width = 2160, .height = 3840}; }},
    };
    for (const auto& [change, make] : changes) {
        // Brings the canvas to rest, so that a fit seen afterwards comes from the change itself.
        RunFrames(2);
        make();
        RunFrames();
        EXPECT_EQ(AreaOf("Frame"), (Area{0, 0, GetScreen().width, GetScreen().height})) << change;
        EXPECT_FLOAT_EQ(distance(), canvas.planeDistance) << change;
    }
}

TEST_F(LayoutTest, MovingIntoAnotherParentKeepsWhatWasAskedFor) {
    // At this scale of 0.5 the box covers 50 by 50 pixels from 490, 0, and must stay there under a
    // parent of another size and place.
    GetScreen() = {.width = 540, .height = 960};
    Show(R"("Panel": {"anchor": "top-left", "size": 400}, "Box": {"anchor": "bottom-right", "size": 100})");
    const Area before = AreaOf("Box");
    RectOf("Box").SetParent(&RectOf("Panel"), Keep::World);
    EXPECT_EQ(AreaOf("Box"), before);
    Instantiate(FindUI("Box"), &RectOf("Screen"), Keep::World).SetName("Twin");
    EXPECT_EQ(AreaOf("Twin"), before);

    // Show returns the screen, so it is a canvas that moves, with Inner filling it. Fitted to the
    // whole display as before, it would not match the panel.
    Show(R"("Inner": {})").GetTransform().SetParent(&RectOf("Panel"), Keep::Local);
    EXPECT_EQ(AreaOf("Inner"), AreaOf("Panel"));
}

TEST_F(LayoutTest, ARowClosesUpAroundHiddenChildrenAndRestsWhenNothingChanges) {
    Show(R"("Row": {"size": [1000, 200], "components": {"HorizontalLayoutGroup": {"spacing": 20}}, "children": {
        "A": {"size": 100}, "B": {"size": 100}, "C": {"size": [200, 50]},
        "Ornament": {"size": 10, "components": {"LayoutElement": {"ignoreLayout": true}}}}})");
    // The children take 100 + 100 + 200 and two gaps of 20, 440 in all. Centred at 540, they begin
    // at 320, and C at 320 + 240 = 560. The ornament takes no room and sits in the middle of the
    // row.
    EXPECT_EQ(AreaOf("A"), (Area{320, 910, 100, 100}));
    EXPECT_EQ(AreaOf("C"), (Area{560, 935, 200, 50}));
    EXPECT_EQ(AreaOf("Ornament"), (Area{535, 955, 10, 10}));

    // A needless rebuild would leave the areas as they are, so only the count can show it.
    const int rebuilds = LayoutRebuildCount();
    RunFrames(5);
    EXPECT_EQ(LayoutRebuildCount(), rebuilds);
    FindUI("B").SetActive(false);
    RunFrames();
    // Without B, 100 + 20 + 200 = 320 begin at 380, which puts C at 500.
    EXPECT_EQ(AreaOf("C"), (Area{500, 935, 200, 50}));
    EXPECT_EQ(LayoutRebuildCount(), rebuilds + 1);
}

TEST_F(LayoutTest, SpareRoomGoesToFlexibleChildrenAndMissingRoomShrinksTowardsTheMinimum) {
    Show(R"("Row": {"size": [1000, 100], "components": {"HorizontalLayoutGroup": {"controlWidth": true}}, "children": {
        "A": {"components": {"LayoutElement": {"minWidth": 100, "preferredWidth": 300}}},
        "B": {"components": {"LayoutElement": {"minWidth": 100, "flexibleWidth": 1}}}}})");
    // A gets its preferred 300 and B, the only flexible one, all the rest.
    EXPECT_EQ(RectOf("B").Size().x, 700);
    RectOf("Row").SetSizeDelta({300, 100});
    RunFrames();
    // The minimums need 200 and the preferred widths 300 + 100 = 400, so 300 lies halfway. A goes
    // halfway from 100 to 300, and B has nothing above its minimum to give.
    EXPECT_EQ(RectOf("A").Size().x, 200);
    EXPECT_EQ(RectOf("B").Size().x, 100);
}

TEST_F(LayoutTest, AColumnGrowsWithTheTextThatWrapsInIt) {
    Show(R"("Column": {"size": 400, "components": {
            "VerticalLayoutGroup": {"padding": 20, "controlWidth": true, "controlHeight": true},
            "ContentSizeFitter": {"height": "Preferred"}},
        "children": {"Words": {"components": {"Text": {"text": "Hi", "fontSize": 50, "lineSpacing": 1}}}}})");
    // Twice the padding of 20 and one line of 50: the fitter overrules the height of 400 in the
    // content.
    EXPECT_NEAR(RectOf("Column").Size().y, 90, 0.01);
    auto& words = FindUI<Text>("Words");
    words.SetText("far too many words for a single line of it");
    RunFrames();
    EXPECT_GT(words.Lines().LineCount(), 2);
    EXPECT_NEAR(RectOf("Column").Size().y, 40 + 50 * words.Lines().LineCount(), 0.01);
    EXPECT_EQ(words.ShownFontSize(), 50);
}

TEST_F(LayoutTest, AGridWrapsAndCentresItsLastRow) {
    Show(R"("Grid": {"size": [250, 0], "components": {
            "GridLayoutGroup": {"spacing": 10}, "ContentSizeFitter": {"height": "Preferred"}},
        "children": {"A": {}, "B": {}, "C": {}}})");
    // Two cells of 100 and a gap make 210 and fit into 250; three would need 320. The two rows are
    // 210 high as well, from 855 to 1065, and C, alone in the last, begins at 540 - 50 = 490.
    EXPECT_EQ(AreaOf("B"), (Area{545, 965, 100, 100}));
    EXPECT_EQ(AreaOf("C"), (Area{490, 855, 100, 100}));
}

TEST_F(LayoutTest, TextShrinksRatherThanBreakAWord) {
    Show(R"("Label": {"size": [200, 200], "components": {"Text": {"text": "Extraordinary"}}})");
    auto& label = FindUI<Text>("Label");
    // Thirteen characters of 24 units would need 312 at a size of 48, and there are 200, so the
    // size must fall below 31.
    EXPECT_EQ(label.Lines().LineCount(), 1);
    EXPECT_LT(label.ShownFontSize(), 48);
    // No frame is run after this, so the size asked for next must already be that of the new text.
    label.SetText("Ok");
    EXPECT_EQ(label.ShownFontSize(), 48);
}

// Each character is half as wide as the font is high here: 24 units at 48.
TEST_F(LayoutTest, ButtonsSideBySideShareTheSizeOfTheLabelThatShrankMost) {
    // At 48 "Cancelled" needs 9 * 24 = 216 of the 200 there are, so it has to shrink. "Later" at
    // 56 takes 5 * 28 = 140 and would fit, but has to follow.
    Show(R"("Row": {"size": [1000, 100], "components": {"HorizontalLayoutGroup": {"spacing": 10}}, "children": {
        "A": {"size": [200, 100], "components": {"Button": {}}, "children": {
            "Label": {"components": {"Text": {"text": "Ok", "wrap": false}}},
            "Price": {"anchor": "bottom", "size": [200, 60], "components": {"Text": {"text": "x1"}}}}},
        "B": {"size": [200, 100], "components": {"Button": {}}, "children": {
            "Label": {"components": {"Text": {"text": "Cancelled", "wrap": false}}},
            "Price": {"anchor": "bottom", "size": [200, 60], "components": {"Text": {"text": "x2"}}}}},
        "C": {"size": [200, 100], "components": {"Button": {}}, "children": {
            "Label": {"components": {"Text": {"text": "Later", "wrap": false, "fontSize": 56}}}}},
        "Note": {"size": [200, 100], "children": {"Label": {"components": {"Text": {"text": "Ok"}}}}}}},
        "Alone": {"size": [200, 100], "components": {"Button": {}}, "children": {
            "Label": {"components": {"Text": {"text": "Ok"}}}}})");
    RunFrames();
    const auto sizeOf = [](std::string_view path) { return FindUI<Text>(path).ShownFontSize(); };
    const float shrunk = sizeOf("B/Label");
    ASSERT_LT(shrunk, 48);
    EXPECT_EQ(sizeOf("A/Label"), shrunk);
    EXPECT_EQ(sizeOf("C/Label"), shrunk);
    EXPECT_EQ(sizeOf("A/Price"), 48) << "only the texts at one place in each button are matched";
    EXPECT_EQ(sizeOf("Note/Label"), 48) << "what is no button keeps its own size";
    EXPECT_EQ(sizeOf("Alone/Label"), 48);

    FindUI<Text>("B/Label").SetText("No");
    RunFrames();
    EXPECT_EQ(sizeOf("A/Label"), 48) << "a label that no longer shrinks frees the others";
    EXPECT_EQ(sizeOf("B/Label"), 48);
    EXPECT_EQ(sizeOf("C/Label"), 48) << "a larger font still keeps to the row's size";
}

TEST_F(LayoutTest, ABalancedParagraphLeavesNoWordAloneOnItsLastLine) {
    // At 48 a width of 640 holds 26 characters, 400 holds 16 and 240 holds 10. "Now tap the crate
    // to smash" is just 26 long and leaves "it." over. Balanced, the lines have 17 and 12
    // characters; a break one word earlier would make the longer one 18.
    const struct {
        std::string text;
        float width;
        bool balance;
        std::vector<std::string> lines;
    } cases[] = {
        {"Now tap the crate to smash it.", 640, false, {"Now tap the crate to smash", "it."}},
        {"Now tap the crate to smash it.", 640, true, {"Now tap the crate", "to smash it."}},
        {"Tap it!", 640, true, {"Tap it!"}},
        // The narrowest width for three lines, filled from the start, would leave "nivel." alone.
        {"Si sales ahora, perderás este nivel.", 400, true, {"Si sales", "ahora, perderás", "este nivel."}},
        // Filled from the end, the spaces at a break stay with neither line.
        {"Si sales ahora,  perderás este nivel.", 400, true, {"Si sales ahora,", "perderás", "este nivel."}},
        {"Tap it!\nNow tap the crate to smash it.", 640, true, {"Tap it!", "Now tap the crate", "to smash it."}},
        // Too long to balance: it wraps as it would without.
        {"far too many words for a single line of it all",
         240,
         true,
         {"far too", "many words", "for a", "single", "line of it", "all"}},
    };
    for (const auto& [text, width, balance, expected] : cases) {
        TextLayout layout;
        layout.Build(text, {.fontSize = 48, .balance = balance}, width);
        std::vector<std::string> lines;
        for (int line = 0; line < layout.LineCount(); ++line) {
            lines.push_back(layout.LineText(line));
        }
        EXPECT_EQ(lines, expected) << text << (balance ? ", balanced" : "");
    }
}

TEST_F(LayoutTest, GroupsFadeAndMasksCutWhatIsDrawnBelowThem) {
    Show(R"("Window": {"size": 100, "components": {"Mask": {}, "CanvasGroup": {"alpha": 0.5}}, "children": {
            "Wide": {"size": 400, "components": {"Image": {"color": "#ff000080"}}},
            "Hidden": {"components": {"Canvas": {"enabled": false}, "Image": {}}}}},
        "Bar": {"size": [200, 20], "components": {"Image": {"fillAmount": 0.25, "fillFrom": "Right"}}})");
    const DrawList& list = GetRuntime().LastDrawList();
    // Two quads, Wide and Bar: the image on the disabled canvas is not drawn.
    ASSERT_EQ(list.Vertices().size(), 8u);
    // The colour's own alpha of 0x80, which is 128, times the group's 0.5.
    EXPECT_NEAR(list.Vertices()[0].color[3], 64, 1);
    EXPECT_EQ(list.Batches()[0].clip, (Rect{490, 910, 100, 100}));
    // The bar runs from 440 to 640. A quarter of it, kept from the right, is 50 wide and begins at
    // 590.
    EXPECT_EQ(list.Batches()[1].clip, (Rect{590, 950, 50, 20}));
}

/// Characters as wide as without a font, each but the space leaving a square of ink, so that drawn glyphs can be
/// counted.
class InkGlyphs : public IGlyphSource {
public:
    float Advance(const std::string&, char32_t) override { return 0.5f; }
    const Glyph& Rasterize(const std::string&, char32_t character, int, int) override {
        // Blanks count too, so "Tap it" asks six times for each pass, not five.
        ++rasterized;
        return character == ' ' ? m_blank : *m_ink;
    }
    /// Lets go of the glyphs given so far, as a source that has run out of room does.
    void Forget() {
        // The copy has a new address and the old glyph is freed, so texts must not go on using
        // what they were given. ForgetGlyphs has to be called with it.
        m_ink = std::make_unique<Glyph>(*m_ink);
        ForgetGlyphs();
    }

    int rasterized = 0;

private:
    std::shared_ptr<Texture> m_white = Texture::FromSize({1, 1});
    Glyph m_blank;
    // Points to the texture of m_white, which must therefore be declared, and so made, before it.
    std::unique_ptr<Glyph> m_ink = std::make_unique<Glyph>(Glyph{m_white.get(), {0, 0, 1, 1}, {0, 0, 10, 10}});
};

class InkedTextTest : public UITest {
protected:
    // The base is built before any member of this class would be, so the source is a static. Its
    // count thus carries over from one test to the next.
    InkedTextTest() : UITest(&Glyphs()) {}

    static InkGlyphs& Glyphs() {
        static InkGlyphs glyphs;
        return glyphs;
    }

    /// The lower left corner of each quad drawn in the last frame.
    std::vector<std::pair<float, float>> DrawnQuads() {
        std::vector<std::pair<float, float>> quads;
        const std::span<const DrawList::Vertex> vertices = GetRuntime().LastDrawList().Vertices();
        // Comparing i + 3 rather than taking 3 from the unsigned size lets an empty list end the
        // loop at once.
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
            quads.emplace_back(vertices[i].position.x, vertices[i].position.y);
        }
        return quads;
    }

    static std::vector<std::string> LinesOf(Text& text) {
        std::vector<std::string> lines;
        for (int line = 0; line < text.Lines().LineCount(); ++line) {
            lines.push_back(text.Lines().LineText(line));
        }
        return lines;
    }
};

// Each character is 24 units wide and the sprite 52.8, so "now" goes to a line of its own. Eight characters leave ink,
// each drawn twice for the outline; the sprite is drawn once. Tags are no items.
TEST_F(InkedTextTest, ATextDrawsOnlyTheItemsShownAndWhereTheWholeTextPutsThem) {
    Show(
        R"("Label": {"size": [240, 200], "components": {"Text": {"text": "Tap <color=#ffcc00>it</color> <sprite=0> now",
            "fontSize": 48, "outline": 0.1, "sprites": ["Art/Pieces/Red"]}}})");
    auto& label = FindUI<Text>("Label");
    const std::vector<std::string> lines = LinesOf(label);
    EXPECT_EQ(lines, (std::vector<std::string>{"Tap it \uFFFC", "now"}));
    EXPECT_EQ(label.Lines().ItemCount(), 12u);
    EXPECT_EQ(label.Lines().LeadingText(9), "Tap it \uFFFC ") << "the space where the line breaks is an item";
    const auto whole = DrawnQuads();
    EXPECT_EQ(whole.size(), 17u);

    // Spaces and the sprite count as items. The first 5 are "Tap i": four with ink, drawn twice,
    // give 8 quads. The first 8 add "t", a space and the sprite: 2 + 0 + 1 more make 11.
    const struct {
        std::size_t shown;
        std::size_t quads;
    } cases[] = {{0, 0}, {5, 8}, {8, 11}, {10, 13}, {12, 17}, {TextLayout::kAllItems, 17}};
    for (const auto& [shown, quads] : cases) {
        label.SetItemsShown(shown);
        RunFrames();
        EXPECT_EQ(LinesOf(label), lines) << shown << " shown";
        EXPECT_EQ(DrawnQuads().size(), quads) << shown << " shown";
        // The corners must be among those of the whole text, so nothing shifts as more is shown.
        EXPECT_THAT(DrawnQuads(), testing::IsSubsetOf(whole)) << shown << " shown";
    }
}

TEST_F(InkedTextTest, ATextKeepsItsGlyphsUntilTheSourceLetsGoOfThem) {
    Show(
        R"("Label": {"size": [240, 200], "components": {"Text": {"text": "Tap it", "fontSize": 48, "outline": 0.1}}})");
    const auto asked = [] { return std::exchange(Glyphs().rasterized, 0); };
    // Throws away what Show and any earlier test asked for.
    asked();
    RunFrames(3);
    EXPECT_EQ(asked(), 0) << "drawn again with the glyphs it was given";
    const auto whole = DrawnQuads();
    Glyphs().Forget();
    RunFrames();
    EXPECT_EQ(asked(), 12) << "each of the six items, plain and outlined";
    EXPECT_EQ(DrawnQuads(), whole);
    FindUI<Text>("Label").SetText("Tap");
    RunFrames();
    // Three characters, twice each: a new text asks again even for letters it already had.
    EXPECT_EQ(asked(), 6);
}

} // namespace
} // namespace Testing
