/*
 * Builds text, layout, safe area and progress bar widgets from JSON and reads back their texts,
 * positions and anchors. The text tests depend on a localisation manager that has to be in the
 * container before a text is shown; one test mocks it and raises its Loaded event to change the
 * language, the other leaves it out and expects an error. The remaining tests set sizes or values
 * and compare the results with numbers that follow from simple arithmetic.
 */
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/ui/widgets/BasicProgressBarController.h"
#include "framework/ui/widgets/QZText.h"
#include "framework/ui/widgets/UISafeAreaView.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Testing;
using Host::RectTransform;
using Host::Vector2;
using Orvane::GUIControl::QZText;
using Orvane::Locale::ILocalizationManager;
using Orvane::Locale::Localization;
using testing::Return;

// Three methods have real bodies because the test drives a text through them; the others are
// mocked with gmock's defaults. gmock has no default for a method that returns a reference, so a
// widget that starts to call one of those needs an ON_CALL first.
class MockLocalizationManager : public ILocalizationManager {
public:
    MOCK_METHOD(bool, UseAlwaysDeviceLanguage, (), (const, override));
    MOCK_METHOD(const ByLanguage<std::string>&, ConfiguredFallbackLanguages, (), (const, override));
    MOCK_METHOD(const std::vector<std::string>&, SupportedLanguages, (), (const, override));
    MOCK_METHOD(std::string, CurrentLanguage, (), (const, override));
    MOCK_METHOD(void, SetCurrentLanguage, (const std::string&), (override));
    MOCK_METHOD(std::string, SelectedLanguage, (), (const, override));
    MOCK_METHOD(std::string, CurrentCultureInfo, (), (const, override));
    MOCK_METHOD(const ByLanguage<std::shared_ptr<Localization>>&, Locales, (), (const, override));
    MOCK_METHOD(Support::Event<>&, LoadFailed, (), (override));
    MOCK_METHOD(ByLanguage<bool>, LanguagesInBundle, (), (const, override));
    MOCK_METHOD(ByLanguage<bool>, LanguagesInCache, (), (const, override));
    MOCK_METHOD(std::optional<std::string>, GetFallback, (const std::string&), (const, override));
    MOCK_METHOD(void, DownloadSupportedLanguages, (std::function<void()>), (override));

    // Turkish upper case turns i into a dotted İ, so the expected text shows whether this culture
    // is used when a text is put in capitals.
    std::string SelectedCultureInfo() const override { return "tr-TR"; }
    // Hands out the same object every time, so a text that the test sets is seen by the widgets as
    // well.
    std::shared_ptr<Localization> GetLocalization() const override { return m_texts; }
    Support::Event<>& Loaded() override { return m_loaded; }

private:
    std::shared_ptr<Localization> m_texts = std::make_shared<Localization>();
    Support::Event<> m_loaded;
};

using WidgetTest = UITest;

TEST_F(WidgetTest, ATextFollowsItsKeyParametersAndLanguage) {
    const auto manager = std::make_shared<testing::NiceMock<MockLocalizationManager>>();
    Container().Bind<ILocalizationManager>().ToInstance(manager);
    manager->GetLocalization()->Set("level", "level {0}");
    const std::string keys = R"("components": {"QZText": {"key": "level", "parameters": ["1"], "effect": "ToUpper"}})";
    auto& following = ShowUI(*this, keys).RequireComponent<QZText>();
    // An unset mock returns false for a bool, which is what the first text was built with.
    // Changing the answer between the two gives one text that follows the language and one that
    // does not.
    ON_CALL(*manager, UseAlwaysDeviceLanguage).WillByDefault(Return(true));
    const auto& staying = ShowUI(*this, keys).RequireComponent<QZText>();

    following.UpdateParameters({"2"});
    EXPECT_EQ(following.GetText(), "LEVEL 2");
    manager->GetLocalization()->Set("level", "seviye {0}");
    // Both texts have the same key and could react to this event. The first takes the new wording
    // and keeps its updated parameter 2, the second still shows the old wording with parameter 1.
    manager->Loaded().Raise();
    EXPECT_EQ(following.GetText(), "SEVİYE 2");
    EXPECT_EQ(staying.GetText(), "LEVEL 1");

    // A key without a text is shown as it is. It appears in small letters because leaving out the
    // effect also drops the ToUpper from the JSON.
    following.SetKey("unknown");
    EXPECT_EQ(following.GetText(), "unknown");
    // An empty key leaves the current text in place and applies the new effect to it.
    following.SetKey("", QZText::TextEffect::ToUpper);
    EXPECT_EQ(following.GetText(), "UNKNOWN");
}

