#include "framework/core/pooling/ObjectPool.h"

#include "bench/Allocations.h"

namespace {

/// Takes and returns one list while the argument's number of them wait in the pool.
void ObjectPoolGetAndReturn(benchmark::State& state) {
    Orvane::Pooling::ObjectPool pool;
    for (int i = 0; i < state.range(); ++i) {
        pool.Return(std::make_shared<std::vector<int>>());
    }
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        pool.Return(pool.Get<std::vector<int>>());
    }
}
BENCHMARK(ObjectPoolGetAndReturn)->Arg(10)->Arg(1000);

} // namespace
