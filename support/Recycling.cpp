#include "support/Recycling.h"

#include <array>
#include <utility>

namespace Support::Recycling {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepsBlocks = false;
#elif defined(__has_feature)
constexpr bool kKeepsBlocks = !__has_feature(address_sanitizer);
#else
constexpr bool kKeepsBlocks = true;
#endif

/// Sizes are rounded up to this, which keeps every block aligned as `new` would.
constexpr std::size_t kGranule = alignof(std::max_align_t);
/// Larger blocks are rare enough to go straight to the general allocator.
constexpr std::size_t kLargest = 1024;

/// A kept block holds the link to the next one of its size.
struct FreeBlock {
    FreeBlock* next;
};

class Shelves {
public:
    Shelves() = default;
    Shelves(const Shelves&) = delete;
    Shelves& operator=(const Shelves&) = delete;
    ~Shelves();

    FreeBlock*& Of(std::size_t size) { return m_shelves[(size - 1) / kGranule]; }

private:
    std::array<FreeBlock*, kLargest / kGranule> m_shelves{};
};

/// Blocks freed while the thread ends, after its shelves are gone, go back at once. A trivial thread-local is still
/// readable then.
thread_local bool shelvesGone = false;
thread_local Shelves shelves;

Shelves::~Shelves() {
    shelvesGone = true;
    for (FreeBlock* shelf : m_shelves) {
        while (shelf != nullptr) {
            ::operator delete(std::exchange(shelf, shelf->next));
        }
    }
}

std::size_t Rounded(std::size_t size) {
    return (size + kGranule - 1) / kGranule * kGranule;
}

bool Keeps(std::size_t size) {
    return size > 0 && size <= kLargest && !shelvesGone;
}

} // namespace

void* Allocate(std::size_t size) {
    // Under the sanitizer a block is exactly as large as asked, so that a write past its end is caught.
    if (!kKeepsBlocks) {
        return ::operator new(size);
    }
    size = Rounded(size);
    if (Keeps(size)) {
        if (FreeBlock*& shelf = shelves.Of(size); shelf != nullptr) {
            return std::exchange(shelf, shelf->next);
        }
    }
    return ::operator new(size);
}

void Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!kKeepsBlocks) {
        ::operator delete(block, size);
        return;
    }
    size = Rounded(size);
    if (!Keeps(size)) {
        ::operator delete(block, size);
        return;
    }
    FreeBlock*& shelf = shelves.Of(size);
    shelf = new (block) FreeBlock{shelf};
}

} // namespace Support::Recycling
