/*
 * Checks the tutorial guides by building them from templates and stepping frames: a narrative that
 * types its lines, an arrow that turns, and a screen view that lifts an element out of its parent.
 * Narrative tests activate the screen before Setup, then compare the letters shown so far with the
 * layout of the text, which are read separately. Taps go through the real pointer input, so the
 * frame on which a press ends matters.
 */
#include "framework/core/attributes/Json.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/tutorial/actions/StepActions.h"
#include "game/tutorial/guides/TutorialGuides.h"
#include "game/tutorial/guides/TutorialScreenView.h"
#include "host/input/Input.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Graphic.h"
#include "support/Exceptions.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Tutorial;

/// The guides from their templates, on an empty scene.
class GuidesTest : public GameTest {
protected:
    GuidesTest() { LoadPlayer(); }

    // Finds the view anywhere in the new instance, inactive objects included, since callers switch
    // the screen on only afterwards. The template has to hold a View, as the result is
    // dereferenced unchecked.
    template <class View>
    View& Make(const std::string& path) {
        return *M3Core::InstantiateTemplate(path).GetComponentInChildren<View>(Host::Inactive::Include);
    }

    // In the script, "char" is an index into "characters" and "tid" is the key of the line's text.
    static NarrativeDialogStepActionConfig Dialogue(std::string_view json) {
        return NarrativeDialogStepActionConfig(Orvane::Attributes::JsonAttrParser().ParseString(json).value().AsDic());
    }

    /// What a text draws: the letters typed so far.
    static std::string Shown(Host::Text& text) { return text.Lines().LeadingText(text.ItemsShown()); }

    // The lines as laid out, whatever number of letters is shown; comparing this between frames
    // reveals a word that jumps to another line.
    static std::vector<std::string> LinesOf(Host::Text& text) {
        std::vector<std::string> lines;
        for (int line = 0; line < text.Lines().LineCount(); ++line) {
            lines.push_back(text.Lines().LineText(line));
        }
        return lines;
    }
};

TEST_F(GuidesTest, TheNarrativeTypesEachLineAndTheNextTapShowsItWholeThenMovesOn) {
    auto& narrative = Make<TutorialNarrativeController>("Tutorial/ScreenTutorialNarrative");
    narrative.Owner().SetActive(true);
    narrative.Setup(Dialogue(R"({"characters": ["dorun", "mirel"],
        "script": [{"char": 0, "tid": "LID_TUTORIAL_WELCOME_1"}, {"char": 1, "tid": "LID_TUTORIAL_NEXT"}]})"));
    // Three frames at 60 a second are 0.05 seconds, so at 100 letters a second about five letters
    // are out, well short of the line's 70.
    RunFrames(3);
    auto& line = FindUI<Host::Text>("Frame/Line");
    EXPECT_GT(Shown(line).size(), 0u);
    EXPECT_LT(Shown(line).size(), 20u) << "typed at 100 letters a second";
    EXPECT_TRUE(FindUI("RightSpeaking").ActiveInHierarchy()) << "the first character is the right one";
    EXPECT_EQ(TryFindUI("LeftSpeaking"), nullptr);

    // The line is still being typed, so this tap only completes it. The next tap finds it whole
    // and moves to the second line, and the third ends the script.
    ClickUI(*this, "Frame/Next");
    EXPECT_EQ(Shown(line), "Welcome to the orchard! I'm Hazel, and the trees are heavy with fruit.");
    ClickUI(*this, "Frame/Next");
    RunSeconds(0.5f);
    EXPECT_EQ(Shown(line), "Next") << "a short line is whole at once";
    EXPECT_TRUE(FindUI("LeftSpeaking").ActiveInHierarchy());
    EXPECT_FALSE(narrative.IsFinished());
    ClickUI(*this, "Frame/Next");
    EXPECT_TRUE(narrative.IsFinished());
}

// The routine that typed a line is still there for the frame after its last letter, which is when a tap that was
// pressed while it typed ends; it must not type the next line with the first one's count of letters.
TEST_F(GuidesTest, ATapThatEndsJustAsALineIsTypedOutTypesTheNextLineWhole) {
    auto& narrative = Make<TutorialNarrativeController>("Tutorial/ScreenTutorialNarrative");
    narrative.Owner().SetActive(true);
    narrative.Setup(Dialogue(R"({"characters": ["mirel"],
        "script": [{"char": 0, "tid": "LID_TUTORIAL_NEXT"}, {"char": 0, "tid": "LID_TUTORIAL_WELCOME_1"}]})"));
    auto& line = FindUI<Host::Text>("Frame/Line");
    Host::GetInput().MovePointer(ScreenPointOf(FindUI("Frame/Next")));
    // The button goes down while the first line is being typed and is held, so that the release
    // can be placed on an exact frame.
    Host::GetInput().SetKey(Host::Key::MouseLeft, true);
    for (int frame = 0; frame < 60 && Shown(line) != "Next"; ++frame) {
        RunFrames(1);
    }
    // The loop also ends after 60 frames, so this makes sure that the line really is complete
    // before the button is released.
    ASSERT_EQ(Shown(line), "Next");
    Host::GetInput().SetKey(Host::Key::MouseLeft, false);
    // Two seconds are ample for 70 letters at 100 a second. Typing that kept the count of the
    // first line would stop at four letters, "Welc".
    RunSeconds(2);
    EXPECT_EQ(Shown(line), "Welcome to the orchard! I'm Hazel, and the trees are heavy with fruit.");
}

