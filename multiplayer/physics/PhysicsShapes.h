#pragma once

#include "framework/core/serialization/ICopyable.h"
#include "framework/core/serialization/INetworkShareable.h"
#include "multiplayer/physics/Ray.h"
#include "multiplayer/physics/shapes/ConvexShapes.h"
#include "multiplayer/physics/shapes/Octree.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Physics {

namespace Shapes = Rigid::Collision::Shapes;
using Rigid::Collision::TriangleVertexIndices;

/// An engine shape that can travel over the network. Copy ignores a shape of another class.
class IPhysicsShape : public IO::INetworkShareable, public IO::ICopyable {
public:
    [[nodiscard]] virtual std::shared_ptr<Shapes::Shape> CollisionShape() const = 0;
    /// The clone has an engine shape of its own.
    [[nodiscard]] virtual std::shared_ptr<IPhysicsShape> Clone() const = 0;
    /// The same class and exactly the same sizes.
    [[nodiscard]] virtual bool Equals(const IPhysicsShape& other) const = 0;
    [[nodiscard]] virtual int GetHashCode() const = 0;
    [[nodiscard]] virtual std::string ToString() const = 0;

    bool operator==(const IPhysicsShape& other) const { return Equals(other); }
};

/// What the convex shapes share. Their sizes live in an engine shape that stays the same object for life, so a body
/// that was built on it follows every Deserialize and Copy.
template <class Self, class EngineShape>
class PhysicsConvexShape : public IPhysicsShape {
public:
    PhysicsConvexShape(const PhysicsConvexShape&) = delete;

    [[nodiscard]] std::shared_ptr<Shapes::Shape> CollisionShape() const override { return m_shape; }

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    void Copy(const Support::Object& other) override;
    [[nodiscard]] std::shared_ptr<IPhysicsShape> Clone() const override;
    [[nodiscard]] bool Equals(const IPhysicsShape& other) const override;

protected:
    explicit PhysicsConvexShape(std::shared_ptr<EngineShape> shape) : m_shape(std::move(shape)) {}

    [[nodiscard]] const EngineShape& Engine() const { return *m_shape; }

private:
    std::shared_ptr<EngineShape> m_shape;
};

/// On the wire: the three edge lengths.
class PhysicsBoxShape : public PhysicsConvexShape<PhysicsBoxShape, Shapes::BoxShape> {
public:
    explicit PhysicsBoxShape(const RVector& size = RVector::One)
        : PhysicsBoxShape(std::make_shared<Shapes::BoxShape>(size)) {}
    explicit PhysicsBoxShape(std::shared_ptr<Shapes::BoxShape> shape) : PhysicsConvexShape(std::move(shape)) {}

    [[nodiscard]] int GetHashCode() const override;
    [[nodiscard]] std::string ToString() const override;
};

/// On the wire: the radius.
class PhysicsSphereShape : public PhysicsConvexShape<PhysicsSphereShape, Shapes::SphereShape> {
public:
    explicit PhysicsSphereShape(float radius = 0.5f)
        : PhysicsConvexShape(std::make_shared<Shapes::SphereShape>(radius)) {}

    [[nodiscard]] int GetHashCode() const override;
    [[nodiscard]] std::string ToString() const override;
};

/// On the wire: length and radius.
class PhysicsCapsuleShape : public PhysicsConvexShape<PhysicsCapsuleShape, Shapes::CapsuleShape> {
public:
    PhysicsCapsuleShape() : PhysicsCapsuleShape(0, 0) {}
    PhysicsCapsuleShape(float length, float radius)
        : PhysicsConvexShape(std::make_shared<Shapes::CapsuleShape>(length, radius)) {}

    [[nodiscard]] int GetHashCode() const override;
    [[nodiscard]] std::string ToString() const override;
};

/// On the wire: height and radius.
class PhysicsCylinderShape : public PhysicsConvexShape<PhysicsCylinderShape, Shapes::CylinderShape> {
public:
    PhysicsCylinderShape() : PhysicsCylinderShape(2, 0.5f) {}
    PhysicsCylinderShape(float height, float radius)
        : PhysicsConvexShape(std::make_shared<Shapes::CylinderShape>(height, radius)) {}

    [[nodiscard]] int GetHashCode() const override;
    [[nodiscard]] std::string ToString() const override;
};

/// On the wire: the list of vertices and the list of triangles. Deserialize and Copy make a new engine shape.
class PhysicsMeshShape : public IPhysicsShape {
public:
    PhysicsMeshShape() : PhysicsMeshShape({}, {}) {}
    /// Throws, as Deserialize does, for a triangle that names a missing vertex.
    PhysicsMeshShape(std::vector<RVector> vertices, std::vector<TriangleVertexIndices> triangles);
    PhysicsMeshShape(const PhysicsMeshShape&) = delete;

    [[nodiscard]] std::shared_ptr<Shapes::Shape> CollisionShape() const override { return m_shape; }

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
    void Copy(const Support::Object& other) override;
    [[nodiscard]] std::shared_ptr<IPhysicsShape> Clone() const override;
    [[nodiscard]] bool Equals(const IPhysicsShape& other) const override;
    [[nodiscard]] int GetHashCode() const override;
    [[nodiscard]] std::string ToString() const override;

private:
    void Build(std::vector<RVector> vertices, std::vector<TriangleVertexIndices> triangles);

    std::vector<RVector> m_vertices;
    std::vector<TriangleVertexIndices> m_triangles;
    std::shared_ptr<Shapes::Shape> m_shape;
};

} // namespace Orvane::Physics
