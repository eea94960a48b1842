/*
 * Times steps of a physics world full of box piles, once with the boxes kept awake and once after
 * a longer run in which they may fall asleep. Both benchmarks build the piles, let the scene run
 * untimed, and hand it to one measuring function, which reports arbiters and awake bodies beside
 * the time.
 */
#include "bench/Allocations.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace Rigid {
namespace {

constexpr int kPileHeight = 5;

/// Piles of boxes on a square grid, each box a little off centre and turned.
void AddPiles(PhysicsScene& scene, std::int64_t boxes) {
    // Whole piles only: 1000 boxes make 200 piles in 15 columns on a floor of size 51, with x
    // running from -21 to 21.
    const int piles = static_cast<int>(boxes / kPileHeight);
    const int columns = static_cast<int>(std::ceil(std::sqrt(piles)));
    scene.AddFloor(static_cast<float>(3 * columns + 6));
    Scatter scatter;
    for (int pile = 0; pile < piles; ++pile) {
        const auto x = static_cast<float>(3 * (pile % columns - columns / 2));
        const auto z = static_cast<float>(3 * (pile / columns - columns / 2));
        for (const BodyPtr& box : scene.AddStack(kPileHeight, x, z)) {
            // One random point serves twice: X and Z shift the box and Y is its turn, so the
            // height stays as stacked.
            const RVector jitter = scatter.Point(0.1f);
            box->UpdateTransform(box->Position() + RVector(jitter.X, 0, jitter.Z), RMatrix::CreateRotationY(jitter.Y));
        }
    }
}

void MeasureSteps(benchmark::State& state, PhysicsScene& scene, bool multithread) {
    {
        // The inner scope ends the allocation count before the counters below are worked out.
        const Bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            scene.world.Step(PhysicsScene::kStep, multithread);
        }
    }
    state.counters["touching"] = scene.world.GetArbiterMap().Count();
    state.counters["awake"] = static_cast<double>(std::ranges::count_if(
        scene.world.RigidBodies(), [](const BodyPtr& body) { return !body->IsStaticOrInactive(); }));
}

void PhysicsAwakePiles(benchmark::State& state) {
    PhysicsScene scene;
    // Set before the untimed run, or boxes could fall asleep before the first measured step.
    scene.world.AllowDeactivation = false;
    AddPiles(scene, state.range(0));
    scene.RunFor(2);
    MeasureSteps(state, scene, state.range(1) != 0);
}
BENCHMARK(PhysicsAwakePiles)
    ->ArgNames({"boxes", "threads"})
    ->ArgsProduct({{1000, 4000}, {0, 1}})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

void PhysicsSettledPiles(benchmark::State& state) {
    PhysicsScene scene;
    AddPiles(scene, 1000);
    scene.RunFor(8);
    MeasureSteps(state, scene, false);
}
BENCHMARK(PhysicsSettledPiles)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Rigid
