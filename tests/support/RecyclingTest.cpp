#include "support/Recycling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace Support {
namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char fill;

    [[nodiscard]] bool IsIntact() const {
        return std::all_of(bytes, bytes + size, [this](unsigned char byte) { return byte == fill; });
    }
};

class Blocks {
public:
    void Take(std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(Recycling::Allocate(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        const auto fill = static_cast<unsigned char>(++m_taken);
        std::memset(bytes, fill, size);
        m_live.push_back({bytes, size, fill});
    }

    /// Gives back every other block, from the newest.
    void FreeHalf() {
        for (std::size_t index = m_live.size(); index-- > 0;) {
            if (index % 2 == 1) {
                Recycling::Free(m_live[index].bytes, m_live[index].size);
                m_live.erase(m_live.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
    }

    [[nodiscard]] bool AreIntact() const { return std::ranges::all_of(m_live, &Block::IsIntact); }

    ~Blocks() {
        for (const Block& block : m_live) {
            Recycling::Free(block.bytes, block.size);
        }
    }

private:
    std::vector<Block> m_live;
    int m_taken = 0;
};

constexpr std::size_t kSizes[] = {1, 16, 17, 100, 1024, 1025, 4000};

// Freed blocks of mixed sizes are taken again, and none may overlap one that is still in use.
TEST(RecyclingTest, BlocksInUseKeepTheirContentsWhileOthersAreReused) {
    Blocks blocks;
    for (int round = 0; round < 4; ++round) {
        for (const std::size_t size : kSizes) {
            blocks.Take(size);
            blocks.Take(size);
            blocks.Take(size + 8);
        }
        blocks.FreeHalf();
        EXPECT_TRUE(blocks.AreIntact()) << "round " << round;
    }
}

// A block may be freed by a thread other than the one that took it, and a thread that ends gives its kept ones back.
TEST(RecyclingTest, ABlockMayBeFreedByAnotherThread) {
    std::vector<void*> handedOver;
    bool intact = true;
    std::thread worker([&] {
        Blocks blocks;
        for (const std::size_t size : kSizes) {
            handedOver.push_back(Recycling::Allocate(size));
            blocks.Take(size);
            blocks.Take(size);
        }
        blocks.FreeHalf();
        intact = blocks.AreIntact();
    });
    worker.join();
    EXPECT_TRUE(intact);

    Blocks blocks;
    for (std::size_t index = 0; index < handedOver.size(); ++index) {
        Recycling::Free(handedOver[index], kSizes[index]);
        blocks.Take(kSizes[index]);
    }
    EXPECT_TRUE(blocks.AreIntact());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Under the sanitizer a block is exactly as large as asked, so that a write just past its end is caught.
TEST(RecyclingTest, TheSanitizerCatchesAWriteJustPastABlock) {
    if (!kUnderAddressSanitizer) {
        GTEST_SKIP() << "Only the address sanitizer checks the bounds of a block.";
    }
    for (const std::size_t size : {std::size_t{17}, std::size_t{24}, std::size_t{100}}) {
        EXPECT_DEATH(
            {
                auto* bytes = static_cast<volatile unsigned char*>(Recycling::Allocate(size));
                bytes[size] = 1;
                Recycling::Free(const_cast<unsigned char*>(bytes), size);
            },
            "heap-buffer-overflow")
            << size;
    }
}

} // namespace
} // namespace Support
