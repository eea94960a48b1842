/*
 * Cuts a polygon with holes into triangles and improves them by flipping edges. The constructor
 * joins the holes to the outline by bridges, clips ears off the resulting ring, and then flips
 * edges; Insert later splits triangles round a new point and flips again. Everything goes through
 * Store, which records the triangle to the left of each directed edge and queues its edges for
 * FlipSuspectEdges. The edge map must match the triangles whenever flipping starts, since
 * neighbors are found through it.
 */
#include "multiplayer/pathfinding/generation/Triangulation.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <numeric>

namespace Navigation {
namespace {

using Geometry::GroundDistanceSquared;

/// Triangles with less area are straight lines that rounding has bent.
constexpr double kFlat = 1e-6;

double Dot(GroundPoint origin, GroundPoint a, GroundPoint b) {
    return (a.X - origin.X) * (b.X - origin.X) + (a.Z - origin.Z) * (b.Z - origin.Z);
}

// Strictly between: seen from the point, the two ends lie in opposite directions. For ends (0, 0)
// and (4, 0), the point (1, 0) gives -3, while an end itself gives 0 and does not count.
bool LiesBetween(GroundPoint a, GroundPoint b, GroundPoint point) {
    return Geometry::Turn(a, b, point) == 0 && Dot(point, a, b) < 0;
}

bool Straddles(GroundPoint a, GroundPoint b, GroundPoint c, GroundPoint d) {
    return Geometry::Turn(a, b, c) * Geometry::Turn(a, b, d) < 0;
}

} // namespace

double DistanceToSegment(GroundPoint a, GroundPoint b, GroundPoint point) {
    // Beyond either end, the nearest point is an end. Equal ends also land here, which keeps the
    // division below from having a zero length.
    if (Dot(a, b, point) <= 0 || Dot(b, a, point) <= 0) {
        return std::sqrt(std::min(GroundDistanceSquared(a, point), GroundDistanceSquared(b, point)));
    }
    // Twice the area divided by the base is the height: for (0, 0), (4, 0) and the point (1, 3)
    // that is 12 / 4 = 3.
    return std::abs(Geometry::Turn(a, b, point)) / std::sqrt(GroundDistanceSquared(a, b));
}

bool SegmentsCollide(GroundPoint a, GroundPoint b, GroundPoint c, GroundPoint d) {
    if (std::max(a.X, b.X) < std::min(c.X, d.X) || std::max(c.X, d.X) < std::min(a.X, b.X)) {
        return false;
    }
    // Proper crossings come first, then the same segment in either direction, then an end inside
    // the other segment. Segments that share one end pass all of these tests unless they overlap
    // along a line.
    return (Straddles(a, b, c, d) && Straddles(c, d, a, b)) || std::minmax(a, b) == std::minmax(c, d) ||
           LiesBetween(a, b, c) || LiesBetween(a, b, d) || LiesBetween(c, d, a) || LiesBetween(c, d, b);
}

Triangulation::Triangulation(const std::vector<std::vector<GroundPoint>>& loops) {
    std::vector<Ring> rings;
    for (const std::vector<GroundPoint>& loop : loops) {
        Ring& ring = rings.emplace_back(loop.size());
        std::iota(ring.begin(), ring.end(), static_cast<int>(m_points.size()));
        m_points.insert(m_points.end(), loop.begin(), loop.end());
    }
    // Flipping has to wait until all ears are stored: before that, an edge whose second triangle
    // is still to come looks like a border.
    ClipEars(JoinHoles(std::move(rings)));
    FlipSuspectEdges();
}

double Triangulation::Turn(int a, int b, int c) const {
    return Geometry::Turn(m_points[a], m_points[b], m_points[c]);
}

/// Makes one ring of all, by walking out to each hole, round it and back the same way.
Triangulation::Ring Triangulation::JoinHoles(std::vector<Ring> rings) const {
    // The lowest point of the lowest hole that is left always sees a point of the outline.
    const auto pointOf = [&](int point) { return m_points[point]; };
    const std::span holes = std::span(rings).subspan(1);
    for (Ring& hole : holes) {
        std::ranges::rotate(hole, std::ranges::min_element(hole, {}, pointOf));
    }
    // Sorted highest first, so that the lowest hole is at the back, where the loop takes it.
    // Points compare by X, then by Z.
    std::ranges::sort(holes, std::greater(), [&](const Ring& hole) { return pointOf(hole.front()); });

    for (; rings.size() > 1; rings.pop_back()) {
        Ring& outline = rings.front();
        Ring& detour = rings.back();
        const auto bridge = outline.begin() + static_cast<std::ptrdiff_t>(FindBridge(rings, detour.front()));
        // The bridge is walked out and back, so both its ends appear twice: outline 0 1 2 3 and
        // hole 4 5 6, bridged at 1, give 0 1 4 5 6 4 1 2 3. Each direction later gets a triangle,
        // so the bridge becomes an ordinary inner edge.
        detour.insert(detour.end(), {detour.front(), *bridge});
        outline.insert(bridge + 1, detour.begin(), detour.end());
    }
    return std::move(rings.front());
}

/// The position in the outline of the nearest point that sees the hole's.
std::size_t Triangulation::FindBridge(const std::vector<Ring>& rings, int holePoint) const {
    const Ring& outline = rings.front();
    std::vector<std::pair<double, std::size_t>> candidates;
    for (std::size_t position = 0; position < outline.size(); ++position) {
        if (FacesInward(outline, position, holePoint)) {
            candidates.emplace_back(GroundDistanceSquared(m_points[outline[position]], m_points[holePoint]), position);
        }
    }
    std::ranges::sort(candidates);

    for (const auto& [distance, position] : candidates) {
        // Tests every edge of a ring, starting with the one that closes it. The hole's own ring is
        // among them, as the bridge must not cut through the hole either.
        const auto blocks = [&](const Ring& ring) {
            int previous = ring.back();
            return std::ranges::any_of(ring, [&](int point) {
                return SegmentsCollide(m_points[std::exchange(previous, point)], m_points[point], m_points[holePoint],
                                       m_points[outline[position]]);
            });
        };
        if (std::ranges::none_of(rings, blocks)) {
            return position;
        }
    }
    throw Support::InvalidOperationException("A hole lies outside its outline");
}

/// An earlier bridge passes a point twice; this tells which of the passes has the target on its inner side.
bool Triangulation::FacesInward(const Ring& ring, std::size_t position, int target) const {
    const int previous = ring[(position + ring.size() - 1) % ring.size()];
    const int point = ring[position];
    const int next = ring[(position + 1) % ring.size()];
    const bool leftOfIncoming = Turn(previous, point, target) > 0;
    const bool leftOfOutgoing = Turn(point, next, target) > 0;
    // At a corner that turns left, the inside is what lies left of both edges; at any other
    // corner, left of one is enough.
    return Turn(previous, point, next) > 0 ? leftOfIncoming && leftOfOutgoing : leftOfIncoming || leftOfOutgoing;
}

// After a cut, the position moves past the corner that slid into the gap, which spreads the ears
// round the ring. A convex ring 0 1 2 3 4 yields (4, 0, 1), (1, 2, 3) and (3, 4, 1). A full round
// without an ear ends in the exception.
void Triangulation::ClipEars(Ring ring) {
    std::size_t position = 0;
    for (std::size_t misses = 0; ring.size() >= 3; position = (position + 1) % ring.size()) {
        const Triangle ear = {ring[(position + ring.size() - 1) % ring.size()], ring[position],
                              ring[(position + 1) % ring.size()]};
        if (IsEar(ring, ear)) {
            Store(m_triangles.size(), ear);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(position));
            misses = 0;
        } else if (++misses == ring.size()) {
            throw Support::InvalidOperationException("An outline crosses itself");
        }
    }
}

