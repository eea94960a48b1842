/*
 * Gives each polygon a triangulated surface that follows the voxel ground more closely than its
 * flat corners do. Edges are sampled first and keep the points where the ground bends away from a
 * straight line. Inner points are then added where the surface is furthest off, until the error is
 * small enough or a cap is reached. Polygons are handled one at a time, so neighbours fit together
 * only because an edge gives the same samples from both sides. The results are appended to arrays
 * shared by the whole mesh.
 */
#include "multiplayer/pathfinding/generation/PolyMeshDetail.h"

#include "multiplayer/pathfinding/generation/CompactHeightfield.h"
#include "multiplayer/pathfinding/generation/PolyMesh.h"
#include "multiplayer/pathfinding/generation/Triangulation.h"

#include <algorithm>
#include <optional>

namespace Navigation {
namespace {

/// Bounds the work on a large polygon over rough ground.
constexpr int kMaxInnerSamples = 128;

/// A place on the ground, in voxels.
struct Sample {
    GroundPoint Point;
    float Height = 0;

    [[nodiscard]] static Sample Of(PolyVertex vertex) {
        return {GroundPoint::Of(vertex), static_cast<float>(vertex.Y)};
    }
    [[nodiscard]] Vector3 Position() const {
        return {static_cast<float>(Point.X), Height, static_cast<float>(Point.Z)};
    }
};

/// Reads heights from the voxels, where several floors may lie above each other.
class GroundSampler {
public:
    GroundSampler(const CompactHeightfield& field, const NavMeshGenerationSettings& settings)
        : m_field(field), m_spacing(settings.SampleDistance), m_maxError(static_cast<float>(settings.MaxSampleError)),
          m_storey(static_cast<float>(settings.VoxelAgentHeight())) {}

    [[nodiscard]] int Spacing() const { return m_spacing; }
    [[nodiscard]] float MaxError() const { return m_maxError; }

    /// The samples that an edge needs between its ends. Both polygons at an edge get the same ones, so no cracks open.
    [[nodiscard]] std::vector<Sample> AlongEdge(Sample from, Sample to) const {
        // Without this, a spacing of 0 would be a divisor in `Walk`.
        if (m_spacing == 0) {
            return {};
        }
        // The floor found at each step depends on the one before, so a walk can differ by
        // direction. Starting at the lesser point makes both polygons take the same walk; the
        // result is then turned back into the caller's order.
        const bool reversed = to.Point < from.Point;
        std::vector<Sample> needed;
        KeepBends(reversed ? Walk(to, from) : Walk(from, to), needed);
        if (reversed) {
            std::ranges::reverse(needed);
        }
        return needed;
    }

    /// A simplified polygon reaches a little beyond its region; there the floor nearest to the estimate counts.
    [[nodiscard]] float HeightIn(int region, GroundPoint point, float estimate) const {
        const int span = m_field.SpanOfRegion(static_cast<int>(point.X), static_cast<int>(point.Z), region);
        return span == CompactHeightfield::NoSpan ? FloorNear(point, estimate)
                                                  : static_cast<float>(m_field.Spans()[span].Floor);
    }

private:
    /// Looks at all cells that touch the point, since polygon edges often run exactly between two.
    [[nodiscard]] float FloorNear(GroundPoint point, float height) const {
        constexpr double touch = 0.01;
        float nearest = height;
        // Starting with a storey's height rules out floors further away than that. If none is
        // closer, the height passed in comes back unchanged.
        float leastGap = m_storey;
        // A point at 5.0 covers cells 4 and 5, one at 5.5 only cell 5. The cast truncates toward
        // zero, so a point at 0 does not ask for cell -1.
        for (int z = static_cast<int>(point.Z - touch); z <= static_cast<int>(point.Z + touch); ++z) {
            for (int x = static_cast<int>(point.X - touch); x <= static_cast<int>(point.X + touch); ++x) {
                for (const int span : m_field.Column(x, z)) {
                    const auto floor = static_cast<float>(m_field.Spans()[span].Floor);
                    if (std::abs(floor - height) < leastGap) {
                        leastGap = std::abs(floor - height);
                        nearest = floor;
                    }
                }
            }
        }
        return nearest;
    }

