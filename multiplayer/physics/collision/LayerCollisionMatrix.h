#pragma once

#include <array>
#include <cstdint>

namespace Rigid::Collision {

/// Which layers collide. At first every layer collides with itself alone, and it always does with itself.
class LayerCollisionMatrix {
public:
    static constexpr int numLayers = 32;

    /// Both throw for a layer outside 0 to 31.
    [[nodiscard]] bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const;
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable);

    /// Takes the layer modulo 32.
    [[nodiscard]] static bool IsMaskCollisionEnabled(int mask, int layerIdx);

private:
    std::array<std::uint32_t, numLayers> m_masks{};
};

} // namespace Rigid::Collision
