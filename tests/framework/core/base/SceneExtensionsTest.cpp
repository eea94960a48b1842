/*
 * Exercises the helpers for scene objects, transforms, cameras, rectangles, exported tags and
 * plain sequences. Most tests share a small tree built by the fixture, and change its activity,
 * components or placement before querying it. The sequence test needs no scene at all.
 */
#include "framework/core/base/IEnumerableExtensions.h"
#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/base/TransformExtension.h"
#include "framework/core/base/UiExtensions.h"
#include "framework/core/utils/ExportConfiguration.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/ui/Canvas.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gmock/gmock.h>

namespace Orvane::Base {
namespace {

using Host::SceneObject;
using Host::Vector3;
using testing::ElementsAre;

// Works for vectors of two or three components, since glm::distance takes either, and allows for
// rounding in the angle and projection maths.
MATCHER_P(IsNear, expected, "") {
    return glm::distance(arg, expected) < 0.01f;
}

struct Marker : Host::Component {};
// A second component type that the searches for Marker must pass over.
struct Bystander : Host::Component {};

// The tree is A with the children B and C, and B has a C of its own. Two objects of the same name
// at different depths let a test tell depth-first order from breadth-first. Each member is built
// from an earlier one, so their order matters.
class SceneExtensionsTest : public Testing::FrameworkTest {
protected:
    SceneObject& root = SceneObject::Create("A");
    SceneObject& hidden = SceneObject::Create("B", &root.GetTransform());
    SceneObject& leaf = SceneObject::Create("C", &hidden.GetTransform());
    SceneObject& twin = SceneObject::Create("C", &root.GetTransform());
};

TEST_F(SceneExtensionsTest, SearchesGoDepthFirstThroughInactiveObjects) {
    hidden.SetActive(false);
    Marker* onRoot = &root.AddComponent<Marker>();
    Marker* onLeaf = &leaf.AddComponent<Marker>();
    root.AddComponent<Bystander>();

    std::vector<SceneObject*> named;
    GetChildrenRecursive(root, "C", named);
    EXPECT_THAT(Select(named, [](SceneObject* each) { return GetFullPath(*each); }), ElementsAre("/A/B/C", "/A/C"));

    std::vector<Marker*> markers;
    // Both searches append to the same vector, so it holds root and leaf from the way down,
    // followed by leaf and root from the way up.
    GetObjectsOfTypeRecursiveDown(root, markers);
    GetObjectsOfTypeRecursiveUp(leaf, markers);
    EXPECT_THAT(markers, ElementsAre(onRoot, onLeaf, onLeaf, onRoot));
    EXPECT_EQ(GetObjectOfTypeRecursiveDown<Marker>(hidden), onLeaf);
    EXPECT_EQ(GetChildComponent<Marker>(root, "B/C"), onLeaf);
    EXPECT_EQ(GetParentWithComponent<Marker>(hidden), &root);
    // This search skips the leaf, which sits under an inactive parent, and lists the marker of the
    // root twice.
    EXPECT_THAT(FindObjectsOfInterface<Marker>(), ElementsAre(onRoot, onRoot));
    // The deeper C is returned although the root has a direct child of that name, because the
    // search is depth-first. D does not exist yet, so it is created under the root.
    EXPECT_EQ(&FindOrCreateChildSceneObject(root, "C"), &leaf);
    EXPECT_EQ(FindOrCreateChildSceneObject(root, "D").Parent(), &root);
}

TEST_F(SceneExtensionsTest, InactiveChildrenAreRemovedOnlyOnRequest) {
    hidden.SetActive(false);
    // By default only the active child, twin, goes; the inactive B stays together with its own
    // child. Frames are run before each check so that the removal has taken effect.
    RemoveChildren(root);
    RunFrames();
    EXPECT_THAT(SelfAndDescendants(root), ElementsAre(&root, &hidden, &leaf));
    RemoveChildren(root, Host::Inactive::Include);
    RunFrames();
    EXPECT_THAT(SelfAndDescendants(root), ElementsAre(&root));
    EXPECT_THROW(NukeItFromOrbit(root), Support::InvalidOperationException);
}

TEST_F(SceneExtensionsTest, PlacesAndAims) {
    SetPositionX(root.GetTransform(), 10);
    SceneObject& guest = SceneObject::Create();
    SetLocalPositionZ(guest.GetTransform(), 2);
    // The guest keeps its local position under the new parent, so x = 10 of the root and z = 2 of
    // its own add up to (10, 0, 2).
    Host::Transform& transform = AddAsChildRelative(root, guest).GetTransform();
    EXPECT_THAT(transform.Position(), IsNear(Vector3(10, 0, 2)));

    // The target lies 5 units along x from the transform, and its height of 3 is ignored, which
    // gives a yaw of 90 degrees. Turning by a fraction of 0.5 then stops at 45.
    EXPECT_NEAR(GetYAngleToPoint(transform, {15, 3, 2}), 90, 0.01f);
    RotateYToPoint(transform, {15, 3, 2}, 0.5f);
    SetRotationZ(transform, 30);
    EXPECT_THAT(transform.LocalEulerAngles(), IsNear(Vector3(0, 45, 30)));

    // The touch moved 8 units in two sixtieths of a second, which is 4 for a frame of one
    // sixtieth.
    const Host::Touch touch{.deltaPosition = {8, 0}, .deltaTime = 2.0f / 60};
    EXPECT_THAT(NormalizedDeltaPosition(touch), IsNear(Host::Vector2(4, 0)));
}

TEST_F(SceneExtensionsTest, ScreenPointsLandOnTheGround) {
    auto& camera = root.AddComponent<Host::Camera>();
    camera.orthographic = false;
    camera.fieldOfView = 90;
    root.GetTransform().SetPosition({0, 10, 0});
    // The camera still looks level, so the ray through the centre never meets the ground and the
    // result is the zero vector.
    EXPECT_EQ(WorldPosFromScreenPos(camera, Host::GetScreen().Size() / 2.0f), Vector3(0)) << "parallel to the ground";

    // Now the camera looks straight down from a height of 10. Half of its 90 degree view is 45,
    // whose tangent is 1, so the view reaches 10 units along z and 10 times the aspect along x.
    SetRotationX(root.GetTransform(), 90);
    const Vector3 corner(10 * camera.Aspect(), 0, 10);
    EXPECT_THAT(WorldPosFromScreenNormalized(camera, {1, 1}), IsNear(corner));
    EXPECT_THAT(WorldPosFromScreenPos(camera, Host::GetScreen().Size()), IsNear(corner));
}

TEST_F(SceneExtensionsTest, RectanglesAreMeasuredOnTheScreen) {
    Host::RectTransform& box = Host::RectTransform::CreateObject("Box");
    SetPivotAndAnchors(box, {0, 0});
    box.SetPosition({10, 20, 0});
    // With the pivot in the lower left corner at (10, 20), a centre of (60, 70) means a box of 100
    // by 100. Its top edge is at 120, inside the first bounds but above the second, which end at
    // 100.
    EXPECT_THAT(GetWorldCenterPoint(box), IsNear(Vector3(60, 70, 0)));
    EXPECT_FALSE(IsOutOfBounds(box, nullptr, {0, 0, 200, 200}));
    EXPECT_TRUE(IsOutOfBounds(box, nullptr, {0, 0, 200, 100}));

    root.SetTag("MainCamera");
    Host::Camera* main = &root.AddComponent<Host::Camera>();
    Host::Camera* own = &twin.AddComponent<Host::Camera>();
    auto& canvas = box.Owner().AddComponent<Host::Canvas>();
    canvas.SetWorldCamera(own);
    using enum Host::RenderMode;
    // The canvas's own camera counts only in Camera mode. World mode gives the one tagged as main
    // even though another is set, and Overlay needs none.
    for (const auto& [mode, expected] : {std::pair{Camera, own}, {World, main}, {Overlay, nullptr}}) {
        canvas.SetRenderMode(mode);
        EXPECT_EQ(GetCamera(canvas), expected);
    }
}

TEST_F(SceneExtensionsTest, ExportedObjectsAreFoundByAnyOfTheirTags) {
    using Exporter::ExportConfiguration;
    WriteContent("Scenes/Arena", R"({"$type": "Scene", "children": {
        "Wall": {"components": {"ExportConfiguration": {"tags": ["solid", "tall"]}}},
        "Tree": {"components": {"ExportConfiguration": {"tags": ["decor"]}}},
        "Sky": {}}})");
    Host::GetWorld().LoadScene("Arena");

