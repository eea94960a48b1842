#include "bench/Allocations.h"
#include "host/Clock.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/host/HostTest.h"

namespace Host {
namespace {

struct Wobble : Component {
    void Update() override {
        const float step = GetClock().FrameCount() % 2 == 0 ? 0.01f : -0.01f;
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vector3(step, 0, 0));
    }
};

void FrameOfAThousandSprites(benchmark::State& state, bool moving) {
    Testing::HostSession session({"content"}, true);
    SceneObject::Create().AddComponent<Camera>();
    for (int i = 0; i < 1000; ++i) {
        SceneObject& object = SceneObject::Create();
        object.GetTransform().SetLocalPosition(Vector3(i % 25 - 12, i / 25 - 20, 1) * 0.2f);
        object.AddComponent<SpriteRenderer>().sprite = GetResources().Require<Sprite>("Art/Pieces/Red");
        object.AddComponent<Wobble>().SetEnabled(moving);
    }
    session.RunFrames(2);

    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        session.RunFrames();
    }
}

BENCHMARK_CAPTURE(FrameOfAThousandSprites, Moving, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameOfAThousandSprites, Still, false)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Host
