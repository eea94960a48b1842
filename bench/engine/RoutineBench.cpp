#include "bench/Allocations.h"
#include "engine/events/Routine.h"

#include <benchmark/benchmark.h>

namespace Vesk {
namespace {

Support::Coroutine WaitUpdates(int updates) {
    for (int update = 0; update < updates; ++update) {
        co_yield {};
    }
}

/// Shaped like the fall of a piece by one cell: a nested wait, one more update, and the end.
Support::Coroutine FallByOneCell(int updates) {
    co_yield WaitUpdates(updates);
    co_yield {};
}

/// A board starts several hundred short routines for each move, and nearly all of them end within a few updates.
void StartShortRoutines(benchmark::State& state) {
    constexpr int kRoutines = 64;
    Utils::RoutineRunner runner;
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        for (int routine = 0; routine < kRoutines; ++routine) {
            runner.RunRoutine(Utils::MakeRoutine(FallByOneCell(2)));
        }
        while (runner.Count() > 0) {
            runner.Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(StartShortRoutines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Vesk
