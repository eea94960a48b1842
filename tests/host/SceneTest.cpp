/*
 * Runs small scenes frame by frame and checks what components, transforms, routines, scene loads
 * and input report. Probe's callbacks and the coroutines add words to a journal through Note while
 * RunFrames drives them, and TakeJournal hands the words over and empties it, so an expected
 * string fixes both the events and their order. The SceneTest constructor writes the templates
 * that Pair clones, and cloning itself adds words, so a test about later events takes the journal
 * first. Exceptions that components throw are read apart, with TakeErrors.
 */
#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/scene/World.h"
#include "host/ui/RectTransform.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

namespace Host {
namespace {

using Support::Coroutine;
using testing::ElementsAre;
using testing::HasSubstr;

// A type of its own, so that PerRuntime<Journal>() is a different instantiation from one for a
// plain string.
struct Journal : std::string {};

// Puts a space before each entry but the first, so "a" and then "b" give "a b" with nothing to
// trim.
void Note(const std::string& entry) {
    Journal& journal = PerRuntime<Journal>();
    journal += (journal.empty() ? "" : " ") + entry;
}

// Leaves the journal empty, so the next check sees just what came after this one. Called for that
// effect alone, it drops the words of the set-up.
std::string TakeJournal() {
    return std::exchange(PerRuntime<Journal>(), {});
}

// Writes the callback's name followed by the mark, so that A and B can be told apart. Pause, focus
// and quit words carry no mark: two probes that quit give "quit quit".
struct Probe : Component {
    std::string mark;
    Ref<Probe> other;
    // Does nothing by default instead of being empty, because Update calls it unchecked and an
    // empty std::function throws when called.
    std::function<void()> onUpdate = [] {};

    // These names are the keys that the templates in the SceneTest constructor use, so the two
    // must change together.
    void Describe(Fields& fields) override {
        fields("mark", mark);
        fields("other", other);
    }
    void Awake() override { Note("awake" + mark); }
    void OnEnable() override { Note("enable" + mark); }
    void Start() override { Note("start" + mark); }
    void Update() override {
        // Comes before the entry, so an action that throws leaves no update word, while one that
        // destroys this component still gets its word if the call returns.
        onUpdate();
        Note("update" + mark);
    }
    void LateUpdate() override { Note("late" + mark); }
    void OnDisable() override { Note("disable" + mark); }
    void OnDestroy() override { Note("destroy" + mark); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
    void OnParentChanged() override { Note("moved" + mark); }
    void OnApplicationQuit() override { Note("quit"); }
};

/// An interface that lies at another place within each class that has it.
struct IMarked : virtual Support::Object {
    [[nodiscard]] virtual std::string Mark() const = 0;
};

// The bytes move IMarked further back in SecondMarked than in FirstMarked, so an offset that fits
// one class misses in the other. It also serves as a plain component to run routines on.
struct Padded : Component {
    std::array<char, 24> padding{};
};

struct FirstMarked : Component, IMarked {
    [[nodiscard]] std::string Mark() const override { return "first"; }
};

struct SecondMarked : Padded, IMarked {
    [[nodiscard]] std::string Mark() const override { return "second"; }
};

struct SceneTest : Testing::HostTest {
    // Probe is registered before a test loads a template that names it. In Pair, "#Child" points
    // at a child of the same template, while "Other" names a separate template.
    SceneTest() {
        GetTypes().Add<Probe>();
        WriteContent("Pair", R"({"$type": "Template", "components": {"Probe": {"mark": "A", "other": "#Child"}},
            "children": {"Child": {"components": {"Probe": {"mark": "B", "other": "Other"}}}}})");
        WriteContent("Other", R"({"$type": "Template", "components": {"Probe": {}}})");
    }

