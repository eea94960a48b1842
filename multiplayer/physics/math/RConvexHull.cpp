/*
 * Approximates a convex hull by sampling directions over a sphere, so a hull vertex that no
 * sampled direction favours is left out.
 */
#include "multiplayer/physics/math/RConvexHull.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Rigid::LinearMath::RConvexHull {

std::vector<int> Build(std::span<const RVector> points, Approximation factor) {
    if (points.empty()) {
        return {};
    }
    const int steps = static_cast<int>(factor);
    std::set<int> indices;
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps - 1 puts the first and last rows on the poles: 6 steps lie 36° apart.
        // The azimuth divides by steps, as a full turn would repeat the first column.
        const float polar = RMath::Pi / static_cast<float>(steps - 1) * static_cast<float>(i);
        for (int j = 0; j < steps; ++j) {
            const float azimuth = 2 * RMath::Pi / static_cast<float>(steps) * static_cast<float>(j) - RMath::Pi;
            const RVector direction(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                    std::sin(polar) * std::sin(azimuth));
            const auto extreme = std::ranges::max_element(points, {}, [&](const RVector& p) { return p * direction; });
            // Neighbouring directions often pick the same point, and the set keeps it once.
            indices.insert(static_cast<int>(extreme - points.begin()));
        }
    }
    return {indices.begin(), indices.end()};
}

} // namespace Rigid::LinearMath::RConvexHull
