/*
 * Checks collision detection and the box tree, mostly by comparing them with slow loops over
 * random scenes. The fixture keeps the bodies next to the system they are added to; tests then run
 * Detect and listen to its events, or cast rays. Pair tests stop at the broad phase by vetoing
 * what it reports, while the mesh and ray tests go on to exact contacts. The tree tests use no
 * bodies and keep the true boxes beside the tree, so that its answers can be recomputed by hand.
 */
#include "multiplayer/physics/collision/CollisionSystemPersistentSAP.h"
#include "multiplayer/physics/collision/DynamicTree.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Rigid {
namespace {

using LinearMath::IsNear;
using testing::UnorderedElementsAreArray;

class SweepAndPruneTest : public testing::Test {
protected:
    using Pairs = std::set<std::pair<const IBroadphaseEntity*, const IBroadphaseEntity*>>;

    // The returned reference is to the body, not to the vector's element, so it survives later
    // calls that make the vector grow.
    RigidBody& Add(std::shared_ptr<Shape> shape, const RVector& position) {
        system.AddEntity(*bodies.emplace_back(MakeBody(std::move(shape), position)));
        return *bodies.back();
    }

    // Runs one detection and collects what the broad phase reports. Setting passed to false vetoes
    // the pair, so any CollisionDetected event is a failure here.
    Pairs FoundPairs(bool multiThreaded = false) {
        Pairs pairs;
        const auto watch =
            system.PassedBroadphase.Subscribe([&](IBroadphaseEntity& a, IBroadphaseEntity& b, bool& passed) {
                // Ordering by address makes (a, b) and (b, a) the same key, so the insertion fails
                // if a pair is reported twice. The list form of minmax returns values; the
                // two-argument form would return references to the temporary pointers.
                EXPECT_TRUE(pairs.insert(std::minmax({&a, &b})).second);
                passed = false;
            });
        const auto vetoed = system.CollisionDetected.Subscribe([](const DetectedCollision&) { ADD_FAILURE(); });
        system.Detect(multiThreaded);
        return pairs;
    }

    [[nodiscard]] Pairs BruteForcePairs() const {
        Pairs pairs;
        for (const BodyPtr& a : bodies) {
            for (const BodyPtr& b : bodies) {
                // Comparing addresses skips self-pairs and takes each pair once, in the order
                // FoundPairs uses. With layers 0 to 2, a sum of 1 can only mean layers 0 and 1,
                // the two that do not meet; 1 + 1 and 0 + 2 both give 2 and pass.
                if (a < b && a->LayerIndex() + b->LayerIndex() != 1 && a->BoundingBox().Overlaps(b->BoundingBox())) {
                    pairs.emplace(a.get(), b.get());
                }
            }
        }
        return pairs;
    }

