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

    std::shared_ptr<Board> Fill(const BoardStrategies& strategies, int seed) {
        level->SetSeed(seed);
        auto board =
            std::make_shared<Board>(strategies, session.Events(), level, Support::Shared(&session.Settings()), nullptr);
        board->FillBoard();
        return board;
    }

    Testing::HostSession host;
    Testing::BoardSession session{host};
    std::shared_ptr<Data::LevelData> level;
};

BoardStrategies SwapStrategies() {
    const auto finder = std::make_shared<Matches::AvailableMatch3Finder>();
    return {std::make_shared<Match3BoardInitializer>(), std::make_shared<Matches::ShapeResolver>(), finder, finder};
}

/// It goes round many boards: they differ in their number of moves, and the processor would learn a few small ones by
/// heart, which makes them look a third cheaper than they are.
void FindAllMoves(benchmark::State& state) {
    constexpr int kBoards = 256;
    Square square(state);
    std::vector<std::shared_ptr<Board>> boards;
    for (int seed = 0; seed < kBoards; ++seed) {
        boards.push_back(square.Fill(SwapStrategies(), seed));
    }
    std::size_t next = 0;
    std::size_t moves = 0;
    for (auto _ : state) {
        moves += boards[next++ % kBoards]->AvailableMatchFinder().GetAvailableMatches().size();
    }
    state.counters["moves"] = {static_cast<double>(moves), benchmark::Counter::kAvgIterations};
}
BENCHMARK(FindAllMoves)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

/// Building the cells and destroying the board are included.
void FillBoard(benchmark::State& state) {
    Square square(state);
    const BoardStrategies strategies = SwapStrategies();
    int seed = 0;
    for (auto _ : state) {
        square.Fill(strategies, seed++)->DestroyBoard();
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
