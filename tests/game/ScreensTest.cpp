/*
 * Walks through the game's screens in a real scene, once for each language and window it is given,
 * and measures what is drawn there. A test brings up a state by taps or direct calls to the
 * managers, then calls Look, which waits for an object, lets the screen settle, takes the picture
 * and runs the layout checks. Those checks reduce texts, buttons and pictures to boxes in screen
 * pixels through ScreenBox and compare the boxes. The suites at the end share one fixture and
 * differ in the windows and levels they are run with.
 */
#include "engine/board/Board.h"
#include "engine/data/LevelData.h"
#include "engine/view/IBoardView.h"
#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/base/Error.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/widgets/QZText.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/core/loading/ErrorViews.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/views/ResourceViews.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/popups/PausePopups.h"
#include "game/meta/UnlockFeatures.h"
#include "game/meta/inbox/NewsViews.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/tutorial/TutorialManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Popup.h"
#include "game/widgets/SaveFailureNotice.h"
#include "game/widgets/Texts.h"
#include "host/input/Input.h"
#include "host/platform/SaveOutcomes.h"
#include "host/render/Screen.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "support/Files.h"
#include "support/Text.h"
#include "tests/fixtures/game/LevelSceneTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace Testing {
namespace {

/// A language and a window, and for a guide the level that shows it.
struct Look {
    std::string language;
    int width, height;
    // Counted from zero, so 1 stands for what NameOf and the pictures call level 2. Looks that
    // belong to no guide leave it at 0, and NameOf then adds no level to the test's name.
    int level = 0;
};

/// The texts of a language, by key.
std::map<std::string, std::string> TextsOf(const std::string& language) {
    std::map<std::string, std::string> byKey;
    const std::filesystem::path folder = std::filesystem::path(MATCH3_SOURCE_DIR) / "content/localization" / language;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const auto root = Orvane::Attributes::JsonAttrParser().ParseString(Support::ReadFile(file.path()).value());
        for (const Orvane::Attributes::Attr& entry : root.value().AsList()) {
            for (const auto& [key, text] : entry.AsDic()) {
                // A key held by two files takes the text of the file read last, and a directory is
                // listed in no fixed order, so a key should live in one file only.
                byKey[key] = text.ToString();
            }
        }
    }
    return byKey;
}

/// Each screen and popup of the game, reached as a player reaches it, in one language and window. Every text on screen
/// must be a translated one that fits its frame and stays inside the window. With MATCH3_SCREENSHOTS set, each is
/// also saved as a picture, to be looked at.
class ScreensTest : public LevelSceneTest, public testing::WithParamInterface<Look> {
protected:
    // The window gets its shape before any scene is loaded, so that the first layout is already
    // made for it.
    ScreensTest() {
        SetFrameTime(1.0f / 30);
        Shape();
    }

    void Shape() { Host::GetScreen() = {.width = GetParam().width, .height = GetParam().height}; }

    // Needs the localization manager to be registered already. Tests that call LoadPlayer can
    // speak right after it, while the one that starts from Boot has to wait for the manager first.
    static void Speak() { Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(GetParam().language); }

    /// A player on the map who has won the levels before that one.
    void OnTheMap(int lastLevel) {
        LoadPlayer();
        Speak();
        // Progress and coins are set before MainScene is loaded, so the map is built from them and
        // does not have to follow a later change.
        Game().LevelManager->SetLastLevelIndex(lastLevel);
        Game().PlayerModel->Level = lastLevel;
        Game().CoinsManager->AddCoins(5000, {});
        Host::GetWorld().LoadScene("MainScene");
        Await("SettingsButton");
    }

    void PressEscape() {
        // The key is held over some frames before it is released, so that the game sees it go
        // down, and the second afterwards gives whatever opens or closes time to finish.
        Host::GetInput().SetKey(Host::Key::Escape, true);
        RunFrames();
        Host::GetInput().SetKey(Host::Key::Escape, false);
        RunSeconds(1);
    }

    void Tap(std::string_view path) {
        Press(path);
        RunSeconds(1);
    }

    /// Checks the texts on screen, and saves the picture, once the object at that path is there.
    void Look(std::string_view path, const std::string& name, float settle = 1) {
        // A failed ASSERT leaves only this method, and the calling test goes on with its next
        // step. The name in the message tells which screen never came.
        ASSERT_TRUE(RunUntil([path] { return TryFindUI(path) != nullptr; }, 1800)) << path << " for " << name;
        RunSeconds(settle);
        const ::Testing::Look& look = GetParam();
        // Saved before the checks, so a screen that fails one still has its picture, and the save
        // notice that a later check brings up is not in it. Language and window are part of the
        // name, which keeps the runs of one test from overwriting each other.
        Screenshot(name + "-" + look.language + "-" + std::to_string(look.width) + "x" + std::to_string(look.height));
        ExpectTextsReadable(name);
        ExpectButtonsSideBySideShareTheirTextSize(name);
        ExpectCoinsClearOfTheHud(name);
        ExpectTheSaveNoticeClearOfPopups(name);
        ExpectLabelsClearOfTheirIcons(name);
    }