    // Declared before the system, so the bodies are destroyed after it.
    std::vector<BodyPtr> bodies;
    CollisionSystemPersistentSAP system;
    Scatter scatter;
};

class MovingCrowdTest : public SweepAndPruneTest, public testing::WithParamInterface<std::tuple<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(SortedInOrRebuilt, MovingCrowdTest,
                         testing::Combine(testing::Values(250, 251), testing::Bool()));

TEST_P(MovingCrowdTest, HasThePairsOfBruteForce) {
    const auto [count, multiThreaded] = GetParam();
    // Layer 2 meets both others, which do not meet each other.
    system.SetCollisionBetweenLayers(0, 2, true);
    system.SetCollisionBetweenLayers(2, 1, true);
    for (int i = 0; i < count; ++i) {
        // Drawn in a statement of its own because C++ does not fix the order in which arguments
        // are evaluated, and two draws in one call could make the scene differ between compilers.
        const RVector position = scatter.Point(8);
        Add(Cube(scatter.Between(0.5f, 3)), position).SetLayerIndex(i % 3);
    }
    for (int round = 0; round < 8; ++round) {
        const Pairs expected = BruteForcePairs();
        // Keeps the comparison from passing on a nearly empty scene.
        ASSERT_GT(expected.size(), 50);
        ASSERT_EQ(FoundPairs(multiThreaded), expected);

        // The body leaves the system before its slot is overwritten, since the assignment gives up
        // the fixture's pointer to it. The replacement and the small steps below make the next
        // round start from changed bounds.
        system.RemoveEntity(*bodies[round]);
        bodies[round] = MakeBody(Cube(2), scatter.Point(8));
        system.AddEntity(*bodies[round]);
        for (const BodyPtr& body : bodies) {
            body->SetPosition(body->Position() + scatter.Point(0.7f));
        }
    }
}

TEST_F(SweepAndPruneTest, APairIsTestedOnlyWhileOneOfItsBodiesCanMove) {
    Add(Cube(), {0, 0, 0}).SetIsStatic(true);
    RigidBody& other = Add(Cube(), {0, 0.5f, 0});
    EXPECT_EQ(FoundPairs().size(), 1);
    other.SetIsStatic(true);
    EXPECT_EQ(FoundPairs().size(), 0);
    // The pair comes back although the same body was made static just before: being kinematic is
    // enough for it to be tested.
    other.SetIsKinematic(true);
    EXPECT_EQ(FoundPairs().size(), 1);
    other.SetIsActive(false);
    EXPECT_EQ(FoundPairs().size(), 0);
}

TEST_F(SweepAndPruneTest, ABadLayerFailsAndLeavesTheSystemUsable) {
    EXPECT_THROW(system.SetCollisionBetweenLayers(0, -1, true), Support::ArgumentOutOfRangeException);
    Add(Cube(), {0, 0, 0});
    Add(Cube(), {0, 0.5f, 0}).SetLayerIndex(32);
    // The bad index is accepted by SetLayerIndex and noticed during detection. Even in a
    // multithreaded run the exception has to reach the caller, and the next run must find the pair
    // as usual.
    EXPECT_THROW(system.Detect(true), Support::ArgumentOutOfRangeException);
    bodies[1]->SetLayerIndex(0);
    EXPECT_EQ(FoundPairs().size(), 1);
}

TEST_F(SweepAndPruneTest, AMeshIsNamedFirstWithItsTrianglesNormalAndMeetsOtherMeshes) {
    RigidBody& ball = Add(Ball(), {1, 0.4f, -0.5f});
    RigidBody& floor = Add(MeshSquare(8), RVector::Zero);
    std::vector<DetectedCollision> found;
    const auto watch = system.CollisionDetected.Subscribe([&](const DetectedCollision& c) { found.push_back(c); });
    // The ball is passed first, yet the mesh must be reported as body1, with a normal that fits
    // that order.
    system.Detect(ball, floor);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(&found[0].body1, &floor);
    EXPECT_EQ(RVector::Normalize(found[0].normal), RVector::Down);
    EXPECT_NEAR(found[0].penetration, 0.15f, 0.005f);

    RigidBody& patch = Add(MeshSquare(0.5f), {2, 0.06f, -1});
    system.Detect(patch, floor);
    ASSERT_EQ(found.size(), 3);
    // The two flat meshes lie 0.06 apart and still overlap by 0.04, so their margins together add
    // 0.1.
    EXPECT_NEAR(found[2].penetration, 0.04f, 0.005f);
}

TEST_F(SweepAndPruneTest, ARayFindsTheClosestBallThatMaskAndCallbackLetThrough) {
    for (int i = 0; i < 120; ++i) {
        Add(Ball(1), scatter.Point(8)).SetLayerIndex(i % 2);
    }
    const auto isUpper = [](const RigidBody& body) { return body.Position().Y > -2; };
    int hits = 0;
    for (int round = 0; round < 100; ++round) {
        const RVector direction = scatter.Direction();
        // Starting 25 units back puts the origin outside the cloud of balls, so no ray begins
        // inside one.
        const RVector origin = scatter.Point(4) - direction * 25;
        RaycastHit expected{nullptr, {}, 1e9f};
        bool grazes = false;
        for (const BodyPtr& body : bodies) {
            // The product of two vectors is their dot product. A ray passing a unit ball's centre
            // at distance off enters it sqrt(1 - off * off) before the closest point: with along
            // 25 and off 0.6 that is 25 - 0.8 = 24.2. This equals the fraction because the
            // direction has length 1.
            const float along = (body->Position() - origin) * direction;
            const float off = (origin + direction * along - body->Position()).Length();
            // Within 0.02 of a ball's rim, rounding decides between hit and miss, so such rays are
            // not compared.
            grazes = grazes || std::abs(off - 1) < 0.02f;
            if (body->LayerIndex() == 1 && isUpper(*body) && off < 1 &&
                along - std::sqrt(1 - off * off) < expected.fraction) {
                expected = {body.get(), {}, along - std::sqrt(1 - off * off)};
            }
        }
        // Mask 0b10 has bit 1 set and lets through layer 1, the odd-numbered balls; the callback
        // then rejects the low ones.
        const auto hit = system.Raycast(origin, direction, 0b10, [&](const RaycastHit& h) { return isUpper(*h.body); });
        if (!grazes) {
            ASSERT_EQ(hit ? hit->body : nullptr, expected.body);
        }
        if (!grazes && hit) {
            ASSERT_NEAR(hit->fraction, expected.fraction, 0.02f);
            ASSERT_THAT(hit->normal, IsNear(origin + direction * hit->fraction - hit->body->Position(), 0.1f));
            ++hits;
        }
    }
    EXPECT_GT(hits, 20);
}

TEST_F(SweepAndPruneTest, ARayHitsATurnedMeshExactlyWhereItCrossesItsSquare) {
    RigidBody& square = Add(MeshSquare(60), {5, -3, 2});
    square.SetOrientation(scatter.Orientation());
    for (int round = 0; round < 500; ++round) {
        const RVector crossing = LinearMath::RVectorExtensions::ZeroYValue(scatter.Point(40));
        const RVector origin = square.ToWorld(crossing + scatter.Point(10) + RVector(0, 20, 0));
        // The direction is twice the way to the crossing point, so a hit has fraction 0.5. The
        // square reaches 30 from its centre: a crossing at 29 must hit, one at 32 must miss and
        // gives -1, and those within 0.2 of the edge are skipped.
        const auto hit = system.Raycast(square, origin, (square.ToWorld(crossing) - origin) * 2);
        if (const float beyondEdge = RMath::Max(std::abs(crossing.X), std::abs(crossing.Z)) - 30;
            std::abs(beyondEdge) > 0.2f) {
            ASSERT_NEAR(hit ? hit->fraction : -1, beyondEdge < 0 ? 0.5f : -1, 0.005f) << crossing.ToString();
        }
    }
}

/// A tree, and the true box of each of its proxies.
struct Proxies {
    DynamicTree<int> tree;
    std::map<int, RBBox> boxes;

