#include "bench/Allocations.h"
#include "engine/matching/AvailableMatch3Finder.h"
#include "engine/matching/Gravity.h"
#include "engine/matching/Match3BoardInitializer.h"
#include "engine/matching/ShapeResolver.h"
#include "tests/fixtures/engine/BoardTest.h"

#include <benchmark/benchmark.h>

namespace Vesk {
namespace {

/// A square board of five colours, as wide as the benchmark's argument, with the shapes of a usual game.
struct Square {
    explicit Square(const benchmark::State& state) {
        session.Settings().SetDiagonalFalling(true);
        session.AddShape(5, {{.Up = 1, .Right = 1, .UpRight = 1}}, &session.Special());
        session.AddShape(6,
                         {{.Up = 2, .Right = 2},
                          {.Right = 2, .Down = 2},
                          {.Down = 2, .Left = 2},
                          {.Up = 2, .Left = 2},
                          {.Up = 2, .Right = 1, .Left = 1},
                          {.Up = 1, .Right = 2, .Down = 1},
                          {.Right = 1, .Down = 2, .Left = 1},
                          {.Up = 1, .Down = 1, .Left = 2}},
                         &session.Special());
        session.AddShape(7, {{.Up = 4}, {.Right = 4}}, &session.Special());
        session.AddCombination(session.Special(), session.Special(), session.Special());

        std::string row;
        for (int x = 0; x < state.range(0); ++x) {
            row += "? ";
        }
        level = session.Draw(Testing::Rows(static_cast<std::size_t>(state.range(0)), row));
    }

    Testing::HostSession host;
    Testing::BoardSession session{host};
    std::shared_ptr<Data::LevelData> level;
};

/// Boards differ a lot in how many moves they have, so it goes round several.
void FindAllMoves(benchmark::State& state) {
    constexpr int kBoards = 16;
    Square square(state);
    int seed = 0;
    const benchmark::IterationCount batch = std::max<benchmark::IterationCount>(state.max_iterations / kBoards, 1);
    while (state.KeepRunningBatch(batch)) {
        state.PauseTiming();
        square.level->SetSeed(seed++);
        square.session.LoadLevel(square.level, false);
        state.ResumeTiming();
        for (benchmark::IterationCount i = 0; i < batch; ++i) {
            benchmark::DoNotOptimize(square.session.GetBoard().AvailableMatchFinder().GetAvailableMatches());
        }
    }
}
BENCHMARK(FindAllMoves)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

/// Building the cells and destroying the board are included.
void FillBoard(benchmark::State& state) {
    Square square(state);
    const auto finder = std::make_shared<Matches::AvailableMatch3Finder>();
    const BoardStrategies strategies{std::make_shared<Match3BoardInitializer>(),
                                     std::make_shared<Matches::ShapeResolver>(), finder, finder};
    int seed = 0;
    for (auto _ : state) {
        square.level->SetSeed(seed++);
        const auto board = std::make_shared<Board>(strategies, square.session.Events(), square.level,
                                                   Support::Shared(&square.session.Settings()), nullptr);
        board->FillBoard();
        board->DestroyBoard();
    }
}
BENCHMARK(FillBoard)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

void RunStillSteps(benchmark::State& state, Square& square) {
    square.session.LoadLevel(square.level);
    square.session.RunUntilIdle();
    Board& board = square.session.GetBoard();
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        board.UpdateLogicRoutines();
        board.GetGravity().ProcessGravity();
        benchmark::DoNotOptimize(board.IsIdle() && !board.FindMovingPieces());
    }
}

void StillBoardStep(benchmark::State& state) {
    Square square(state);
    RunStillSteps(state, square);
}
BENCHMARK(StillBoardStep)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

/// The top row stays empty, so gravity has to look whether anything could fall there.
void StillBoardWithGapsStep(benchmark::State& state) {
    Square square(state);
    for (int x = 0; x < square.level->Width(); ++x) {
        square.level->GetSlot(x, square.level->Height() - 1)->SetPiece(std::nullopt);
    }
    RunStillSteps(state, square);
}
BENCHMARK(StillBoardWithGapsStep)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Vesk