    // Makes a new clone at each call, named "Pair(Clone)", and returns its root, which holds probe
    // A; probe B is on the child. Both have woken and been enabled by the time it returns.
    static SceneObject& Pair() { return Instantiate(*GetResources().LoadTemplate("Pair")); }
};

// Waits once and then notes the mark, so a missing mark means that the wait has not ended or the
// routine was stopped. The parameters live in the coroutine's frame, so callers can pass
// temporaries, even another routine to nest.
Coroutine Wait(Support::Yield wait, std::string mark) {
    co_yield wait;
    Note(mark);
}

// Start waits for the first frame, a routine resumes between Update and LateUpdate, and an
// end-of-frame wait resumes after LateUpdate but before the destruction asked for earlier.
TEST_F(SceneTest, CallbacksComeInOrder) {
    SceneObject& object = Pair();
    EXPECT_EQ(TakeJournal(), "awakeA enableA awakeB enableB");
    object.GetTransform().StartCoroutine(Wait(Support::WaitForEndOfFrame{}, "end"));
    object.GetTransform().StartCoroutine(Wait({}, "routine"));
    Destroy(&object);
    // A search passes over the object as soon as its destruction is asked for, although it still
    // lives through the whole frame below.
    EXPECT_EQ(GetWorld().FindFirst<Probe>(), nullptr);
    RunFrames();
    EXPECT_EQ(TakeJournal(),
              "startA startB updateA updateB routine lateA lateB end disableA disableB destroyA destroyB");
}

TEST_F(SceneTest, ACloneRefersToItselfAndKeepsOutsideReferences) {
    const std::vector<Probe*> probes = Pair().GetComponentsInChildren<Probe>();
    // The reference inside the template was turned to the clone's own child, not left on the
    // template's.
    EXPECT_EQ(probes[0]->other, probes[1]);
    // The outside reference leads to the loaded template itself, which a second load finds again
    // at the same address.
    EXPECT_EQ(&probes[1]->other->Owner(), GetResources().LoadTemplate("Other"));
}

TEST_F(SceneTest, AComponentSurvivesItsOwnDestructionAndAnExceptionSparesTheOthers) {
    const Ref<Probe> doomed = Pair().GetComponent<Probe>();
    const Ref<Probe> child = doomed->other;
    // Destroys the object from inside its own Update, which then still goes on to read mark for
    // its journal entry.
    doomed->onUpdate = [&] { DestroyImmediate(&doomed->Owner()); };
    Probe& survivor = *Pair().GetComponent<Probe>();
    // The child went with the first clone, so using the reference throws before the survivor's own
    // update word is written.
    survivor.onUpdate = [&] { child->Update(); };
    RunFrames();
    // Here updateA comes from the destroyed probe as its Update finishes, and updateB from the
    // survivor's child, which runs although its parent's probe has just thrown. The late words are
    // both from the second clone.
    EXPECT_THAT(TakeJournal(), testing::EndsWith("destroyA destroyB updateA updateB lateA lateB"));
    EXPECT_FALSE(doomed || child);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Probe on \"Pair(Clone)\"")));
}

// Memory, or a thread, that a component could not have ends the game after the frame as a failure that says so, where
// any other exception is logged and the game goes on.
TEST_F(SceneTest, AComponentThatCannotHaveMemoryEndsTheGame) {
    // The flag says whether the failure must end the game. For a system_error or an IOException
    // the error code decides, not the type: resource_unavailable_try_again is what std::thread
    // reports when it cannot start a thread.
    const std::pair<std::function<void()>, bool> rows[] = {
        {[] { throw std::bad_alloc(); }, true},
        {[] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }, true},
        {[] { throw std::system_error(std::make_error_code(std::errc::not_enough_memory)); }, true},
        {[] { throw std::system_error(std::make_error_code(std::errc::permission_denied)); }, false},
        // A read of a picture that the system had no memory for, and one that failed otherwise.
        {[] { throw Support::IOException("Cannot read Art/Orchard.svg: Cannot allocate memory", ENOMEM); }, true},
        {[] { throw Support::IOException("Cannot read Art/Orchard.svg: Input/output error", EIO); }, false},
        {[] { throw std::runtime_error("plain"); }, false},
    };
    for (const auto& [fail, ends] : rows) {
        Platform& platform = GetPlatform();
        // The rows share one platform, so without this reset the permission_denied row would still
        // see the flags of the row before it.
        platform.outOfMemory = platform.quitRequested = false;
        Probe& probe = *Pair().GetComponent<Probe>();
        probe.onUpdate = fail;
        RunFrames();
        // The clone stays in the scene for the following rows, where it would throw again and
        // spoil their count of errors.
        probe.onUpdate = [] {};
        EXPECT_EQ(platform.outOfMemory, ends);
        EXPECT_EQ(platform.quitRequested, ends);
        EXPECT_EQ(TakeErrors().size(), ends ? 0U : 1U);
    }
}

