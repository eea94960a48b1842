/*
 * Runs a UI stack through immediate and animated actions and checks what ends up visible, which
 * events are reported and what is destroyed. The fixture fills the stack without animation, lets
 * frames pass until running actions have ended, and turns the stack into a short string that the
 * tests compare. Some tests act again before the previous action is over, and one runs routines
 * that stop themselves from inside. At the end a seeded random test applies the same actions to
 * the stack and to a plain list and compares the two.
 */
#include "framework/core/scheduling/CoroutineRunners.h"
#include "framework/ui/controllers/UIStackController.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "host/ui/UIComponent.h"
#include "support/Algorithms.h"
#include "tests/framework/ui/UITest.h"

#include <random>

namespace {

using namespace Orvane::GUIControl;
using Host::Ref;
using Host::SceneObject;
using testing::ElementsAre;

// One type derives from the other so that popping until a Shop can be shown to pass over a
// SpecialShop.
class Shop : public UIViewController {};
class SpecialShop : public Shop {};

class StackTest : public Testing::UITest {
protected:
    // The stack is made by its member initialiser, which runs before this body, so it can be used
    // here. The blocker starts inactive because a picture of the stack mentions it when it is
    // active.
    StackTest() {
        m_stack.Blocker = SceneObject::Create("Blocker", &m_stack.GetTransform());
        m_stack.Blocker->SetActive(false);
        // The fades make animated actions last several frames, which lets tests act or look while
        // one is still under way.
        m_stack.AppearAnimation = std::make_shared<FadeAnimation>(0.1f, 0.0f, 1.0f);
        m_stack.DisappearAnimation = std::make_shared<FadeAnimation>(0.1f, 1.0f, 0.0f);
        // A fade works on the alpha of a CanvasGroup, so the stack and the controllers made by New
        // all get one.
        m_stack.Owner().AddComponent<Host::CanvasGroup>();
    }

    // Makes a controller on an object of its own without pushing it. The reference dangles once
    // the stack has destroyed the controller, so tests that look at it afterwards hold a Ref
    // instead.
    template <class T = UIViewController>
    T& New(std::string name, bool fullScreen = false) {
        SceneObject& object = SceneObject::Create(std::move(name));
        object.AddComponent<Host::CanvasGroup>();
        return object.AddComponent<T>([&](T& controller) { controller.IsFullScreen = fullScreen; });
    }

    // The tests take 40 frames as enough for any action to end. Longer fades in the constructor
    // would need a larger number here.
    void Settle() { RunFrames(40); }

    // Pushes one controller for each character, the last ending on top: "AB" puts B above A. No
    // frame needs to pass before the stack can be used.
    void Given(const std::string& names) {
        for (const char name : names) {
            // The braces build a string of one character, as std::string has no constructor that
            // takes a lone char.
            m_stack.PushImmediate(New({name}));
        }
    }

    // Counts from the bottom, so after Given("AB") index 1 is B.
    UIViewController& At(std::size_t index) { return *m_stack.Stack().at(index)->Controller; }

    /// From the bottom, with what is hidden in brackets.
    std::string Picture() const {
        std::string picture;
        for (const auto& node : m_stack.Stack()) {
            const ViewState state = node->Controller->State();
            const bool active = node->SceneObject->ActiveSelf();
            const std::string& name = node->SceneObject->Name();
            // State and active flag have to agree. A controller that is active but still appearing
            // gets a question mark, so a picture taken in mid action matches none of the expected
            // strings.
            picture += state == ViewState::Shown && active    ? name
                       : state != ViewState::Shown && !active ? "(" + name + ")"
                                                              : "?" + name;
        }
        // The suffix makes every comparison with a plain picture also check that the blocker has
        // been switched off again.
        return picture + (m_stack.Blocker->ActiveSelf() ? " blocked" : "");
    }

