/*
 * Converts host scene objects with colliders, and marker transforms with children, into the
 * fixtures that the multiplayer scene uses, and checks which names, tags, positions and scales
 * survive the conversion.
 */
#include "framework/core/utils/ExportConfiguration.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Raycaster.h"
#include "multiplayer/scene/fixtures/LevelFixtures.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using namespace HostNetworkModelExtensions;

class HostFixturesTest : public ::Testing::HostTest {};

TEST_F(HostFixturesTest, CollidersBelowOneExportGroupShareItsName) {
    auto& group = Host::SceneObject::Create("Arena");
    group.AddComponent<Exporter::SceneExporterGroup>();
    // The scaled parent tells local from world values. The wall keeps its local scale of (2, 1, 1)
    // where an inherited one would be (6, 3, 3), while its position stays the world x of 1 and not
    // the local 1/3.
    group.GetTransform().SetLocalScale({3, 3, 3});
    auto& wall = Host::SceneObject::Create("Wall", &group.GetTransform());
    wall.GetTransform().SetPosition({1, 0, 0});
    wall.GetTransform().SetLocalScale({2, 1, 1});
    wall.AddComponent<Exporter::ExportConfiguration>().Tags.Add("wall");
    auto& box = wall.AddComponent<Host::BoxCollider>();
    auto& loose = Host::SceneObject::Create("Rock");
    auto& sphere = loose.AddComponent<Host::SphereCollider>();

    const auto fixture = ToMultiplayer(box);
    EXPECT_EQ(fixture->Id, "Arena");
    EXPECT_TRUE(fixture->TagValues.Contains("wall"));
    EXPECT_EQ(fixture->Transform.Scale, RVector(2, 1, 1));
    EXPECT_NEAR(fixture->Transform.Position.X, 1, 1e-5);
    EXPECT_NE(dynamic_cast<Physics::PhysicsBoxShape*>(fixture->Shape.get()), nullptr);
    // The rock has no export group above it, so it falls back on its own object's name, and
    // without an ExportConfiguration its tag set is empty.
    EXPECT_EQ(ToMultiplayer(sphere)->Id, "Rock");
    EXPECT_EQ(ToMultiplayer(sphere)->TagValues.Count(), 0);
}

TEST_F(HostFixturesTest, AMarkerTakesItsDirectChildrenOnly) {
    auto& marker = Host::SceneObject::Create("Spawn");
    auto& child = Host::SceneObject::Create("A", &marker.GetTransform());
    child.GetTransform().SetPosition({0, 0, 2});
    // B is a grandchild of the marker, so a recursive walk would return two children instead of
    // one.
    Host::SceneObject::Create("B", &child.GetTransform());
    const auto fixture = ToMultiplayerSceneTransform(marker.GetTransform());
    ASSERT_EQ(fixture->Children->size(), 1u);
    EXPECT_NEAR(fixture->Children->front().Position.Z, 2, 1e-5);
}

} // namespace
} // namespace Orvane::Multiplayer