// At 0.25 s a frame, the 0.75 s delay runs out in the third frame: after two frames the child can
// still be found, after three the object and its child are gone.
TEST_F(SceneTest, DestructionCanWaitOrTakeASingleComponent) {
    SetFrameTime(0.25f);
    const Ref<SceneObject> object = Pair();
    const Ref<Probe> probe = object->GetComponent<Probe>();
    const Ref<Probe> child = probe->other;
    Destroy(object.Get(), 0.75f);
    Destroy(probe.Get());
    // The reference holds until the end of the frame, yet the search below already skips this
    // probe and finds the child's.
    EXPECT_TRUE(probe);
    EXPECT_EQ(GetWorld().FindFirst<Probe>(), child.Get());
    RunFrames(2);
    EXPECT_FALSE(probe);
    EXPECT_NE(GetWorld().Find("Pair(Clone)/Child"), nullptr);
    RunFrames();
    EXPECT_FALSE(object || child);
}

TEST_F(SceneTest, AChildIsKeptWhereverItMovesAndGoesWithItsParent) {
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    // A weak pointer watches the child without keeping it alive, so the checks tell whether the
    // scene itself holds it through each move and lets go of it with the parent.
    const std::weak_ptr<SceneObject> kept = Support::Shared(&child);
    child.GetTransform().SetParent(&SceneObject::Create("Other").GetTransform());
    child.GetTransform().SetParent(nullptr);
    child.GetTransform().SetParent(&parent.GetTransform());
    RunFrames();
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(parent.FindDescendant("Child"), &child);
    Destroy(&parent);
    RunFrames();
    EXPECT_TRUE(kept.expired());
}

// The first child's Awake replaces the parent's transform while the parent's activation is still
// going through its children; the second child must be reached all the same.
TEST_F(SceneTest, ChildrenAwakeWhenOneOfThemGivesTheirParentANewTransform) {
    struct Reshaper : Component {
        void Awake() override { Owner().Parent()->AddComponent<RectTransform>(); }
    };
    SceneObject& parent = SceneObject::Create("Parent");
    // Holds back Awake until both children exist; otherwise the first would wake before it had a
    // sibling to disturb.
    parent.SetActive(false);
    SceneObject::Create("First", &parent.GetTransform()).AddComponent<Reshaper>();
    SceneObject::Create("Second", &parent.GetTransform()).AddComponent<Probe>([](Probe& probe) { probe.mark = "2"; });
    parent.SetActive(true);
    EXPECT_NE(RectTransform::Of(parent), nullptr);
    EXPECT_EQ(TakeJournal(), "awake2 enable2");
}

// Heir declares no callbacks itself, so the words prove that inherited overrides are found. Adding
// the RectTransform must not count as a change of children.
TEST_F(SceneTest, NoticesReachAClassThatHearsThemThroughItsBaseWhileItIsThere) {
    struct Hearing : Component {
        void OnEnable() override { Note("enable"); }
        void OnDisable() override { Note("disable"); }
        void OnChildrenChanged() override { Note("children"); }
    };
    struct Heir : Hearing {};
    SceneObject& object = SceneObject::Create("Object");
    Heir& heir = object.AddComponent<Heir>();
    object.AddComponent<RectTransform>();
    SceneObject& child = SceneObject::Create("Child", &object.GetTransform());
    heir.SetEnabled(false);
    // Already disabled, the component gives no second "disable", and once gone it does not hear
    // the child leave on the next line.
    DestroyImmediate(&heir);
    child.GetTransform().SetParent(nullptr);
    EXPECT_EQ(TakeJournal(), "enable children disable");
}

