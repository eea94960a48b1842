#pragma once

namespace Host::Sdl {

/// SDL and the libraries built on it, which read the pictures, the fonts and the sounds, do not check every allocation
/// that they make: SDL reads a whole stream into memory that it asked for without looking whether it came. From the
/// first call on, and for the rest of the process, their allocations go through here. One of at most a few megabytes
/// that fails is tried again once a reserve, held since that first call, has been given back to the system, so that
/// an unchecked caller gets its memory; and the game ends after that frame for want of memory (`LackedMemory`). The
/// allocator underneath is the one that SDL had at the first call.
void KeepAReserveForSdl();

/// Whether an allocation of SDL's has failed since `KeepAReserveForSdl`. On any thread.
[[nodiscard]] bool LackedMemory();

} // namespace Host::Sdl