TEST_F(WidgetTest, ATextWithoutLocalisationStaysAsWrittenAndCanDieUnstarted) {
    const std::string keys = R"("components": {"QZText": {"key": "title", "text": "Title"}})";
    // This object is awake but has not started when it goes. The check below accepts exactly one
    // error, so its destruction must not report one too.
    Host::DestroyImmediate(&Make(keys));
    ShowUI(*this, keys);
    ExpectError("Could not find Localization");
    // The key is not shown in place of a missing translation here; the text written in the
    // template stays.
    EXPECT_EQ(TextOf("Screen"), "Title");
}

TEST_F(WidgetTest, GroupsSpreadTheirChildrenFromEitherEnd) {
    // With a size of 300 and a padding of 10, 280 remain. Two gaps of 5 leave 270 for three
    // children, so each gets 90. The first centre is then -150 + 10 + 45 = -95, or 95 from the
    // other end. Across the direction a child fills all 280.
    const struct {
        std::string group, direction;
        Vector2 firstCenter, firstSize;
    } cases[] = {{"Horizontal", "LeftToRight", {-95, 0}, {90, 280}},
                 {"Horizontal", "RightToLeft", {95, 0}, {90, 280}},
                 {"Vertical", "BottomToTop", {0, -95}, {280, 90}}};
    for (const auto& [group, direction, firstCenter, firstSize] : cases) {
        ShowUI(
            *this,
            R"("size": 300, "children": {"A": {"size": 1}, "B": {"size": 1}, "C": {"size": 1}}, "components": {"QZ)" +
                group + R"(LayoutGroup": {"padding": 10, "spacing": 5, "direction": ")" + direction + "\"}}");
        // A is the first child in every case, so its place shows from which end the group begins.
        // The conversion drops the third coordinate.
        EXPECT_EQ(Vector2(FindUI<RectTransform>("A").WorldCenter()), firstCenter) << direction;
        EXPECT_EQ(FindUI<RectTransform>("A").Size(), firstSize) << direction;
    }
}

TEST_F(WidgetTest, TheSafeAreaBecomesAnchorsUnlessItIsUnknown) {
    auto& view = Make(R"("components": {"UISafeAreaView": {}})").RequireComponent<Orvane::GUIControl::UISafeAreaView>();
    // Nothing is known of the safe area yet, so the anchors still span the whole parent.
    EXPECT_EQ(view.GetRectTransform().AnchorMax(), Vector2(1, 1));
    // The expected anchors follow from a screen of 1080 by 1920: the bottom is 240 / 1920 = 0.125
    // and the top (240 + 1440) / 1920 = 0.875.
    view.ApplySafeArea({0, 240, 1080, 1440});
    EXPECT_EQ(view.GetRectTransform().AnchorMin(), Vector2(0, 0.125f));
    EXPECT_EQ(view.GetRectTransform().AnchorMax(), Vector2(1, 0.875f));
}

TEST_F(WidgetTest, AProgressBarIgnoresWritesToPartsThatItLacks) {
    auto& bar = Make(R"("components": {"Text": {}, "BasicProgressBarController": {"message": "#"}})")
                    .RequireComponent<Orvane::UIComponents::BasicProgressBarController>();
    // The template gives the bar a text but nothing to show a percentage with, so this write
    // leaves no trace and Percent stays 0.
    bar.SetPercent(0.5f);
    bar.SetMessage("Loading");
    bar.UseText = false;
    bar.SetMessage("Ignored");
    // Switched on again before reading, so the check is about which write got through and not
    // about how a bar without text answers.
    bar.UseText = true;
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.Message(), "Loading");
}

} // namespace