bool Triangulation::IsEar(const Ring& ring, const Triangle& ear) const {
    const auto [a, b, c] = ear;
    // Points are compared by number because a bridge end occurs twice in the ring, and its second
    // pass must not block its own ear. Other points on the rim do block, or a triangle's side
    // would run through them.
    return Turn(a, b, c) > kFlat && std::ranges::none_of(ring, [&](int point) {
               return point != a && point != b && point != c && Turn(c, a, point) >= -kFlat &&
                      Turn(a, b, point) >= -kFlat && Turn(b, c, point) >= -kFlat;
           });
}

bool Triangulation::Insert(GroundPoint point) {
    const auto sideOf = [&](const Edge& edge) {
        return Geometry::Turn(m_points[edge.first], m_points[edge.second], point);
    };
    const int added = static_cast<int>(m_points.size());
    for (std::size_t slot = 0; slot < m_triangles.size(); ++slot) {
        const auto [a, b, c] = m_triangles[slot];
        std::array<Edge, 3> edges = {Edge{a, b}, Edge{b, c}, Edge{c, a}};
        // Puts the edge that the point is farthest outside of, or closest to, in front. The other
        // two follow in order round the triangle.
        std::ranges::rotate(edges, std::ranges::min_element(edges, {}, sideOf));
        if (sideOf(edges[0]) < -kFlat) {
            continue;
        }
        const auto [from, to] = edges[0];
        const bool onEdge = sideOf(edges[0]) <= kFlat;
        // Being close to two edges means being at a corner. Refusals come before the point is
        // stored, so they use up no number.
        if (std::min(sideOf(edges[1]), sideOf(edges[2])) <= kFlat || (onEdge && IsBorder(from, to))) {
            return false;
        }

        m_points.push_back(point);
        Store(slot, {edges[1].first, edges[1].second, added});
        Store(m_triangles.size(), {edges[2].first, edges[2].second, added});
        if (onEdge) {
            // The triangle across the edge is split as well, or the new point would sit in the
            // middle of its side. Its apex must be read before its slot is overwritten.
            const int apex = Apex({to, from});
            Store(m_leftOf.at({to, from}), {from, apex, added});
            Store(m_triangles.size(), {apex, to, added});
            m_leftOf.erase({from, to});
            m_leftOf.erase({to, from});
        } else {
            Store(m_triangles.size(), {from, to, added});
        }
        FlipSuspectEdges();
        return true;
    }
    return false;
}