    /// The lines of a text lie over none of the pictures beside it, other than one that holds the whole text, and
    /// inside the rim of a disc that it is drawn on.
    static void ExpectLabelsClearOfTheirIcons(const std::string& screen) {
        constexpr float kTolerance = 1;
        // The share of a disc's radius inside its rim.
        constexpr float kInsideTheRim = 0.9f;
        // Boxes are measured right after this, so changes of layout that are still waiting have to
        // be applied first.
        Host::Canvas::ForceUpdateCanvases();
        for (Host::Text* text : Host::GetWorld().FindAll<Host::Text>()) {
            const Host::Transform* parent = text->GetTransform().Parent();
            if (!text->IsActiveAndEnabled() || text->GetText().empty() || parent == nullptr) {
                continue;
            }
            // The box of the drawn lines is used here and not the text's frame, since a frame is
            // often wider than its words and may reach over an icon that the words do not touch.
            const Host::Rect lines = ScreenBoxOfLines(*text);
            const Host::Rect disc = ScreenBox(*Host::RectTransform::Of(parent->Owner()));
            const Host::Vector2 centre = disc.Min() + disc.Size() / 2.0f;
            // A label beside a coin or an icon is left to the check of the pictures beside it.
            if (IsRound(parent->Owner().GetComponent<Host::Image>()) &&
                Within(Host::Rect::FromCorners(lines.Min() + lines.Size() / 2.0f, lines.Min() + lines.Size() / 2.0f),
                       disc)) {
                // If all four corners lie within a circle, so does the whole box, so the farthest
                // corner decides. On a disc 100 px wide a corner may be up to 0.9 * 50 + 1 = 46 px
                // from the centre.
                float farthest = 0;
                for (const Host::Vector2& corner : {lines.Min(), lines.Max(), Host::Vector2(lines.x, lines.Max().y),
                                                    Host::Vector2(lines.Max().x, lines.y)}) {
                    farthest = std::max(farthest, glm::distance(corner, centre));
                }
                EXPECT_LE(farthest, kInsideTheRim * disc.width / 2 + kTolerance)
                    << screen << ": \"" << text->GetText() << "\" runs onto the rim of " << parent->Owner().Name();
            }
            // The text's own object is among these children too. Should it carry a picture, that
            // picture's box equals the text's frame and passes as a backdrop. Pictures that are
            // switched off, have no sprite or are fully transparent hide nothing and are skipped.
            for (const Host::Transform* sibling : parent->Children()) {
                const auto* icon = sibling->Owner().GetComponent<Host::Image>();
                if (icon == nullptr || !icon->IsActiveAndEnabled() || !icon->GetSprite() || icon->color.a == 0) {
                    continue;
                }
                const Host::Rect box = ScreenBox(*Host::RectTransform::Of(sibling->Owner()));
                const Host::Rect overlap = lines.Intersection(box);
                // A picture around the whole frame counts as the text's background. Otherwise the
                // two may overlap by at most the tolerance in one direction, which lets edges
                // touch: an overlap of 40 by 1 px passes, one of 40 by 2 px does not.
                EXPECT_TRUE(Within(ScreenBox(*text), box) || overlap.width <= kTolerance ||
                            overlap.height <= kTolerance)
                    << screen << ": \"" << text->GetText() << "\" lies over " << sibling->Owner().Name();
            }
        }
    }

    /// Whether a picture is a disc, as the round buttons and badges are: not sliced, and as wide as it is high.
    static bool IsRound(const Host::Image* image) {
        // Both the drawn size and the sprite's own pixels must be square within 5 percent: 100 by
        // 104 still counts as round, 100 by 106 does not. A round sprite stretched into a wide box
        // is therefore no disc.
        constexpr float kSquare = 0.05f;
        if (image == nullptr || !image->IsActiveAndEnabled() || !image->GetSprite() || image->color.a == 0 ||
            image->GetSprite()->border != Host::Vector4()) {
            return false;
        }
        const Host::Vector2 size = image->GetRectTransform().Size(), pixels = image->GetSprite()->PixelSize();
        return size.x > 0 && pixels.x > 0 && std::abs(size.y / size.x - 1) <= kSquare &&
               std::abs(pixels.y / pixels.x - 1) <= kSquare;
    }

    /// Where its lines are drawn within its rectangle.
    static Host::Rect ScreenBoxOfLines(Host::Text& text) {
        const Host::Rect whole = ScreenBox(text);
        const Host::Vector2 room = text.GetRectTransform().Size();
        // A frame without width or height gives no scale to divide by, so the whole box stands in
        // for the lines.
        if (room.x <= 0 || room.y <= 0) {
            return whole;
        }
        // Lines and room are both in the text's own units, so their ratio carries over to pixels
        // whatever the canvas scale. It is capped at 1, so lines that overflow are measured here
        // as filling the frame, and their overflow is left to Fits.
        const Host::Vector2 size = glm::min(text.Lines().Size() / room, Host::Vector2(1)) * whole.Size();
        const auto alignment = static_cast<int>(text.Style().alignment);
        // The alignment is read as a number from 0 to 8, three to a row, with the top row first.
        // The remainder gives left, middle or right as 0, 0.5 or 1, and the quotient gives 1, 0.5
        // or 0 upwards, since y grows upwards. Alignment 5 thus becomes (1, 0.5): the lines touch
        // the right edge at half height.
        const Host::Vector2 share(static_cast<float>(alignment % 3) / 2, 1 - static_cast<float>(alignment / 3) / 2);
        const Host::Vector2 corner = whole.Min() + (whole.Size() - size) * share;
        return Host::Rect::FromCorners(corner, corner + size);
    }

