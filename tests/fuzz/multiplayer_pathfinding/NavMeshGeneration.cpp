/*
 * Draws settings, one convex volume and at most 40 triangles from the input and generates a mesh
 * of them. Once the bytes run out, FuzzedDataProvider gives the lower bound of a range, so even an
 * empty input yields complete settings.
 */
#include "multiplayer/pathfinding/generation/NavMesh.h"
#include "support/Exceptions.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace Navigation;

/// Any heap of triangles gives a mesh or is refused as input. An outline that cannot be triangulated throws
/// something else, and so is found.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto count = [&](int most) { return input.ConsumeIntegralInRange(0, most); };
    // Maps one drawn byte evenly onto 0 to most: with most 2, a drawn 51 gives 0.4 and 255 gives
    // 2.
    const auto length = [&](float most) { return static_cast<float>(count(255)) / 255 * most; };
    // Braced initialisers are evaluated in order, so reordering them would change what a stored
    // input means.
    const NavMeshGenerationSettings settings = {.MaxClimb = length(2),
                                                .AgentHeight = length(2),
                                                .AgentRadius = length(0.5f),
                                                .MinRegionSize = count(8),
                                                .MergedRegionSize = 8 * count(255),
                                                .MaxEdgeLength = count(12),
                                                .MaxEdgeError = length(8),
                                                .ContourFlags = static_cast<ContourBuildFlags>(count(3)),
                                                .VertsPerPoly = 3 + count(3),
                                                .SampleDistance = count(6)};
    const auto point = [&] { return Vector3{length(9), length(4), length(9)}; };
    const std::array volumes = {
        ConvexVolume{{point(), point(), point()}, 0, 3, Area(static_cast<std::uint8_t>(count(1)))}};
    std::vector<Triangle3> triangles;
    // A triangle takes nine bytes, one for each coordinate; a shorter tail is filled up with
    // zeros.
    while (input.remaining_bytes() > 0 && triangles.size() < 40) {
        triangles.push_back({point(), point(), point()});
    }
    try {
        (void)NavMesh::Generate(triangles, settings, volumes);
    } catch (const Support::ArgumentException&) {
        return 0;
    }
    return 0;
}
