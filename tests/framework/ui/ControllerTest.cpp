/*
 * Drives view controllers through showing, hiding, adoption by a parent, creation by a factory and
 * placement on a canvas, then through the camera layers that order them. Probe logs its load and
 * destruction callbacks, while states come from ViewEvent or State(). The layer tests hold one
 * UILayersController as a fixture member, so it exists before a test shows its first controller.
 * They read the outcome from each canvas's camera and sorting order and from the list of cameras.
 */
#include "framework/ui/MissingComponentException.h"
#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "host/render/RenderSettings.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Orvane::GUIControl;
using enum ViewState;
using Host::SceneObject;
using Host::Vector2;
using testing::ElementsAre;

class Probe : public UIViewController {
public:
    // Shared so that a test can copy the pointer and still read the log once the probe itself is
    // gone.
    std::shared_ptr<std::string> calls = std::make_shared<std::string>();

protected:
    void OnLoad() override { *calls += "load "; }
    void OnDestroyed() override { *calls += "destroyed"; }
};

class ControllerTest : public Testing::UITest {
protected:
    // Registration lets the JSON templates name Probe as a component, so it has to precede the
    // first Make.
    ControllerTest() { Host::GetTypes().Add<Probe>(); }

    static Probe& NewProbe() { return SceneObject::Create().AddComponent<Probe>(); }
};

// The first Hide adds no state, because the probe was not showing, but it does deactivate the
// object. Two Shows in a row give one Appearing, and closing is refused while the 0.1 second fade
// runs. After 0.2 seconds the probe is Shown and a further Show changes nothing. With
// DestroyOnHide set, the last Hide runs on from Hidden to Destroying and Destroyed.
TEST_F(ControllerTest, GoesThroughItsStatesOnceHoweverOftenItIsAsked) {
    auto& probe = Make(R"("components": {"CanvasGroup": {}, "Probe": {
        "appearAnimationFactory": {"$type": "FadeAnimationFactory", "duration": 0.1, "finalAlpha": 1}}})")
                      .RequireComponent<Probe>();
    probe.SetupAppearAnimation(nullptr, nullptr);
    const auto calls = probe.calls;
    std::vector<ViewState> states;
    const auto listening =
        probe.ViewEvent.Subscribe([&](UIViewController&, ViewState state) { states.push_back(state); });

    probe.Hide();
    EXPECT_FALSE(probe.Owner().ActiveSelf());
    probe.Show();
    probe.Show();
    EXPECT_FALSE(probe.OnBeforeClose());
    RunSeconds(0.2f);
    probe.Show();
    probe.DestroyOnHide = true;
    probe.Hide();
    RunFrames();
    EXPECT_THAT(states, ElementsAre(Appearing, Shown, Disappearing, Hidden, Destroying, Destroyed));
    EXPECT_EQ(*calls, "load destroyed");
}

// A probe without a parent reaches Shown without a call to Show. Destroying its object directly
// bypasses OnDestroyed, so the log stops after "load "; compare the previous test, where the
// controller destroys itself.
TEST_F(ControllerTest, ARootShowsItselfAndIsNotToldOfADestructionFromOutside) {
    Probe& probe = NewProbe();
    const auto calls = probe.calls;
    RunFrames();
    EXPECT_EQ(probe.State(), Shown);
    Host::DestroyImmediate(&probe.Owner());
    EXPECT_EQ(*calls, "load ");
}

// The first CreateChild takes the inactive Popup that already lies under the parent, although the
// call names the Screen template. No orphan is left for the second call, so that one instantiates
// Screen. The parent's scale factory supplies an appear animation to Popup, whose isFullScreen is
// false, and not to Screen, which keeps the default.
TEST_F(ControllerTest, AParentAdoptsItsOwnOrphansFirstAndLendsTransitionsToPopupsOnly) {
    WriteTemplate("Screen", R"("components": {"Probe": {}})");
    auto& parent =
        Make(R"("components": {"UIParentController": {"appearAnimationFactory": {"$type": "ScaleAnimationFactory"}}},
        "children": {"Popup": {"active": false, "components": {"Probe": {"isFullScreen": false}}}})")
            .RequireComponent<UIParentController>();
    const Probe& popup = parent.CreateChild<Probe>("Screen");
    const Probe& screen = parent.CreateChild<Probe>("Screen");
    EXPECT_EQ(popup.Name(), "Popup");
    EXPECT_TRUE(popup.AppearAnimation);
    EXPECT_EQ(screen.Name(), "Screen");
    EXPECT_FALSE(screen.AppearAnimation);
    EXPECT_THROW(parent.AddChild(SceneObject::Create()), MissingComponentException);
}

