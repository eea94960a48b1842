/*
 * Times the writing of a scene diff against an earlier copy of the same scene. The live scene is
 * filled and cloned, some of its objects are then edited, and the serializer writes live against
 * clone again and again into one reused stream.
 */
#include "bench/Allocations.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/serialization/NetworkSceneSerializer.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <benchmark/benchmark.h>

namespace Orvane::Multiplayer {
namespace {

using Testing::Health;

constexpr int kObjects = 1000;

/// The diff that one sync writes: a thousand objects with a health each, of which the given number moved and lost
/// health since the scene last sent.
void SceneDiff(benchmark::State& state) {
    const auto context = std::make_shared<NetworkSceneContext>();
    NetworkSceneSerializer serializer(context);
    serializer.RegisterObjectBehaviour<Health>(5, std::make_shared<Testing::HealthSerializer<Health>>());
    const auto live = std::make_shared<NetworkScene>(context);
    for (int id = 2; id < kObjects + 2; ++id) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        const Transform at({static_cast<float>(id % 40), 0, static_cast<float>(id / 40)});
        go->Init(context, id, true, &at, 1, false, 0);
        go->AddBehaviour(std::make_shared<Health>());
        live->AddObject(go);
    }
    // Taken before the edits; a later clone would hold them too and leave no difference to write.
    const auto sent = live->DeepClone();
    const auto changed = state.range(0);
    int index = 0;
    for (const auto& [id, go] : live->SyncObjects()) {
        // Spreads the edits evenly: 100 changed gives a step of 10, so indexes 0, 10, 20 and so
        // on. With 0, the max avoids a division by zero and the last test rejects index 0.
        if (index++ % (kObjects / std::max<std::int64_t>(changed, 1)) == 0 && changed > 0) {
            go->Transform.Position.Y += 1;
            go->TypedBehaviours()->Get<Health>()->Value -= 10;
        }
    }
    IO::MemoryStream stream;
    {
        const Bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            // Emptied each time, so the byte count after the loop is that of one diff.
            stream.SetLength(0);
            IO::SystemBinaryWriter writer(stream);
            serializer.Serialize(*live, *sent, writer, nullptr);
        }
    }
    state.counters["bytes"] = static_cast<double>(stream.Length());
}
BENCHMARK(SceneDiff)->ArgName("changed")->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Orvane::Multiplayer
