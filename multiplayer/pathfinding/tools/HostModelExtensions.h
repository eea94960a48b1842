/*
 * Converts vectors between the host and pathfinding types by copying the three coordinates in
 * order, without swapping axes or scaling.
 */
#pragma once

#include "host/Math.h"
#include "multiplayer/pathfinding/mesh/Geometry.h"

namespace Orvane::Pathfinding::HostModelExtensions {

[[nodiscard]] inline Host::Vector3 ToHost(Navigation::Vector3 vector) {
    return {vector.X, vector.Y, vector.Z};
}

[[nodiscard]] inline Navigation::Vector3 ToPathfinding(Host::Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

} // namespace Orvane::Pathfinding::HostModelExtensions