// Replaces the triangle in the slot, or appends one when the slot is the current count. Callers
// must remove edges that no longer exist; only the new ones are written here.
void Triangulation::Store(std::size_t slot, Triangle triangle) {
    m_triangles.resize(std::max(m_triangles.size(), slot + 1));
    m_triangles[slot] = triangle;
    for (std::size_t corner = 0; corner < 3; ++corner) {
        const Edge edge = {triangle[corner], triangle[(corner + 1) % 3]};
        m_leftOf[edge] = slot;
        m_suspectEdges.push_back(edge);
    }
}

int Triangulation::Apex(Edge edge) const {
    const auto [a, b, c] = m_triangles[m_leftOf.at(edge)];
    // For triangle 3, 7, 9 and edge 7 to 9, 19 - 16 leaves 3.
    return a + b + c - edge.first - edge.second;
}

/// True when the angles that face the edge add up to clearly more than a half turn.
bool Triangulation::ShouldFlip(int a, int b, int left, int right) const {
    const double leftCotangent = Dot(m_points[left], m_points[a], m_points[b]) / Turn(a, b, left);
    const double rightCotangent = Dot(m_points[right], m_points[a], m_points[b]) / Turn(b, a, right);
    // Two angles of 120 degrees give about -1.15 and flip; two right angles give 0 and stay. The
    // margin keeps four points on a circle from flipping back and forth forever. The turns make
    // sure that both new triangles are properly wound and not flat.
    return leftCotangent + rightCotangent < -kFlat && Turn(a, right, left) > kFlat && Turn(b, left, right) > kFlat;
}

void Triangulation::FlipSuspectEdges() {
    while (!m_suspectEdges.empty()) {
        const auto [a, b] = m_suspectEdges.back();
        m_suspectEdges.pop_back();
        // Also skips queued edges that an earlier flip or split has removed, since neither
        // direction is in the map any more.
        if (IsBorder(a, b) || IsBorder(b, a)) {
            continue;
        }
        const int left = Apex({a, b});
        const int right = Apex({b, a});
        if (ShouldFlip(a, b, left, right)) {
            // Extracting drops the old edge from the map and hands over its slot for reuse. The
            // new edges are queued in turn, so flips spread as far as needed.
            Store(m_leftOf.extract({a, b}).mapped(), {a, right, left});
            Store(m_leftOf.extract({b, a}).mapped(), {b, left, right});
        }
    }
}

} // namespace Navigation
