#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench {

/// Reports, as the counter "allocations", how often an iteration calls operator new. Create it just before the loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state);
    ~AllocationCounter();

private:
    benchmark::State& m_state;
    std::uint64_t m_start;
};

} // namespace Bench
