/*
 * Exercises the effects that a step animation blends or triggers, each added to the base fixture's
 * animation by Add with a start and an end time. Many tests give an effect its target and values
 * and then call OnBlend, DoAction or SaveValuesAt directly, so the result doesn't depend on any
 * clock. The trigger tests that depend on time instead play m_animation and advance it with Frame.
 * The fixtures build on one another: a plain target first, then one with an image or an effects
 * group. The anchor tests stand apart on a canvas of their own, whose fixed sizes and positions
 * underlie the numbers they expect.
 */
#include "framework/ui/stepanimation/AnchorsEffect.h"
#include "framework/ui/stepanimation/GraphicEffects.h"
#include "framework/ui/stepanimation/TransformEffects.h"
#include "framework/ui/stepanimation/TriggerEffects.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/render/Material.h"
#include "host/render/ParticleSystem.h"
#include "host/scene/Messages.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "tests/framework/ui/stepanimation/StepAnimationTest.h"

namespace {

using namespace Orvane::GUIAnimation;
using Host::Vector2;
using Host::Vector3;
using testing::ElementsAre;

class EffectsTest : public Testing::StepAnimationTest {
protected:
    // Must stay declared above m_targetTransform: members are initialised in order of declaration,
    // and the transform is taken from this object.
    Host::SceneObject& m_target = Host::SceneObject::Create("Button");
    Host::Transform& m_targetTransform = m_target.GetTransform();
};

TEST_F(EffectsTest, TransformEffectsOvershootWithTheirEase) {
    auto& position = Add<PositionEffect>(0, 1);
    position.SetOrCreateDefaultValues();
    position.StartValue()->SetPosition({0, 0, 0});
    position.EndValue()->SetPosition({100, 40, 0});
    position.SetTarget(&m_targetTransform);
    auto& scale = Add<ScaleEffect>(0, 1);
    scale.SetTarget(&m_targetTransform);
    scale.SetEndValue(Vector3(2));

    // Nothing clamps the blend here: 0 + 100 * 1.25 = 125 and 40 * 1.25 = 50. The scale has no
    // start value set and begins at 1, so it reaches 1 + (2 - 1) * 1.25 = 2.25.
    position.OnBlend(1.25f);
    scale.OnBlend(1.25f);
    EXPECT_EQ(m_targetTransform.Position(), Vector3(125, 50, 0));
    EXPECT_EQ(m_targetTransform.LocalScale(), Vector3(2.25f));
}

TEST_F(EffectsTest, RecordingAtTheMiddleTakesTheEnd) {
    auto& scale = Add<ScaleEffect>(0, 1);
    scale.SetTarget(&m_targetTransform);
    m_targetTransform.SetLocalScale(Vector3(3));
    // Times below 0.5 record into the start value and 0.5 itself already goes to the end. The
    // scale is changed between the two calls so that a recording in the wrong slot would show.
    scale.SaveValuesAt(0.49f);
    m_targetTransform.SetLocalScale(Vector3(5));
    scale.SaveValuesAt(0.5f);
    EXPECT_EQ(scale.StartValue(), Vector3(3));
    EXPECT_EQ(scale.EndValue(), Vector3(5));
    // Inverting twice must restore the original order of start and end.
    scale.Invert(false);
    scale.Invert(false);
    EXPECT_EQ(scale.StartValue(), Vector3(3));
}

TEST_F(EffectsTest, ATransformEffectBlendsOnlyWhatIsNotFrozen) {
    auto& transform = Add<TransformEffect>(0, 1);
    transform.SetTarget(&m_targetTransform);
    transform.SetOrCreateDefaultValues();
    transform.EndValue()->SetPosition({50, 0, 0});
    transform.EndValue()->SetLocalScale(Vector3(2));
    transform.EndValue()->SetRotation(Host::FromEuler({0, 0, 90}));
    // Position and scale have end values that differ from the target's current ones, so a freeze
    // flag that was ignored would move it to 50 or double its size. The rotation stays unfrozen to
    // prove that the blend ran at all.
    transform.SetFreezePosition(true);
    transform.SetFreezeScale(true);
    transform.OnBlend(1);
    EXPECT_EQ(m_targetTransform.Position(), Vector3(0));
    EXPECT_EQ(m_targetTransform.LocalScale(), Vector3(1));
    EXPECT_NEAR(m_targetTransform.LocalEulerAngles().z, 90, 1e-3);
}

TEST_F(EffectsTest, ATransformEffectTurnsInTheWorldAndARotationEffectLocally) {
    Host::SceneObject& parent = Host::SceneObject::Create("Parent");
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // Keeping the local values lets the parent's 30 degrees add to whatever local rotation the
    // target gets.
    m_targetTransform.SetParent(&parent.GetTransform(), Host::Keep::Local);
    const Host::Quaternion quarter = Host::FromEuler({0, 0, 90});

    auto& rotation = Add<RotationEffect>(0, 1);
    rotation.SetTarget(&m_targetTransform);
    rotation.SetEndValue(quarter);
    rotation.OnBlend(1);
    // The local 90 degrees plus the parent's 30 make 120 in the world. The compared z is the
    // quaternion's component, about 0.866 for 120 degrees against 0.707 for 90, so the two cases
    // can't be confused.
    EXPECT_NEAR(m_targetTransform.Rotation().z, Host::FromEuler({0, 0, 120}).z, 1e-5);

    auto& transform = Add<TransformEffect>(0, 1);
    transform.SetOrCreateDefaultValues();
    transform.SetTarget(&m_targetTransform);
    transform.EndValue()->SetRotation(quarter);
    // The same quarter turn is now a world rotation, so the parent's 30 degrees don't add to it
    // and the result is 90.
    transform.OnBlend(1);
    EXPECT_NEAR(m_targetTransform.Rotation().z, quarter.z, 1e-5);
}

TEST_F(EffectsTest, SwitchingToLocalConvertsThePivotsWithTheTargetAsAProbe) {
    Host::SceneObject& parent = Host::SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({40, 20, 0});
    m_targetTransform.SetParent(&parent.GetTransform(), Host::Keep::Local);
    m_targetTransform.SetLocalPosition({5, 5, 0});
    auto& position = Add<PositionEffect>(0, 1);
    position.SetOrCreateDefaultValues();
    position.StartValue()->SetPosition({100, 50, 0});

    // With no target there is no parent to convert against, so the pivots keep their numbers. The
    // flag is set back afterwards, since the later conversion needs a real change from false to
    // true.
    position.SetIsLocal(true);
    EXPECT_EQ(position.StartValue()->Position(), Vector3(100, 50, 0)) << "without a target only the flag changes";
    position.SetIsLocal(false);
    position.SetTarget(&m_targetTransform);
    position.SetIsLocal(false);
    EXPECT_EQ(position.StartValue()->Position(), Vector3(100, 50, 0)) << "the same value converts nothing";
    position.SetIsLocal(true);
    // Seen from the parent at (40, 20), the world point (100, 50) is (60, 30).
    EXPECT_EQ(position.StartValue()->LocalPosition(), Vector3(60, 30, 0));
    // The target serves as the probe for the conversion and must be put back afterwards: its
    // parent's (40, 20) plus its own (5, 5).
    EXPECT_EQ(m_targetTransform.Position(), Vector3(45, 25, 0));
}

TEST_F(EffectsTest, ACopiedPivotEffectMakesPivotsOfItsOwn) {
    auto& original = Add<PositionEffect>(0, 1, "Slide");
    original.SetTarget(&m_targetTransform);
    original.SetOrCreateDefaultValues();
    original.EndValue()->SetPosition({7, 8, 0});
    auto& copy = Add<PositionEffect>(0, 1, "Other");
    copy.Copy(original);
    // Sharing pivots would let an edit of one effect change the other, so the pointers must differ
    // while the values agree. The pivot is named after the original's step, Slide, and not after
    // the name the copy was added with.
    ASSERT_NE(copy.EndValue(), original.EndValue());
    EXPECT_EQ(copy.EndValue()->Name(), "Slide_end");
    EXPECT_EQ(copy.EndValue()->Position(), Vector3(7, 8, 0));
    copy.Invert(false);
    copy.Invert(false);
    EXPECT_EQ(copy.EndValue()->Position(), Vector3(7, 8, 0));
    // Values can't be taken over from an effect of another kind; the attempt throws instead of
    // copying a part.
    EXPECT_THROW(copy.CopyActionValues(Add<ScaleEffect>(0, 1)), Support::InvalidCastException);
    // Removing the effect also lets go of its pivots, so StartValue is null from here on and must
    // not be dereferenced.
    copy.OnRemoved();
    EXPECT_EQ(copy.StartValue(), nullptr);
}

TEST_F(EffectsTest, AnAnchorsEffectBlendsAllEightNumbers) {
    auto& rect = Host::RectTransform::CreateObject("Panel");
    auto& anchors = Add<AnchorsEffect>(0, 1);
    anchors.SetTarget(&rect);
    // One number of the end value is changed, so the others show that they are written without
    // drifting. The start is 0 for this one: 0.4 * 0.5 = 0.2, and at 1.5 it overshoots to 0.6.
    anchors.EndValue().AnchorMin.x = 0.4f;
    anchors.OnBlend(0.5f);
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.2f);
    EXPECT_EQ(rect.AnchorMin().y, 0.5f);
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 0.5f));
    EXPECT_EQ(rect.OffsetMin(), Vector2(0));
    anchors.OnBlend(1.5f);
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.6f) << "anchors overshoot too";
}