TEST_F(ControllerTest, TheFactoryPrefersCreatorsToRulesAndFallsBackOnItsParent) {
    WriteTemplate("GUI_Probe", R"("components": {"Probe": {}})");
    UIViewControllerFactory parent, factory(&parent);
    parent.Define<Probe>("GUI_Probe");
    EXPECT_EQ(factory.Create<Probe>().Name(), "GUI_Probe");

    // An empty delegate clears what the parent offered, so the next result has to come from the
    // child factory's own rules.
    parent.Define<Probe>(UIViewControllerFactory::Delegate());
    factory.Define<Probe>([] { return std::string("Missing"); });
    // This general rule builds "GUI_Probe" from the type's name. It supplies the result even
    // though the rule for Probe itself answers "Missing", for which no template was written.
    factory.Define([](const ControllerType& type) { return "GUI_" + type.Name(); });
    EXPECT_EQ(factory.Create<Probe>().Name(), "GUI_Probe");

    // A creator that returns a finished controller wins over the naming rules; "New Object" is the
    // name of an object created without one. A template named in the call wins over the creator in
    // turn.
    factory.Define<Probe>([] { return &NewProbe(); });
    EXPECT_EQ(factory.Create<Probe>().Name(), "New Object");
    EXPECT_EQ(factory.Create<Probe>("GUI_Probe").Name(), "GUI_Probe");
}

TEST_F(ControllerTest, ATemplateWithoutTheControllerFailsAndLeavesNothingBehind) {
    WriteTemplate("Bare", R"("components": {})");
    EXPECT_THAT([] { UIViewController::Factory().Create<UIParentController>("Bare"); },
                testing::ThrowsMessage<MissingComponentException>(
                    "Could not find controller for type Orvane.GUIControl.UIParentController and template Bare."));
    // An instance is named after its template with "(Clone)" added, so this lookup would find one
    // left over from the failed creation.
    EXPECT_EQ(Host::GetWorld().Find("Bare(Clone)"), nullptr);
}

// The screen is 1080 by 1920 pixels and the canvas 540 by 960 units, so one unit covers two
// pixels. Screen position (100, 40) therefore becomes (50, 20), and the factor (0.5, 0.25) gives
// 540 * 0.5 = 270 by 960 * 0.25 = 240. A zero width passed to SetSize reads back as 1080.
TEST_F(ControllerTest, PlacesAndSizesWhatIsOnItsCanvas) {
    auto& probe = Make(R"("components": {"Canvas": {"referenceResolution": [540, 960]}, "Probe": {}},
        "children": {"Panel": {"size": 10}})")
                      .RequireComponent<Probe>();
    RunFrames();
    probe.SetSize({0, 300});
    EXPECT_EQ(probe.Size(), Vector2(1080, 300));
    probe.SetScreenSizeFactor({0.5f, 0.25f});
    EXPECT_EQ(probe.Size(), Vector2(270, 240));
    EXPECT_EQ(probe.ScreenSizeFactor(), Vector2(0.5f, 0.25f));
    probe.SetScreenPosition({100, 40});
    EXPECT_EQ(probe.Position(), Vector2(50, 20));
    EXPECT_EQ(probe.ScreenPosition(), Vector2(100, 40));
}

class LayersTest : public Testing::UITest {
protected:
    UIViewController& Show(const std::string& mode = "Camera") {
        auto& controller = UIViewController::Of(Make(R"("size": [200, 100], "components": {"CanvasGroup": {},
            "UIViewController": {}, "Canvas": {"renderMode": ")" +
                                                     mode + "\"}}"));
        controller.ShowImmediate();
        return controller;
    }

    // The model is parented to the controller before it is handed over. Add3DContainer then puts
    // it on a layer, which the tests read from the returned object.
    static SceneObject& AddModel(UIViewController& controller) {
        SceneObject& model = SceneObject::Create("Model", &controller.GetTransform());
        controller.Add3DContainer(model);
        return model;
    }

    static Host::Canvas& CanvasOf(const UIViewController& controller) {
        return controller.Owner().RequireComponent<Host::Canvas>();
    }

    /// Its camera and its sorting order.
    static std::string PlaceOf(const UIViewController& controller) {
        return CanvasOf(controller).WorldCamera()->Name() + std::to_string(CanvasOf(controller).sortingOrder);
    }

    // Cameras that the layers controller has switched off are missing from All(), so the string
    // shows which ones are in use.
    static std::string ActiveCameras() {
        std::string names;
        for (const Host::Camera* camera : Host::Camera::All()) {
            names += camera->Name();
        }
        return names;
    }

    // Depth rises from A to C, and B alone has the type GUI3D. References such as "#A" name the
    // children declared in the same JSON.
    UILayersController& m_layers = Make(R"("components": {"UILayersController": {"cameras": [
            {"camera": "#A", "layerName": "UI", "depth": 10},
            {"camera": "#B", "layerName": "GUILevel1", "depth": 11, "type": "GUI3D"},
            {"camera": "#C", "layerName": "GUILevel2", "depth": 12}]}},
        "children": {"A": {"components": {"Camera": {}}}, "B": {"components": {"Camera": {}}},
                     "C": {"components": {"Camera": {}}}})")
                                       .RequireComponent<UILayersController>();
};

