#pragma once

#include "multiplayer/physics/math/RVector.h"

#include <span>
#include <vector>

namespace Rigid::LinearMath::RConvexHull {

/// The value is the number of steps in latitude and in longitude.
enum class Approximation {
    Level1 = 6,
    Level2 = 7,
    Level3 = 8,
    Level4 = 9,
    Level5 = 10,
    Level6 = 11,
    Level7 = 12,
    Level8 = 13,
    Level9 = 15,
    Level10 = 20,
    Level15 = 25,
    Level20 = 30,
};

/// The indices, ascending, of the points that lie farthest along one of a fan of directions.
[[nodiscard]] std::vector<int> Build(std::span<const RVector> points, Approximation factor);

} // namespace Rigid::LinearMath::RConvexHull
