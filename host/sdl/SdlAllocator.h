#pragma once

namespace Host::Sdl {

/// SDL and the libraries built on it, which read the pictures, the fonts and the sounds, do not check every allocation
/// that they make: SDL reads a whole stream into memory that it asked for without looking whether it came, and the SVG
/// reader grows its arrays so. From the first call on, and for the rest of the process, their allocations fall back on
/// the memory reserve (`GiveBackMemoryReserve`), over the allocator that SDL had at that call.
void KeepSdlOnTheMemoryReserve();

} // namespace Host::Sdl
