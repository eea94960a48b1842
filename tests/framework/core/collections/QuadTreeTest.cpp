/*
 * Checks how a QuadTree grows, splits, merges and answers queries. The fixture owns the boxes and
 * hands the tree references to them; a moved box raises BoundsChanged, which is how the tree
 * learns that it must file the box anew. Small cases fix exact rectangles and node counts, and a
 * seeded random run compares queries with a plain scan.
 */
#include "framework/core/collections/QuadTree.h"

#include "host/render/DebugDraw.h"
#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"

#include <deque>
#include <random>

namespace Orvane::Utils {
namespace {

struct Box : IQuadObject {
    explicit Box(const QuadTreeRect& at) : rect(at) {}
    QuadTreeRect Bounds() const override { return rect; }
    void MoveTo(const QuadTreeRect& to) {
        // The new rectangle must be in place before the event, since a listener that asks for
        // Bounds() has to get it.
        rect = to;
        BoundsChanged.Raise(*this);
    }

    QuadTreeRect rect;
};

class QuadTreeTest : public Testing::HostTest {
protected:
    Box& Insert(const QuadTreeRect& rect) {
        // The box joins the deque first and stays there if the tree refuses it, so after a failed
        // insert boxes.back() is a box the tree doesn't hold.
        tree.Insert(boxes.emplace_back(rect));
        return boxes.back();
    }

    // A deque keeps references valid while it grows at the end; a vector would move the boxes away
    // from under the tree. Declared before the tree, it also outlives it.
    std::deque<Box> boxes;
    QuadTree<Box> tree{{1, 1}, 2, true};
};

TEST_F(QuadTreeTest, TheRootDoublesTowardsWhatDoesNotFit) {
    EXPECT_EQ(tree.GetNodeCount(), 0);
    Insert({10, 10, 3, 1});
    EXPECT_EQ(tree.Root()->Bounds(), QuadTreeRect(10, 10, 3, 3));
    Insert({0, 0, 1, 1});
    // The side doubles from 3 to 6, 12 and 24 while the corner moves from 10 to 7, 1 and -11, the
    // first that covers 0.
    EXPECT_EQ(tree.Root()->Bounds(), QuadTreeRect(-11, -11, 24, 24));
    EXPECT_EQ((*tree.Root())[Direction::SE]->Bounds(), QuadTreeRect(1, 1, 12, 12));
    // The root plus four children at each of the sizes 12, 6 and 3.
    EXPECT_EQ(tree.GetNodeCount(), 13);

    tree.Draw();
    ASSERT_EQ(Host::GetDebugDraw().Lines().size(), 13u * 4);
    // The first line is the root's top edge, ending at x = -11 + 24 = 13; the rectangle's y is
    // drawn as z.
    EXPECT_EQ(Host::GetDebugDraw().Lines().front().to, Host::Vector3(13, 0, -11));
}

TEST_F(QuadTreeTest, LeavesSplitDownToTheMinimumSizeAndMergeBack) {
    Box& across = Insert({0, 0, 2, 2});
    for (int i = 0; i < 3; ++i) {
        Insert({0, 0, 0.25, 0.25});
    }
    EXPECT_EQ(tree.GetNodeCount(), 5);
    EXPECT_EQ(tree.Root()->Objects().front(), &across);
    // Three objects exceed the limit of two, but the quadrant already has the minimum size of 1 by
    // 1 and can't split. The box across all quadrants stays at the root.
    EXPECT_EQ((*tree.Root())[Direction::NW]->Objects().size(), 3u);
    EXPECT_TRUE(tree.Query({2, 0, 1, 1}).empty()) << "touching is not intersecting";

    tree.Remove(boxes[1]);
    tree.Remove(boxes[2]);
    // Two objects remain in all, few enough for the root to take its children back.
    EXPECT_EQ(tree.GetNodeCount(), 1);
    EXPECT_EQ(tree.GetSortOrder(boxes[2]), -1);
    // Removals don't renumber the others: the fourth box inserted keeps order 3.
    EXPECT_EQ(tree.GetSortOrder(boxes[3]), 3);
}

TEST_F(QuadTreeTest, MisuseThrowsAndLeavesTheTreeUsable) {
    Box& point = Insert({5, 5, 0, 0});
    EXPECT_THROW(tree.Insert(point), Support::ArgumentException);
    EXPECT_THROW(Insert({NAN, 0, 1, 1}), Support::ArgumentException);
    // This is the NAN box, which the line above put into the deque but not into the tree.
    EXPECT_THROW(tree.Remove(boxes.back()), Support::KeyNotFoundException);
    EXPECT_THROW(QuadTreeRect(0, 0, -1, 0), Support::ArgumentException);
    Insert({9, 9, 1, 1});
    EXPECT_EQ(tree.GetObjectCount(), 2);
}

TEST_F(QuadTreeTest, AnswersLikeAFullSearchWhileObjectsMove) {
    std::mt19937 random(1);
    const auto anywhere = [&](unsigned size) {
        // A plain modulo on mt19937 gives the same numbers with every standard library, which the
        // standard distributions don't promise.
        const auto below = [&](unsigned limit) { return static_cast<double>(random() % limit); };
        return QuadTreeRect{below(200) - 100, below(200) - 100, 1 + below(size), 1 + below(size)};
    };
    for (int i = 0; i < 100; ++i) {
        Insert(anywhere(10));
    }
    for (int round = 0; round < 500; ++round) {
        boxes[random() % boxes.size()].MoveTo(anywhere(10));
        const QuadTreeRect area = anywhere(80);
        std::vector<Box*> expected;
        for (Box& box : boxes) {
            if (box.rect.IntersectsWith(area)) {
                expected.push_back(&box);
            }
        }
        // Compares order as well as content: results must come in order of insertion, even for
        // boxes that have moved since.
        ASSERT_EQ(tree.Query(area), expected) << "round " << round;
    }
}

} // namespace
} // namespace Orvane::Utils
