/*
 * Times two jobs on one scattered terrain: building its navigation mesh, and finding a path from
 * near one corner to near the opposite one on a mesh built beforehand.
 */
#include "multiplayer/pathfinding/Pathfinder.h"
#include "tests/fixtures/multiplayer_pathfinding/Terrain.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Navigation;

Testing::Terrain HectareWithObstacles() {
    return Testing::Terrain::Scattered(100, 200, 2, 1);
}

void NavMeshGenerateHectare(benchmark::State& state) {
    const Testing::Terrain terrain = HectareWithObstacles();
    for (auto _ : state) {
        state.counters["polygons"] = terrain.Generate().MaxPolys();
    }
}
BENCHMARK(NavMeshGenerateHectare)->Unit(benchmark::kMillisecond);

void NavMeshPathAcrossHectare(benchmark::State& state) {
    // Built before the timed loop, so the figures hold path searches alone.
    const TiledNavMesh mesh = HectareWithObstacles().Generate();
    Orvane::Pathfinding::Pathfinder pathfinder(mesh, {3, 0.5f, 3}, 4096);
    const Vector3 start = {3, 0, 97};
    const Vector3 end = {97, 0, 5};
    StraightPath path;
    for (auto _ : state) {
        pathfinder.TryGetPath(start, end, path);
    }
    // A path that stops short would time a smaller search, so the run fails unless the last vertex
    // is within 3 units of (97, 0, 5).
    if (path.Count() == 0 || Distance(path.Vertices().back().Point.Position, end) > 3) {
        state.SkipWithError("The path did not cross the field");
    }
}
BENCHMARK(NavMeshPathAcrossHectare)->Unit(benchmark::kMicrosecond);

} // namespace
