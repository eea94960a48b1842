/*
 * Checks small widgets and screen effects one by one, each made from a JSON template written by
 * the test itself. Make stores the template, instantiates it and hands back the component under
 * test, which the test then drives by direct calls or by letting frames run. Effects that work
 * over time or through a camera are compared with values worked out from the clock, the mask or
 * the screen size.
 */
#include "game/widgets/VisualEffects.h"

#include "game/core/scenes/ScreenStacks.h"
#include "game/widgets/SmallWidgets.h"
#include "host/Clock.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

struct VisualEffectsTest : Testing::GameTest {
    /// Each template under a path of its own, since the content keeps what it has loaded.
    template <class T>
    T& Make(const std::string& json) {
        // The counter gives "Made0", "Made1" and so on, so a test can make several widgets, and
        // the content must be written before it is instantiated.
        const std::string path = "Made" + std::to_string(m_made++);
        WriteContent(path, json);
        return M3Core::InstantiateTemplate(path).RequireComponent<T>();
    }

    int m_made = 0;
};

TEST_F(VisualEffectsTest, TheUpgradeSliderShowsOnlyProgressBetweenNoneAndAll) {
    auto& slider = Make<UpgradeSliderController>(R"({"$type": "Template",
        "components": {"Slider": {}, "UpgradeSliderController": {"text": "#Label"}},
        "children": {"Label": {"components": {"Text": {}}}}})");
    const auto& label = *slider.Owner().GetComponentInChildren<Host::Text>();
    // Init alone hides the slider, as there is no progress to show yet.
    slider.Init(nullptr);
    EXPECT_FALSE(slider.Owner().ActiveSelf());
    // The percentage is cut off and not rounded: 0.999 reads 99%, so 100% is never shown for
    // unfinished progress.
    slider.UpdateProgress(0.999f);
    EXPECT_TRUE(slider.Owner().ActiveSelf());
    EXPECT_EQ(label.GetText(), "99%");
    // Progress beyond 1 counts as finished, which hides the slider again.
    slider.UpdateProgress(1.2f);
    EXPECT_FALSE(slider.Owner().ActiveSelf());
    // A value that is not a number, such as 0 divided by 0, is taken as no progress: the label
    // reads 0% and the slider stays hidden.
    slider.UpdateProgress(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(label.GetText(), "0%");
    EXPECT_FALSE(slider.Owner().ActiveSelf());
    // The first number is the time left and the second the whole: 30 of 120 left means 1 - 30 /
    // 120 = 0.75 is done.
    slider.UpdateRemainingTime(30, 120);
    EXPECT_FLOAT_EQ(slider.Owner().GetComponent<Host::Slider>()->Value(), 0.75f);
    EXPECT_TRUE(slider.Owner().ActiveSelf());
}

TEST_F(VisualEffectsTest, AProgressBarWithoutALabelOnlyRemembersToShowText) {
    auto& bar = Make<ProgressBar>(R"({"$type": "Template", "components": {"ProgressBar": {}}})");
    // The template has no label to write to, so the flag is kept and the label reads as empty
    // text.
    bar.SetUseText(true);
    EXPECT_TRUE(bar.UseText());
    EXPECT_EQ(bar.ProgressBarLabel(), "");
}

