/*
 * Keeps one 32-bit mask per layer, with each pair stored twice, once in either layer's mask, so
 * that a lookup needs only one of them.
 */
#include "multiplayer/physics/collision/LayerCollisionMatrix.h"

#include "support/Exceptions.h"

namespace Rigid::Collision {
namespace {

// Wraps the layer, as a shift by 32 or more is undefined: 35 & 31 is 3, which gives 8.
std::uint32_t Bit(int layer) {
    return 1u << (layer & 31);
}

void RequireLayer(int layer) {
    if (layer < 0 || layer >= LayerCollisionMatrix::numLayers) {
        throw Support::ArgumentOutOfRangeException("A collision layer has to be between 0 and 31.");
    }
}

} // namespace

bool LayerCollisionMatrix::IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
    RequireLayer(layerIdxA);
    RequireLayer(layerIdxB);
    return layerIdxA == layerIdxB || (m_masks[layerIdxA] & Bit(layerIdxB)) != 0;
}

void LayerCollisionMatrix::SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
    // Flipping is right only because the stored bits are known to differ from enable. A layer's
    // own bit is never set.
    if (IsCollisionEnabled(layerIdxA, layerIdxB) != enable && layerIdxA != layerIdxB) {
        m_masks[layerIdxA] ^= Bit(layerIdxB);
        m_masks[layerIdxB] ^= Bit(layerIdxA);
    }
}

bool LayerCollisionMatrix::IsMaskCollisionEnabled(int mask, int layerIdx) {
    return (static_cast<std::uint32_t>(mask) & Bit(layerIdx)) != 0;
}

} // namespace Rigid::Collision
