/*
 * Pins down the bytes that physics values and shapes are sent as, and checks that parsing gives
 * the values back. Wire writes the expected bytes by hand, ExpectFullForm checks a whole value in
 * both directions, and SendDiff does so for a change against an earlier value that both sides
 * know. The shape tests also cover cloning, equality, copying and the refusal of malformed input.
 */
#include "multiplayer/physics/PhysicsSerializers.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/physics/PhysicsShapeSerializer.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"

#include <gtest/gtest.h>

namespace Orvane::Physics {
namespace {

using IO::Bytes;

template <class... Values>
Bytes Wire(Values... values) {
    // The fold over the comma operator writes from left to right, and the type of each argument
    // decides its encoding. In a call, 3 and 3.f therefore give different bytes, and a single byte
    // has to be wrapped in Byte.
    return IO::WrittenBytes([&](IO::IWriter& writer) { (writer.Write(values), ...); });
}

constexpr std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

template <class Value>
void ExpectFullForm(const Value& value, const Bytes& bytes) {
    EXPECT_EQ(IO::WrittenBytes([&](IO::IWriter& w) { FieldSerializer<Value>::Instance.Serialize(value, w); }), bytes);
    IO::SystemBinaryReader reader(bytes);
    EXPECT_EQ(FieldParser<Value>::Instance.Parse(reader), value);
}

/// Checks the bytes of the diff, and gives what a peer makes of them.
template <FloatForm Floats = FloatForm::Full, class Value>
Value SendDiff(const Value& now, const Value& before, const Bytes& bytes) {
    EXPECT_EQ(IO::WrittenBytes(
                  [&](IO::IWriter& w) { IO::SerializeDiff(FieldSerializer<Value, Floats>::Instance, now, before, w); }),
              bytes);
    IO::SystemBinaryReader reader(bytes);
    // The parser starts from the same earlier value as the serializer, since fields missing from
    // the bytes are taken from there.
    return IO::ParseDiff(FieldParser<Value, Floats>::Instance, before, reader);
}

TEST(PhysicsSerializersTest, FullFormsListTheFieldsInOrder) {
    ExpectFullForm(RQuaternion{1, 2, 3, 4}, Wire(1.f, 2.f, 3.f, 4.f));
    ExpectFullForm(RMatrix{1, 2, 3, 4, 5, 6, 7, 8, 9}, Wire(1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f));
    // The ray holds its direction at unit length, so (0, 0, 5) is written as (0, 0, 1).
    ExpectFullForm(Ray({1, 2, 3}, {0, 0, 5}, 7), Wire(1.f, 2.f, 3.f, 0.f, 0.f, 1.f, 7));
    ExpectFullForm(TriangleVertexIndices{4, 5, 6}, Wire(4, 5, 6));

    IO::SystemBinaryReader longDirection(Wire(0.f, 0.f, 0.f, 0.f, 0.f, 5.f, 1));
    // A peer may send a direction of another length, and parsing has to normalize it too.
    EXPECT_EQ(RayParser::Instance.Parse(longDirection).Direction(), RVector::Forward);
}

TEST(PhysicsSerializersTest, DiffsCarryOnlyWhatChanged) {
    // The leading byte has one bit per field, the lowest for X, so 0b100 announces Z alone. X
    // changed by too little to be sent and keeps the old 0.
    EXPECT_EQ(SendDiff(RVector(1e-5f, 2, 9), RVector(0, 2, 3), Wire(Byte(0b100), 9.f)), RVector(0, 2, 9));
    EXPECT_EQ(SendDiff(TriangleVertexIndices{1, 8, 3}, {1, 2, 3}, Wire(Byte(0b010), 8)).I1, 8);

    const Ray ray({1, 2, 3}, {1, 2, 3}, 1);
    Ray moved = ray;
    moved.Origin.X = 5;
    moved.LayerMask = 6;
    // Masks nest: 0b101 marks the origin and the layer mask, and the origin then brings its own
    // mask, 0b001 for X, before its value.
    EXPECT_EQ(SendDiff(moved, ray, Wire(Byte(0b101), Byte(0b001), 5.f, 6)), moved);

    // The first row changes too little for any of its components to be sent.
    const RMatrix nudged{1, 1e-6f, 0, 0, 1, 0, 0, 7, 1};
    // The outer mask marks rows one and three as changed. Row one follows with an empty mask of
    // its own, so the receiver keeps the identity's 0 where the sender has 1e-6.
    EXPECT_EQ(SendDiff(nudged, RMatrix::Identity, Wire(Byte(0b101), Byte(0), Byte(0b010), 7.f)),
              (RMatrix{1, 0, 0, 0, 1, 0, 0, 7, 1}));
}

TEST(PhysicsSerializersTest, ShortFormsRoundToSixtyFourths) {
    const Bytes bytes = IO::WrittenBytes([](IO::IWriter& writer) {
        writer.Write(Byte(0b1000));
        writer.WriteShortFloat(0.3f);
    });
    // 0.3 times 64 is 19.2, so 19 is sent and the peer reads 19/64, or 0.296875.
    EXPECT_EQ(SendDiff<FloatForm::Short>(RQuaternion{0, 0, 0, 0.3f}, RQuaternion::Identity, bytes).W, 19.f / 64);
}

std::shared_ptr<IPhysicsShape> ParseShape(Bytes bytes) {
    IO::SystemBinaryReader reader(std::move(bytes));
    return PhysicsShapeParser::Instance().Parse(reader);
}

TEST(PhysicsShapesTest, EachShapeTravelsBehindItsCodeAndEqualsOnlyItsLike) {
    // The first byte names the class and the fields follow; a mesh puts a count before its
    // vertices and another before its triangles. The first sphere is spelled out as raw bytes,
    // which fixes the byte order: 2.0f is 0x40000000 with the low byte first.
    const struct {
        std::shared_ptr<IPhysicsShape> shape;
        Bytes bytes;
        std::string text;
    } cases[] = {
        {std::make_shared<PhysicsBoxShape>(RVector(1, 2, 3)), Wire(Byte(1), 1.f, 2.f, 3.f),
         "[PhysicsBoxShape:X=1 Y=2 Z=3]"},
        {std::make_shared<PhysicsSphereShape>(2), {2, 0, 0, 0, 0x40}, "[PhysicsSphereShape:2]"},
        {std::make_shared<PhysicsSphereShape>(), Wire(Byte(2), 0.5f), "[PhysicsSphereShape:0.5]"},
        {std::make_shared<PhysicsCapsuleShape>(3, 1), Wire(Byte(3), 3.f, 1.f), "[PhysicsCapsuleShape:3 1]"},
        {std::make_shared<PhysicsCylinderShape>(3, 1), Wire(Byte(4), 3.f, 1.f), "[PhysicsCylinderShape:3 1]"},
        {std::make_shared<PhysicsMeshShape>(), Wire(Byte(5), 0, 0), "[PhysicsMeshShape:0 0]"},
        {std::make_shared<PhysicsMeshShape>(std::vector<RVector>{{1, 2, 3}, {4, 5, 6}},
                                            std::vector<TriangleVertexIndices>{{0, 1, 1}}),
         Wire(Byte(5), 2, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 1, 0, 1, 1), "[PhysicsMeshShape:2 1]"},
    };
    for (const auto& [shape, bytes, text] : cases) {
        EXPECT_EQ(IO::WrittenBytes([&](IO::IWriter& w) { PhysicsShapeSerializer::Instance().Serialize(*shape, w); }),
                  bytes);
        const auto clone = ParseShape(bytes)->Clone();
        EXPECT_EQ(clone->ToString(), text);
        EXPECT_EQ(clone->GetHashCode(), shape->GetHashCode());
        for (const auto& other : cases) {
            // Shapes are compared by value on the left and by address on the right, so a clone may
            // equal just the row it came from. The capsule and the cylinder with the same numbers
            // must differ by class.
            EXPECT_EQ(*clone == *other.shape, other.shape == shape) << text << " and " << other.text;
        }
    }
}

TEST(PhysicsShapesTest, CopyResizesAConvexShapeInPlaceAndIgnoresOtherClasses) {
    PhysicsBoxShape box;
    // Fetched before the copies, so the new mass can appear here only if Copy changes this very
    // object instead of replacing it.
    const auto engineShape = box.CollisionShape();
    box.Copy(PhysicsSphereShape(9));
    EXPECT_EQ(engineShape->Mass(), 1);
    box.Copy(PhysicsBoxShape(RVector(2)));
    EXPECT_EQ(engineShape->Mass(), 8);
}

TEST(PhysicsShapesTest, BadBytesAreRefused) {
    // In order: an unknown code, a box cut short, a negative count, a count far beyond the data,
    // an index past the single vertex and a negative index. The huge count must end in a
    // Support::Exception too, not in a failed allocation.
    const Bytes cases[] = {
        Wire(Byte(6)),
        Wire(Byte(1), 1.f, 2.f),
        Wire(Byte(5), -1, 0),
        Wire(Byte(5), 0x7fffffff, 0),
        Wire(Byte(5), 1, 0.f, 0.f, 0.f, 1, 0, 0, 1),
        Wire(Byte(5), 1, 0.f, 0.f, 0.f, 1, -1, 0, 0),
    };
    for (const Bytes& bytes : cases) {
        EXPECT_THROW(ParseShape(bytes), Support::Exception) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace Orvane::Physics