TEST_F(VisualEffectsTest, OneTabIsSelectedAtATime) {
    auto& bar = Make<TabBar>(R"({"$type": "Template",
        "components": {"TabBar": {"tabButtons": ["#A", "#B", "#C"], "unselectedColor": "#808080"}},
        "children": {
            "A": {"components": {"Image": {"color": "#ff000080"}, "TabBarButton": {"backgroundImage": "#"}}},
            "B": {"components": {"Image": {"color": "#00ff00"}, "TabBarButton": {"backgroundImage": "#"}}},
            "C": {"components": {"Image": {"color": "#0000ff"}, "TabBarButton": {"backgroundImage": "#"}}}}})");
    // Reads the image afresh at every call, so the same helper serves before and after a tab is
    // selected.
    const auto colour = [&](std::string_view name) {
        return bar.Owner().GetTransform().Find(name)->Owner().GetComponent<Host::Image>()->color;
    };
    const Host::Color grey = Host::Color::FromHex("#808080").value();
    bar.Init();
    // Init selects the first tab. Its template colour is half transparent (alpha 80 in hex), but a
    // selected tab is shown with full alpha.
    EXPECT_EQ(colour("A"), (Host::Color{1, 0, 0, 1}));
    EXPECT_EQ(colour("B"), grey);
    // The second round selects the tab that is already selected. Its own blue must survive that,
    // and the grey of the others must not be taken for their colour.
    for (int twice = 0; twice < 2; ++twice) {
        bar.SelectTab(2);
        EXPECT_EQ(colour("A"), grey);
        EXPECT_EQ(colour("B"), grey);
        EXPECT_EQ(colour("C"), (Host::Color{0, 0, 1, 1}));
    }
}

TEST_F(VisualEffectsTest, AnEditedListStartsEmptyAndRemovesOnlyWhatItHas) {
    auto& list = Make<CustomList>(R"({"$type": "Template", "components": {"CustomList": {}}})");
    EXPECT_TRUE(list.MyList.empty());
    list.AddNew();
    list.AddNew();
    // Marks the second item, so that what is left after the removals can be told from a fresh one.
    list.MyList[1].AnInt = 7;
    list.Remove(0);
    // One item is left by now, so index 3 is out of range and the call changes nothing.
    list.Remove(3);
    ASSERT_EQ(list.MyList.size(), 1u);
    EXPECT_EQ(list.MyList[0].AnInt, 7);
}

TEST_F(VisualEffectsTest, ASpinnerTurnsClockwiseAndAScrollerWrapsLeftwards) {
    auto& spinner = Make<Spinner>(R"({"$type": "Template", "components": {"Spinner": {"timeRotation": 90}}})");
    auto& scroller = Make<BackgroundScroller>(R"({"$type": "Template",
        "components": {"Image": {"fit": "Tile", "material": {"$type": "Material"}},
                       "BackgroundScroller": {"scrollSpeed": 0.1, "alpha": 0.5}}})");
    // The scroller's offset follows the clock's total time and not the time since it was made, so
    // the clock is read again below for the expected value.
    const float before = static_cast<float>(Host::GetClock().RealTime());
    RunSeconds(0.5f);
    // Half a second at 90 degrees a second is 45, and clockwise is negative about z. The remainder
    // turns an angle given as 315 into -45, so either form passes.
    EXPECT_NEAR(std::remainder(spinner.GetTransform().LocalEulerAngles().z, 360.0f), -45, 1);
    const float now = static_cast<float>(Host::GetClock().RealTime());
    EXPECT_GT(now, before);
    // Subtracting the floor wraps the negative offset into the range from 0 up to 1: at 2 seconds,
    // -0.2 - (-1) = 0.8.
    const float expected = -0.1f * now - std::floor(-0.1f * now);
    EXPECT_NEAR(scroller.Offset().x, expected, 1e-4);
    EXPECT_GE(scroller.Offset().x, 0);
    EXPECT_LT(scroller.Offset().x, 1);
    EXPECT_EQ(scroller.Owner().GetComponent<Host::Image>()->color.a, 0.5f);
}

