/*
 * Checks the mesh that a Line builds from its points: vertex positions, texture coordinates and
 * indices, for ribbons, separate quads, loops and smoothed curves. Make turns a piece of JSON
 * settings into a live object, adds the points and runs frames, after which Mesh and Positions
 * read the result. A ribbon's vertices come in pairs, one on either side of the path, so pair i is
 * vertices 2i and 2i + 1, and the mean of a pair lies on the path.
 */
#include "game/meta/map/Line.h"

#include "game/core/scenes/ScreenStacks.h"
#include "host/render/Shapes.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/game/GameTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace M3Core {
namespace {

using Host::Vector2;

struct LineTest : Testing::GameTest {
    /// A line of those settings through the points, built.
    Line& Make(const std::string& settings, const std::vector<Vector2>& points) {
        // The counter gives each call within a test its own path, Made0, Made1 and so on, so a
        // second line does not overwrite the first one's template.
        const std::string path = "Made" + std::to_string(m_made++);
        // Doubled braces come out of the format as single ones, so empty settings leave "Line": {}
        // and with it the defaults.
        WriteContent(path,
                     fmt::format(R"({{"$type": "Template", "components": {{"MeshRenderer": {{}}, "Line": {{{}}}}}}})",
                                 settings));
        Line& line = InstantiateTemplate(path).RequireComponent<Line>();
        for (const Vector2& point : points) {
            line.AddPoint(point);
        }
        RunFrames();
        return line;
    }

    static const Host::MeshRenderer& Mesh(const Line& line) { return *line.Owner().GetComponent<Host::MeshRenderer>(); }

    static std::vector<Vector2> Positions(const Line& line) {
        std::vector<Vector2> positions;
        for (const Host::MeshVertex& vertex : Mesh(line).vertices) {
            positions.emplace_back(vertex.position);
        }
        return positions;
    }

    int m_made = 0;
};

testing::Matcher<Vector2> Near(Vector2 expected) {
    return testing::AllOf(testing::Field(&Vector2::x, testing::FloatNear(expected.x, 1e-4f)),
                          testing::Field(&Vector2::y, testing::FloatNear(expected.y, 1e-4f)));
}

// The default thickness of 1 puts the vertices 0.5 to either side. The two triangles, 0 1 2 and 3
// 2 1, share the edge between vertices 1 and 2.
TEST_F(LineTest, ARibbonHasSquareEndsAndItsTextureRunsAlongIt) {
    const Line& line = Make("", {{0, 0}, {0, 10}});
    EXPECT_THAT(Positions(line),
                testing::ElementsAre(Near({-0.5f, 0}), Near({0.5f, 0}), Near({-0.5f, 10}), Near({0.5f, 10})));
    const auto& vertices = Mesh(line).vertices;
    EXPECT_EQ(vertices[0].uv, Vector2(1, 0));
    EXPECT_EQ(vertices[1].uv, Vector2(0, 0));
    EXPECT_EQ(vertices[3].uv, Vector2(0, 1));
    EXPECT_THAT(Mesh(line).indices, testing::ElementsAre(0, 1, 2, 3, 2, 1));
}

TEST_F(LineTest, ACornerKeepsTheWidthAndAClosedRibbonMeetsItsStart) {
    const Line& corner = Make(R"("thickness": 2)", {{0, 0}, {0, 10}, {10, 10}});
    const std::vector<Vector2> positions = Positions(corner);
    // Pair 1 sits at the right-angled corner. With half a width of 1, its vertices must lie 1 /
    // cos 45° = 1.41421 from the corner, or the ribbon would narrow there.
    for (const int i : {2, 3}) {
        EXPECT_NEAR(glm::distance(positions[i], Vector2(0, 10)), 2 * 0.70711f, 1e-4f) << i;
    }

    const Line& closed = Make(R"("loop": true)", {{0, 0}, {0, 10}, {10, 10}});
    const std::vector<Vector2> ring = Positions(closed);
    // Three points in a loop give four pairs, the last repeating the first in place but ending the
    // texture at 1. Three segments of 6 indices make 18.
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring[6], ring[0]);
    EXPECT_EQ(ring[7], ring[1]);
    EXPECT_EQ(Mesh(closed).indices.size(), 18u);
    EXPECT_FLOAT_EQ(Mesh(closed).vertices[7].uv.y, 1);
    // The texture advances by length: 10 of the 34.142 round the triangle, so about 0.293 and not
    // a third.
    EXPECT_NEAR(Mesh(closed).vertices[2].uv.y, 10 / (20 + glm::sqrt(200.0f)), 1e-5f);
}

