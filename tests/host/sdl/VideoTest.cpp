#include "host/sdl/Video.h"

#include <gtest/gtest.h>

namespace Host::Sdl {
namespace {

TEST(VideoTest, TellsAGlDriverThatDrawsOnTheProcessor) {
    const std::pair<const char*, bool> rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [name, software] : rows) {
        EXPECT_EQ(DrawsOnTheProcessor(name), software) << (name != nullptr ? name : "(none)");
    }
}

} // namespace
} // namespace Host::Sdl
