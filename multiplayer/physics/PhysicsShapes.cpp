/*
 * Carries shape sizes between engine shapes, the network and other shapes of the same class. Each
 * convex shape is reduced to an array of floats by SizesOf and restored by Resize, and the shared
 * template builds writing, reading, copying and comparing on that pair. A mesh keeps its own
 * vertex and triangle lists beside the engine shape, and its constructor, Deserialize and Copy go
 * through Build so that the lists and the shape change together.
 */
#include "multiplayer/physics/PhysicsShapes.h"

#include "framework/core/utils/CryptographyUtils.h"
#include "multiplayer/physics/PhysicsSerializers.h"
#include "multiplayer/physics/shapes/TriangleMeshShape.h"
#include "support/Format.h"

#include <array>

namespace Orvane::Physics {
namespace {

using Rigid::RMath::Hash;
using Utils::CryptographyUtils::HashCombine;

// The sizes of each engine shape, in wire order.
std::array<float, 3> SizesOf(const Shapes::BoxShape& box) {
    // The array order is a contract with the Resize overload for the same shape and with the peer
    // that reads the stream.
    return {box.Size().X, box.Size().Y, box.Size().Z};
}
std::array<float, 1> SizesOf(const Shapes::SphereShape& sphere) {
    return {sphere.Radius()};
}
std::array<float, 2> SizesOf(const Shapes::CapsuleShape& capsule) {
    return {capsule.Length(), capsule.Radius()};
}
std::array<float, 2> SizesOf(const Shapes::CylinderShape& cylinder) {
    return {cylinder.Height(), cylinder.Radius()};
}

// Undoes SizesOf, index by index. Both overloads must be declared above the template methods:
// these lie in an unnamed namespace that argument-dependent lookup does not search, so a later one
// would not be found.
void Resize(Shapes::BoxShape& box, const std::array<float, 3>& sizes) {
    box.SetSize({sizes[0], sizes[1], sizes[2]});
}
void Resize(Shapes::SphereShape& sphere, const std::array<float, 1>& sizes) {
    sphere.SetRadius(sizes[0]);
}
void Resize(Shapes::CapsuleShape& capsule, const std::array<float, 2>& sizes) {
    // Slot 0 is the length and slot 1 the radius, so {2, 0.5} gives length 2 and radius 0.5; two
    // floats swapped here would still compile.
    capsule.SetLength(sizes[0]);
    capsule.SetRadius(sizes[1]);
}
void Resize(Shapes::CylinderShape& cylinder, const std::array<float, 2>& sizes) {
    cylinder.SetHeight(sizes[0]);
    cylinder.SetRadius(sizes[1]);
}

} // namespace

template <class Self, class EngineShape>
void PhysicsConvexShape<Self, EngineShape>::Serialize(IO::IWriter& writer) const {
    for (const float size : SizesOf(*m_shape)) {
        writer.Write(size);
    }
}

template <class Self, class EngineShape>
void PhysicsConvexShape<Self, EngineShape>::Deserialize(IO::IReader& reader) {
    // Starting from the current sizes only fixes the array's type and length, since each slot is
    // overwritten. The engine shape is touched after the last read, so a reader that throws midway
    // leaves it unchanged.
    auto sizes = SizesOf(*m_shape);
    for (float& size : sizes) {
        size = reader.ReadSingle();
    }
    Resize(*m_shape, sizes);
}

template <class Self, class EngineShape>
void PhysicsConvexShape<Self, EngineShape>::Copy(const Support::Object& other) {
    // The cast succeeds only for the same instantiation, so a sphere handed to a box gives null
    // and changes nothing. The sizes move into the existing engine shape, which keeps its
    // identity.
    if (const auto* source = dynamic_cast<const PhysicsConvexShape*>(&other)) {
        Resize(*m_shape, SizesOf(*source->m_shape));
    }
}

template <class Self, class EngineShape>
std::shared_ptr<IPhysicsShape> PhysicsConvexShape<Self, EngineShape>::Clone() const {
    // Self must be default-constructible: the clone is born with default sizes and an engine shape
    // of its own, and Copy then overwrites those sizes.
    auto clone = std::make_shared<Self>();
    clone->Copy(*this);
    return clone;
}

template <class Self, class EngineShape>
bool PhysicsConvexShape<Self, EngineShape>::Equals(const IPhysicsShape& other) const {
    const auto* sibling = dynamic_cast<const PhysicsConvexShape*>(&other);
    // Floats are compared exactly, without tolerance, so a NaN size makes a shape unequal even to
    // itself.
    return sibling != nullptr && SizesOf(*m_shape) == SizesOf(*sibling->m_shape);
}

// The template's method bodies are visible in this source file alone, so each shape class must be
// instantiated here. A new convex shape needs such a line plus its own SizesOf and Resize.
template class PhysicsConvexShape<PhysicsBoxShape, Shapes::BoxShape>;
template class PhysicsConvexShape<PhysicsSphereShape, Shapes::SphereShape>;
template class PhysicsConvexShape<PhysicsCapsuleShape, Shapes::CapsuleShape>;
template class PhysicsConvexShape<PhysicsCylinderShape, Shapes::CylinderShape>;

int PhysicsBoxShape::GetHashCode() const {
    return Engine().Size().GetHashCode();
}

std::string PhysicsBoxShape::ToString() const {
    return Support::Format("[PhysicsBoxShape:{0}]", Engine().Size().ToString());
}

int PhysicsSphereShape::GetHashCode() const {
    return Hash(Engine().Radius());
}

std::string PhysicsSphereShape::ToString() const {
    return Support::Format("[PhysicsSphereShape:{0}]", Engine().Radius());
}

int PhysicsCapsuleShape::GetHashCode() const {
    return HashCombine(Hash(Engine().Length()), Hash(Engine().Radius()));
}

std::string PhysicsCapsuleShape::ToString() const {
    return Support::Format("[PhysicsCapsuleShape:{0} {1}]", Engine().Length(), Engine().Radius());
}

int PhysicsCylinderShape::GetHashCode() const {
    return HashCombine(Hash(Engine().Height()), Hash(Engine().Radius()));
}

std::string PhysicsCylinderShape::ToString() const {
    return Support::Format("[PhysicsCylinderShape:{0} {1}]", Engine().Height(), Engine().Radius());
}

PhysicsMeshShape::PhysicsMeshShape(std::vector<RVector> vertices, std::vector<TriangleVertexIndices> triangles) {
    Build(std::move(vertices), std::move(triangles));
}

// Takes both lists by value, so Copy can pass another mesh's lists, or even its own, without the
// source being altered. Anyone who still holds the previous engine shape keeps that one;
// CollisionShape returns the new one from here on.
void PhysicsMeshShape::Build(std::vector<RVector> vertices, std::vector<TriangleVertexIndices> triangles) {
    // The octree checks the indices, so it comes first: a refused mesh leaves the old one whole.
    m_shape =
        std::make_shared<Shapes::TriangleMeshShape>(std::make_shared<Rigid::Collision::Octree>(vertices, triangles));
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
}

void PhysicsMeshShape::Serialize(IO::IWriter& writer) const {
    IO::SerializeList(RVectorSerializer::Instance, m_vertices, writer);
    IO::SerializeList(TriangleVertexIndicesSerializer::Instance, m_triangles, writer);
}

void PhysicsMeshShape::Deserialize(IO::IReader& reader) {
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated, and the vertices come first in the stream.
    auto vertices = IO::ReadList(RVectorParser::Instance, reader);
    Build(std::move(vertices), IO::ReadList(TriangleVertexIndicesParser::Instance, reader));
}

void PhysicsMeshShape::Copy(const Support::Object& other) {
    if (const auto* source = dynamic_cast<const PhysicsMeshShape*>(&other)) {
        Build(source->m_vertices, source->m_triangles);
    }
}

std::shared_ptr<IPhysicsShape> PhysicsMeshShape::Clone() const {
    return std::make_shared<PhysicsMeshShape>(m_vertices, m_triangles);
}

bool PhysicsMeshShape::Equals(const IPhysicsShape& other) const {
    const auto* mesh = dynamic_cast<const PhysicsMeshShape*>(&other);
    // Lists are compared element by element, so the same surface with its triangles listed in
    // another order is a different mesh.
    return mesh != nullptr && m_triangles == mesh->m_triangles && m_vertices == mesh->m_vertices;
}

int PhysicsMeshShape::GetHashCode() const {
    // Triangles and then vertices are folded into one running value in list order. An empty mesh
    // yields 0.
    int hash = 0;
    for (const auto& [i0, i1, i2] : m_triangles) {
        hash = HashCombine(HashCombine(HashCombine(hash, i0), i1), i2);
    }
    for (const RVector& vertex : m_vertices) {
        hash = HashCombine(hash, vertex.GetHashCode());
    }
    return hash;
}

std::string PhysicsMeshShape::ToString() const {
    // Prints counts, not contents: 4 vertices and 2 triangles give "[PhysicsMeshShape:4 2]".
    return Support::Format("[PhysicsMeshShape:{0} {1}]", m_vertices.size(), m_triangles.size());
}

} // namespace Orvane::Physics