// Quads share no vertices, so each has 4 of its own. Brick takes the points two by two, 0-1 and
// 2-3, and leaves the fifth unused; Chain takes all 4 segments, and a loop adds the closing one.
TEST_F(LineTest, QuadsJoinEverySegmentOrEveryOtherOne) {
    const std::vector<Vector2> five{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const std::tuple<const char*, std::size_t> cases[] = {
        {R"("type": "Brick")", 2}, {R"("type": "Chain")", 4}, {R"("type": "Chain", "loop": true)", 5}};
    for (const auto& [settings, quads] : cases) {
        const Line& line = Make(settings, five);
        EXPECT_EQ(Mesh(line).vertices.size(), 4 * quads) << settings;
        EXPECT_EQ(Mesh(line).indices.size(), 6 * quads) << settings;
    }
    const Line& brick = Make(R"("type": "Brick", "thickness": 2)", five);
    EXPECT_THAT(Positions(brick), testing::ElementsAre(Near({0, 1}), Near({0, -1}), Near({1, 1}), Near({1, -1}),
                                                       Near({2, 1}), Near({2, -1}), Near({3, 1}), Near({3, -1})));
    EXPECT_EQ(Mesh(brick).vertices[3].uv, Vector2(1, 1));
}

TEST_F(LineTest, TooFewPointsBuildNothingAndOnlyARealChangeRebuilds) {
    Line& line = Make("", {{0, 0}});
    EXPECT_TRUE(Mesh(line).indices.empty());
    line.AddPoint({0, 10});
    RunFrames();
    ASSERT_EQ(Mesh(line).vertices.size(), 4u);

    auto& mesh = *line.Owner().GetComponent<Host::MeshRenderer>();
    // Emptying the mesh by hand marks it: a rebuild would fill it again. The calls below repeat a
    // present value or name an index outside 0 to 1.
    mesh.vertices.clear();
    line.ChangePoint(1, {0, 10});
    line.ChangePoint(2, {5, 5});
    line.ChangePoint(-1, {5, 5});
    line.SetThickness(1);
    RunFrames();
    EXPECT_TRUE(mesh.vertices.empty());
    line.ChangePoint(1, {0, 20});
    RunFrames();
    EXPECT_THAT(Positions(line)[3], Near({0.5f, 20}));
}

TEST_F(LineTest, ASmoothedRibbonCurvesThroughItsPointsAndRunsEvenlyOnAStraight) {
    // On a straight run the curve's handles lie on the points, so the step between them falls half way.
    const Line& straight = Make(R"("smooth": 2)", {{0, 0}, {0, 1}, {0, 2}});
    const std::vector<Vector2> positions = Positions(straight);
    // Two segments of 2 steps each make 5 pairs. Likewise 4 steps make 9 pairs below, with the
    // corner at pair 4, vertices 8 and 9.
    ASSERT_EQ(positions.size(), 10u);
    EXPECT_THAT((positions[2] + positions[3]) / 2.0f, Near({0, 0.5f}));
    EXPECT_THAT((positions[4] + positions[5]) / 2.0f, Near({0, 1}));

    const Line& bend = Make(R"("smooth": 4)", {{0, 0}, {0, 10}, {10, 10}});
    const std::vector<Vector2> curve = Positions(bend);
    ASSERT_EQ(curve.size(), 18u);
    EXPECT_THAT((curve[8] + curve[9]) / 2.0f, Near({0, 10}));
    const Vector2 before = (curve[6] + curve[7]) / 2.0f;
    EXPECT_LT(before.x, 0) << "the curve comes into the corner on a slant";
}

} // namespace
} // namespace M3Core