    /// Evenly spaced samples, ends included. The ground is followed cell by cell so as to stay on one floor.
    [[nodiscard]] std::vector<Sample> Walk(Sample from, Sample to) const {
        const double length = std::sqrt(Geometry::GroundDistanceSquared(from.Point, to.Point));
        // A length of 14 with a spacing of 6 gives 3 stretches of ceil(4.67) = 5 steps. The 15
        // steps are then shorter than a cell, and samples fall on steps 5 and 10 besides the two
        // ends.
        const int stretches = static_cast<int>(std::ceil(length / m_spacing));
        const int stepsPerStretch = static_cast<int>(std::ceil(length / stretches));
        const int steps = stretches * stepsPerStretch;

        std::vector<Sample> samples = {from};
        float height = from.Height;
        // Ends one stretch early, because the last sample is `to`, whose height is already known.
        for (int step = 1; step <= steps - stepsPerStretch; ++step) {
            const double fraction = static_cast<double>(step) / steps;
            const GroundPoint point = {std::lerp(from.Point.X, to.Point.X, fraction),
                                       std::lerp(from.Point.Z, to.Point.Z, fraction)};
            // Searching near the previous height lets the walk climb a ramp without jumping to a
            // floor above or below.
            height = FloorNear(point, height);
            if (step % stepsPerStretch == 0) {
                samples.push_back({point, height});
            }
        }
        samples.push_back(to);
        return samples;
    }

    void KeepBends(std::span<const Sample> samples, std::vector<Sample>& kept) const {
        std::optional<std::size_t> bend;
        // An error of exactly the limit is still accepted.
        float worst = m_maxError;
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            const float fraction = static_cast<float>(i) / static_cast<float>(samples.size() - 1);
            const float error =
                std::abs(samples[i].Height - std::lerp(samples.front().Height, samples.back().Height, fraction));
            if (error > worst) {
                worst = error;
                bend = i;
            }
        }
        if (bend) {
            // Left half, bend, right half: this order keeps the samples sorted along the edge.
            KeepBends(samples.first(*bend + 1), kept);
            kept.push_back(samples[*bend]);
            KeepBends(samples.subspan(*bend), kept);
        }
    }

    // Not owned, so the field must outlive the sampler.
    const CompactHeightfield& m_field;
    int m_spacing;
    float m_maxError;
    // Floors at least this far from the expected height count as another storey.
    float m_storey;
};

/// The surface of one polygon: its sampled outline, then the inner samples that it misses most, one by one.
class Surface {
public:
    // Building the triangulation samples the outline, so the body starts with a surface that has
    // no inner points yet.
    Surface(const PolyMesh& mesh, const PolyMesh::Polygon& polygon, const GroundSampler& ground)
        : m_ground(ground), m_cornerCount(static_cast<int>(polygon.Vertices.size())), m_nextNumber(m_cornerCount),
          m_triangulation({SampleOutline(mesh, polygon)}) {
        std::vector<Sample> candidates = InnerSamples(polygon.Region);
        for (int count = 0; count < kMaxInnerSamples && !candidates.empty(); ++count) {
            // Measured anew in each round, since every inserted point changes the surface around
            // it.
            const auto error = [&](const Sample& sample) { return std::abs(sample.Height - HeightAt(sample.Point)); };
            const auto worst = std::ranges::max_element(candidates, {}, error);
            if (error(*worst) <= ground.MaxError()) {
                break;
            }
            // A sample gets a number only if the triangulation took the point, which keeps
            // `m_samples` in step with its point numbers. The candidate is dropped either way, so
            // the loop moves on.
            if (m_triangulation.Insert(worst->Point)) {
                Add(*worst, m_nextNumber++);
            }
            candidates.erase(worst);
        }
    }

    void AppendTo(PolyMeshDetail& detail, const VoxelGrid& grid) const {
        const auto& triangles = m_triangulation.Triangles();
        // The start positions must be read before the loops below append to the same arrays.
        detail.Meshes.push_back({static_cast<int>(detail.Verts.size()), m_nextNumber - m_cornerCount,
                                 static_cast<int>(detail.Tris.size()), static_cast<int>(triangles.size())});
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            // Corners are already vertices of the polygon, so only the added points are stored.
            // Their numbers rise in the order of `m_samples`, so the first one stored is number
            // `m_cornerCount`.
            if (m_numbers[i] >= m_cornerCount) {
                detail.Verts.push_back(grid.ToWorld(m_samples[i].Position()));
            }
        }
        const auto border = [&](int from, int to) { return m_triangulation.IsBorder(from, to) ? 1 : 0; };
        for (const auto& [a, b, c] : triangles) {
            // Each edge has two bits for its border flag, at shifts 0, 2 and 4. A triangle whose
            // first and third edges lie on the border gets 1 + 16 = 17.
            detail.Tris.push_back(
                {m_numbers[a], m_numbers[b], m_numbers[c], border(a, b) | border(b, c) << 2 | border(c, a) << 4});
        }
    }

private:
    void Add(Sample sample, int number) {
        m_samples.push_back(sample);
        m_numbers.push_back(number);
    }

