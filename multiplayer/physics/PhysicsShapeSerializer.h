#pragma once

#include "framework/core/serialization/TypedReadParser.h"
#include "framework/core/serialization/TypedWriteSerializer.h"
#include "multiplayer/physics/PhysicsShapes.h"

#include <cstdint>

namespace Orvane::Physics {

enum class PhysicsShapeType : std::uint8_t { Box = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Mesh = 5 };

/// Writes any shape behind the byte of its PhysicsShapeType.
class PhysicsShapeSerializer final : public IO::TypedWriteSerializer<IPhysicsShape> {
public:
    PhysicsShapeSerializer();

    /// Built on first use.
    [[nodiscard]] static PhysicsShapeSerializer& Instance();
};

/// Reads a shape whose class it learns from the first byte.
class PhysicsShapeParser final : public IO::TypedReadParser<IPhysicsShape> {
public:
    PhysicsShapeParser();

    /// Built on first use.
    [[nodiscard]] static PhysicsShapeParser& Instance();
};

} // namespace Orvane::Physics