// Adds an image to the target. Tests built on this one aim their effects at m_graphicTransform,
// because the transform that the base fixture took was fetched before the image existed.
class GraphicEffectsTest : public EffectsTest {
protected:
    // Declared before m_graphicTransform on purpose: the component has to be added before the
    // transform is asked for again.
    Host::Image& m_image = m_target.AddComponent<Host::Image>();
    /// A graphic brings a rectangle in place of the plain transform.
    Host::Transform& m_graphicTransform = m_target.GetTransform();
};

TEST_F(GraphicEffectsTest, TheGraphicWrapperMultipliesAlphaOnlyThroughTheColour) {
    m_image.color = {1, 1, 1, 0.8f};
    const auto graphic = NativeGraphicObject::Load(m_graphicTransform, false);
    // SetColor multiplies the alpha already there, 0.8 * 0.5 = 0.4, whereas SetAlpha replaces it:
    // the result is 0.3, not 0.4 * 0.3.
    graphic->SetColor({1, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(m_image.color.a, 0.4f);
    graphic->SetAlpha(0.3f);
    EXPECT_EQ(m_image.color, Host::Color(1, 0, 0, 0.3f));
}

TEST_F(GraphicEffectsTest, ColourAndOpacityClampTheirBlend) {
    auto& color = Add<ColorEffect>(0, 1);
    color.SetTarget(&m_graphicTransform);
    color.SetStartValue({0, 0, 0, 1});
    color.SetEndValue({1, 0.5f, 0, 1});
    // A blend of 1.3 is treated as 1 and gives exactly the end colour, unlike position and scale,
    // which go past their end.
    color.OnBlend(1.3f);
    EXPECT_EQ(m_image.color, Host::Color(1, 0.5f, 0, 1));
    color.SetEndValue({1, 0.5f, 0, 0.5f});
    // The image's alpha is 1 at this point, so two blends to an alpha of 0.5 leave 0.5 and then
    // 0.25. Repeating a colour blend is therefore not neutral unless the alpha is 1.
    color.OnBlend(1);
    color.OnBlend(1);
    EXPECT_FLOAT_EQ(m_image.color.a, 0.25f) << "each blend multiplies the alpha";

    auto& opacity = Add<OpacityEffect>(0, 1);
    opacity.SetTarget(&m_graphicTransform);
    opacity.SetEndValue(0.2f);
    // The blend is clamped to 0 and yields the start opacity, 1. The image had an alpha of 0.25
    // before, so opacity is written outright and not multiplied.
    opacity.OnBlend(-1);
    EXPECT_EQ(m_image.color.a, 1);
    opacity.OnBlend(2);
    EXPECT_FLOAT_EQ(m_image.color.a, 0.2f);
}

TEST_F(GraphicEffectsTest, UniformsBlendByTypeAndIntegersRoundHalfToEven) {
    auto material = std::make_shared<Host::Material>();
    material->SetFloat("_Blend", 0);
    material->SetInt("_Steps", 0);
    m_image.material = material;
    auto& uniform = Add<UniformEffect>(0, 1);
    uniform.SetTarget(&m_graphicTransform);
    EXPECT_EQ(uniform.CreateUniforms(3), 3);
    // Entry 0 keeps the type and the name it was created with, a float driving _Blend. Entry 1
    // becomes an integer, and entry 2 names a property that the material doesn't have.
    uniform.Values()[1].ValueType = UniformEffect::UniformValueType::Integer;
    uniform.Values()[1].UniformName = "_Steps";
    uniform.Values()[1].IntEndValue = 4;
    uniform.Values()[2].UniformName = "_Missing";
    uniform.Values()[0].FloatStartValue = 0;
    uniform.Values()[0].FloatEndValue = 2;

    // The integer starts from 1, as no start is set for it: 1 + (4 - 1) * 0.5 = 2.5, which rounds
    // to 2. The float goes from 0 to 2 and stands at 1. The unknown property is passed over and
    // must not be created in the material.
    uniform.OnBlend(0.5f);
    EXPECT_EQ(material->GetInt("_Steps"), 2) << "2.5 goes to the even neighbour";
    EXPECT_EQ(material->GetFloat("_Blend"), 1);
    EXPECT_FALSE(material->HasProperty("_Missing"));
    uniform.OnBlend(1.3f);
    EXPECT_EQ(material->GetFloat("_Blend"), 2);

    material->SetFloat("_Blend", 7);
    // Recording reads the material's current value back into the end and leaves the start alone.
    uniform.SaveValuesAt(1);
    EXPECT_EQ(uniform.Values()[0].FloatEndValue, 7);
    EXPECT_EQ(uniform.Values()[0].FloatStartValue, 0);
    // Removing more entries than the three there are stops at zero.
    EXPECT_EQ(uniform.RemoveUniforms(5), 0);
}

TEST_F(GraphicEffectsTest, RoundingGoesHalfToEven) {
    // Ties go to the even neighbour on both sides of zero, so 1.5 and 2.5 both give 2, and -2.5
    // gives -2. The last two pairs are not ties and round to the nearest integer as usual.
    for (const auto& [value, rounded] :
         std::vector<std::pair<float, int>>{{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}}) {
        EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
    }
}

TEST_F(GraphicEffectsTest, MonitorsTellWhetherTheLookChanged) {
    ColorEffect::TargetValueMonitor color;
    // A monitor is used in this order: Init binds it to a transform, Backup takes the reference
    // state, and HasChanged compares the current state with that.
    color.Init(&m_graphicTransform);
    color.Backup();
    m_image.color.a = 0.5f;
    EXPECT_FALSE(color.HasChanged()) << "alpha is not compared";
    m_image.color.r = 0.5f;
    EXPECT_TRUE(color.HasChanged());

    OpacityEffect::TargetValueMonitor bare;
    // An object without a graphic has no opacity to watch, and the monitor must then report no
    // change instead of failing.
    bare.Init(&Host::SceneObject::Create("Bare").GetTransform());
    bare.Backup();
    EXPECT_FALSE(bare.HasChanged());

    MultiTargetValueMonitor both;
    // The same transform is passed twice and gets one monitor, so three targets make two.
    both.Init<ScaleEffect::TargetValueMonitor>({&m_graphicTransform, &m_graphicTransform, &m_root.GetTransform()});
    EXPECT_EQ(both.Monitors().size(), 2u);
    both.Backup();
    m_root.GetTransform().SetLocalScale(Vector3(2));
    EXPECT_TRUE(both.HasChanged());
    // The root was the one that changed. Once its monitor is gone the rest still match their
    // backup, which needs no renewal.
    EXPECT_TRUE(both.RemoveTarget(&m_root.GetTransform()));
    EXPECT_FALSE(both.HasChanged());
}

class TriggerEffectsTest : public EffectsTest {};

struct TakesText : Host::Component {
    std::vector<std::string> heard;
    void OnEvent(std::string text) { heard.push_back(text); }
    // Registers the method under the name by which messages are sent. A component that leaves this
    // out would not be found by that name.
    void DescribeMessages(Host::Messages& messages) override { messages("OnEvent", this, &TakesText::OnEvent); }
};

struct TakesNothing : Host::Component {
    int heard = 0;
    void OnEvent() { ++heard; }
    void DescribeMessages(Host::Messages& messages) override { messages("OnEvent", this, &TakesNothing::OnEvent); }
};

// The target has no receiver of its own at first, so the message has to climb to the parent.
// Neither method nor parameters are set, and the receiver hears the text OnEvent.
TEST_F(TriggerEffectsTest, ACallbackSendsItsMessageUpwards) {
    Host::SceneObject& parent = Host::SceneObject::Create("Parent");
    auto& receiver = parent.AddComponent<TakesText>();
    m_targetTransform.SetParent(&parent.GetTransform());
    auto& callback = Add<CallbackEffect>(0, 1);
    callback.SetTarget(&m_targetTransform);
    callback.DoAction();
    EXPECT_THAT(receiver.heard, ElementsAre("OnEvent"));

    auto& bare = m_target.AddComponent<TakesNothing>();
    receiver.Owner().SetActive(true);
    // Destroyed at once, so that the next message can't end at the first receiver. The one that
    // now hears it sits on the target itself and takes no argument.
    Host::DestroyImmediate(&receiver);
    callback.SetParameters("");
    callback.DoAction();
    EXPECT_EQ(bare.heard, 1);

    auto& copy = Add<CallbackEffect>(0, 1);
    callback.SetMethod("OnOther");
    copy.Copy(callback);
    EXPECT_EQ(copy.Method(), "OnOther");
    EXPECT_EQ(copy.Parameters(), "");
}

TEST_F(TriggerEffectsTest, AnEnablerActsInTheFirstPassOnlyUnlessToldOtherwise) {
    auto& enabler = Add<SceneObjectEnablerEffect>(1, 2);
    enabler.SetTarget(&m_targetTransform);
    enabler.SetStartValue(false);
    // Playing applies the start value immediately, which hides the target a whole second before
    // the effect's own time; at 1 s it is switched on.
    m_animation.Play();
    EXPECT_FALSE(m_target.ActiveSelf());
    Frame(1);
    EXPECT_TRUE(m_target.ActiveSelf());
    // Hidden by hand before the second pass. Were the enabler to act again, the target would be
    // visible after 2 s.
    m_target.SetActive(false);
    m_animation.Play();
    Frame(2);
    EXPECT_FALSE(m_target.ActiveSelf()) << "it has been played";
}

TEST_F(TriggerEffectsTest, AnEnablerThatStaysActiveMirrorsWhenPlayedBackwards) {
    auto& enabler = Add<SceneObjectEnablerEffect>(0.5f, 1);
    // Sets the serialised field directly. With it off, the enabler acts in every pass, as the loop
    // below checks with two of them.
    Host::OverwriteFromFieldJson(enabler, R"({"disableAfterPlay": false})");
    enabler.SetTarget(&m_targetTransform);
    enabler.SetStartValue(false);
    // Stretches the animation to 2 s. The mirrored time depends on this length: the enabler spans
    // 0.5 to 1 s, which played backwards becomes 1 to 1.5 s.
    Add<Testing::RecordingBlend>(0, 2);
    for (int pass = 0; pass < 2; ++pass) {
        m_animation.Play();
        EXPECT_FALSE(m_target.ActiveSelf());
        Frame(0.5f);
        EXPECT_TRUE(m_target.ActiveSelf());
    }
    // Backwards, the target begins visible and is switched off when the enabler's end is reached,
    // at 2 - 1 = 1 s. At 0.5 s nothing must have happened yet.
    m_animation.PlayBackwards();
    EXPECT_TRUE(m_target.ActiveSelf());
    Frame(0.5f);
    EXPECT_TRUE(m_target.ActiveSelf());
    Frame(0.5f);
    EXPECT_FALSE(m_target.ActiveSelf()) << "at the mirrored time, 1 s";
}

TEST_F(TriggerEffectsTest, SpawnedParticlesUndoTheScaleOfTheAnimation) {
    m_object.GetTransform().SetLocalScale(Vector3(2));
    Host::SceneObject& withParticles = Host::SceneObject::Create("Sparks");
    // Switched off so that a playing system can only be the spawner's doing.
    withParticles.AddComponent<Host::ParticleSystem>().playOnEnable = false;
    withParticles.GetTransform().SetLocalScale(Vector3(3));
    Host::SceneObject& without = Host::SceneObject::Create("Plain");
    auto& spawner = Add<ParticleSpawnerEffect>(0, 1);
    spawner.SetTarget(&m_targetTransform);
    spawner.ParticlesTemplates() = {withParticles, without};
    m_animation.RefreshAndInit();
    spawner.DoAction();

    ASSERT_EQ(m_targetTransform.ChildCount(), 2);
    const Host::SceneObject& spawned = m_targetTransform.GetChild(0).Owner();
    // The template's scale is divided by that of the animation's object: 3 / 2 = 1.5, and 1 / 2 =
    // 0.5 for the plain template.
    EXPECT_EQ(spawned.GetTransform().LocalScale(), Vector3(1.5f));
    EXPECT_EQ(spawned.Layer(), Host::LayerNamed("UI"));
    EXPECT_TRUE(spawned.GetComponent<Host::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(m_targetTransform.GetChild(1).LocalScale(), Vector3(0.5f)) << "a template without particles spawns too";
}

TEST_F(TriggerEffectsTest, AnAxisScaledToNothingKeepsTheSpawnedScale) {
    m_object.GetTransform().SetLocalScale({2, 0, 1});
    Host::SceneObject& original = Host::SceneObject::Create("Plain");
    original.GetTransform().SetLocalScale(Vector3(3));
    auto& spawner = Add<ParticleSpawnerEffect>(0, 1);
    spawner.SetTarget(&m_targetTransform);
    spawner.ParticlesTemplates() = {original};
    m_animation.RefreshAndInit();
    spawner.DoAction();
    // Division is done for each axis: 3 / 2 = 1.5 and 3 / 1 = 3. The axis with scale 0 is left at
    // the template's 3, since dividing by it would give infinity.
    EXPECT_EQ(m_targetTransform.GetChild(0).LocalScale(), Vector3(1.5f, 3, 3));
}

TEST_F(TriggerEffectsTest, PlayersAndStoppersFindTheFirstSystemDepthFirst) {
    Host::SceneObject& first = Host::SceneObject::Create("First", &m_targetTransform);
    Host::SceneObject& deep = Host::SceneObject::Create("Deep", &first.GetTransform());
    // This system lies three levels down but in the first branch, while the second is a direct
    // child. A search level by level would find the second one first.
    auto& firstSystem = Host::SceneObject::Create("System", &deep.GetTransform()).AddComponent<Host::ParticleSystem>();
    auto& secondSystem = Host::SceneObject::Create("Second", &m_targetTransform).AddComponent<Host::ParticleSystem>();
    // Looping systems go on emitting while they play, so a count that stays at the one particle
    // emitted by hand shows that the first system was stopped.
    firstSystem.loop = secondSystem.loop = true;
    auto& stopper = Add<ParticleStopperEffect>(0, 1);
    // The second entry has no particle system anywhere, and must be passed over without an error.
    stopper.Particles() = {m_target, Host::SceneObject::Create("Empty")};
    stopper.DoAction();
    firstSystem.Emit(1);
    secondSystem.Emit(1);
    RunFrames();
    EXPECT_EQ(firstSystem.Particles().size(), 1u);
    // A stopper has no values to record. The call ends in a warning, which the test takes out of
    // the log.
    stopper.SaveValuesAt(0);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("Nothing to save")));
}

TEST_F(TriggerEffectsTest, AnAnimatorEffectWithoutTargetDoesNothing) {
    // The name given here isn't kept: the step goes by its kind's name, and a lookup must use
    // that. Its fixed duration of 0.25 s is likewise independent of the range of 1 s it was added
    // with.
    auto& animator = Add<AnimatorEffect>(0, 1, "Anything");
    EXPECT_EQ(animator.StepName(), "Animator");
    EXPECT_EQ(animator.GetFixedDuration(), 0.25f);
    animator.DoAction();
    EXPECT_EQ(m_animation.FindEffectByName("Anything"), nullptr) << "found only under its kind's name";
}

TEST_F(TriggerEffectsTest, InAnEditorsPreviewOnlyCallbacksAndEnablersAct) {
    // Set before playing, because the platform kind decides which triggers may act. The callback
    // and the spawner share the same range, so the difference in outcome comes from their kind
    // alone.
    Host::GetPlatform().kind = Host::PlatformKind::Editor;
    auto& receiver = m_target.AddComponent<TakesText>();
    Add<CallbackEffect>(0, 1).SetTarget(&m_targetTransform);
    auto& spawner = Add<ParticleSpawnerEffect>(0, 1);
    spawner.SetTarget(&m_targetTransform);
    spawner.ParticlesTemplates() = {Host::SceneObject::Create("Sparks")};
    m_animation.PlayAt(1);
    EXPECT_EQ(receiver.heard.size(), 1u);
    EXPECT_EQ(m_targetTransform.ChildCount(), 0);
}

class EffectsGroupTest : public EffectsTest {
protected:
    // Added while the fixture is being built, so each test begins with a group that spans 1 to 3
    // s.
    EffectsGroup& m_group = Add<EffectsGroup>(1, 3, "Fly");
};

TEST_F(EffectsGroupTest, ANewTargetGetsOneEffectForEachTemplate) {
    m_animation.RefreshAndInit();
    ASSERT_NE(m_group.AddActionType<PositionEffect>(), nullptr);
    ASSERT_NE(m_group.AddActionType<ScaleEffect>(), nullptr);
    // A group holds one template for each kind of effect; a second one of the same kind is refused
    // with null. Callers must check the result before using it.
    EXPECT_EQ(m_group.AddActionType<ScaleEffect>(), nullptr);
    EXPECT_TRUE(m_group.AddTarget(m_targetTransform));
    // A target already in the group is refused, which keeps its effects from being created twice.
    EXPECT_FALSE(m_group.AddTarget(m_targetTransform));

    std::vector<std::string> names;
    for (const auto& child : m_group.AnimItems()) {
        names.push_back(child->StepName() + " " + std::to_string(child->Slot()));
        // The children fill the group's whole range: 3 - 1 = 2 s in global time.
        EXPECT_EQ(child->GetDuration(AnimTimeMode::Global), 2);
    }
    EXPECT_THAT(names, ElementsAre("Button - Position 0", "Button - Scale 1"));
    EXPECT_EQ(m_group.Template().Name(), "_TemplateFly");

    // Removing a transform that was never a target also returns true, so the result doesn't tell
    // whether anything was removed. The two children remain.
    EXPECT_TRUE(m_group.RemoveTarget(m_root.GetTransform()));
    EXPECT_EQ(m_group.AnimItems().size(), 2u);
    EXPECT_TRUE(m_group.RemoveTarget(m_targetTransform));
    EXPECT_TRUE(m_group.AnimItems().empty());
    EXPECT_TRUE(m_group.RemoveActionType(typeid(ScaleEffect)));
    EXPECT_FALSE(m_group.ContainsActionType(typeid(ScaleEffect)));
}

TEST_F(EffectsGroupTest, ACopiedGroupHasItsOwnTemplatesAndChildren) {
    m_animation.RefreshAndInit();
    // AddActionType returns the template itself, and its values are set before the target is
    // added.
    m_group.AddActionType<ScaleEffect>()->SetEndValue(Vector3(3));
    m_group.AddTarget(m_targetTransform);
    EXPECT_TRUE(m_group.OverrideAnimItemsByTemplate(typeid(ScaleEffect)));
    auto& copy = Add<EffectsGroup>(0, 1, "Copy");
    copy.Copy(m_group);
    // Refreshed after the copying, so that the animation takes in the copy and its children before
    // they are looked up.
    m_animation.RefreshAndInit();
    ASSERT_EQ(copy.GetActionTemplates().size(), 1u);
    EXPECT_NE(copy.GetActionTemplates()[0], m_group.GetActionTemplates()[0]);
    ASSERT_EQ(copy.AnimItems().size(), 1u);
    EXPECT_EQ(static_cast<ScaleEffect&>(*copy.AnimItems()[0]).EndValue(), Vector3(3));
    EXPECT_TRUE(copy.ContainsTarget(m_targetTransform));
    // There are four scale effects in all, a template and a child in each group. The lookup must
    // return just the two children.
    EXPECT_EQ(m_animation.FindEffectsByType<ScaleEffect>().size(), 2u) << "templates are never played";
}

TEST_F(EffectsGroupTest, StepKindsHaveNamesAndMonitors) {
    EXPECT_EQ(StepsManager::GetStepName(typeid(EffectsGroup)), "Transition");
    EXPECT_EQ(StepsManager::GetStepName(typeid(Testing::RecordingBlend)), "Testing.RecordingBlend");
    EXPECT_TRUE(StepsManager::GetBlendStepData(typeid(UniformEffect))->ConfigurableInEditor);
    // Blending and instant steps are looked up separately: a blending kind such as ScaleEffect has
    // no instant data, and the result is null.
    EXPECT_EQ(StepsManager::GetInstantStepData(typeid(ScaleEffect)), nullptr);
    EXPECT_EQ(StepsManager::GeMonitorData(typeid(OpacityEffect::TargetValueMonitor))->StepType,
              std::type_index(typeid(OpacityEffect)));
    // A kind can be registered once; doing so again throws, even under a new name.
    EXPECT_THROW(StepsManager::AddBlendingStepData(typeid(Group), "Again"), Support::ArgumentException);
    StepsManager::AddTriggerStepData(typeid(Testing::CountingTrigger), "");
    EXPECT_EQ(StepsManager::GetStepName(typeid(Testing::CountingTrigger)), "Testing.CountingTrigger");
    // The tolerance lies between these two cases: a difference of 0.00005 counts as equal, one of
    // 0.001 does not.
    EXPECT_TRUE(AnimationMathUtility::IsEquals(1.0f, 1.00005f));
    EXPECT_FALSE(AnimationMathUtility::IsEquals(1.0f, 1.001f));
}

TEST_F(EffectsGroupTest, MovingAComponentKeepsTheValuesOfThoseBehindIt) {
    Host::SceneObject& holder = Host::SceneObject::Create("Holder");
    holder.AddComponent<ScaleEffect>().SetEndValue(Vector3(4));
    // The new component goes to position 1 and pushes the scale effect from there to position 2.
    // That effect must come through the move with its end value of 4 intact.
    Host::Component& added = SceneObjectUtility::AddComponent(holder, typeid(RotationEffect), 1, 0);
    ASSERT_EQ(holder.Components().size(), 3u);
    EXPECT_EQ(&added, holder.Components()[1].get());
    EXPECT_NE(dynamic_cast<RotationEffect*>(&added), nullptr);
    EXPECT_EQ(holder.GetComponent<ScaleEffect>()->EndValue(), Vector3(4));
}

// Compares x and y with a tolerance of 0.0001, since anchors come from divisions that rarely give
// exact floats. It reads nothing but those two members.
MATCHER_P(Near, expected, "") {
    return std::abs(arg.x - expected.x) < 1e-4f && std::abs(arg.y - expected.y) < 1e-4f;
}

class AnchorUtilityTest : public Testing::UITest {
protected:
    AnchorUtilityTest() {
        m_canvas.referenceResolution = {0, 0};
        // Forced before anything is placed, so that the canvas has settled when the world
        // positions below are set. The parent then covers (0, 0) to (200, 100) and the child (20,
        // 10) to (60, 30).
        Canvas::ForceUpdateCanvases();
        m_parent.SetPivot({0.5f, 0.5f});
        m_parent.SetSizeDelta({200, 100});
        m_parent.SetPosition({100, 50, 0});
        m_child.SetSizeDelta({40, 20});
        m_child.SetPosition({40, 20, 0});
    }

    using Canvas = Host::Canvas;
    Canvas& m_canvas = Host::SceneObject::Create("Canvas").AddComponent<Canvas>();
    Host::RectTransform& m_parent = Host::RectTransform::CreateObject("Parent", &m_canvas.GetTransform());
    Host::RectTransform& m_child = Host::RectTransform::CreateObject("Child", &m_parent);
};

TEST_F(AnchorUtilityTest, ModesAnchorWithoutMovingTheElement) {
    ASSERT_EQ(m_canvas.GetRectTransform().LocalScale().x, 1);
    const auto corners = m_child.WorldCorners();
    // The anchors move onto the child's corners: 20 / 200 = 0.1 and 60 / 200 = 0.3, with the same
    // fractions vertically. The offsets, returned third and fourth, therefore vanish.
    AnchorValues values = AnchorUtility::SetAnchors(m_child, AnchorMode::CurrentPosition);
    EXPECT_THAT(values, ElementsAre(Near(Vector2(0.1f)), Near(Vector2(0.3f)), Near(Vector2(0)), Near(Vector2(0))));
    // With both anchors in the parent's lower left corner, the offsets are the child's corners
    // themselves.
    values = AnchorUtility::SetAnchors(m_child, Vector2(0), Vector2(0));
    EXPECT_THAT(values, ElementsAre(Near(Vector2(0)), Near(Vector2(0)), Near(Vector2(20, 10)), Near(Vector2(60, 30))));
    // Measured from the parent's upper right corner, the offsets turn negative: 20 - 200 = -180
    // and 60 - 200 = -140, and likewise 10 - 100 and 30 - 100.
    values = AnchorUtility::SetAnchors(m_child, AnchorMode::ClosestSide);
    EXPECT_THAT(values,
                ElementsAre(Near(Vector2(1)), Near(Vector2(1)), Near(Vector2(-180, -90)), Near(Vector2(-140, -70))));
    // Whatever the anchors, the offsets must make up for them, so the world corners are compared
    // exactly with those taken at the start.
    EXPECT_EQ(m_child.WorldCorners(), corners);
}

TEST_F(AnchorUtilityTest, AnchoredPivotsKeepTheirPlaceInTheLayout) {
    Host::RectTransform& shown = Host::RectTransform::CreateObject("Show", &m_parent);
    shown.Stretch();
    Host::SceneObject& animation = shown.Owner();
    auto& player = animation.AddComponent<Animation>();
    auto& root = animation.AddComponent<Group>();
    auto& position = root.ItemsRoot().Owner().AddComponent<PositionEffect>();
    position.SetAnchorsMode(AnchorMode::CurrentPosition);
    position.SetTarget(&m_child);
    position.SetOrCreateDefaultValues();
    m_child.SetPosition({180, 90, 0});
    position.SaveValuesAt(1);
    // The pivot is a rectangle of 100 by 100 around that point, anchored in the items root, which is stretched over
    // the parent with the margins of a new rectangle: from (-50, -50) to (250, 150).
    EXPECT_THAT(position.EndAnchor().AnchorMin, Near(Vector2(0.6f, 0.45f))) << "written back into the properties";

    m_parent.SetSizeDelta({400, 100});
    // Moved away so that the position checked next can only come from the blend.
    m_child.SetPosition({0, 0, 0});
    player.Play();
    position.OnBlend(1);
    // The wider parent stretches the items root to -150 up to 350, 500 across. The pivot's
    // anchors, 0.6 and 280 / 300, keep their fractions, and their middle lands at about 233.3. The
    // height hasn't changed, so y stays 90.
    EXPECT_THAT(Vector2(m_child.Position()), Near(Vector2(-150 + 500 * (0.6f + 280 / 300.0f) / 2, 90)))
        << "as far across the wider parent";
    // An anchored effect rejects a delta when the second argument is false. With true it is
    // accepted, and the end comes to lie 10 to the right of the start.
    EXPECT_THROW(position.SetMovementDelta({1, 0, 0}, false), Support::NotSupportedException);
    position.SetMovementDelta({10, 0, 0}, true);
    EXPECT_THAT(Vector2(position.EndValue()->Position() - position.StartValue()->Position()), Near(Vector2(10, 0)));
}

TEST_F(AnchorUtilityTest, ClosestSideKeepsTheMiddleUpToAThirdOfTheHalf) {
    // The distance runs from the lower left corner of the parent's own rectangle, (-100, -50).
    m_child.SetPosition({-100 + 33, -50 + 16.5f, 0});
    const AnchorValues values = AnchorUtility::SetAnchors(m_child, AnchorMode::ClosestSide);
    // Half the parent is 100 wide and 50 high; 33 and 16.5 are both 0.33 of that, just under a
    // third, so both axes stay in the middle.
    EXPECT_EQ(values[0], Vector2(0.5f, 0.5f));
}

TEST_F(AnchorUtilityTest, AParentWithoutWidthLeavesThatAxisCentred) {
    // A width of zero can't be divided by, so x falls back to 0.5 and the offsets must not turn
    // into NaN. The vertical axis is worked out as usual: 10 / 100 = 0.1.
    m_parent.SetSizeDelta({0, 100});
    const AnchorValues values = AnchorUtility::SetAnchors(m_child, AnchorMode::CurrentPosition);
    EXPECT_EQ(values[0].x, 0.5f);
    EXPECT_FLOAT_EQ(values[0].y, 0.1f);
    EXPECT_FALSE(std::isnan(values[2].x));
    EXPECT_THROW(AnchorUtility::ToPixels({}), Support::NotSupportedException);
}

} // namespace
