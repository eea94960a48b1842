/*
 * Prints vectors and multiplies them by matrices, as three dot products with the matrix rows.
 */
#include "multiplayer/fixedmath/Fix64Vector.h"

#include "multiplayer/fixedmath/Fix64Matrix.h"

#include <fmt/format.h>

namespace Orvane::FixedMath {

std::string Fix64Vector::ToString() const {
    return fmt::format("({}, {}, {})", x.ToString(), y.ToString(), z.ToString());
}

// Transposing first turns the columns of m into the rows that TransposedTransform takes its dot
// products with.
Fix64Vector Fix64Vector::Transform(const Fix64Vector& v, const Fix64Matrix& m) {
    return TransposedTransform(v, Fix64Matrix::Transpose(m));
}

Fix64Vector Fix64Vector::TransposedTransform(const Fix64Vector& v, const Fix64Matrix& m) {
    return {Dot(v, m.Row1()), Dot(v, m.Row2()), Dot(v, m.Row3())};
}

} // namespace Orvane::FixedMath
