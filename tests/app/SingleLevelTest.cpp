/*
 * Plays a level on its own with simulated pointer and keyboard input, and checks how Escape and
 * the closing banner behave. Both tests build a SingleLevel, let it run for a second, use up its
 * last move through the fixture and run on until the loss shows.
 */
#include "app/SingleLevel.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "engine/level/tools/DefaultLevelRunner.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/render/Camera.h"
#include "host/scene/World.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/host/UI.h"

namespace Testing {
namespace {

/// One level on its own, as `--level` plays it.
class SingleLevelTest : public GameTest {
protected:
    // Looked up anew at each call, so it follows the level of the current round; a SingleLevel
    // must be alive.
    static Vesk::Level& Level() { return *Host::GetWorld().FindFirst<Vesk::DefaultLevelRunner>()->GetLevel(); }

    /// The last move, made with the pointer; the level is lost when the board rests.
    void MakeTheLastMove() {
        Level().SetRemainingMoves(1);
        const auto match = Level().GetAvailableMatch();
        // The drag below goes from one slot to its neighbour, so a match without a direction will
        // not do.
        ASSERT_TRUE(match && match->Direction != Vesk::Direction::None);
        const auto pointOf = [](const Vesk::ISlot* slot) {
            return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(Level().GetSlotPosition(slot->Coords())));
        };
        Drag(pointOf(match->Origin), pointOf(match->Origin->GetNeighbor(match->Direction)));
    }
};

TEST_F(SingleLevelTest, EscapeEndsTheProgramDuringTheLevelAndAfterItsEnd) {
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "after the end" : "during the level");
        App::SingleLevel single("Levels/012");
        bool lost = false;
        const auto losing = Level().Events().Level.RanOutOfMoves.Subscribe([&] { lost = true; });
        RunSeconds(1);
        if (ended) {
            // An ASSERT in the helper only returns from the helper; this wrapper stops the test as
            // well.
            ASSERT_NO_FATAL_FAILURE(MakeTheLastMove());
            ASSERT_TRUE(RunUntil([&] { return lost; }, 1800));
            RunSeconds(1);
        }
        EXPECT_FALSE(Host::GetPlatform().quitRequested);
        PressEscape();
        EXPECT_TRUE(Host::GetPlatform().quitRequested);
        // The platform outlives the round, so a request left standing would fail the next round's
        // first check.
        Host::GetPlatform().quitRequested = false;
    }
}

TEST_F(SingleLevelTest, TheWindowSaysThatTheLevelWasLostAndThatEscapeEndsTheProgram) {
    // "xx" stands for a language without a translation, which gets the English words.
    const std::pair<std::string, std::string> cases[] = {
        {"en", "Level lost: out of moves. Press Escape to end the program."},
        {"es", "Nivel perdido: no quedan jugadas. Pulsa Escape para cerrar el programa."},
        {"xx", "Level lost: out of moves. Press Escape to end the program."},
    };
    for (const auto& [language, text] : cases) {
        SCOPED_TRACE(language);
        // Set before the level is built, so that the whole round runs in this language.
        Host::GetPlatform().system.language = language;
        App::SingleLevel single("Levels/012");
        RunSeconds(1);
        EXPECT_FALSE(TryFindUI("Outcome/Banner")) << "nothing is said while the level goes on";
        ASSERT_NO_FATAL_FAILURE(MakeTheLastMove());
        ASSERT_TRUE(RunUntil([] { return TryFindUI("Outcome/Banner") != nullptr; }, 1800));
        EXPECT_EQ(TextOf("Outcome/Banner/Words"), text);
    }
}

} // namespace
} // namespace Testing
