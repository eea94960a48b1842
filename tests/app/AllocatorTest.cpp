#include "host/platform/MemoryReserve.h"
#include "tests/fixtures/support/AddressSpace.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace Testing {
namespace {

/// Whether the reserve was held before the program's own constructors ran, which the libraries' run before: a piece of
/// it could be given back then, and was taken again.
const bool kHeldBeforeConstructors = [] {
    const bool given = Host::ReleaseMemoryReserve();
    static_cast<void>(Host::KeepMemoryReserve());
    return given;
}();

// Some libraries allocate unchecked in their own constructors, as GLib does, before anything of the program's runs.
TEST(AllocatorTest, TheReserveIsHeldBeforeAnyConstructorAllocates) {
    EXPECT_TRUE(kHeldBeforeConstructors);
    EXPECT_TRUE(Host::MemoryReserveWhole());
}

/// The function of that name that the libraries of the process call.
template <class Function>
Function* AsTheLibrariesSeeIt(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

// A library's allocation that the system cannot give comes from the reserve, a piece at a time, until the whole of it
// is spent; the one that fails after it is told, so that the game ends rather than have the library write to
// nothing. A block larger than a piece is left to its caller, as such buffers are checked. In a child, since the
// reserve is the process's.
TEST(AllocatorTest, ALibrarysBlockThatTheSystemCannotGiveComesFromTheReserveUntilItIsSpent) {
    using Allocate = void*(std::size_t);
    const auto malloc = AsTheLibrariesSeeIt<Allocate>("malloc");
    const auto calloc = AsTheLibrariesSeeIt<void*(std::size_t, std::size_t)>("calloc");
    const auto realloc = AsTheLibrariesSeeIt<void*(void*, std::size_t)>("realloc");
    ASSERT_TRUE(malloc != nullptr && calloc != nullptr && realloc != nullptr);
    const std::pair<const char*, std::function<void*(std::size_t)>> ways[] = {
        {"malloc", malloc},
        {"calloc", [&](std::size_t size) { return calloc(size / 16, 16); }},
        {"realloc", [&](std::size_t size) { return realloc(nullptr, size); }},
    };
    constexpr std::size_t kBlock = std::size_t{64} << 10;
    for (const auto& [name, allocate] : ways) {
        SCOPED_TRACE(name);
        const pid_t child = fork();
        if (child == 0) {
            Host::HoldMemoryReserve();
            std::vector<void*> blocks;
            blocks.reserve(1024);
            if (!LimitAddressSpace()) {
                _exit(2);
            }
            int failed = allocate(std::size_t{3} << 20) == nullptr && Host::MemoryReserveWhole() ? 0 : 1 << 1;
            void* block = nullptr;
            while (blocks.size() < blocks.capacity() && (block = allocate(kBlock)) != nullptr) {
                blocks.push_back(block);
            }
            // The reserve's eight megabytes and the one that the limit left: fewer, and the reserve did not give.
            failed |= block == nullptr ? 0 : 1 << 2;
            failed |= blocks.size() * kBlock >= std::size_t{8} << 20 ? 0 : 1 << 3;
            failed |= Host::LackedMemory() && !Host::ReleaseMemoryReserve() ? 0 : 1 << 4;
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Status 2: no limit could be set; 4: no block failed; 8: too few came; 16: the failure was not told.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

} // namespace
} // namespace Testing