    // One shared tag is enough: the wall matches through "tall", though nothing carries "wet". An
    // object without the configuration has null for its tags.
    EXPECT_THAT(ExportConfiguration::FindObjectsOfType<Host::Transform>({"tall", "wet"}),
                ElementsAre(&Host::GetWorld().Find("Wall")->GetTransform()));
    EXPECT_EQ(Exporter::GetExportTags(Host::GetWorld().Find("Sky")->GetTransform()), nullptr);
}

TEST(SequenceExtensionsTest, EmptySequencesGiveDefaultsOrThrow) {
    const std::vector<int> none, some{8, 3, 1};
    // The fold starts from the first element and goes left to right: 8 - 3 - 1 = 4. With no first
    // element there is nothing to start from, so an empty sequence throws, whereas First returns a
    // default.
    EXPECT_EQ(Aggregate(some, std::minus()), 4);
    EXPECT_THROW(std::ignore = Aggregate(none, std::minus()), Support::InvalidOperationException);
    EXPECT_EQ(ElementAt(ToList(some), 2), 1);
    EXPECT_THROW(std::ignore = ElementAt(some, 3), Support::ArgumentOutOfRangeException);
    EXPECT_EQ(First(none), 0);
    EXPECT_EQ((RangeInt{5, 0}.Last()), 0);
    // The last value is start + length - 1, here 5 + 3 - 1 = 7, but an empty range gives 0.
    EXPECT_EQ((RangeInt{5, 3}.Last()), 7);
    // When the lower bound exceeds the upper one, the lower bound wins.
    EXPECT_EQ(Clamp(1, 4, 2), 4);
}

} // namespace
} // namespace Orvane::Base
