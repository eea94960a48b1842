#include "host/platform/MemoryReserve.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace Host {
namespace {

/// Each piece is well above the largest block that a library asks for unchecked: SDL's copy of the largest picture
/// file, a few hundred kilobytes, or an array of a picture's points. A failure gives back one piece, so that as many
/// threads as the game draws pictures on can each meet one. The mappings reserve addresses, not memory, so they cost
/// the process nothing until they are needed; they count only against a limit on the address space, which is where
/// they help.
constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
constexpr std::size_t kPieces = 4;

std::array<std::atomic<void*>, kPieces> g_reserve{};
std::atomic<bool> g_held{false};
std::atomic<bool> g_lacked{false};

void* Mapped() {
    void* piece = mmap(nullptr, kPieceBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return piece == MAP_FAILED ? nullptr : piece;
}

} // namespace

void HoldMemoryReserve() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The system's allocator gives each thread that meets another in it an arena of its own, each of which takes
        // 64 MiB of address space before it holds anything: under a limit on the address space those, not the memory
        // used, are what run out, and no reserve covers a new one. One arena for every thread keeps that room for the
        // game there; without a limit the threads keep arenas of their own, and do not wait for each other in it.
        if (rlimit limit{}; getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            mallopt(M_ARENA_MAX, 1);
        }
        // With not even that to be had, the first frame that looks ends the game.
        for (std::atomic<void*>& piece : g_reserve) {
            piece.store(Mapped());
        }
        g_held.store(true);
    });
}

bool GiveBackMemoryReserve(std::size_t size) {
    if (size == 0 || size > kPieceBytes) {
        return false;
    }
    static_cast<void>(ReleaseMemoryReserve());
    return true;
}

bool ReleaseMemoryReserve() {
    for (std::atomic<void*>& piece : g_reserve) {
        if (void* held = piece.exchange(nullptr)) {
            munmap(held, kPieceBytes);
            return true;
        }
    }
    return false;
}

bool MemoryReserveWhole() {
    return !g_held.load() ||
           std::ranges::all_of(g_reserve, [](const std::atomic<void*>& piece) { return piece.load() != nullptr; });
}

void TellLackedMemory() {
    g_lacked.store(true);
}

bool LackedMemory() {
    return g_lacked.load();
}

bool KeepMemoryReserve() {
    if (g_held.load()) {
        for (std::atomic<void*>& piece : g_reserve) {
            if (piece.load() != nullptr) {
                continue;
            }
            // A piece that cannot be had now is tried for again at a later frame, and the game plays on with the
            // pieces it has: the library that took it got its memory.
            void* taken = Mapped();
            if (taken == nullptr) {
                break;
            }
            // A piece given back meanwhile, on another thread, waits for the next frame.
            if (void* expected = nullptr; !piece.compare_exchange_strong(expected, taken)) {
                munmap(taken, kPieceBytes);
            }
        }
    }
    return !LackedMemory();
}

} // namespace Host