TEST_F(SceneTest, AnInactiveParentHidesItsChildrenWhichStillHearOfAMove) {
    SceneObject& object = Pair();
    SceneObject& shelf = SceneObject::Create();
    TakeJournal();
    object.SetActive(false);
    object.GetTransform().SetParent(&shelf.GetTransform());
    // Probe B hears of the move too, although its own parent stayed the same and both objects are
    // inactive.
    EXPECT_EQ(TakeJournal(), "disableA disableB movedA movedB");
    EXPECT_TRUE(shelf.GetComponentsInChildren<Probe>().empty());
    EXPECT_EQ(shelf.GetComponentsInChildren<Probe>(Inactive::Include).size(), 2);
}

// Losing focus gives "blur" alone, and the second SetPaused(true) adds nothing because the state
// did not change.
TEST_F(SceneTest, LosingFocusIsNoPauseAndAPauseIsRaisedOnce) {
    SceneObject::Create().AddComponent<Probe>();
    TakeJournal();
    GetRuntime().SetFocused(false);
    GetRuntime().SetPaused(true);
    GetRuntime().SetPaused(true);
    GetRuntime().SetPaused(false);
    EXPECT_EQ(TakeJournal(), "blur pause resume");
}

// Each frame adds 0.25 real seconds but, at half speed, 0.125 scaled ones. After three frames that
// is 0.75 real and 0.375 scaled, enough for the real wait alone; the fourth reaches 0.5 scaled and
// frees the inner routine, the outer and the follower together.
TEST_F(SceneTest, RoutinesWaitNestAndDieWithDeactivation) {
    SetFrameTime(0.25f);
    GetClock().SetTimeScale(0.5f);
    Transform& runner = SceneObject::Create().GetTransform();
    const Coroutine scaled = runner.StartCoroutine(Wait(Wait(Support::WaitForSeconds{0.5f}, "inner"), "outer"));
    runner.StartCoroutine(Wait(WaitFor(scaled), "follower"));
    runner.StartCoroutine(Wait(Support::WaitForRealSeconds{0.5f}, "real"));
    const Coroutine endless = runner.StartCoroutine(Wait(Wait(Support::WaitForSeconds{1}, "never"), "never"));
    RunFrames(3);
    EXPECT_EQ(TakeJournal(), "real");
    RunFrames();
    EXPECT_EQ(TakeJournal(), "inner outer follower");
    // Deactivation ends the routines for good. Ten more frames would take the one-second wait well
    // past its end, so an empty journal shows that reactivation did not revive it.
    runner.Owner().SetActive(false);
    runner.Owner().SetActive(true);
    RunFrames(10);
    EXPECT_TRUE(endless.IsDone());
    EXPECT_EQ(TakeJournal(), "");
}

// The condition lives in the frame of the routine that it ends, and goes on after the stop.
TEST_F(SceneTest, AConditionMayEndItsOwnRoutine) {
    enum class End { StopRoutine, DeactivateObject, DestroyComponent };
    for (const End end : {End::StopRoutine, End::DeactivateObject, End::DestroyComponent}) {
        SCOPED_TRACE(static_cast<int>(end));
        Padded& component = SceneObject::Create().AddComponent<Padded>();
        Coroutine routine;
        int asked = 0;
        // Takes routine by reference because the handle is assigned only after this closure has
        // been handed over.
        const auto endIt = [&component, &routine, &asked, end] {
            switch (end) {
            case End::StopRoutine: routine.Stop(); break;
            case End::DeactivateObject: component.Owner().SetActive(false); break;
            case End::DestroyComponent: DestroyImmediate(&component); break;
            }
            // Reads its captures after the stop, which works only while the frame that holds this
            // closure is still there.
            ++asked;
            return true;
        };
        routine = component.StartCoroutine(Wait(Support::WaitUntil{endIt}, "resumed"));
        RunFrames(3);
        EXPECT_TRUE(routine.IsDone());
        // One question in three frames: the condition is not asked again, and its answer of true
        // does not resume the stopped routine.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(TakeJournal(), "");
    }
}

