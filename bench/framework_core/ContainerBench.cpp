#include "bench/Allocations.h"
#include "framework/core/dependency/DependencyContainer.h"
#include "framework/core/scheduling/UpdateScheduler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Orvane {
namespace {

struct Counter : Utils::IUpdateable {
    void Update() override { ++count; }
    int count = 0;
};

/// The argument is the number of other bindings, which should make no difference.
void ContainerResolve(benchmark::State& state) {
    Dependency::DependencyContainer container;
    for (int i = 0; i < state.range(0); ++i) {
        container.Bind<Counter>(std::to_string(i)).ToSingle();
    }
    container.Bind<Utils::IUpdateable>().ToSingle<Counter>();
    container.Resolve<Utils::IUpdateable>();

    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(container.Resolve<Utils::IUpdateable>());
    }
}
BENCHMARK(ContainerResolve)->Arg(10)->Arg(1'000)->Arg(100'000);

/// Half of the updateables run every pass, the others at an interval.
void SchedulerPass(benchmark::State& state) {
    Utils::UpdateScheduler scheduler;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < counters.size(); ++i) {
        scheduler.Add(&counters[i], i % 2 == 0 ? 0 : 0.1f);
    }
    scheduler.Update(0, 0);

    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        scheduler.Update(1.0f / 60, 1.0f / 60);
    }
}
BENCHMARK(SchedulerPass)->Arg(20)->Arg(1'000);

} // namespace
} // namespace Orvane