    /// The notice of a failed save, shown for the check as a failed save shows it, covers no title, button or close
    /// button of a popup or dialog that is open.
    void ExpectTheSaveNoticeClearOfPopups(const std::string& screen) {
        constexpr float kTolerance = 1;
        std::vector<const Orvane::GUIControl::UIViewController*> popups;
        for (const auto* controller : Host::GetWorld().FindAll<Orvane::GUIControl::UIViewController>()) {
            // Full-screen controllers and parents that hold other controllers are left out, as
            // they are not popups with a title of their own to cover.
            if (controller->IsActiveAndEnabled() && !controller->IsFullScreen &&
                dynamic_cast<const Orvane::GUIControl::UIParentController*>(controller) == nullptr) {
                popups.push_back(controller);
            }
        }
        if (popups.empty()) {
            return;
        }
        // The failure is reported under a name of its own and taken back under the same name, so a
        // real failed save that a test has caused stays reported after this check.
        constexpr char kCheck[] = "the check of the notice";
        Host::GetSaveOutcomes().Failed(kCheck, "");
        RunFrames();
        Host::Canvas::ForceUpdateCanvases();
        // Measured only after the popup is open and frames have run, because the notice may take
        // another place when a popup is up.
        const Host::Rect notice = ScreenBox(*Host::RectTransform::Of(FindUI("SaveNotice/Banner")));
        for (const auto* popup : popups) {
            std::vector<const Host::SceneObject*> parts;
            for (const Host::Button* button : popup->Owner().GetComponentsInChildren<Host::Button>()) {
                parts.push_back(&button->Owner());
            }
            for (const Host::RectTransform* rect : popup->Owner().GetComponentsInChildren<Host::RectTransform>()) {
                // Titles are found by object name, so a popup whose heading is called neither
                // Ribbon nor Title has only its buttons checked.
                if (rect->Owner().Name() == "Ribbon" || rect->Owner().Name() == "Title") {
                    parts.push_back(&rect->Owner());
                }
            }
            for (const Host::SceneObject* part : parts) {
                const Host::Rect overlap = notice.Intersection(ScreenBox(*Host::RectTransform::Of(*part)));
                EXPECT_TRUE(overlap.width <= kTolerance || overlap.height <= kTolerance)
                    << screen << ": the notice of a failed save covers " << popup->Owner().Name() << "/"
                    << part->Name();
            }
        }
        Host::GetSaveOutcomes().Saved(kCheck);
        RunFrames();
    }

    /// The English texts that have another text in Spanish.
    static const std::set<std::string>& UntranslatedEnglish() {
        // Built on the first call and kept, as reading both languages from disk for each text on
        // each screen would be slow.
        static const std::set<std::string> english = [] {
            const auto spanish = TextsOf("es");
            std::set<std::string> shown;
            for (const auto& [key, text] : TextsOf("en")) {
                // A text that is the same in both languages is left out, since seeing it in
                // Spanish proves nothing. A key that Spanish lacks is kept in, so that an English
                // text shown in its place is caught.
                if (const auto other = spanish.find(key); other == spanish.end() || other->second != text) {
                    shown.insert(text);
                }
            }
            return shown;
        }();
        return english;
    }

    static void ExpectTextsReadable(const std::string& screen) {
        // A translation key, an unfilled parameter, or a template's own dummy text.
        static const std::regex placeholder(R"(LID_|\{\d\}|^[a-z_]+\.[a-z_0-9.]+$|Lorem|New Text)");
        // The window starts at (0, 0) and is measured in pixels, the same space that ScreenBox
        // answers in.
        const Host::Rect window{0, 0, static_cast<float>(Host::GetScreen().width),
                                static_cast<float>(Host::GetScreen().height)};
        Host::Canvas::ForceUpdateCanvases();
        for (Host::Text* text : Host::GetWorld().FindAll<Host::Text>()) {
            // Empty and fully transparent texts cannot be read by anyone, so their size and place
            // do not matter.
            if (!text->IsActiveAndEnabled() || text->GetText().empty() || text->color.a == 0) {
                continue;
            }
            const std::string where = screen + ": " + text->Owner().Name() + " \"" + text->GetText() + "\"";
            // The search looks anywhere in the text for a LID_ key or a parameter such as {0}, but
            // a dotted key has to be the whole text. "game_errors.sync_title" is caught, while a
            // sentence that has a full stop inside it is not.
            EXPECT_FALSE(std::regex_search(text->GetText(), placeholder)) << where;
            if (GetParam().language == "es") {
                // Whole texts are compared, so a Spanish sentence that contains an English word is
                // not reported.
                EXPECT_FALSE(UntranslatedEnglish().contains(text->GetText())) << where << " is English";
            }
            EXPECT_TRUE(Fits(*text)) << where << " overflows its frame";
            const float letters = ShownLetterHeight(*text);
            EXPECT_GE(letters, LeastReadableLetterHeight()) << where << "'s capitals are " << letters << " px high";
            EXPECT_FALSE(EndsOnALoneWord(*text)) << where << " leaves its last word alone on a line";
            // Lists and the map scroll what they hold out of sight on purpose.
            if (text->Owner().GetComponentInParent<Host::ScrollRect>() == nullptr &&
                text->Owner().Layer() != Host::LayerNamed("Map")) {
                EXPECT_TRUE(Within(ScreenBox(*text), window)) << where << " lies outside the window";
            }
        }
    }

    /// A popup's bar of coins, with its icon, lies over none of the level HUD's boxes that the shade lets through.
    static void ExpectCoinsClearOfTheHud(const std::string& screen) {
        constexpr float kTolerance = 1;
        // Either entry is null on screens without a level HUD, and the loop below passes over it.
        const std::vector<Host::SceneObject*> boxes{TryFindUI("HUD/Safe/Top"), TryFindUI("HUD/Safe/Bottom/Boosters")};
        for (M3Core::PlayerResourceView* bar : Host::GetWorld().FindAll<M3Core::PlayerResourceView>()) {
            if (!bar->IsActiveAndEnabled() || bar->Owner().GetComponentInParent<M3Core::Popup>() == nullptr) {
                continue;
            }
            Host::Rect area = ScreenBox(*Host::RectTransform::Of(bar->Owner()));
            // The icon may stick out of the bar, so the area grows to cover the bar's direct
            // children as well: a bar from x 100 to 200 with an icon from 80 to 120 counts as 80
            // to 200.
            for (const Host::Transform* part : bar->GetTransform().Children()) {
                const Host::Rect box = ScreenBox(*Host::RectTransform::Of(part->Owner()));
                area = Host::Rect::FromCorners(glm::min(area.Min(), box.Min()), glm::max(area.Max(), box.Max()));
            }
            for (const Host::SceneObject* hud : boxes) {
                if (hud == nullptr) {
                    continue;
                }
                const Host::Rect overlap = area.Intersection(ScreenBox(*Host::RectTransform::Of(*hud)));
                EXPECT_TRUE(overlap.width <= kTolerance || overlap.height <= kTolerance)
                    << screen << ": the coins lie over " << hud->Name();
            }
        }
    }

