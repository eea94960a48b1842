/*
 * Tests pointer input twice over: GameInput alone, one frame at a time, and then a loaded board
 * under taps and drags. The first part turns what a frame raises into text and compares that. The
 * board tests let the board come to rest, then compare its picture and the moves left.
 */
#include "host/input/Input.h"

#include "engine/level/LevelFactories.h"
#include "engine/level/input/GameInput.h"
#include "engine/level/input/IBoardInteractions.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/engine/LevelTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using Input::GameInput;

TEST(GameInputDirectionTest, TakesTheMainAxisBeyondTheThreshold) {
    // An axis has to exceed the threshold of 20, so 20 gives None and 21 gives Right. Each axis is
    // measured by itself: (15, 15) is longer than 20 as a vector and still gives None. The larger
    // axis wins, and the tie at (25, 25) goes to the vertical one.
    const std::pair<Host::Vector2, Direction> cases[] = {
        {{20, 5}, Direction::None}, {{21, 5}, Direction::Right}, {{-21, 5}, Direction::Left},
        {{25, 25}, Direction::Up},  {{15, 15}, Direction::None}, {{25, -30}, Direction::Down},
    };
    for (const auto& [vector, direction] : cases) {
        EXPECT_EQ(GameInput::VectorToDirection(vector, 20), direction) << vector.x << "," << vector.y;
    }
}

class GameInputTest : public HostTest {
protected:
    /// What one frame with the pointer there raises.
    std::string Frame(Host::Vector2 position, bool isDown, bool isPolled = true) {
        std::string heard;
        const auto at = [](Host::Vector2 point) { return std::to_string(static_cast<int>(point.x)); };
        const auto press = input.OnMouseDown.Subscribe([&](Host::Vector2 point) { heard += "press " + at(point); });
        const auto release = input.OnMouseRelease.Subscribe([&](Host::Vector2 point) { heard += ", up " + at(point); });
        const auto drag = input.OnMouseDrag.Subscribe([&](Direction direction, Host::Vector2 point) {
            heard += (direction == Direction::Right ? "right " : "other ") + at(point);
        });
        Host::GetInput().MovePointer(position);
        // The key is set only on a change, so a button held over several frames is pressed once.
        if (std::exchange(m_isDown, isDown) != isDown) {
            Host::GetInput().SetKey(Host::Key::MouseLeft, isDown);
        }
        RunFrames();
        // Without the poll the host still sees the button change, as during a pause, but GameInput
        // does not look.
        if (isPolled) {
            input.Update();
        }
        return heard;
    }

    GameInput input;

private:
    bool m_isDown = false;
};

TEST_F(GameInputTest, APressRepeatsUntilItBecomesADragThatKeepsItsDirection) {
    EXPECT_EQ(Frame({100, 100}, true), "press 100");
    // 19 to the right is still a press and 21 is a drag, and both report the x where the press
    // began, 100.
    EXPECT_EQ(Frame({119, 105}, true), "press 100");
    EXPECT_EQ(Frame({121, 105}, true), "right 100");
    // Measured anew, (0, 200) would be Up, but the drag keeps its first direction. The release
    // frame raises the drag once more, then the release at its own x, 50.
    EXPECT_EQ(Frame({100, 300}, true), "right 100");
    EXPECT_EQ(Frame({50, 300}, false), "right 100, up 50");
    EXPECT_EQ(Frame({50, 300}, false), "");
}

TEST_F(GameInputTest, APressThatEndedDuringAPauseIsForgotten) {
    Frame({100, 100}, true);
    Frame({100, 100}, false, false);
    EXPECT_EQ(Frame({100, 100}, false), "");
}

class BoardInputTest : public LevelTest {
protected:
    // Rows are written from the top down, so the last string is y = 0.
    const Rows kStart{"g y r y g b", //
                      "r r g b b y"};
    const Rows kRedsMatched{". . . y g b", //
                            "g y g b b y"};

    BoardInputTest() { Load(kStart); }

    [[nodiscard]] ISlot* Selected() const { return GetLevel().BoardInteractions()->SelectedSlot(); }
    void ExpectOutcome(const Rows& picture, int movesUsed) {
        RunUntilIdle();
        EXPECT_EQ(Picture(), picture);
        EXPECT_EQ(GetLevel().RemainingMoves(), 20 - movesUsed);
    }
};

TEST_F(BoardInputTest, ADragSwapsAndOnlyAValidOneCostsAMove) {
    Swipe({0, 1}, Direction::Right);
    ExpectOutcome(kStart, 0);
    Swipe({2, 1}, Direction::Down);
    EXPECT_EQ(Selected(), nullptr);
    ExpectOutcome(kRedsMatched, 1);
}

TEST_F(BoardInputTest, ADragOnATurnedBoardGoesWhereThePlayerSeesItGo) {
    LevelObject().GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Host::Vector3(0, 0, 1)));
    Swipe({2, 1}, Direction::Down);
    ExpectOutcome(kRedsMatched, 1);
}

TEST_F(BoardInputTest, TwoTapsSwapNeighboursAndAFarTapMovesTheSelection) {
    Tap({5, 0});
    EXPECT_EQ(Selected(), &SlotAt({5, 0}));
    Tap({2, 1});
    EXPECT_EQ(Selected(), &SlotAt({2, 1}));
    Tap({2, 0});
    EXPECT_EQ(Selected(), nullptr);
    ExpectOutcome(kRedsMatched, 1);
}

TEST_F(BoardInputTest, ADoubleTapFiresOnlyAPieceThatIsMadeForIt) {
    Special().SetActivateOnDoubleTap(true);
    Load({"r g bS"});
    Tap({0, 0});
    Tap({0, 0});
    // A plain piece ignores the second tap and stays selected. From there (2, 0) is no neighbour,
    // so its first tap only moves the selection and its second fires the piece.
    EXPECT_EQ(Selected(), &SlotAt({0, 0}));
    Tap({2, 0});
    ExpectOutcome({"r g bS"}, 0);
    Tap({2, 0});
    ExpectOutcome({"r g ."}, 1);
}

TEST_F(BoardInputTest, ARestrictionHoldsForBothEndsOfASwap) {
    GetLevel().RestrictSelectableSlots({{2, 1}, {2, 0}, {5, 1}});
    Tap({5, 1});
    // Swapping these two would line up three blues, so nothing but the restriction on (5, 0) can
    // refuse it.
    Tap({5, 0});
    EXPECT_EQ(Selected(), nullptr);
    Swipe({5, 1}, Direction::Down);
    Swipe({5, 0}, Direction::Up);
    ExpectOutcome(kStart, 0);

    Swipe({2, 1}, Direction::Down);
    ExpectOutcome(kRedsMatched, 1);
    GetLevel().RemoveSlotRestrictions();
    Tap({4, 0});
    EXPECT_EQ(Selected(), &SlotAt({4, 0}));
}

TEST_F(BoardInputTest, TheTapVariantResolvesTheGroupUnderTheRelease) {
    const auto pair = std::make_shared<Data::GroupMatchData>();
    pair->SetGroupLength(2);
    Host::GetResources().Add("GroupMatches/Pair", pair);
    UseLevel(Match2Factory::CreateLevel());
    Load({"r r g b b"});
    Tap({2, 0});
    ExpectOutcome({"r r g b b"}, 0);
    // Pressed on a blue and released on a red: the reds go, so the release decides.
    Drag(ScreenPointOf({4, 0}), ScreenPointOf({0, 0}));
    ExpectOutcome({". . g b b"}, 1);
}

} // namespace
} // namespace Testing
