/*
 * Parses a shape, writes it back to compare the bytes, simulates it and then parses four diffs.
 * One reader runs through all of it, so each parse starts where the one before stopped, and the
 * first refusal ends the run.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/physics/PhysicsSerializers.h"
#include "multiplayer/physics/PhysicsShapeSerializer.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <algorithm>
#include <cstdlib>

using namespace Orvane;
using namespace Orvane::Physics;

namespace {

/// Whatever sizes a peer sends, simulating them must be safe.
void Simulate(const IPhysicsShape& shape) {
    Rigid::PhysicsScene scene;
    scene.Add(shape.CollisionShape(), RVector::Zero);
    // Starts just above the origin, where the shape lies, so that the steps can bring the two into
    // contact.
    scene.Add(Rigid::Cube(), {0, 0.6f, 0});
    scene.RunFor(3 * scene.kStep);
    (void)scene.world.GetCollisionSystem().Raycast({0, 5, 0}, {0, -10, 0}, -1);
}

} // namespace

/// A typed shape, and then a diff of each other value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IO::SystemBinaryReader reader(IO::Bytes(data, data + size));
    try {
        const auto shape = PhysicsShapeParser::Instance().Parse(reader);
        const IO::Bytes written =
            IO::WrittenBytes([&](IO::IWriter& w) { PhysicsShapeSerializer::Instance().Serialize(*shape, w); });
        // The written bytes must be the beginning of the input, which may go on with the diffs.
        // The size is tested first, or std::equal could read past the end of data.
        if (written.size() > size || !std::equal(written.begin(), written.end(), data)) {
            std::abort();
        }
        Simulate(*shape);
        IO::ParseDiff(RayParser::Instance, {}, reader);
        IO::ParseDiff(RMatrixParser::Instance, {}, reader);
        IO::ParseDiff(RQuaternionShortParser::Instance, {}, reader);
        IO::ParseDiff(TriangleVertexIndicesParser::Instance, {}, reader);
    } catch (const Support::Exception&) {
        // Refusing the bytes is the right answer.
    }
    return 0;
}