    /// Buttons of one parent whose boxes lie at one height are a row, and their labels have one size.
    static void ExpectButtonsSideBySideShareTheirTextSize(const std::string& screen) {
        Host::Canvas::ForceUpdateCanvases();
        std::vector<std::pair<Host::Button*, Host::Text*>> labelled;
        for (Host::Button* button : Host::GetWorld().FindAll<Host::Button>()) {
            // Only a direct child called Label counts, so buttons that show just a picture, or
            // whose label is empty or hidden, take no part in the comparison.
            const Host::Transform* label =
                button->IsActiveAndEnabled() ? button->GetTransform().Find("Label") : nullptr;
            Host::Text* text = label != nullptr ? label->Owner().GetComponent<Host::Text>() : nullptr;
            if (text != nullptr && text->IsActiveAndEnabled() && !text->GetText().empty()) {
                labelled.emplace_back(button, text);
            }
        }
        for (std::size_t one = 0; one < labelled.size(); ++one) {
            for (std::size_t other = one + 1; other < labelled.size(); ++other) {
                const auto& [first, firstLabel] = labelled[one];
                const auto& [second, secondLabel] = labelled[other];
                const Host::Rect a = ScreenBox(first->GetRectTransform()), b = ScreenBox(second->GetRectTransform());
                // Two buttons form a row when their centres differ in height by less than half of
                // the lower one. With heights of 60 and 40 px that is less than 20 px, so buttons
                // stacked on top of each other are not compared.
                const bool sideBySide = std::abs(a.Center().y - b.Center().y) < std::min(a.height, b.height) / 2;
                if (first->GetTransform().Parent() == second->GetTransform().Parent() && sideBySide) {
                    // Texts shrink to fit their frames one by one, so a long word would leave its
                    // button with smaller letters than its neighbour's unless the sizes are
                    // matched.
                    EXPECT_NEAR(firstLabel->ShownFontSize(), secondLabel->ShownFontSize(), 0.01f)
                        << screen << ": \"" << firstLabel->GetText() << "\" beside \"" << secondLabel->GetText()
                        << "\"";
                }
            }
        }
    }

    /// Whether the lines, at the size they shrank to, stay inside the text's rectangle.
    static bool Fits(Host::Text& text) {
        constexpr float kTolerance = 2;
        const Host::Vector2 room = text.GetRectTransform().Size();
        const Host::TextLayout& lines = text.Lines();
        // Line spacing above 1 adds empty space that also counts below the last line, where
        // nothing is drawn. With a spacing of 1.2 and a size of 30, 0.2 * 30 = 6 units are taken
        // off the height.
        const float gap = std::max(text.Style().lineSpacing - 1, 0.0f) * text.ShownFontSize();
        // A word broken over two lines fails even if everything is inside the frame. A side whose
        // length is zero or less sets no limit for the lines.
        return !lines.SplitsAWord() && (room.x <= 0 || lines.Size().x <= room.x + kTolerance) &&
               (room.y <= 0 || lines.Size().y - gap <= room.y + kTolerance);
    }

    /// Whether a short paragraph wraps so that its last line holds one word, which balancing the text avoids. Two
    /// words on two lines, as in a round button, are left to the screen's design.
    static bool EndsOnALoneWord(Host::Text& text) {
        constexpr int kMostBalancedLines = 4;
        const Host::TextLayout& lines = text.Lines();
        const int count = lines.LineCount();
        const std::string& words = text.GetText();
        // Two spaces mean at least three words. A text with its own line breaks is passed over,
        // since its last line is then chosen by whoever wrote it, and so is one of more than four
        // lines.
        return words.find('\n') == std::string::npos && std::ranges::count(words, ' ') >= 2 && count > 1 &&
               count <= kMostBalancedLines && lines.LineText(count - 1).find(' ') == std::string::npos;
    }

    static Host::Rect ScreenBox(const Host::Text& text) { return ScreenBox(text.GetRectTransform()); }

    static Host::Rect ScreenBox(const Host::RectTransform& rect) {
        // The projection depends on the canvas the object hangs under. Without a canvas, or with
        // one that has no event camera, the camera passed on is null.
        const Host::Canvas* canvas = rect.Owner().GetComponentInParent<Host::Canvas>();
        const Host::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
        // Starting from the farthest values makes the first corner set both ends. Taking the
        // extremes of all corners gives the upright box around a frame even if it is turned or
        // scaled.
        Host::Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Host::Vector3& corner : rect.WorldCorners()) {
            const Host::Vector2 point = Host::WorldToScreenPoint(camera, corner);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return Host::Rect::FromCorners(low, high);
    }

    static bool Within(const Host::Rect& inner, const Host::Rect& outer) {
        // One pixel of slack on each side absorbs rounding in the projection, so a box that
        // exactly fills its frame passes.
        constexpr float kTolerance = 1;
        return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
               inner.x + inner.width <= outer.x + outer.width + kTolerance &&
               inner.y + inner.height <= outer.y + outer.height + kTolerance;
    }
};

TEST_P(ScreensTest, AFirstStartShowsTheLoadingScreenAndTheTerms) {
    Host::GetWorld().LoadScene("Boot");
    // The manager is registered while Boot runs. The language must be set as soon as it is there,
    // or the loading screen would be checked in the wrong one.
    ASSERT_TRUE(RunUntil([] { return Resolve<Orvane::Locale::ILocalizationManager>() != nullptr; }, 300));
    Speak();
    // The loading screen gives way to the terms by itself, so it is looked at after a tenth of a
    // second and not after the usual whole one.
    Look("LoadingScreen/Progress", "loading", 0.1f);
    Look("AgeSlider", "terms");
    Tap("AgeSlider");
    EXPECT_THAT(TextOf("GUI_UserAgreementPopup/Age"),
                testing::EndsWith(GetParam().language == "es" ? " años" : " Years Old"));
    // This value gives the age 1, the one number that needs the singular in both languages. The
    // text is read without running a frame, so it must follow the slider at once.
    FindUI<Host::Slider>("AgeSlider").SetValue(0.015f);
    EXPECT_EQ(TextOf("GUI_UserAgreementPopup/Age"), GetParam().language == "es" ? "1 año" : "1 Year Old");
    FindUI<Host::Slider>("AgeSlider").SetValue(0.5f);
    Tap("Accept");
    Look("ScreenTutorialNarrative(Clone)/Frame/Next", "tutorial-welcome");
    Tap("ScreenTutorialNarrative(Clone)/Frame/Next");
    Look("ScreenTutorialNarrative(Clone)/Frame/Next", "tutorial-welcome-2");
}

