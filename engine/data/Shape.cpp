/*
 * Lists the cells of a pattern by collecting what `ForEachCoord` visits, and names the eight arm
 * lengths for `Host::Fields`.
 */
#include "engine/data/Shape.h"

#include "host/assets/Fields.h"

namespace Vesk {

namespace {

// Only a capacity hint: `Up` = 2 and `Right` = 2 give 1 + 2 + 2 = 5 cells and fit, while a larger
// shape makes the vector grow.
constexpr std::size_t kUsualCellCount = 5;

} // namespace

std::vector<Vector2Int> Shape::GetCoords(Vector2Int position) const {
    std::vector<Vector2Int> coords;
    coords.reserve(kUsualCellCount);
    ForEachCoord(position, [&](Vector2Int cell) { coords.push_back(cell); });
    return coords;
}

void Shape::Describe(Host::Fields& fields) {
    fields("Up", Up);
    fields("Right", Right);
    fields("Down", Down);
    fields("Left", Left);
    fields("UpRight", UpRight);
    fields("DownRight", DownRight);
    fields("DownLeft", DownLeft);
    fields("UpLeft", UpLeft);
}

} // namespace Vesk
