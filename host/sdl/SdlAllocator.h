#pragma once

#include <atomic>

namespace Host::Sdl {

/// SDL and the libraries built on it, which read the pictures, the fonts and the sounds, do not check every allocation
/// that they make: SDL reads a whole stream into memory that it asked for without looking whether it came, and the SVG
/// reader grows its arrays so. From the first call on, and for the rest of the process, their allocations fall back on
/// the memory reserve (`GiveBackMemoryReserve`), over the allocator that SDL had at that call.
void KeepSdlOnTheMemoryReserve();

/// What a thread of the game's is doing, for one that waits when memory runs out (`WaitWhenMemoryRunsOut`).
enum class ThreadState { Running, Ended, Waiting };

/// From now on, an allocation of SDL's on the calling thread that fails even with the reserve given back does not
/// return to a caller that may not check it: the thread sets its state to `Waiting`, notifies it, and waits for the
/// process to end, which the want of memory brings soon. For a thread that may be left so, such as a worker that holds
/// nothing that another needs. The state outlives the thread.
void WaitWhenMemoryRunsOut(std::atomic<ThreadState>& state);

} // namespace Host::Sdl
