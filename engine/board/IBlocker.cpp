/*
 * Keeps lists of layers ordered by weight and finds a layer by its address, so that two layers of
 * equal weight stay distinct.
 */
#include "engine/board/IBlocker.h"

#include "engine/board/Extensions.h"

#include <algorithm>

namespace Vesk {

namespace {

auto FindLayer(const BlockerList& layers, const IBlocker& blocker) {
    return std::ranges::find(layers, &blocker, &std::shared_ptr<IBlocker>::get);
}

} // namespace

void AddLayer(BlockerList& layers, IBlocker& blocker) {
    // Above 0 means strictly heavier: weight 5 added to 7, 5, 3 lands before the 3.
    Utils::Extensions::AddSorted(layers, Support::Shared(&blocker),
                                 [](const auto& added, const auto& other) { return added->CompareTo(*other) > 0; });
}

bool RemoveLayer(BlockerList& layers, const IBlocker& blocker) {
    const auto found = FindLayer(layers, blocker);
    if (found == layers.end()) {
        return false;
    }
    // This drops the list's share of the ownership, so `blocker` may be gone afterwards.
    layers.erase(found);
    return true;
}

bool HoldsLayer(const BlockerList& layers, const IBlocker& blocker) {
    return FindLayer(layers, blocker) != layers.end();
}

} // namespace Vesk