TEST_P(ScreensTest, TheMapAndItsPopups) {
    OnTheMap(12);
    // The inbox is opened from the map right after this, so its button has to be unlocked first.
    Game().UnlockFeaturesManager->UnlockFeaturesIfNeeded();
    Tap("NewsButton");
    Look("EmptyNewsLabel", "inbox-empty");
    Tap("NewsPopup/Close");
    // The inbox was looked at empty above. Now it holds one message with a reward, whose subject
    // and body are given as keys, so the cell has to translate them to pass the check for
    // placeholders.
    Resolve<M3Core::NewsManager>()->NewsModel.NewsItems = M3Core::NewsItemModelParser::ParseList(
        *Orvane::Attributes::JsonAttrParser().ParseString(R"([{"message_id": "gift", "payload": {
            "message_type": "Rewards", "rewards": {"Coins": 120, "Lives": 3}, "icon": "Art/Icons/Gift",
            "subject_key": "LID_BUNDLE_ID_1", "body_key": "LID_NOTIFICATIONS_COME_BACK_1"}}])"));
    Look("SettingsButton", "map");

    Tap("SettingsButton");
    Look("Frame/Music", "settings");
    Tap("Frame/Help");
    Look("AlertView/Frame/Buttons", "help-unreachable");
    // The dialog's buttons are addressed by their place in the row, as their captions change with
    // the language.
    ClickUI(*this, FindUI("AlertView/Frame/Buttons").GetTransform().GetChild(0).Owner());
    RunSeconds(1);
    Tap("Frame/Rate");
    Look("AlertView/Frame/Buttons", "rate");
    ClickUI(*this, FindUI("AlertView/Frame/Buttons").GetTransform().GetChild(1).Owner());
    RunSeconds(1);
    Tap("Frame/Close");

    Tap("NewsButton");
    Look("NewsCell/Button", "inbox");
    Tap("NewsPopup/Close");

    // With the stock emptied, the tap on the booster below leads to the popup that sells it.
    Game().BoostersManager->RemoveBoosters("DoubleTargeted");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Look("PlayButton", "pre-level");
    Tap("Booster_0");
    Look("BuyBoostersPopup/Buy", "buy-booster");
    Tap("BuyBoostersPopup/Close");
    Tap("PreLevelStart/Close");

    // Starting a level without a life must bring up the offer to refill, so all lives are spent
    // here however many the player has.
    while (Game().LivesManager->HasLives()) {
        Game().LivesManager->ConsumeLife();
    }
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Look("Refill", "not-enough-lives");
    PressEscape();

    // OnTheMap enters MainScene directly and not by way of Boot, so the event of a loaded game is
    // raised by hand before the store is opened.
    Resolve<Orvane::AppEvents::IAppEvents>()->TriggerGameWasLoaded();
    Game().CoinsManager->OpenStore();
    Look("StorePopup/Close", "store");
    Tap("MoreOffers");
    Look("List", "store-list");
    Tap("List/coins_500/Buy");
    Look("StorePurchasePopup/Close", "store-purchase");
    Tap("StorePurchasePopup/Close");
    // The store may have left several popups open. The limit of five keeps the test from hanging
    // if one of them does not answer to Escape.
    for (int popup = 0; popup < 5 && M3Core::Popups().Count() > 0; ++popup) {
        PressEscape();
    }
    // With no popup left, Escape on the bare map asks whether to leave the game.
    PressEscape();
    Look("AlertView/Frame/Buttons", "close-app");
    PressEscape();
    EXPECT_FALSE(TryFindUI("AlertView")) << "Escape answers the dialog as its last button does";

    Resolve<M3Core::HUDNotificationsController>()->ShowNotification(
        M3Core::Translate(M3Core::LocalizationKeys::kPurchaseSuccessKey));
    // The toast and the banner are looked at after 0.3 seconds, earlier than a popup that stays
    // until it is closed.
    Look("Toast", "toast", 0.3f);
    Game().NotificationInGameManager->ShowNotification(M3Core::Translate(M3Core::LocalizationKeys::kNoMoves));
    Look("Banner", "banner", 0.3f);
}

TEST_P(ScreensTest, TheErrorDialogs) {
    OnTheMap(3);
    const auto errors = Resolve<Orvane::GameLoading::IGameErrorHandler>();
    // The dialogs are raised through the handler with callbacks that do nothing, so no backend is
    // needed and answering one of them starts nothing else.
    errors->ShowConnection(Orvane::Base::Error(503, "offline"), [] {});
    Look("AlertView/Frame/Buttons", "connection-error");
    ClickUI(*this, FindUI("AlertView/Frame/Buttons").GetTransform().GetChild(0).Owner());
    RunSeconds(1);
    errors->ShowMaintenance(std::nullopt, [] {});
    Look("Retry", "maintenance");
    Tap("Retry");
    // Unlike the two dialogs before it, this popup is given finished texts, so the caller has to
    // translate the keys.
    M3Core::ErrorUtils::ShowErrorPopup(M3Core::Translate("game_errors.sync_title"),
                                       M3Core::Translate("game_errors.sync_message"));
    Look("GUI_ErrorPopup", "error");
}