Coroutine Around(Coroutine nested) {
    // Runs when the frame is destroyed, so "released" marks the moment at which a stopped outer
    // routine lets go of its locals.
    const Support::ScopeExit release([] { Note("released"); });
    co_yield nested;
    Note("outer resumed");
}

// The first yield puts the action off to a later step, by which time the caller has stored the
// routine's handle. The second gives a stopped routine a place to end, so "resumed" would mean
// that the stop had failed.
Coroutine Then(std::function<void()> action) {
    co_yield {};
    action();
    co_yield {};
    Note("resumed");
}

// A nested routine runs for the one around it, whose frame a stop from inside its step or its condition keeps until
// that has ended.
TEST_F(SceneTest, ANestedRoutineMayEndTheOneAroundIt) {
    enum class End { StopRoutine, DeactivateObject, DestroyComponent };
    for (const bool inCondition : {false, true}) {
        for (const End end : {End::StopRoutine, End::DeactivateObject, End::DestroyComponent}) {
            SCOPED_TRACE(testing::Message() << "condition " << inCondition << ", end " << static_cast<int>(end));
            Padded& component = SceneObject::Create().AddComponent<Padded>();
            Coroutine routine;
            const auto endIt = [&component, &routine, end] {
                switch (end) {
                case End::StopRoutine: routine.Stop(); break;
                case End::DeactivateObject: component.Owner().SetActive(false); break;
                case End::DestroyComponent: DestroyImmediate(&component); break;
                }
                Note("ran on");
            };
            // Gives endIt the bool that WaitUntil needs. It refers to the local endIt, so the
            // frames must run within this same pass of the loop.
            const auto endAndHold = [&endIt] {
                endIt();
                return true;
            };
            routine = component.StartCoroutine(
                Around(inCondition ? Wait(Support::WaitUntil{endAndHold}, "resumed") : Then(endIt)));
            RunFrames(3);
            EXPECT_TRUE(routine.IsDone());
            // "ran on" before "released" shows that the outer frame outlived the nested step that
            // stopped it; neither routine goes on to its last note.
            EXPECT_EQ(TakeJournal(), "ran on released");
        }
    }
}

// The child lies 4 above the parent in the world. Undoing the parent's turn of 90 degrees makes
// that (4, 0, 0), and undoing its scale of 2 makes it (2, 0, 0); its unturned world rotation
// becomes -90, read as 270.
TEST_F(SceneTest, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    Transform& parent = SceneObject::Create().GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(Vector3(2));
    parent.SetLocalEulerAngles({0, 0, 90});
    Transform& child = SceneObject::Create().GetTransform();
    child.SetPosition({10, 4, 0});
    child.SetParent(&parent);
    EXPECT_LT(glm::distance(child.LocalPosition(), Vector3(2, 0, 0)), 1e-5f);
    EXPECT_NEAR(child.LocalEulerAngles().z, 270, 1e-3f);
    // Putting a parent under its own child would close a loop, so it is refused.
    EXPECT_THROW(parent.SetParent(&child), Support::InvalidOperationException);
    child.SetParent(nullptr, Keep::Local);
    // With Keep::Local the local (2, 0, 0) stays as it is and, with no parent, becomes the world
    // position.
    EXPECT_LT(glm::distance(child.Position(), Vector3(2, 0, 0)), 1e-5f);
}

