#include "bench/autoplay/Session.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace Autoplay {
namespace {

constexpr int kGames = 10'000;

/// The camera of level 025 follows a piece, so the cells in play change after the board has come to rest. A game
/// that waits for a move where there is none is a stall; the rare seeds that lead there need many games to meet.
void FollowingCameraLeavesAMoveInView(benchmark::State& state) {
    Session session;
    std::string failure;
    for (auto _ : state) {
        int stalls = 0, wins = 0;
        for (int seed = 1; seed <= kGames; ++seed) {
            const Outcome outcome = session.Play("Levels/025", seed, 60);
            wins += outcome.won ? 1 : 0;
            if (outcome.stalled) {
                ++stalls;
                fmt::print(stderr, "--level Levels/025 --seed {}: {}\n", seed, outcome.problem);
            }
        }
        state.counters["games"] = kGames;
        state.counters["wins"] = wins;
        state.counters["stalls"] = stalls;
        if (stalls > 0) {
            failure = fmt::format("{} of {} games stalled", stalls, kGames);
            state.SkipWithError(failure.c_str());
        }
    }
}
BENCHMARK(FollowingCameraLeavesAMoveInView)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Autoplay