TEST_P(ScreensTest, ALevelFromItsGoalsToItsEnd) {
    OnTheMap(5);
    OpenLevel(5);
    Look("GoalsPopup", "goals");
    // The board takes no moves while the goals are shown, so the HUD is looked at once the level
    // accepts input.
    WaitForInput();
    Look("HUD/Pause", "hud");
    Tap("Hammer");
    Look("BuyInGameBoosterPopup/Buy", "buy-in-game-booster");
    Tap("BuyInGameBoosterPopup/Close");
    MakeMove();
    WaitForInput();
    Tap("HUD/Pause");
    Look("PausePopup/Quit", "pause");
    Tap("PausePopup/Quit");
    Look("ExitConfirmationPopup/GiveUp", "exit");
    // The popups lie on top of each other and are closed from the top down, which leads back to
    // the running level.
    Tap("ExitConfirmationPopup/Close");
    Tap("PausePopup/Close");
    M3Core::Match3PopupUtils::CreateBackToMapPopup(M3Core::Popups());
    Look("BackToMapPopup", "back-to-map");
    PressEscape();

    WaitForInput();
    // With one move left, the next one uses up the last and the level offers more. Declining leads
    // on to the question of giving up, and from there to the popup for another try.
    Level().SetRemainingMoves(1);
    MakeMove();
    Look("BuyMoreMovesPopup/Buy", "out-of-moves");
    Tap("BuyMoreMovesPopup/Close");
    Look("ExitConfirmationPopup/GiveUp", "give-up");
    Tap("ExitConfirmationPopup/GiveUp");
    Look("PreLevelStart/PlayButton", "retry");
}

// A save that fails is told once, over the map and over a level's HUD without covering the board, and over a popup
// without covering its title and buttons, until one works.
TEST_P(ScreensTest, AFailedSaveIsToldInTheWindowUntilASaveWorks) {
    OnTheMap(5);
    // One full round of saving: the sync is requested, the writing is waited for, and frames are
    // run so that the notice can follow the outcome.
    const auto save = [this] {
        (void)Game().GameDataLoader->OnAutoSync();
        SettleSaves();
        RunFrames();
    };
    const auto shown = [] {
        // Notices are counted, not just looked for, because a second failure or a new scene must
        // not add another. One whose banner is hidden does not count.
        return std::ranges::count_if(Host::GetWorld().FindAll<M3Core::SaveFailureNotice>(), [](const auto* notice) {
            const Host::Transform* banner = notice->GetTransform().Find("Safe/Banner");
            return banner != nullptr && banner->Owner().ActiveInHierarchy();
        });
    };
    save();
    EXPECT_EQ(shown(), 0);
    const std::filesystem::path folder = GameData::GameDataLoader::JsonPath();
    std::filesystem::remove_all(folder);
    // A file now stands where the save folder was, so nothing can be written inside it and each
    // save fails until the file is removed.
    Support::WriteFileAtomically(folder, "in the way");

    save();
    Look("SaveNotice/Banner", "save-failed-map");
    EXPECT_EQ(TextOf("SaveNotice/Banner"), M3Core::Translate(M3Core::SaveFailureNotice::kMessageKey));
    // Taking the errors also empties the list, so the check after the second failure sees only
    // what was logged since.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("cannot be saved")));
    EXPECT_TRUE(Reachable("SettingsButton")) << "the notice takes no touches";
    // Looked up and measured afresh at each call, since the notice moves when a popup opens and
    // when the scene changes.
    const auto noticeBox = [] { return ScreenBox(*Host::RectTransform::Of(FindUI("SaveNotice/Banner"))); };
    const Host::Rect onTheMap = noticeBox();
    Tap("SettingsButton");
    Look("Frame/Music", "save-failed-settings");
    Tap("Frame/Close");
    EXPECT_EQ(noticeBox(), onTheMap) << "the notice goes back once the popup is closed";

    OpenLevel(5);
    WaitForInput();
    save();
    // Going from the map into the level loads another scene, and the notice must have come along
    // exactly once.
    EXPECT_EQ(shown(), 1) << "a second failure adds nothing";
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Look("SaveNotice/Banner", "save-failed-level");
    const auto expectClearOfTheLevel = [&](const std::string& when) {
        const Host::Rect notice = noticeBox();
        const Host::Rect hud = ScreenBox(*Host::RectTransform::Of(FindUI("HUD/Safe/Top")));
        const Host::Rect overlap = notice.Intersection(hud);
        EXPECT_TRUE(overlap.width <= 1 || overlap.height <= 1) << when << ": the notice lies over the HUD";
        // Only the centre of each cell is tested here, which is the point where a player touches
        // it. The test on nine rows checks whole cells.
        for (const Vesk::Vector2Int& cell : Level().CurrentLevelData()->GetEnabledCoords()) {
            EXPECT_FALSE(notice.Contains(ScreenPointOfCell(cell)))
                << when << ": the notice covers the cell " << cell.x << ", " << cell.y;
        }
    };
    expectClearOfTheLevel("in the level");
    MakeMove();
    WaitForInput();
    Tap("HUD/Pause");
    Look("PausePopup/Quit", "save-failed-pause");
    Tap("PausePopup/Close");
    expectClearOfTheLevel("after the pause");

    // With the file out of the way the folder can be made again, so this save works and must take
    // the notice down.
    std::filesystem::remove(folder);
    save();
    EXPECT_EQ(shown(), 0);
}

/// Windows of the shapes that a player may give the game, from the narrowest phone to a wide desktop.
using WindowShapesTest = ScreensTest;

