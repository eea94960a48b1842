#pragma once

#include <cstddef>
#include <new>

namespace Support {

/// Memory for the small objects that come and go by the hundred in every move, such as routines and their frames.
/// Freed blocks are kept for reuse by the thread that frees them, sorted by size: the general allocator keeps too few
/// of each size for that churn and falls back on its slow path. Under the address sanitizer every block has the size
/// asked for and goes back at once, so that an overrun or a use after free is still caught.
namespace Recycling {

[[nodiscard]] void* Allocate(std::size_t size);
/// `size` is the one the block was allocated with.
void Free(void* block, std::size_t size) noexcept;

} // namespace Recycling

/// An allocator over `Recycling`, for containers and `std::allocate_shared`.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(Recycling::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { Recycling::Free(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace Support