TEST_F(SceneTest, ASearchByInterfaceFindsItInEveryKindOfComponentTimeAfterTime) {
    SceneObject& parent = SceneObject::Create();
    // Has no IMarked and comes first, so the search has to pass it over.
    parent.AddComponent<Padded>();
    parent.AddComponent<SecondMarked>();
    SceneObject::Create("Child", &parent.GetTransform()).AddComponent<FirstMarked>();
    // The second round asks the same questions again, so that an answer remembered from the first
    // must hold as well.
    for (int round = 0; round < 2; ++round) {
        // Compares with the language's own conversion, which yields the right address of IMarked
        // within the object. ASSERT stops the test here, before Mark is called through a bad
        // pointer.
        ASSERT_EQ(parent.GetComponent<IMarked>(), dynamic_cast<IMarked*>(parent.GetComponent<SecondMarked>()));
        EXPECT_EQ(parent.GetComponent<FirstMarked>(), nullptr);
        std::vector<std::string> marks;
        for (const IMarked* marked : parent.GetComponentsInChildren<IMarked>()) {
            marks.push_back(marked->Mark());
        }
        EXPECT_THAT(marks, ElementsAre("second", "first"));
    }
}

TEST_F(SceneTest, AVisitWithoutAListKeepsTheListsOrderAndAnAnswerEndsIt) {
    SceneObject& parent = SceneObject::Create();
    parent.AddComponent<SecondMarked>();
    SceneObject& hidden = SceneObject::Create("Hidden", &parent.GetTransform());
    hidden.AddComponent<FirstMarked>();
    hidden.SetActive(false);
    SceneObject& shown = SceneObject::Create("Shown", &parent.GetTransform());
    shown.AddComponent<FirstMarked>();
    const auto visit = [&](Inactive inactive) {
        std::vector<const SceneObject*> owners;
        // IMarked is no Component, so the owner is reached by a cast across the whole object.
        parent.ForEachComponentInChildren<IMarked>(
            [&](const IMarked* marked) { owners.push_back(&dynamic_cast<const Component*>(marked)->Owner()); },
            inactive);
        return owners;
    };
    EXPECT_THAT(visit(Inactive::Skip), ElementsAre(&parent, &shown));
    EXPECT_THAT(visit(Inactive::Include), ElementsAre(&parent, &hidden, &shown));

    std::vector<std::string> asked;
    const auto isFirst = [&](const IMarked* marked) {
        asked.push_back(marked->Mark());
        return marked->Mark() == "first";
    };
    EXPECT_TRUE(parent.AnyComponentInChildren<IMarked>(isFirst, Inactive::Include));
    // Shown has a third match that was not asked, since the hidden one had already answered true.
    EXPECT_THAT(asked, ElementsAre("second", "first"));
    EXPECT_FALSE(parent.AnyComponentInChildren<FirstMarked>([](const FirstMarked*) { return false; }));
}

TEST_F(SceneTest, WorldRotationAndScaleFollowAnAncestorAfterTheyWereAsked) {
    Transform& root = SceneObject::Create().GetTransform();
    Transform& middle = SceneObject::Create("Middle", &root).GetTransform();
    Transform& leaf = SceneObject::Create("Leaf", &middle).GetTransform();
    middle.SetLocalScale(Vector3(2));
    // Asking before the ancestors change gives a cached value the chance to go stale: 2 must
    // become 2 * 3 = 6 below, and 2 * 5 = 10 under the other parent.
    EXPECT_EQ(leaf.LossyScale(), Vector3(2));

    root.SetLocalScale(Vector3(3));
    root.SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(leaf.LossyScale(), Vector3(6));
    EXPECT_NEAR(ToEuler(leaf.Rotation()).z, 90, 1e-3f);

    Transform& other = SceneObject::Create().GetTransform();
    other.SetLocalScale(Vector3(5));
    middle.SetParent(&other, Keep::Local);
    EXPECT_EQ(leaf.LossyScale(), Vector3(10));
    EXPECT_NEAR(ToEuler(leaf.Rotation()).z, 0, 1e-3f);
    EXPECT_LT(glm::distance(leaf.Position(), Vector3(0)), 1e-5f);
}