// On a board of nine rows the notice's own place, under the top bar, would cover the top row: it finds room off the
// board, between the bars.
TEST_P(WindowShapesTest, AFailedSaveIsToldOffANineRowBoard) {
    OnTheMap(8);
    const std::filesystem::path folder = GameData::GameDataLoader::JsonPath();
    std::filesystem::remove_all(folder);
    Support::WriteFileAtomically(folder, "in the way");
    OpenLevel(7);
    WaitForInput();
    (void)Game().GameDataLoader->OnAutoSync();
    SettleSaves();
    RunFrames();
    (void)TakeErrors();
    // The layout under test depends on a board this tall. If the level's data ever changes, the
    // test stops here and does not pass on a board that leaves room to spare.
    ASSERT_EQ(Level().CurrentLevelData()->Height(), 9);
    Look("SaveNotice/Banner", "save-failed-nine-rows");
    const Host::Rect notice = ScreenBox(*Host::RectTransform::Of(FindUI("SaveNotice/Banner")));
    for (const char* bar : {"HUD/Safe/Top", "HUD/Safe/Bottom"}) {
        const Host::Rect overlap = notice.Intersection(ScreenBox(*Host::RectTransform::Of(FindUI(bar))));
        EXPECT_TRUE(overlap.width <= 1 || overlap.height <= 1) << "the notice lies over " << bar;
    }
    const Host::Camera& camera = *Host::Camera::Main();
    // Half a slot in pixels: the slot's size and the origin are both projected to the screen, and
    // half their difference is the step from a cell's centre to its edges.
    const Host::Vector2 half =
        (camera.WorldToScreenPoint({Level().CurrentBoard()->View()->SlotSize(), 0}) - camera.WorldToScreenPoint({})) /
        2.0f;
    for (const Vesk::Vector2Int& cell : Level().CurrentLevelData()->GetEnabledCoords()) {
        const Host::Vector2 center = ScreenPointOfCell(cell);
        // The whole square of the cell counts here, so even a notice that covers only the edge of
        // a cell by more than a pixel is reported.
        const Host::Rect overlap = notice.Intersection(Host::Rect::FromCorners(center - half, center + half));
        EXPECT_TRUE(overlap.width <= 1 || overlap.height <= 1)
            << "the notice covers the cell " << cell.x << ", " << cell.y;
    }
    // The next save finds the player's folder again, and the ending has lost nothing.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(GameData::GameDataLoader::UserJsonPath());
    (void)Game().GameDataLoader->OnAutoSync();
    SettleSaves();
}

// Scrolled to its end, the map shows its top node below the HUD's bars.
TEST_P(WindowShapesTest, TheMapsTopNodeIsClearOfTheBars) {
    OnTheMap(39);
    const auto cameraY = [] { return Host::GetWorld().Find("MapCamera")->GetTransform().Position().y; };
    const Host::Vector2 middle = Host::Vector2(Host::GetScreen().Size()) / 2.0f;
    // Drags downwards until one no longer moves the camera. The start value differs from the
    // current height, so the loop runs at least once. In a window of 360 by 640 a drag goes from y
    // 480 to y 160, and the two seconds after it let the scrolling come to rest, or two equal
    // readings would not mean the end.
    for (float last = cameraY() - 1; last != cameraY();) {
        last = cameraY();
        Drag(middle + Host::Vector2(0, middle.y / 2), middle - Host::Vector2(0, middle.y / 2));
        RunSeconds(2);
    }
    Look("SettingsButton", "map-top");
    // Stays at the lowest float if no button is active, and the check that it is above 0 then
    // fails and does not let an empty map pass.
    float top = std::numeric_limits<float>::lowest();
    for (const auto* button : Host::GetWorld().FindAll<M3Core::LevelButton>()) {
        if (button->Owner().ActiveInHierarchy()) {
            top = std::max(top, ScreenBox(*Host::RectTransform::Of(button->Owner())).Max().y);
        }
    }
    // The lower edge of whichever bar reaches farther down, since y grows upwards and a box's y is
    // its bottom.
    const float bars = std::min(ScreenBox(*Host::RectTransform::Of(FindUI("Lives"))).y,
                                ScreenBox(*Host::RectTransform::Of(FindUI("Coins"))).y);
    EXPECT_GT(top, 0) << "no node is in view at the map's end";
    EXPECT_LE(top, bars + 1) << "the top node lies under the bars";
}

TEST_P(ScreensTest, AWinAndTheWayOnFromIt) {
    OnTheMap(5);
    PlayLevel(5);
    // The moves are filled up before each turn, so the level can only end by being won. A failed
    // ASSERT inside a helper does not leave this test, so the loop also asks for fatal failures,
    // or it could go on forever.
    while (!Level().IsCompleted() && !HasFatalFailure()) {
        Level().SetRemainingMoves(30);
        MakeMove();
        ASSERT_TRUE(RunUntil([] { return Level().IsCompleted() || Level().CurrentBoard()->IsIdling(); }));
    }
    // Shown for a moment between the last move and the finale, hence the short wait.
    Look("GoalsCompletePopup", "goals-complete", 0.3f);
    Look("HUD/Skip", "finale");
    Tap("HUD/Skip");
    Look("WinPopup/Continue", "win");
    // The tap lands near a corner of the window and not on Continue, and it has to lead on all the
    // same.
    Click({20, 20});
    Look("LoadingHintsScreen", "loading-hints", 0.1f);
    // One hint is drawn at random; each is read in its turn.
    const Host::Transform& hints = FindUI("LoadingHintsScreen/Card").GetTransform();
    std::vector<std::string> words;
    for (int shown = 0; shown < hints.ChildCount(); ++shown) {
        // Exactly one hint is active per round, so the check of the texts sees each on its own and
        // none drawn over another.
        for (int hint = 0; hint < hints.ChildCount(); ++hint) {
            hints.GetChild(hint).Owner().SetActive(hint == shown);
        }
        // Only the hint that was drawn has started, and so has taken its words.
        auto& label = FindUI<Orvane::GUIControl::QZText>("LoadingHintsScreen/Card/" +
                                                         hints.GetChild(shown).Owner().Name() + "/Words");
        label.SetText(M3Core::Translate(label.Key));
        words.push_back(label.GetText());
        ExpectTextsReadable("loading-hint-" + std::to_string(shown + 1));
    }
    // The special of five is the rainbow flower, as everywhere else.
    EXPECT_THAT(
        words, testing::Contains(testing::HasSubstr(GetParam().language == "es" ? "flor arcoíris" : "rainbow flower")));
    Look("PlayButton", "next-level");
}