    Proxies(Scatter& scatter, int count) {
        for (int i = 0; i < count; ++i) {
            const RBBox box = scatter.Box(8, 3);
            boxes[tree.AddProxy(box, i)] = box;
        }
    }

    // Brute-force counterpart of a tree query. It tests the fat boxes rather than the true ones,
    // because the tree answers by fat boxes and may rightly return a proxy whose true box lies
    // outside.
    [[nodiscard]] std::vector<int> Where(auto fatBoxMeets) const {
        std::vector<int> ids;
        std::ranges::copy_if(std::views::keys(boxes), std::back_inserter(ids),
                             [&](int id) { return fatBoxMeets(tree.GetFatAABB(id)); });
        return ids;
    }
};

TEST(DynamicTreeTest, QueriesMatchBruteForceWhileProxiesMoveAndLeave) {
    Scatter scatter;
    Proxies all(scatter, 150);
    for (int round = 0; round < 20; ++round) {
        // The id is read from the map, so the tree has to drop the proxy before the map entry
        // goes.
        all.tree.RemoveProxy(all.boxes.begin()->first);
        all.boxes.erase(all.boxes.begin());
        for (auto& [id, box] : all.boxes) {
            const RVector move = scatter.Point(0.3f);
            box = {box.Min + move, box.Max + move};
            all.tree.MoveProxy(id, box, move);
            ASSERT_EQ(all.tree.GetFatAABB(id).Contains(box), RBBox::ContainmentType::Contains);
        }
        ASSERT_TRUE(all.tree.Validate());
        ASSERT_EQ(all.tree.CountLeaves(all.tree.Root()), all.boxes.size());

        const RBBox region = scatter.Box(5, 10);
        const RVector origin = scatter.Point(8), direction = scatter.Direction();
        std::vector<int> inRegion, onRay;
        all.tree.Query(region, inRegion);
        all.tree.Query(origin, direction, onRay);
        EXPECT_THAT(inRegion, UnorderedElementsAreArray(all.Where([&](const RBBox& b) { return b.Overlaps(region); })));
        EXPECT_THAT(onRay, UnorderedElementsAreArray(
                               all.Where([&](const RBBox& b) { return b.RayIntersect(origin, direction); })));
    }
    // 130 leaves remain; without balancing they could form a chain 129 deep.
    EXPECT_LT(all.tree.ComputeHeight(), 30);
}

TEST(DynamicTreeTest, TwoTreesGiveEveryOverlappingPairOnce) {
    Scatter scatter;
    const Proxies mine(scatter, 100), theirs(scatter, 70);
    std::multiset<std::pair<int, int>> expected, found;
    for (const int id : std::views::keys(mine.boxes)) {
        for (const int other : theirs.Where([&](const RBBox& b) { return b.Overlaps(mine.tree.GetFatAABB(id)); })) {
            expected.emplace(id, other);
        }
    }
    std::vector<int> my, other;
    mine.tree.Query(other, my, theirs.tree);
    for (std::size_t i = 0; i < my.size(); ++i) {
        // The two result lists run in parallel, entry i of one belonging to entry i of the other.
        // Multisets keep repeats, so a pair given twice breaks the comparison.
        found.emplace(my[i], other.at(i));
    }
    EXPECT_GT(expected.size(), 10);
    EXPECT_EQ(found, expected);
}

TEST(DynamicTreeTest, AMovedProxyReachesAheadAndThenStaysPut) {
    DynamicTree<std::string> tree(0);
    const int id = tree.AddProxy({RVector::Zero, RVector::One}, "crate");
    EXPECT_TRUE(tree.MoveProxy(id, {{0.5f, 0, 0}, {1.5f, 1, 1}}, {0.5f, 0, 0}));
    // The box now ends at 1.5 and is stretched by twice the displacement: 1.5 + 2 * 0.5 = 2.5. The
    // next move, to 1..2, still fits inside, so the tree leaves the proxy alone and returns false.
    EXPECT_EQ(tree.GetFatAABB(id).Max.X, 2.5f);
    EXPECT_FALSE(tree.MoveProxy(id, {{1, 0, 0}, {2, 1, 1}}, {0.5f, 0, 0}));
    EXPECT_EQ(tree.GetUserData(id), "crate");
    tree.RemoveProxy(id);
    EXPECT_EQ(tree.ComputeHeight(), 0);
}

} // namespace
} // namespace Rigid
