#pragma once

#include <cstdint>

namespace Orvane::Utils {

/// A stored choice of one of the scene's 32 layers.
class HostLayer {
public:
    [[nodiscard]] int LayerIndex() const { return m_layerIndex; }
    [[nodiscard]] std::uint32_t Mask() const { return 1U << (m_layerIndex & 31); }

    /// Ignores everything but 1 to 31.
    void Set(int index) {
        if (index > 0 && index < 32) {
            m_layerIndex = index;
        }
    }

    void Describe(auto& fields) { fields("layerIndex", m_layerIndex); }

private:
    int m_layerIndex = 0;
};

} // namespace Orvane::Utils
