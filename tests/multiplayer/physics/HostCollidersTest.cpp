/*
 * Checks that colliders turn into the right physics shapes, whether built in code or loaded from
 * content, and that capsule and mesh colliders answer the host's own rays. The fixture's object is
 * scaled by 2, which tells apart the conversions that apply the scale from those that ignore it.
 */
#include "multiplayer/physics/HostColliders.h"

#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/physics/PhysicsShapes.h"
#include "multiplayer/physics/Types.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Physics {
namespace {

using PhysicsModelExtensions::ToPhysics;

class ColliderTest : public Testing::HostTest {
protected:
    ColliderTest() { object.GetTransform().SetLocalScale({2, 2, 2}); }

    MeshCollider& AddTriangle() {
        auto& mesh = object.AddComponent<MeshCollider>();
        mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        mesh.indices = {0, 1, 2};
        return mesh;
    }

    Host::SceneObject& object = Host::SceneObject::Create();
};

TEST_F(ColliderTest, BecomeShapesOfWhichOnlyTheMeshIsScaled) {
    auto& box = object.AddComponent<Host::BoxCollider>();
    box.size = {1, 2, 3};
    EXPECT_TRUE(*ToPhysics(box) == PhysicsBoxShape({1, 2, 3}));
    EXPECT_TRUE(*ToPhysics(object.AddComponent<Host::SphereCollider>()) == PhysicsSphereShape(0.5f));
    // The shape takes the length of the straight part, without the caps. The Rock capsule below
    // shows the sum: height 5 less two radii of 1 gives 3.
    EXPECT_TRUE(*ToPhysics(object.AddComponent<CapsuleCollider>()) == PhysicsCapsuleShape(1, 0.5f));
    // The corners are doubled by the object's scale, and the triangle's winding is reversed from
    // 0, 1, 2 to 2, 1, 0.
    EXPECT_TRUE(*ToPhysics(AddTriangle()) == PhysicsMeshShape({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {{2, 1, 0}}));

    struct OtherCollider : Host::Collider {
        std::optional<Host::RaycastHit> Intersect(const Host::Ray&) const override { return std::nullopt; }
    };
    EXPECT_THROW((void)ToPhysics(object.AddComponent<OtherCollider>()), Support::InvalidOperationException);
}

TEST_F(ColliderTest, ContentCanNameACapsuleAndAMesh) {
    // Registration comes before loading, since the template names its components by type.
    RegisterPhysicsTypes(Host::GetTypes());
    WriteContent("Rock", R"({"$type": "Template", "components": {
        "CapsuleCollider": {"height": 5, "radius": 1},
        "MeshCollider": {"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2]}}})");
    const Host::SceneObject& rock = Host::Instantiate(*Host::GetResources().LoadTemplate("Rock"));
    EXPECT_TRUE(*ToPhysics(*rock.GetComponent<CapsuleCollider>()) == PhysicsCapsuleShape(3, 1));
    EXPECT_TRUE(*ToPhysics(*rock.GetComponent<MeshCollider>()) ==
                PhysicsMeshShape({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{2, 1, 0}}));
}

TEST_F(ColliderTest, CapsuleAndMeshAnswerTheHostsRays) {
    const auto downFrom = [](float x, float z) { return Host::Ray{{x, 5, z}, {0, -1, 0}}; };
    auto& capsule = object.AddComponent<CapsuleCollider>();
    // Unlike the converted shape, the ray test applies the scale: the top is at height 2, so a ray
    // from 5 travels 3, and the radius is 1, so x = 1.1 misses.
    EXPECT_NEAR(capsule.Raycast(downFrom(0, 0), 9).value().distance, 3, 0.01f);
    EXPECT_FALSE(capsule.Raycast(downFrom(1.1f, 0), 9));
    MeshCollider& mesh = AddTriangle();
    // The scaled triangle ends at the line x + z = 2: 0.9 + 0.9 lies inside it, 1.1 + 1.1 outside.
    EXPECT_NEAR(mesh.Raycast(downFrom(0.9f, 0.9f), 9).value().distance, 5, 1e-4f);
    EXPECT_FALSE(mesh.Raycast(downFrom(1.1f, 1.1f), 9));
}

} // namespace
} // namespace Orvane::Physics
