/*
 * Exercises view nodes on a small board together with the object pool that nodes made from a
 * template come from. Nodes are added, altered, disposed and asked for again, and the checks look
 * at both the node and the engine objects beneath it, because the two can differ for a while. A
 * second Load brings the next board, which idle views may outlive. Fades move on with Step, so the
 * number and place of those calls matter.
 */
#include "engine/view/ViewTransform.h"

#include "engine/view/ObjectPool.h"
#include "host/render/SpriteRenderer.h"
#include "tests/fixtures/engine/ViewTest.h"

#include <gmock/gmock.h>

namespace Vesk::View {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
namespace ObjectPool = Pooling::ObjectPool;

class ViewTransformTest : public Testing::ViewTest {
protected:
    // The initializer of gem runs before this body, so the template exists before the board is
    // loaded.
    ViewTransformTest() { Load({"."}); }

    // The result of GetComponent is dereferenced unchecked, so the node's template must have a
    // SpriteRenderer.
    static Host::SpriteRenderer& SpriteOf(const ViewRef& node) { return *node->GetComponent<Host::SpriteRenderer>(); }
    // Asked of view at each call, so after another Load it gives the board in place by then.
    ViewRef Root() const { return view->GetBoard(); }

    const Host::SceneObject* gem = Template("Gem", Square(1, 2));
};

TEST_F(ViewTransformTest, OrdersAddUpAndReachTheRenderersOfASubtreeWhenItIsReparented) {
    const ViewRef parent = Root()->AddChild();
    const ViewRef child = parent->AddChild(gem);
    const ViewRef grandchild = child->AddChild(gem);
    // 2 from the child and 2 from the grandchild; the parent, made without a template, adds
    // nothing.
    EXPECT_EQ(SpriteOf(grandchild).sortingOrder, 4);

    parent->SetSortingOrder(10);
    EXPECT_EQ(grandchild->SortingOrder(), 14);
    // The node reports the new sum at once, 10 + 2 + 2, but renderers further down keep their old
    // order until the reparenting below passes it on.
    EXPECT_EQ(SpriteOf(grandchild).sortingOrder, 4);

    const ViewRef elsewhere = Root()->AddChild();
    elsewhere->SetSortingOrder(100);
    elsewhere->SetLocalPosition({3, 0, 0});
    parent->SetParent(elsewhere);
    EXPECT_EQ(SpriteOf(grandchild).sortingOrder, 114);
    // The new parent stands at x = 3, so a zero here shows that SetParent keeps the world
    // position, not the local one.
    EXPECT_EQ(grandchild->Position(), Host::Vector3());
}

TEST_F(ViewTransformTest, AFadeEndsOnItsTarget) {
    const ViewRef node = Root()->AddChild(gem);
    std::vector<float> alphas;
    // The alpha is read before each Step, so the list starts with the untouched 1 and lacks the
    // final 0, which is checked separately.
    for (const auto fade = Start(node->Fade(0, true, true, {}, 1)); !fade->IsDone(); Step()) {
        alphas.push_back(SpriteOf(node).color.a);
    }

    EXPECT_THAT(alphas, ElementsAre(1, 0.75f, 0.5f, 0.25f));
    EXPECT_EQ(SpriteOf(node).color.a, 0);
    EXPECT_FALSE(node->IsActive());
}

TEST_F(ViewTransformTest, AFadeGoesOnInAnotherCellButDoesNotFollowItsViewToTheNextOwner) {
    const ViewRef moved = Root()->AddChild(gem);
    const ViewRef returned = Root()->AddChild(gem);
    const ViewRef part = returned->AddChild(gem);
    for (const ViewRef& node : {moved, returned, part}) {
        Start(node->Fade(0, false, false, {}, 1));
    }
    Step();

    moved->SetParent(Root()->AddChild());
    returned->Dispose();
    // Unless the pool hands out the same node again, the alpha checks on it would prove nothing.
    ASSERT_EQ(Root()->AddChild(gem), returned);
    // The same fade took four steps in the test above, so one that still ran would have reached 0
    // by now.
    for (int frame = 0; frame < 5; ++frame) {
        Step();
    }

    EXPECT_EQ(SpriteOf(moved).color.a, 0);
    EXPECT_EQ(SpriteOf(returned).color.a, 1);
    EXPECT_EQ(SpriteOf(part).color.a, 1);
}

TEST_F(ViewTransformTest, ADestroyedNodeAnswersWithWhatItLastKnew) {
    // Keeps the node object alive, so that it can be questioned after its scene object is gone.
    const auto node = Support::Shared(Root()->AddChild(gem).Get());
    node->SetLocalPosition({1, 2, 0});
    int disposals = 0;
    const auto watch = node->Disposed.Subscribe([&] { ++disposals; });

    Host::DestroyImmediate(node->GetSceneObject());
    Step();
    // Destruction and this call together may fire Disposed just once.
    node->Dispose();

    EXPECT_EQ(node->Position(), Host::Vector3(1, 2, 0));
    EXPECT_EQ(node->Name(), "");
    EXPECT_FALSE(node->GetChild(0));
    EXPECT_EQ(disposals, 1);
}

TEST_F(ViewTransformTest, ADisposedViewComesBackAsItFirstWas) {
    const auto* nested =
        Template("Nested", Square(2) + R"(, "children": {"Inner": {"position": [1, 0], "active": false}})");
    const ViewRef first = Root()->AddChild(nested);
    // The changes touch the node, a child and a component, since the reset has to reach all three.
    first->SetScale({5, 5, 5});
    first->GetChild(0)->SetLocalPosition({});
    SpriteOf(first).color.a = 0;

    first->Dispose();
    EXPECT_FALSE(first->IsActive());
    const ViewRef second = view->GetSlot({0, 0})->AddChild(nested);

    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(second->Parent(), view->GetSlot({0, 0}));
    EXPECT_EQ(second->Scale().x, 2);
    EXPECT_EQ(SpriteOf(second).color.a, 1);
    EXPECT_EQ(second->GetChild(0)->LocalPosition().x, 1);
}

TEST_F(ViewTransformTest, AnIdleViewServesTheNextBoardAsItWasMadeOrElseIsMadeAnew) {
    const auto* nested =
        Template("Nested", Square(2) + R"(, "children": {"Inner": {"position": [1, 0], "active": false}})");
    const ViewRef kept = Root()->AddChild(nested);
    // This child is not in the template and can simply be removed. The part switched on in the
    // other view costs that view its place in the pool.
    const ViewRef stranger = kept->AddChild(gem);
    const ViewRef changed = Root()->AddChild(nested);
    changed->GetChild(0)->Show();
    kept->Dispose();
    changed->Dispose();

    Load({"."});
    const ViewRef first = Root()->AddChild(nested);
    const ViewRef second = Root()->AddChild(nested);

    EXPECT_EQ(first, kept);
    EXPECT_EQ(first->ChildCount(), 1) << "what was put under it went with its board";
    EXPECT_FALSE(stranger);
    EXPECT_FALSE(changed);
    // Members are numbered as they are made: kept and changed were the first two, so the
    // replacement is the third.
    EXPECT_EQ(second->Name(), "Nested (3)");
    EXPECT_FALSE(second->GetChild(0)->IsActive());
}

TEST_F(ViewTransformTest, AnIdleViewTakesBackItsDrawingOrdersForTheNextBoard) {
    const auto* nested = Template("Nested", Square(2, 1) + R"(, "children": {"Inner": {)" + Square(1, 3) + "}}");
    const ViewRef parent = Root()->AddChild();
    parent->SetSortingOrder(10);
    const ViewRef kept = parent->AddChild(nested);
    kept->SetSortingOrder(5);
    // Read past the node, which would give the part its parent anew and so its order.
    const auto& inner =
        *kept->GetSceneObject()->GetTransform().GetChild(0).Owner().GetComponent<Host::SpriteRenderer>();
    // 10 + 1 + 3, passed down when the view was added; the 5 set since has not reached this
    // renderer.
    ASSERT_EQ(inner.sortingOrder, 14);
    // Particles count on from where they were, so this one cannot be made as new.
    const auto* emitting = Template(
        "Emitting",
        R"("components": {"SpriteRenderer": {"sprite": "Art/Square", "sortingOrder": 1}, "ParticleSystem": {}})");
    const ViewRef gone = parent->AddChild(emitting);
    gone->SetSortingOrder(5);
    kept->Dispose();
    gone->Dispose();

    Load({"."});
    EXPECT_FALSE(gone);
    ASSERT_TRUE(kept);
    // While idle, both renderers show their bare template orders, 1 and 3. Once the view is added
    // again, the part gets the sum 1 + 3.
    EXPECT_EQ(SpriteOf(kept).sortingOrder, 1);
    EXPECT_EQ(inner.sortingOrder, 3);
    const ViewRef again = Root()->AddChild(nested);
    EXPECT_EQ(again, kept);
    EXPECT_EQ(again->SortingOrder(), 1);
    EXPECT_EQ(inner.sortingOrder, 4);
}

TEST_F(ViewTransformTest, AViewThatIsDisposedTwiceIsHandedOutOnce) {
    const ViewRef node = Root()->AddChild(gem);
    node->Dispose();
    node->Dispose();

    // Neither node is given back in between, so a member queued twice would come out as the same
    // node both times.
    EXPECT_NE(Root()->AddChild(gem), Root()->AddChild(gem));
}

TEST_F(ViewTransformTest, APoolStartsAtItsSetSizeGrowsByOneAndHandsOutTheLongestIdle) {
    const auto* pair = Template("Pair", R"("components": {"PoolSettings": {"poolSize": 2}})");
    Host::SceneObject& first = ObjectPool::Spawn(*pair);
    // The pool holds two members. Pair (1) queues up behind the unused Pair (2), so 2 comes first,
    // then 1, and with none idle a third is made.
    ObjectPool::Despawn(first);

    EXPECT_EQ(ObjectPool::Spawn(*pair).Name(), "Pair (2)");
    EXPECT_EQ(ObjectPool::Spawn(*pair).Name(), "Pair (1)");
    EXPECT_EQ(ObjectPool::Spawn(*pair).Name(), "Pair (3)");
    EXPECT_EQ(first.Parent()->Name(), "Pair Pool - Size: 4 - [2 -> 1]");
}

TEST_F(ViewTransformTest, WhatHasNoPoolIsDestroyedWithAWarning) {
    const ViewRef empty = Root()->AddChild();
    const ViewRef plain = ViewTransform::Of(Host::Instantiate(*gem));
    const ViewRef orphan = Root()->AddChild(gem);
    // Leaves a dead member for ClearPool to come across.
    Host::DestroyImmediate(&ObjectPool::Spawn(*gem));
    ObjectPool::ClearPool(*gem);

    empty->Dispose();
    plain->Dispose();
    orphan->Dispose();
    Step();

    EXPECT_FALSE(empty) << "which no pool can miss, so it goes without a warning";
    EXPECT_FALSE(plain);
    EXPECT_FALSE(orphan);
    // Warnings follow the order of disposal: plain came from no pool, and the pool of orphan is
    // gone.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("wasn't spawned from a pool"), HasSubstr("pool was destroyed")));
}

TEST_F(ViewTransformTest, AnIdleMemberThatWasDestroyedIsSkipped) {
    const ViewRef lost = Root()->AddChild(gem);
    lost->Dispose();
    // Destroyed while waiting in the pool, so the next request finds an empty place and moves on
    // to the second member.
    Host::DestroyImmediate(lost->GetSceneObject());

    EXPECT_EQ(Root()->AddChild(gem)->Name(), "Gem (2)");
    EXPECT_THAT(TakeWarnings(), ElementsAre("Retrieved pool member was empty, getting new!"));
}

} // namespace
} // namespace Vesk::View