// Changes meet the leaf while its cached placement is stale as well as fresh, and the placement is asked for between.
TEST_F(SceneTest, APlacementVersionMovesOnWithEveryChangeAboveOrAtATransform) {
    Transform& root = SceneObject::Create().GetTransform();
    Transform& middle = SceneObject::Create("Middle", &root).GetTransform();
    Transform& leaf = SceneObject::Create("Leaf", &middle).GetTransform();
    Transform& other = SceneObject::Create("Other").GetTransform();
    // The change of parent stays last: run three times, it leaves the middle under other, which
    // would then be no stranger to the leaf in a later row.
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"the leaf moves", [&] { leaf.SetLocalPosition(leaf.LocalPosition() + Vector3(1, 0, 0)); }},
        {"the root turns", [&] { root.Rotate({0, 0, 10}); }},
        {"the middle grows", [&] { middle.SetLocalScale(middle.LocalScale() * 2.0f); }},
        {"the middle moves to another parent",
         [&] { middle.SetParent(middle.Parent() == &root ? &other : &root, Keep::Local); }},
    };
    for (const auto& [change, make] : changes) {
        const std::uint64_t before = leaf.PlacementVersion();
        EXPECT_EQ(leaf.PlacementVersion(), before) << change;
        other.SetLocalPosition({5, 5, 5});
        EXPECT_EQ(leaf.PlacementVersion(), before) << "a stranger moved before " << change;

        make();
        const std::uint64_t once = leaf.PlacementVersion();
        EXPECT_NE(once, before) << change;
        make();
        (void)leaf.Position();
        make();
        // For the change of parent, two more runs bring back the very placement that had the
        // number once, and still the number must differ: it tells of changes, not of places.
        EXPECT_NE(leaf.PlacementVersion(), once) << change << " again";
    }
    // A canvas tells its camera by address and number, and a new camera may take the address of one that went.
    EXPECT_NE(SceneObject::Create("New").GetTransform().PlacementVersion(),
              SceneObject::Create("Newer").GetTransform().PlacementVersion());
}

TEST_F(SceneTest, ScenesReplaceOrJoinEachOtherAndKeptObjectsSurvive) {
    WriteContent("Scenes/One", R"({"$type": "Scene", "children": {"First": {}}})");
    WriteContent("Scenes/Two", R"({"$type": "Scene", "children": {"Second": {"$extends": "Pair"}}})");
    // Kept outlives the load of One, which replaces the scene, while Lost goes with it. Two is
    // then added beside One, so First stays.
    KeepAcrossScenes(SceneObject::Create("Kept"));
    SceneObject::Create("Lost");
    GetWorld().LoadScene("One");
    const auto load = GetWorld().LoadSceneAsync("Two", LoadSceneMode::Additive);
    load->allowSceneActivation = false;
    RunFrames(5);
    // While activation is held back, progress stops at exactly 0.9 however many frames run; isDone
    // follows in the frame after it is allowed.
    EXPECT_EQ(load->progress, 0.9f);
    load->allowSceneActivation = true;
    RunFrames();
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(GetWorld().Find("Kept") && GetWorld().Find("First") && GetWorld().Find("Second/Child"));
    EXPECT_FALSE(GetWorld().Find("Lost"));
    TakeJournal();
    GetRuntime().Quit();
    // Both probes of the extended Pair hear the pause before either hears the quit.
    EXPECT_EQ(TakeJournal(), "pause pause quit quit");
}

// The press, the release and the later move arrive before one frame. That frame reports the click
// at (5, 5), and the move to (9, 9) shows in the next, so a fast click does not land where the
// pointer went afterwards.
TEST_F(SceneTest, AClickWithinOneFrameIsSeenWhereItHappened) {
    Input& input = GetInput();
    input.MovePointer({5, 5});
    input.SetKey(Key::MouseLeft, true);
    input.SetKey(Key::MouseLeft, false);
    input.MovePointer({9, 9});
    RunFrames();
    EXPECT_TRUE(input.WasPointerPressed() && input.WasPointerReleased() && !input.IsPointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vector2(5, 5));
    RunFrames();
    EXPECT_EQ(input.PointerPosition(), Vector2(9, 9));
}

} // namespace
} // namespace Host
