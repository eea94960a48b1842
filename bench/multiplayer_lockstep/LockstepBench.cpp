#include "bench/Allocations.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/MatchHarness.h"

#include <benchmark/benchmark.h>

namespace Orvane::Lockstep {
namespace {

constexpr int kFrame = 10;
constexpr int kFramesPerSecond = 1000 / kFrame;

/// One second of many four-player matches in one process, in frames of 10 ms: each match's server, and each player's
/// clock and game, with a move from some player every few frames. Real time means below a second per iteration.
void LockstepMatchesForASecond(benchmark::State& state) {
    const ::Testing::HostSession host;
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Testing::MatchHarness>> matches;
    for (int i = 0; i < count; ++i) {
        matches.push_back(std::make_unique<Testing::MatchHarness>(4));
        matches.back()->Begin();
        matches.back()->RunFor(3500, kFrame);
    }
    Utils::XRandom random(11);
    int moves = 0;
    {
        const Bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            for (int frame = 0; frame < kFramesPerSecond; ++frame) {
                for (auto& match : matches) {
                    if (random.Range(0, 20) == 0) {
                        match->Move(static_cast<int>(random.Range(0, 4)), 1);
                        ++moves;
                    }
                    match->Step(kFrame);
                }
            }
        }
    }
    for (const auto& match : matches) {
        if (!match->server->Running() || match->players[3].game->Moves == 0) {
            state.SkipWithError("A match stopped or ran no moves.");
        }
    }
    state.counters["moves"] = moves;
    state.counters["seconds_per_match"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LockstepMatchesForASecond)
    ->ArgName("matches")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane::Lockstep
