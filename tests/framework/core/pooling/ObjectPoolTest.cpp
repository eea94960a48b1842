/*
 * Checks what the pool hands back after a return: the same object, found by its run-time type or
 * by an id. The story string that Shape builds up shows which hooks the pool called and in what
 * order. Identity is compared through shared pointers, so each test keeps its own reference beside
 * the pool's.
 */
#include "framework/core/pooling/ObjectPool.h"

#include <gtest/gtest.h>

namespace Orvane::Pooling {
namespace {

struct Shape : IRecyclable, Support::IDisposable {
    void OnSpawn() override { story += "spawn "; }
    void OnRecycle() override { story += "recycle "; }
    void Dispose() override { story += "dispose "; }

    std::string story;
};

// Comes first among Circle's bases, so a Shape pointer into a Circle normally differs from the
// Circle's own address and has to be converted on the way out.
struct Padding {
    virtual ~Padding() = default;
};
struct Circle : Padding, Shape {};

TEST(ObjectPoolTest, ContainersComeBackEmpty) {
    using Map = Support::OrderedMap<int, int>;
    ObjectPool pool;
    const auto list = std::make_shared<std::vector<int>>(3);
    const auto map = std::make_shared<Map>(Map{{1, 2}});
    pool.Return(list);
    pool.Return(map);
    EXPECT_EQ(pool.Get<std::vector<int>>(), list);
    EXPECT_EQ(pool.Get<Map>(), map);
    EXPECT_TRUE(list->empty() && map->empty());
}

TEST(ObjectPoolTest, AnObjectWaitsUnderItsRunTimeTypeOrItsId) {
    ObjectPool pool;
    const std::shared_ptr<Shape> circle = std::make_shared<Circle>();
    pool.Return(circle);
    EXPECT_EQ(pool.TryGet<Shape>(), nullptr);
    EXPECT_EQ(pool.TryGet<Circle>(4), nullptr);
    EXPECT_EQ(pool.Get<Circle>(), circle);

    pool.Return(4, circle);
    // A null id yields null, not a new object.
    EXPECT_EQ(pool.Get<Circle>(nullptr), nullptr);
    EXPECT_EQ(pool.Get<Shape>(4), circle);
    pool.Return(4, circle);
    EXPECT_THROW((void)pool.Get<std::string>(4), Support::InvalidCastException);
}

TEST(ObjectPoolTest, AnObjectReturnedTwiceGetsOneOwner) {
    ObjectPool pool;
    const auto circle = pool.Get<Circle>();
    pool.Return(circle);
    pool.Return(std::shared_ptr<Shape>(circle));
    pool.Return(1, circle);
    EXPECT_EQ(pool.TryGet<Circle>(), circle);
    EXPECT_EQ(pool.TryGet<Circle>(), nullptr);
    EXPECT_EQ(pool.TryGet<Circle>(1), nullptr);
    // Get spawns, the first return recycles and TryGet spawns again; the two repeated returns add
    // nothing.
    EXPECT_EQ(circle->story, "spawn recycle spawn ");
}

TEST(ObjectPoolTest, TheCreationDelegateCountsWhenItGivesTheRightType) {
    ObjectPool pool;
    const auto made = std::make_shared<Shape>();
    pool.RegisterCreationDelegate([&](std::type_index) { return made; });
    // The delegate offers a Shape for whatever type is asked. That serves as an IRecyclable but
    // not as a Circle, which the pool then makes itself.
    EXPECT_EQ(pool.Get<IRecyclable>(), made);
    EXPECT_NE(pool.Get<Circle>(), nullptr);
}

TEST(ObjectPoolTest, ADisposedPoolKeepsNothing) {
    ObjectPool pool;
    const auto shape = std::make_shared<Shape>();
    pool.Return(1, shape);
    pool.Dispose();
    pool.Dispose();
    pool.Return(shape);
    EXPECT_NE(pool.Get<Shape>(), shape);
    EXPECT_EQ(shape->story, "recycle dispose ");
}

} // namespace
} // namespace Orvane::Pooling
