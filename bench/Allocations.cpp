/*
 * Counts the calls of operator new in builds with NDEBUG, and reports how far the count grew
 * during a counter's life as a mean per iteration. In other builds the count stays at 0.
 */
#include "bench/Allocations.h"

#include <cstdlib>
#include <new>

namespace {
// One for each thread, so what other threads allocate is left out.
thread_local std::uint64_t allocations = 0;
}

// The sanitizers bring an allocator of their own.
#ifdef NDEBUG
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace Bench {

AllocationCounter::AllocationCounter(benchmark::State& state) : m_state(state), m_start(allocations) {}

AllocationCounter::~AllocationCounter() {
    const auto count = static_cast<double>(allocations - m_start);
    // 100 calls over 50 iterations are reported as 2.
    m_state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}

} // namespace Bench
