/*
 * Registers the five shape classes under their one-byte types, so that a shape can be written and
 * read through its interface. The writer and the parser both call RegisterShapes, which keeps
 * their tables identical.
 */
#include "multiplayer/physics/PhysicsShapeSerializer.h"

namespace Orvane::Physics {
namespace {

void RegisterShapes(auto& registry) {
    using enum PhysicsShapeType;
    // The template keyword is required because the registry's type is deduced.
    registry.template Register<PhysicsBoxShape>(static_cast<std::uint8_t>(Box));
    registry.template Register<PhysicsSphereShape>(static_cast<std::uint8_t>(Sphere));
    registry.template Register<PhysicsCapsuleShape>(static_cast<std::uint8_t>(Capsule));
    registry.template Register<PhysicsCylinderShape>(static_cast<std::uint8_t>(Cylinder));
    registry.template Register<PhysicsMeshShape>(static_cast<std::uint8_t>(Mesh));
}

} // namespace

PhysicsShapeSerializer::PhysicsShapeSerializer() {
    RegisterShapes(*this);
}

PhysicsShapeSerializer& PhysicsShapeSerializer::Instance() {
    // A local static is built once, on the first call, even when several threads arrive together.
    static PhysicsShapeSerializer instance;
    return instance;
}

PhysicsShapeParser::PhysicsShapeParser() {
    RegisterShapes(*this);
}

PhysicsShapeParser& PhysicsShapeParser::Instance() {
    static PhysicsShapeParser instance;
    return instance;
}

} // namespace Orvane::Physics