// Laid out as it grew, a balanced line would move its words from one line to another while it is typed.
TEST_F(GuidesTest, TheNarrativeTypesWholeLettersIntoTheLinesOfTheWholeText) {
    const struct {
        // The Spanish line has letters such as "¡" and "á" that take two bytes in UTF-8, so its
        // count of letters differs from its count of bytes.
        std::string language, key, whole;
    } cases[] = {
        {"en", "LID_TUTORIAL_WELCOME_2", "I can't bring in the harvest alone. Will you help me fill the baskets?"},
        {"es", "LID_TUTORIAL_WELCOME_1", "¡Bienvenido al huerto! Soy Hazel, y los árboles están cargados de fruta."},
    };
    for (const auto& [language, key, whole] : cases) {
        SCOPED_TRACE(language);
        Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(language);
        auto& narrative = Make<TutorialNarrativeController>("Tutorial/ScreenTutorialNarrative");
        narrative.Owner().SetActive(true);
        narrative.Setup(Dialogue(R"({"characters": ["mirel"], "script": [{"char": 0, "tid": ")" + key + R"("}]})"));
        auto& line = FindUI<Host::Text>("Frame/Line");
        RunFrames(1);
        // Taken while fewer than five bytes are shown, this is already the layout of the whole
        // text, and it is the reference for each later frame. More than one line is needed, or no
        // word could change lines.
        const std::vector<std::string> lines = LinesOf(line);
        EXPECT_GT(lines.size(), 1u);
        EXPECT_LT(Shown(line).size(), 5u);
        std::string before;
        // At most two seconds of frames, so a line that never completes fails the comparison after
        // the loop instead of hanging.
        for (int frame = 0; frame < 120 && Shown(line) != whole; ++frame) {
            RunFrames(1);
            EXPECT_EQ(LinesOf(line), lines) << "with \"" << Shown(line) << "\" shown";
            // The text may only grow: what was shown before begins what is shown now, which in
            // turn begins the whole line.
            EXPECT_TRUE(Shown(line).starts_with(before) && whole.starts_with(Shown(line))) << Shown(line);
            before = Shown(line);
        }
        EXPECT_EQ(Shown(line), whole);
        // Removed at once, so that in the next round "Frame/Line" is looked up with only the new
        // screen present.
        Host::DestroyImmediate(&narrative.Owner());
    }
}

TEST_F(GuidesTest, TheArrowTurnsToFourSidesOnly) {
    auto& arrow = Make<TutorialArrowController>("Tutorial/TutorialArrow");
    arrow.Owner().SetActive(true);
    arrow.SetOrientation(OrientationType::LEFT);
    // The turn is applied to the arrow's first child, not to its root, and a quarter turn reads as
    // 270 degrees rather than -90.
    EXPECT_NEAR(Host::ToEuler(arrow.GetTransform().GetChild(0).Rotation()).z, 270, 0.01f);
    EXPECT_THROW(arrow.SetOrientation(static_cast<OrientationType>(7)), Support::ArgumentOutOfRangeException);
}

// Target sits inside Holder rather than directly under the root, so putting it back under its own
// parent can be told from merely dropping it on the screen.
TEST_F(GuidesTest, TheScreenViewLiftsAnElementAndPutsItBack) {
    WriteContent("Test/ScreenView", R"({"$type": "Template", "anchor": "stretch", "components": {"Canvas": {},
        "Graphic": {}, "TutorialScreenView": {"arrow": "#Arrow", "blocker": "#Overlay", "dummyPointer": "#Dummy",
                                              "blackScreen": "#Black"}},
        "children": {"Overlay": {"components": {"Graphic": {}}}, "Black": {}, "Dummy": {"size": 10},
                     "Holder": {"size": 100, "position": [40, 60], "children": {"Target": {"size": 50}}},
                     "Arrow": {"size": 20}}})");
    auto& view = Make<TutorialScreenView>("Test/ScreenView");
    view.InitScreenTutorialStep();
    // A name that is not in the scene is reported by the result, and the same view can still point
    // at another element afterwards.
    EXPECT_FALSE(view.ShowElementPointing("Missing", true, 0, 0, 0, 0, false));
    ASSERT_TRUE(view.ShowElementPointing("Target", true, 0, 5, 0, 90, false));
    EXPECT_EQ(FindUI("Target").Parent()->Name(), "Dummy");
    EXPECT_TRUE(FindUI("Black").ActiveSelf());
    view.HideElementHightlighted();
    EXPECT_EQ(FindUI("Target").Parent()->Name(), "Holder");

    int taps = 0;
    view.SetScreenClickedCallback([&] { ++taps; });
    // Two taps but one call: this one comes before touches are allowed anywhere and must not reach
    // the callback, while the one after does.
    view.TapSkip();
    view.AllowTouchesAnyWhere();
    view.TapSkip();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(view.TouchedAnyWhere);
}

} // namespace
} // namespace Testing