TEST_F(VisualEffectsTest, TheTransitionCoversWhereTheMaskIsBelowItsValue) {
    auto& effect = Make<ScreenTransitionImageEffect>(R"({"$type": "Template",
        "components": {"Camera": {}, "ScreenTransitionImageEffect": {"maskColor": "#ff0000"}}})");
    const auto mask = Host::Texture::FromSize({3, 1});
    const std::uint8_t greys[] = {0, 128, 255};
    // A pixel takes four bytes and only the first, red, is set, so the effect has to read the mask
    // from that channel.
    for (int i = 0; i < 3; ++i) {
        mask->EditPixels()[i * 4] = greys[i];
    }
    effect.SetMask(Host::Color{1, 0, 0, 1}, mask, false, false);
    // Lets the overlay be drawn anew, then tells for each pixel whether its alpha, the fourth
    // byte, is above zero. ASSERT_NE cannot be used in a lambda that returns a value, so a missing
    // overlay gives an empty list, which fails the comparison too.
    const auto coveredPixels = [&] {
        RunFrames();
        EXPECT_NE(effect.Overlay(), nullptr);
        if (effect.Overlay() == nullptr) {
            return std::vector<bool>();
        }
        std::vector<bool> covered;
        for (int i = 0; i < 3; ++i) {
            covered.push_back(effect.Overlay()->Pixels()[i * 4 + 3] != 0);
        }
        return covered;
    };
    RunFrames();
    EXPECT_EQ(effect.maskValue, 0);
    // At mask value 0 nothing is covered, not even the black pixel, because 0 is not below 0.
    EXPECT_EQ(coveredPixels(), (std::vector{false, false, false}));
    // The greys are 0, about 0.502 and 1 as fractions, so the first two lie below 0.6.
    effect.UpdateMaskValue(0.6f);
    EXPECT_EQ(coveredPixels(), (std::vector{true, true, false}));
    // Inverted, the greys become 1, about 0.498 and 0, so now the last two are covered. The mask
    // value of 0.6 outlives the new SetMask.
    effect.SetMask(Host::Color{1, 0, 0, 1}, mask, true, false);
    EXPECT_EQ(coveredPixels(), (std::vector{false, true, true}));
    EXPECT_TRUE(effect.GetMaterial()->IsKeywordEnabled("INVERT_MASK"));
    EXPECT_EQ(effect.GetMaterial()->GetFloat("_MaskValue"), 0.6f);

    // With a shader name that the effect cannot use, it switches itself off once frames run.
    auto& wrong = Make<ScreenTransitionImageEffect>(R"({"$type": "Template",
        "components": {"Camera": {}, "ScreenTransitionImageEffect": {"shader": "Other"}}})");
    RunFrames();
    EXPECT_FALSE(wrong.Enabled());
}

TEST_F(VisualEffectsTest, ATweenFollowsItsHeightOnTheScreen) {
    Host::GetScreen() = {.width = 100, .height = 100};
    auto& camera = Host::SceneObject::Create("Camera").AddComponent<Host::Camera>();
    // The orthographic size is half the height of the view, so 100 units fill 100 pixels. The
    // tween at y = 25 stands at pixel 75 from the bottom, which is 0.75 of the height.
    camera.orthographicSize = 50;
    camera.GetTransform().SetPosition({0, 0, -10});
    auto& tween = Make<ParallaxTweenAnimator>(R"({"$type": "Template", "position": [0, 25, 0],
        "components": {"SpriteRenderer": {}, "ParallaxTweenAnimator": {"scale": true, "startScale": [1, 1, 1],
            "endScale": [3, 3, 3], "color": true, "startColor": "#000000", "endColor": "#ffffff"}}})");
    const auto& sprite = *tween.Owner().GetComponent<Host::SpriteRenderer>();
    // Until it is given a camera, the tween has no height to follow and keeps its start scale,
    // even though the scene holds one.
    RunFrames();
    EXPECT_EQ(tween.GetTransform().LocalScale(), Host::Vector3(1));
    tween.SetCamera(&camera);
    RunFrames();
    // The start scale of 1 plus 0.75 of the way to 3 makes 2.5.
    EXPECT_NEAR(tween.GetTransform().LocalScale().x, 1 + 2 * 0.75f, 1e-3);
    EXPECT_NEAR(sprite.color.r, 0.75f, 1e-3);
    tween.Inverse();
    // Start and end have changed places, so the start scale is now 3, and it is set at once
    // without a frame.
    tween.SetStart();
    EXPECT_EQ(tween.GetTransform().LocalScale(), Host::Vector3(3));
    EXPECT_NEAR(sprite.color.r, 0.75f, 1e-3) << "setting the start leaves the colour";
}

} // namespace
} // namespace M3Core
