#include "multiplayer/physics/math/RVector.h"

#include "support/Format.h"

#include <cmath>

namespace Rigid::LinearMath {

bool RVector::Equals(const RVector& other) const {
    return std::abs(X - other.X) < EqualsEpsilon && std::abs(Y - other.Y) < EqualsEpsilon &&
           std::abs(Z - other.Z) < EqualsEpsilon;
}

std::string RVector::ToString() const {
    return Support::Format("X={0} Y={1} Z={2}", X, Y, Z);
}

} // namespace Rigid::LinearMath
