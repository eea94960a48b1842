/*
 * Pins the byte layout of serialized fixed-point values, their way back through the parsers, and
 * the conversion to and from the host's float types.
 */
#include "multiplayer/fixedmath/Fix64Serializers.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/fixedmath/PhysicsModelExtensions.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"

#include <gtest/gtest.h>

namespace Orvane::FixedMath {
namespace {

template <class Value>
IO::Bytes BytesOf(const Value& value) {
    return IO::WrittenBytes([&](IO::IWriter& writer) { RawSerializer<Value>::Instance.Serialize(value, writer); });
}

TEST(Fix64SerializersTest, ComponentsTravelInOrderAsRawBits) {
    // Minus one is raw -2^32, whose low four bytes are zero and come first.
    EXPECT_EQ(BytesOf(-Fix64::One), (IO::Bytes{0, 0, 0, 0, 255, 255, 255, 255}));
    const IO::Bytes bytes = BytesOf(Fix64Quaternion{1, 2, 3, 4});
    ASSERT_EQ(bytes.size(), 32);
    // Each component takes eight bytes, low byte first, so its whole part starts at the fifth:
    // offsets 4, 12, 20 and 28.
    EXPECT_EQ((IO::Bytes{bytes[4], bytes[12], bytes[20], bytes[28]}), (IO::Bytes{1, 2, 3, 4}));
    EXPECT_EQ(BytesOf(Fix64Vector(1, 2, 3)), IO::Bytes(bytes.begin(), bytes.begin() + 24));
}

TEST(Fix64SerializersTest, ExtremesComeBackUnchangedAndATruncatedValueFails) {
    const Fix64Vector extremes(Fix64::MinValue, Fix64::MaxValue, Fix64::FromRaw(1));
    IO::SystemBinaryReader whole(BytesOf(extremes));
    EXPECT_EQ(Fix64VectorParser::Instance.Parse(whole), extremes);
    IO::SystemBinaryReader tooShort(BytesOf(extremes));
    // A vector's 24 bytes run out before the quaternion's fourth component.
    EXPECT_THROW(Fix64QuaternionParser::Instance.Parse(tooShort), Support::EndOfStreamException);
}

TEST(Fix64ConversionTest, GoesThroughSinglePrecision) {
    using namespace PhysicsModelExtensions;
    // The float nearest 0.1 lies slightly above it, hence 429496736 where 0.1 * 2^32 is about
    // 429496730.
    EXPECT_EQ(ToFix(Host::Vector3(0.1f, 2, 3)), Fix64Vector(Fix64::FromRaw(429496736), 2, 3));
    EXPECT_EQ(ToHost(Fix64Vector(Fix64::FromRaw(1), 2, 3)), Host::Vector3(2.3283064e-10f, 2, 3));
    EXPECT_EQ(ToHost(Fix64Quaternion{1, 2, 3, 4}).w, 4);
    EXPECT_EQ(ToFix(ToHost(Fix64Quaternion{1, 2, 3, 4})), (Fix64Quaternion{1, 2, 3, 4}));
}

} // namespace
} // namespace Orvane::FixedMath