// Both controllers start on camera A with orders 0 and 1. A model in the first one goes to B's
// layer, so the second, which must stay above it, moves to C and keeps its order. The second one's
// own model then shares C's layer, since no deeper camera remains. With the second hidden and the
// first model destroyed, A is enough again.
TEST_F(LayersTest, ContentIn3DOpensLayersUntilTheyRunOut) {
    UIViewController &first = Show(), &second = Show();
    EXPECT_EQ(PlaceOf(first) + PlaceOf(second) + ActiveCameras(), "A0A1A");

    SceneObject& model = AddModel(first);
    EXPECT_EQ(model.Layer(), Host::LayerNamed("GUILevel1"));
    EXPECT_EQ(PlaceOf(first) + PlaceOf(second) + ActiveCameras(), "A0C1ABC");
    EXPECT_EQ(AddModel(second).Layer(), Host::LayerNamed("GUILevel2"));

    second.HideImmediate();
    Host::DestroyImmediate(&model);
    EXPECT_EQ(ActiveCameras(), "A");
}

// Showing a controller already adds it to the layers, so the explicit Add is the duplicate. One
// hide must remove it completely, or the second would not drop to order 0.
TEST_F(LayersTest, AControllerAddedTwiceIsGoneAfterOneRemoval) {
    UIViewController &first = Show(), &second = Show();
    m_layers.Add(first);
    first.HideImmediate();
    EXPECT_EQ(PlaceOf(second), "A0");
}

// The canvas lies 10 in front of its camera and is stretched to a view 10 high and 10 * 1080 /
// 1920 = 5.625 wide. For its size of 200 by 100 that means scales of 0.028125 and 0.1. Its model
// stays on the UI layer and opens none.
TEST_F(LayersTest, AWorldCanvasFillsItsCameraAndKeepsItsModelsOnItsOwnLayer) {
    UIViewController& world = Show("World");
    EXPECT_EQ(ActiveCameras(), "AC");
    EXPECT_EQ(world.GetTransform().Position().z, 10);
    EXPECT_FLOAT_EQ(world.GetTransform().LocalScale().x * 200, 10.0f * 1080 / 1920);
    EXPECT_FLOAT_EQ(world.GetTransform().LocalScale().y * 100, 10);
    EXPECT_EQ(AddModel(world).Layer(), Host::LayerNamed("UI"));
}

// A controller belongs to the scene on display when it was shown, and null counts as one such
// scene. Displaying another scene disables its canvas without destroying it, which keeps these
// references usable. Removing the map frees its controller from waiting, so that canvas is enabled
// although the map is not displayed.
TEST_F(LayersTest, ControllersWaitForTheSceneTheyWereShownOver) {
    SceneObject &map = SceneObject::Create(), &level = SceneObject::Create();
    const auto& overNothing = CanvasOf(Show());
    m_layers.DisplayScene(&map);
    const auto& overMap = CanvasOf(Show());
    m_layers.DisplayScene(&level);
    EXPECT_FALSE(overNothing.Enabled() || overMap.Enabled());
    m_layers.DisplayScene(&map);
    EXPECT_TRUE(overMap.Enabled() && !overNothing.Enabled());
    m_layers.DisplayScene(nullptr);
    EXPECT_TRUE(overNothing.Enabled() && !overMap.Enabled());
    m_layers.RemoveScene(map);
    EXPECT_TRUE(overMap.Enabled());
}

TEST_F(LayersTest, ModelsFadeWithTheirControllerAndAreDrawnWithoutFog) {
    UIViewController& controller = Show();
    const auto material = std::make_shared<Host::Material>();
    AddModel(controller).AddComponent<Host::SpriteRenderer>().material = material;
    controller.SetAlpha(0.25f);
    EXPECT_EQ(material->GetColor(Host::Material::kColor).a, 0.25f);
    EXPECT_EQ(controller.Alpha(), 0.25f);

    // The model went to GUILevel1, so that layer's camera has to suspend the fog. Raising its two
    // events by hand imitates one render: the first turns fog off and the second restores the
    // earlier setting.
    const auto& camera =
        *m_layers.GetCameraDataByLayer(Host::LayerNamed("GUILevel1"))->Camera->GetComponent<Host::Camera>();
    Host::GetRenderSettings().fog = true;
    camera.WillRender.Raise();
    EXPECT_FALSE(Host::GetRenderSettings().fog);
    Host::DrawList list;
    camera.Rendered.Raise(list);
    EXPECT_TRUE(Host::GetRenderSettings().fog);
}

} // namespace
