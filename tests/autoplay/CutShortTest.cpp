/*
 * Plays a level once on a fresh level object and stores a text snapshot of each frame, then
 * rebuilds the same object several times and replays the recorded moves on it. Each replay is
 * broken off at a random frame, and its snapshots must equal those of the first game up to there.
 * That can hold only if a rebuild starts from the same seed and boosters and nothing of the cut
 * game lingers.
 */
#include "bench/autoplay/Player.h"
#include "bench/autoplay/Session.h"
#include "engine/board/Board.h"
#include "engine/level/Level.h"
#include "host/assets/Resources.h"
#include "host/scene/World.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>

namespace Autoplay {
namespace {

/// The variables make a long run: MATCH3_CUT_LEVEL_STEP=1 takes every level, MATCH3_CUT_ROUNDS is the number of cuts
/// in each, and MATCH3_CUT_MOVES how far into the game they reach.
int Setting(const char* variable, int fallback) {
    const char* value = std::getenv(variable);
    // Text that is not a number reads as 0, not as the fallback.
    return value != nullptr ? std::atoi(value) : fallback;
}

/// Plays one game of a shipped level again and again, on one level object and without reloading the scene.
class CutShortTest : public testing::TestWithParam<int> {
protected:
    // Carries no data: it is thrown out of a frame handler to leave a game at that very frame.
    struct Cut {};

    /// The first game, on the fresh level.
    void Record() {
        const Outcome& outcome = m_session.Start({.level = fmt::format("Levels/{:03}", GetParam()),
                                                  .seed = GetParam(),
                                                  .fps = 20,
                                                  .boosters = {"SwapLinearRadius", "SwapMulticolor"}});
        // Copied before the first move, because outcome is a reference that is read again below
        // for the whole game.
        m_openingFrames = outcome.frames;
        Player player(GetParam());
        Vesk::Level& level = m_session.GetLevel();
        // A turn in which the player finds no move still uses up one of the attempts, so the loop
        // ends.
        for (int left = Setting("MATCH3_CUT_MOVES", 4); left > 0 && level.CanMove() && !level.IsCompleted(); --left) {
            if (const auto move = player.ChooseMove(level)) {
                m_session.Move(*move);
            }
        }
        ASSERT_EQ(outcome.problem, "");
        m_game = outcome.game;
    }

    void Rebuild(Host::SceneObject& sceneObject) {
        Vesk::Data::Boosters::BoosterTypeList boosters;
        for (const std::string& name : m_game.boosters) {
            boosters.push_back(Host::GetResources().Require<Vesk::Data::Boosters::BoosterTypeData>("Boosters/" + name));
        }
        // The shared generator is reseeded before Build, so that what Build and Play draw from it
        // does not depend on the game before.
        Host::GetRandom() = Host::Random(static_cast<std::uint64_t>(m_game.seed));
        m_session.GetLevel().Build(nullptr, &sceneObject);
        m_session.GetLevel().Play(boosters);
    }

    /// Until a handler of `FrameEnded` throws a `Cut`.
    void PlayAgain() try {
        // The session does not start this game, so the opening is driven by hand; raising
        // FrameEnded lets the handler count these frames like those of a move.
        for (int frame = 0; frame < m_openingFrames; ++frame) {
            m_session.GetLevel().Update();
            m_session.GetHost().RunFrames();
            m_session.FrameEnded.Raise(0.0);
        }
        for (const Movement& move : m_game.moves) {
            ASSERT_EQ(m_session.Move(move).problem, "");
        }
        FAIL() << "the game came to rest sooner than on the fresh level";
    } catch (const Cut&) {
    }

    std::string Snapshot() {
        Vesk::Level& level = m_session.GetLevel();
        const auto state = Vesk::Diagnostics::BoardDiagnostics(level).GetState();
        std::string text = fmt::format("stage {} moves {}", state.game.stage, level.RemainingMoves());
        for (const auto& goal : state.board.goals) {
            text += fmt::format(" {}/{}", goal.current, goal.total);
        }
        for (const auto& slot : state.board.slots) {
            text += fmt::format("\n{},{} {} {} {}", slot.position.x, slot.position.y, slot.piece.type, slot.piece.color,
                                fmt::join(slot.entityIDs, " "));
        }
        return text;
    }

    Session m_session;
    Game m_game;
    int m_openingFrames = 0;
};

TEST_P(CutShortTest, TheNextGameGoesAsOnAFreshLevel) {
    std::vector<std::string> fresh;
    // Subscribed before Record, so that the opening frames are captured as well.
    auto watch = m_session.FrameEnded.Subscribe([&](double) { fresh.push_back(Snapshot()); });
    ASSERT_NO_FATAL_FAILURE(Record());
    // The last frame may end the game, after which the session plays no more.
    const int frameCount = static_cast<int>(fresh.size()) - 1;

    // Seeded by the level number, so the cuts fall alike in each run, and kept apart from the
    // shared generator, which Rebuild overwrites.
    Host::Random random(static_cast<std::uint64_t>(GetParam()));
    Vesk::Level& level = m_session.GetLevel();
    watch.Reset();
    // The session forgets that the first game may be over.
    m_session.Start(m_game);
    Host::SceneObject& sceneObject = Host::SceneObject::Create("Rebuilt");
    for (int round = 0; round < Setting("MATCH3_CUT_ROUNDS", 4); ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Even rounds dispose of the level first and may let a few frames pass; odd rounds build
        // straight over the game that was cut.
        if (round % 2 == 0) {
            level.Dispose();
            m_session.GetHost().RunFrames(random.Range(0, 4));
        }
        const Support::Ref<Vesk::Board> former = level.CurrentBoard();
        Rebuild(sceneObject);
        // A Ref turns false once its board is gone, so the old board must not survive the rebuild.
        ASSERT_FALSE(former);

        std::vector<std::string> again;
        const auto lastFrame = static_cast<std::size_t>(random.Range(1, frameCount + 1));
        watch = m_session.FrameEnded.Subscribe([&](double) {
            again.push_back(Snapshot());
            // The snapshot is stored before the throw, so again ends up with exactly lastFrame
            // entries.
            if (again.size() == lastFrame) {
                throw Cut();
            }
        });
        ASSERT_NO_FATAL_FAILURE(PlayAgain());
        // The handler refers to again, which dies with this round.
        watch.Reset();
        for (std::size_t frame = 0; frame < lastFrame; ++frame) {
            ASSERT_EQ(again[frame], fresh[frame]) << "frame " << frame;
        }
    }
}

// The end is excluded: the default step of 13 plays levels 1, 14, 27 and 40.
INSTANTIATE_TEST_SUITE_P(Levels, CutShortTest, testing::Range(1, 41, Setting("MATCH3_CUT_LEVEL_STEP", 13)),
                         testing::PrintToStringParamName());

} // namespace
} // namespace Autoplay