    // Corners keep their own index as number, and samples between them count on from the last
    // corner. A square with one sample on its first edge is numbered 0, 4, 1, 2, 3.
    std::vector<GroundPoint> SampleOutline(const PolyMesh& mesh, const PolyMesh::Polygon& polygon) {
        const auto cornerAt = [&](int corner) {
            // The remainder makes the last edge end at corner 0.
            return Sample::Of(mesh.Verts[polygon.Vertices[corner % m_cornerCount]]);
        };
        for (int corner = 0; corner < m_cornerCount; ++corner) {
            Add(cornerAt(corner), corner);
            for (const Sample& sample : m_ground.AlongEdge(cornerAt(corner), cornerAt(corner + 1))) {
                Add(sample, m_nextNumber++);
            }
        }
        std::ranges::transform(m_samples, std::back_inserter(m_outline), &Sample::Point);
        return m_outline;
    }

    // Runs before any inner point is inserted, so the height estimates come from the outline
    // alone.
    [[nodiscard]] std::vector<Sample> InnerSamples(int region) const {
        std::vector<Sample> samples;
        const double spacing = m_ground.Spacing();
        if (spacing == 0) {
            return samples;
        }
        const auto [west, east] = std::ranges::minmax(m_outline, {}, &GroundPoint::X);
        const auto [south, north] = std::ranges::minmax(m_outline, {}, &GroundPoint::Z);
        // Samples lie on a grid common to all polygons, moved by half a cell to hit cell centres.
        // With a spacing of 6, a polygon that begins at 7 gets its first sample at 12.5.
        const auto firstCenter = [&](double from) { return std::ceil(from / spacing) * spacing + 0.5; };
        for (double z = firstCenter(south.Z); z < north.Z; z += spacing) {
            for (double x = firstCenter(west.X); x < east.X; x += spacing) {
                if (const GroundPoint point = {x, z}; IsWellInside(point)) {
                    samples.push_back({point, m_ground.HeightIn(region, point, HeightAt(point))});
                }
            }
        }
        return samples;
    }

    /// A sample close to the outline would make a sliver, and a steep one.
    [[nodiscard]] bool IsWellInside(GroundPoint point) const {
        // Beginning with the last point includes the closing edge. The turn is the edge's length
        // times the point's distance from its line, so comparing it with the length demands a
        // distance of at least one cell.
        GroundPoint previous = m_outline.back();
        return std::ranges::all_of(m_outline, [&](GroundPoint next) {
            const GroundPoint from = std::exchange(previous, next);
            return Geometry::Turn(from, next, point) >= std::sqrt(Geometry::GroundDistanceSquared(from, next));
        });
    }

    [[nodiscard]] float HeightAt(GroundPoint point) const {
        Geometry::HeightProbe probe(Sample{point}.Position());
        for (const auto& [a, b, c] : m_triangulation.Triangles()) {
            probe.Add(m_samples[a].Position(), m_samples[b].Position(), m_samples[c].Position());
        }
        // If no triangle yields a height at the point, that of the first corner stands in.
        return probe.Height().value_or(m_samples.front().Height);
    }

    const GroundSampler& m_ground;
    int m_cornerCount;
    // The number for the next added point; less the corner count, it is how many have been added.
    int m_nextNumber;
    /// By the triangulation's point numbers: each point, and its vertex number in the tile's detail triangles.
    std::vector<Sample> m_samples;
    // Values below `m_cornerCount` mean polygon corners, the others added points.
    std::vector<int> m_numbers;
    // Corners and edge samples in order, kept for placing the inner samples.
    std::vector<GroundPoint> m_outline;
    /// Last, because sampling its outline fills the members above.
    Triangulation m_triangulation;
};

} // namespace

PolyMeshDetail::PolyMeshDetail(const PolyMesh& mesh, const CompactHeightfield& field,
                               const NavMeshGenerationSettings& settings) {
    const GroundSampler ground(field, settings);
    for (const PolyMesh::Polygon& polygon : mesh.Polys) {
        // Appends one entry to `Meshes` for each polygon, in the order of `mesh.Polys`. The tile
        // builder finds a polygon's detail by the polygon's index and depends on this.
        Surface(mesh, polygon, ground).AppendTo(*this, mesh.Grid);
    }
}

} // namespace Navigation
