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

namespace Testing {
namespace {

/// One level on its own, as `--level` plays it.
class SingleLevelTest : public GameTest {
protected:
    static Vesk::Level& Level() { return *Host::GetWorld().FindFirst<Vesk::DefaultLevelRunner>()->GetLevel(); }

    /// The last move, made with the pointer; the level is lost when the board rests.
    void MakeTheLastMove() {
        Level().SetRemainingMoves(1);
        const auto match = Level().GetAvailableMatch();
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
            ASSERT_NO_FATAL_FAILURE(MakeTheLastMove());
            ASSERT_TRUE(RunUntil([&] { return lost; }, 1800));
            RunSeconds(1);
        }
        EXPECT_FALSE(Host::GetPlatform().quitRequested);
        PressEscape();
        EXPECT_TRUE(Host::GetPlatform().quitRequested);
        Host::GetPlatform().quitRequested = false;
    }
}

} // namespace
} // namespace Testing