TEST_P(ScreensTest, TheEndOfTheMap) {
    // The player stands behind the last level, where the map ends in a node that opens no level.
    OnTheMap(40);
    Look("LevelButtonNoMoreLevels", "map-end");
    Click(ScreenPointOf(FindUI("LevelButtonNoMoreLevels")));
    Look("FinalLevelPopup", "final-level");
}

TEST_P(ScreensTest, TheTransitionAndTheLandingScreen) {
    const std::string globals =
        Support::ReadFile(std::filesystem::path(MATCH3_SOURCE_DIR) / "content/Config/GlobalsConfig.json").value();
    const std::string map = R"({"Key": "SAGA_MAP_ENABLED", "Value": "1"})";
    // The entry is replaced as literal text. If the file comes to write it in another way, the
    // test stops here, before replace would be called with npos as its position and throw.
    ASSERT_NE(globals.find(map), std::string::npos);
    WriteContent("Config/GlobalsConfig", std::string(globals).replace(globals.find(map), map.size(),
                                                                      R"({"Key": "SAGA_MAP_ENABLED", "Value": "0"})"));
    // The player is loaded after the changed config has been written, so the game starts with the
    // map switched off and MainScene shows the landing screen.
    LoadPlayer();
    Speak();
    Host::GetWorld().LoadScene("MainScene");
    Look("Landing/LevelButtonCurrent", "landing");
    Resolve<M3Core::SceneTransitionManager>()->StartTransition({}, {});
    Look("TransitionScreen", "transition", 0.15f);
}

/// The developers' panel beside a board, which speaks no language of its own.
TEST_P(ScreensTest, TheDebugPanel) {
    Host::GetWorld().LoadScene("DebugScene");
    Look("Levels/003", "debug-panel");
}

/// The guides of the levels that teach a special, a blocker and a booster, each from a new player's start.
using GuideScreensTest = ScreensTest;

TEST_P(GuideScreensTest, TheGuideOfALevelThatTeaches) {
    constexpr char kHighlight[] = "TutorialHighlightPiece(Clone)";
    const int level = GetParam().level;
    LoadPlayer();
    Speak();
    // The tutorials must be running before the level opens, or its guide would not start with it.
    // OnTheMap is not used, because its coins and progress would not be those of a new player.
    Game().TutorialManager->Start();
    Game().LevelManager->SetLastLevelIndex(level);
    OpenLevel(level);
    // The hammer is in the HUD only at the level that gives it away. The other levels point at a
    // piece on the board at once, while this one first has the mentor present the gift and
    // highlights a piece after the hammer is tapped.
    if (!TryFindUI("Hammer")) {
        Look(kHighlight, "tutorial-level" + std::to_string(level + 1));
        return;
    }
    Look("TutorialMentor(Clone)", "tutorial-booster-gift");
    Click(ScreenPointOf(FindUI("Hammer")));
    Look(kHighlight, "tutorial-booster-hammer");
}

// Builds names such as en360x640 or es1200x700_level2. Two runs with equal names would clash in
// the test framework, so a new look must differ in language, window or level.
std::string NameOf(const testing::TestParamInfo<Look>& info) {
    const Look& look = info.param;
    return look.language + std::to_string(look.width) + "x" + std::to_string(look.height) +
           (look.level > 0 ? "_level" + std::to_string(look.level + 1) : "");
}

/// 9:16 from the smallest window up, 9:20, 3:4 and a wide desktop window.
const std::vector<Look> kLooks{{"en", 360, 640},  {"es", 360, 640},  {"en", 540, 960},
                               {"es", 540, 960},  {"en", 540, 1200}, {"es", 540, 1200},
                               {"en", 768, 1024}, {"es", 768, 1024}, {"es", 1200, 700}};

std::vector<Look> AtLevels(std::initializer_list<int> levels) {
    std::vector<Look> looks;
    for (const int level : levels) {
        // Each look is taken as a copy, so setting the level leaves kLooks as it is. Four levels
        // and nine looks give 36 runs, grouped by level.
        for (Look look : kLooks) {
            look.level = level;
            looks.push_back(look);
        }
    }
    return looks;
}

// The moves counter and every text that speaks of the moves use one word for them.
TEST(TranslationsTest, EveryTextOnTheMovesNamesThemAsTheCounterDoes) {
    // Matches "move" and "moves" as whole words in either case, but not "remove" or "moved".
    static const std::regex moves(R"(\bmoves?\b)", std::regex::icase);
    const auto english = TextsOf("en");
    const auto spanish = TextsOf("es");
    // The counter's plural, which holds the singular.
    std::string word = Support::ToLower(spanish.at("LID_MATCH3_MOVES"), "es");
    // The singular is also part of the plural, so one search accepts both forms in the texts
    // below.
    if (word.ends_with('s')) {
        word.pop_back();
    }
    for (const auto& [key, text] : english) {
        // English decides which texts speak of moves. A key that Spanish lacks is skipped here, as
        // this test is only about the choice of word.
        if (std::regex_search(text, moves) && spanish.contains(key)) {
            EXPECT_THAT(Support::ToLower(spanish.at(key)), testing::HasSubstr(word)) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ScreensTest, testing::ValuesIn(kLooks), NameOf);
// These tests are about places and not words, so one language is enough, and the windows go from
// 270 by 480 up to 1920 by 1080, upright and wide.
INSTANTIATE_TEST_SUITE_P(, WindowShapesTest,
                         testing::Values(Look{"en", 360, 640}, Look{"en", 360, 1000}, Look{"en", 518, 921},
                                         Look{"en", 1100, 480}, Look{"en", 270, 480}, Look{"en", 1920, 1080}),
                         NameOf);
// The numbers are counted from zero, so these are the levels 2 to 5 in the names of the tests and
// pictures.
INSTANTIATE_TEST_SUITE_P(, GuideScreensTest, testing::ValuesIn(AtLevels({1, 2, 3, 4})), NameOf);

} // namespace
} // namespace Testing