    UIStackController& m_stack = SceneObject::Create("Stack").AddComponent<UIStackController>();
};

TEST_F(StackTest, FlagsDecideWhatIsVisibleBelowTheTop) {
    m_stack.PushImmediate(New("A", true), false);
    m_stack.PushImmediate(New("B"), false);
    m_stack.PushImmediate(New("C"), false);
    EXPECT_EQ(Picture(), "ABC");
    // D hides what is below it, which takes out B and C, but the full-screen A stays visible. It
    // takes another full-screen controller to cover A.
    m_stack.PushImmediate(New("D"), true);
    EXPECT_EQ(Picture(), "A(B)(C)D");
    // E is pushed with a false flag and still hides everything, because being full screen is
    // enough.
    m_stack.PushImmediate(New("E", true), false);
    EXPECT_EQ(Picture(), "(A)(B)(C)(D)E");
}

TEST_F(StackTest, ReportsItsActions) {
    using enum ActionType;
    using Report = std::tuple<std::string, ActionType, int>;
    std::vector<Report> reports;
    const auto listening =
        m_stack.ActionEvent.Subscribe([&](UIViewController& controller, ActionType action, int count) {
            reports.emplace_back(controller.Name(), action, count);
        });
    Given("AB");
    // Taken before the replacement, since afterwards B can no longer be reached through the stack.
    const Ref replaced(At(1));
    m_stack.ReplaceImmediate(New("C"));
    m_stack.Replace(New("D"));
    Settle();
    m_stack.PopImmediate();
    m_stack.RemoveScreen(At(0));
    // ReplaceImmediate adds no report. The animated Replace adds two: D with count 3, while C is
    // still stacked below it, then C with count 2 once it has left. PopImmediate also adds two,
    // None and Pop, both with the count of 1 that remains.
    EXPECT_THAT(reports, ElementsAre(Report{"A", Push, 1}, Report{"B", Push, 2}, Report{"D", Replace, 3},
                                     Report{"C", Replace, 2}, Report{"D", None, 1}, Report{"D", Pop, 1},
                                     Report{"A", Remove, 0}));
    // A controller replaced at once is hidden but stays alive, unlike one that is popped. The
    // random test relies on this difference too.
    EXPECT_EQ(replaced->State(), ViewState::Hidden);
}

TEST_F(StackTest, APopBlocksInputAndNeverShowsItsControllerAgain) {
    Given("AB");
    std::vector<ViewState> states;
    const auto listening =
        At(1).ViewEvent.Subscribe([&](UIViewController&, ViewState state) { states.push_back(state); });
    m_stack.Pop();
    // Three frames fall within the fade, so the pop is still running when the blocker is checked.
    RunFrames(3);
    EXPECT_TRUE(m_stack.Blocker->ActiveSelf());
    Settle();
    using enum ViewState;
    // The list has no Appearing or Shown, so B goes straight from its fade to destruction.
    EXPECT_THAT(states, ElementsAre(Disappearing, Hidden, Destroying, Destroyed));
    EXPECT_EQ(Picture(), "A");
}

TEST_F(StackTest, AnActionDuringAPopSparesTheRevealedController) {
    Given("AB");
    m_stack.Pop();
    // Waits for the moment when the pop has begun to reveal A, so that the push interrupts exactly
    // that. If the moment never came, the rest would test something else, hence the assertion that
    // ends the test.
    ASSERT_TRUE(RunUntil([&] { return At(0).State() == ViewState::Appearing; }));
    m_stack.Push(New("C"));
    Settle();
    // A is hidden under C but still stacked: the interrupted pop must not take it along with B.
    EXPECT_EQ(Picture(), "(A)C");
}

TEST_F(StackTest, APopInTheFrameOfAPushOrAReplaceTakesTheNewController) {
    Given("A");
    const Ref pushed(m_stack.Push(New("B")));
    // No frame has run since the push, so B has hardly begun to appear. The pop must still take B
    // and not A.
    m_stack.Pop();
    Settle();
    EXPECT_EQ(Picture(), "A");
    // A Ref turns false once its controller is destroyed, which shows that B was not merely
    // hidden.
    EXPECT_FALSE(pushed);

    Given("B");
    const Ref replacing(*m_stack.Replace(New("C")));
    // Here two controllers have to go, the replaced B and the new C, although a single pop was
    // asked for.
    m_stack.Pop();
    Settle();
    EXPECT_EQ(Picture(), "A");
    EXPECT_FALSE(replacing);
}

TEST_F(StackTest, AControllerPushedTwiceLeavesWithBothEntries) {
    Given("AB");
    // B now holds two entries, giving A, B, B. Popping destroys the controller, so the lower entry
    // cannot stay behind without one.
    m_stack.Push(At(1));
    Settle();
    EXPECT_EQ(m_stack.Count(), 3);
    m_stack.Pop();
    Settle();
    EXPECT_EQ(Picture(), "A");
}

TEST_F(StackTest, PopsUntilAnExactTypeOrACheckpoint) {
    Given("A");
    // The checkpoint is set while A is on top, so returning to it later leaves A as the top.
    m_stack.SetCheckPoint("home");
    m_stack.PushImmediate(New<Shop>("B"));
    m_stack.PushImmediate(New<SpecialShop>("C"));
    Given("D");
    // The stack is A, B, C, D from the bottom. C is a SpecialShop and so also a Shop, but the type
    // has to match exactly, so the search goes on down to B.
    m_stack.PopUntil<Shop>();
    Settle();
    EXPECT_EQ(Picture(), "(A)B");

    // B is already on top, so there is nothing to pop. The push right after it shows that B was
    // not marked for removal by the empty action.
    m_stack.PopUntil<Shop>();
    m_stack.PushImmediate(New<SpecialShop>("E"));
    EXPECT_EQ(Picture(), "(A)(B)E") << "popping nothing must not doom the top";
    EXPECT_TRUE(m_stack.IsStacked<SpecialShop>());

    // An unknown name is reported as an error and leaves the stack as it was.
    m_stack.PopUntilCheckPoint("away");
    ExpectError("Could not find checkpoint 'away'.");
    EXPECT_EQ(Picture(), "(A)(B)E");
    m_stack.PopUntilCheckPoint("home");
    Settle();
    EXPECT_EQ(Picture(), "A");
}

TEST_F(StackTest, DeactivationEndsTheActionAndLosesTheNext) {
    Given("AB");
    m_stack.Pop();
    // No frame runs from here to the checks, so the pop has to be completed by these calls
    // themselves and not by a later step of its routine.
    m_stack.Owner().SetActive(false);
    // Pushed while the stack is inactive, C is dropped and not kept for later, so it is missing
    // from the picture below.
    m_stack.Push(New("C"));
    m_stack.Owner().SetActive(true);
    EXPECT_EQ(Picture(), "A");
    EXPECT_EQ(m_stack.Action(), ActionType::None);
}

TEST_F(StackTest, TheBackButtonClosesStableTopsAndThenTheApp) {
    int closeRequests = 0;
    m_stack.CloseAppShow = [&] { ++closeRequests; };
    Given("AB");
    m_stack.OnSpecialButtonClickedEvent();
    // Stops as soon as B has left the stack, when A is not fully shown yet.
    ASSERT_TRUE(RunUntil([&] { return m_stack.Count() == 1; }));
    // This press meets a top that is still appearing and is ignored; otherwise A would be gone
    // from the picture.
    m_stack.OnSpecialButtonClickedEvent();
    Settle();
    EXPECT_EQ(Picture(), "A") << "it was still appearing";
    // Now A is stable, so this press goes to A and not to the app. The next press finds no
    // controller to close and asks to close the app.
    m_stack.OnSpecialButtonClickedEvent();
    Settle();
    EXPECT_EQ(closeRequests, 0);
    m_stack.OnSpecialButtonClickedEvent();
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(StackTest, ARestartDestroysEverythingEvenInMidAction) {
    m_stack.SetAppEvents(&Events());
    Given("A");
    const Ref first(At(0));
    // No frame runs between this push and the restart, so the restart meets an action that is
    // still under way.
    const Ref second(m_stack.Push(New("B")));
    Events().TriggerGameWillRestart();
    Settle();
    EXPECT_EQ(Picture(), "");
    EXPECT_FALSE(first || second);
}

TEST_F(StackTest, InSequenceTheStackFramesItsControllersAndCanBeAwaitedOnAnotherRunner) {
    Orvane::Utils::UpdateCoroutineRunner runner(&Scheduler());
    m_stack.CoroutineRunner = runner;
    m_stack.SimultaneousAnimations = false;
    m_stack.Background = SceneObject::Create("Background");
    m_stack.FrontContainer = SceneObject::Create("Front");
    // Starts inactive so that finding it active later proves that the push switched it on.
    m_stack.Background->SetActive(false);

    UIViewController& controller = New("A");
    const auto pushing = m_stack.StartCoroutine(m_stack.PushCoroutine(controller));
    // Waiting on the handle itself checks that a caller can await the stack's routine even though
    // the stack steps it on a different runner.
    ASSERT_TRUE(RunUntil([&] { return pushing.IsDone(); }));
    EXPECT_EQ(Picture(), "A");
    EXPECT_TRUE(m_stack.Background->ActiveSelf());
    // With a FrontContainer set, the pushed controller is moved under it.
    EXPECT_EQ(controller.Owner().Parent(), m_stack.FrontContainer.Get());

    const auto popping = m_stack.StartCoroutine(m_stack.PopCoroutine());
    ASSERT_TRUE(RunUntil([&] { return popping.IsDone(); }));
    // The last pop leaves the stack empty, so the stack itself counts as hidden and its background
    // goes off.
    EXPECT_EQ(m_stack.State(), ViewState::Hidden);
    EXPECT_FALSE(m_stack.Background->ActiveSelf());
}

void Add(std::string* log, const std::string& entry) {
    *log += (log->empty() ? "" : " ") + entry;
}

/// Calls `action` from its condition or from its step, then goes on with its own locals. One of them is on the heap,
/// so that a use once they are gone is a use after free.
Support::Coroutine EndFromInside(std::string* log, bool inCondition, std::function<void()> action) {
    // Locals are destroyed in reverse order, so the vector below is already freed when this entry
    // is logged. Anything that reads the vector after "released" would read freed memory.
    const Support::ScopeExit release([log] { Add(log, "released"); });
    const std::vector<std::string> ranOn{"ran on"};
    if (inCondition) {
        // The lambda lives in the routine's frame and refers to its locals. If stopping the
        // routine destroyed the frame at once, the line after the action would already use freed
        // memory.
        co_yield Support::WaitUntil{[&] {
            action();
            Add(log, ranOn.front());
            return true;
        }};
    } else {
        // The first step just yields, so the action runs in a later step, when the routine is
        // already being driven by the stack.
        co_yield {};
        action();
        Add(log, ranOn.front());
    }
}

// Keeps a handle to the nested routine in its own frame and logs when that frame's locals go,
// which lets the test see which of the two frames is released first.
Support::Coroutine Around(std::string* log, Support::Coroutine nested) {
    const Support::ScopeExit release([log] { Add(log, "outer released"); });
    co_yield nested;
}

// An action steps its routines itself and waits for what they wait for. One of them may end itself or the one around
// it from its condition or its step, whose frame goes once that has ended, as under any runner; the action then ends.
TEST_F(StackTest, AnActionsRoutineMayEndItselfOrTheOneAroundIt) {
    struct Case {
        bool inCondition, itself;
        std::string log;
    };
    for (const auto& [inCondition, itself, expected] : {
             // In a condition the inner routine is suspended, so its locals go with its frame. If
             // it stops itself, it is released first; if it stops the outer one, the outer frame
             // goes first and the inner follows. In a step it runs on to its own end, which
             // destroys its locals before the outer frame can go, so both cases log the same
             // order.
             Case{true, true, "ran on released outer released"},
             Case{true, false, "ran on outer released released"},
             Case{false, true, "ran on released outer released"},
             Case{false, false, "ran on released outer released"},
         }) {
        SCOPED_TRACE(testing::Message() << "condition " << inCondition << ", itself " << itself);
        std::string log;
        Support::Coroutine inner, outer;
        // Both handles are captured by reference because neither holds its routine yet when the
        // lambda is made.
        inner = EndFromInside(&log, inCondition, [&, itself] { (itself ? inner : outer).Stop(); });
        outer = Around(&log, inner);
        m_stack.StartActionCoroutine(outer, ActionType::Push);
        RunFrames(3);
        EXPECT_EQ(log, expected);
        EXPECT_EQ(m_stack.Action(), ActionType::None);
        EXPECT_FALSE(m_stack.Blocker->ActiveSelf());
    }
}

/// Applies random actions to the stack and to a plain list. The parameter is `SimultaneousAnimations`.
class StackModelTest : public StackTest, public testing::WithParamInterface<bool> {
protected:
    // The model's version of a stack entry. Whether the controller is full screen is read from the
    // controller itself, so just the flag given to the push is stored here.
    struct Entry {
        Ref<UIViewController> controller;
        bool hidesBelow;
    };

    // Gives a number from 0 to count - 1. The count must be above zero, since the remainder of a
    // division by zero is undefined.
    int Pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

    // One controller in four is full screen and one entry in two hides what is below. The
    // semicolon keeps names apart in a picture, where 1 followed by 2 would otherwise read like
    // 12.
    Entry NewEntry() {
        m_made.emplace_back(New(std::to_string(m_made.size()) + ";", Pick(4) == 0));
        return {m_made.back(), Pick(2) == 0};
    }

    void Forget(const Ref<UIViewController>& controller) {
        std::erase_if(m_model, [&](const Entry& entry) { return entry.controller == controller; });
    }

    void ActWithAnimation() {
        const int kind = Pick(6);
        // Asks the model and not the stack whether anything is left, because the stack may still
        // hold entries that are on their way out.
        if (kind < 3 || m_model.empty()) {
            m_model.push_back(NewEntry());
            m_stack.Push(*m_model.back().controller, m_model.back().hidesBelow);
        } else if (kind == 3) {
            // The replaced controller stays in m_made, so the test expects an animated replace to
            // destroy it.
            m_model.back() = NewEntry();
            m_stack.Replace(*m_model.back().controller, m_model.back().hidesBelow);
        } else if (kind == 4) {
            m_model.pop_back();
            m_stack.Pop();
        } else {
            // With three entries this gives 0 to 4. The stack is told the index of the last entry
            // to keep, so 0 becomes -1 and empties it, while 3 and 4 pop nothing.
            const int kept = Pick(static_cast<int>(m_model.size()) + 2);
            m_model.resize(std::min(m_model.size(), static_cast<std::size_t>(kept)));
            m_stack.PopUntil(kept - 1);
        }
    }

    // These take the top as it is, even one that is already being popped.
    void ActAtOnce() {
        const int kind = Pick(4);
        // Here the stack's own count decides, since these actions also reach entries that the
        // model has already dropped.
        if (kind == 0 || m_stack.Count() == 0) {
            m_model.push_back(NewEntry());
            m_stack.PushImmediate(*m_model.back().controller, m_model.back().hidesBelow);
            return;
        }
        const Ref victim =
            kind == 1 ? Ref(At(static_cast<std::size_t>(Pick(m_stack.Count())))) : m_stack.Top()->Controller;
        // Removes the victim from the model while it is surely alive. If an earlier pop was
        // already taking it, the model no longer has it and nothing changes.
        Forget(victim);
        if (kind == 1) {
            m_stack.RemoveScreen(*victim);
        } else if (kind == 2) {
            m_stack.PopImmediate();
        } else {
            // ReplaceImmediate leaves the old controller alive, so it must not be counted among
            // those that have to be destroyed.
            std::erase(m_made, victim);
            m_model.push_back(NewEntry());
            m_stack.ReplaceImmediate(*m_model.back().controller, m_model.back().hidesBelow);
        }
    }

    // Walks from the top down and carries two facts: whether something full screen lies above,
    // which hides everything, and whether an entry above hides what is below, which spares
    // full-screen controllers. For a full-screen A, then B, C and a hiding D, this gives A(B)(C)D.
    // Each entry is judged before its own flags are added, as they affect just what lies beneath.
    std::string Prediction() const {
        std::string picture;
        bool covered = false, hidden = false;
        for (const auto& [controller, hidesBelow] : m_model | std::views::reverse) {
            const bool shown = !covered && (controller->IsFullScreen || !hidden);
            picture.insert(0, shown ? controller->Name() : "(" + controller->Name() + ")");
            covered = covered || controller->IsFullScreen;
            hidden = hidden || hidesBelow;
        }
        return picture;
    }

    // Leaves names and their order, so that the contents can be compared without visibility.
    // Question marks stay in and still fail the comparison.
    static std::string WithoutBrackets(std::string picture) {
        std::erase_if(picture, [](char c) { return c == '(' || c == ')'; });
        return picture;
    }

    // The fixed seed makes a failing round repeatable. Adding, removing or reordering calls to
    // Pick changes everything that follows.
    std::mt19937 m_random{7};
    std::vector<Entry> m_model;
    /// Those that must be destroyed once they have left the stack.
    std::vector<Ref<UIViewController>> m_made;
};

TEST_P(StackModelTest, RandomActionsEndAsAPlainListPredicts) {
    m_stack.SimultaneousAnimations = GetParam();
    // The stack is not emptied between rounds, so later rounds start from whatever the earlier
    // ones left.
    for (int round = 0; round < 400; ++round) {
        for (int actions = 1 + Pick(5); actions > 0; --actions) {
            Pick(3) == 0 ? ActAtOnce() : ActWithAnimation();
            // Half of the time no more than one frame passes, so the next action lands in the
            // middle of the last one. Otherwise up to 19 frames pass.
            RunFrames(Pick(2) == 0 ? Pick(2) : Pick(20));
        }
        Settle();
        if (GetParam()) {
            ASSERT_EQ(Picture(), Prediction()) << "round " << round;
        } else {
            // In sequence a push hides the entry below whatever its flags, so only the top is sure to be shown.
            ASSERT_EQ(WithoutBrackets(Picture()), WithoutBrackets(Prediction())) << "round " << round;
            ASSERT_FALSE(Picture().ends_with(')')) << "round " << round;
        }
        // The living controllers must number exactly as many as the model has, which catches both
        // a leak and a destruction too early.
        ASSERT_EQ(std::ranges::count_if(m_made, [](const auto& made) { return bool(made); }), std::ssize(m_model));
    }
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndInSequence, StackModelTest, testing::Bool());

} // namespace
