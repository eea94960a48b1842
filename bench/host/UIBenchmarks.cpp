#include "bench/Allocations.h"
#include "host/assets/TypeRegistry.h"
#include "tests/fixtures/host/NumberList.h"
#include "tests/fixtures/host/UI.h"

namespace {

using namespace Host;

Testing::NumberList& ShowList(Testing::HostSession& session, int items) {
    GetTypes().Add<Testing::NumberList>();
    Testing::ShowUI(session, R"("components": {"Canvas": {}, "NumberList": {"cellTemplate": "#Cell"}}, "children": {
        "Cell": {"active": false, "size": 120,
            "components": {"Image": {"sprite": "Art/UI/Card"}, "HorizontalLayoutGroup": {"controlWidth": true}},
            "children": {
                "Icon": {"size": 96, "components": {"Image": {"sprite": "Art/Icons/Coin"}}},
                "Label": {"size": 96, "components": {"Text": {}}},
                "Buy": {"size": 96, "components": {"Image": {"sprite": "Art/UI/ButtonGreen"}, "Button": {}}}}}})");
    auto& list = Testing::FindUI<Testing::NumberList>("Screen");
    list.ResetItems(items);
    list.ScrollTo(items / 2);
    session.RunFrames();
    return list;
}

void ScrollingList(benchmark::State& state) {
    Testing::HostSession session({"content"}, true);
    Testing::NumberList& list = ShowList(session, static_cast<int>(state.range(0)));
    int frame = 0;
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        list.velocity.y = frame++ / 60 % 2 == 0 ? 3000 : -3000;
        session.RunFrames();
    }
}
BENCHMARK(ScrollingList)->Arg(100)->Arg(100000);

void UnchangedScreen(benchmark::State& state) {
    Testing::HostSession session({"content"}, true);
    ShowList(session, 100);
    const int layoutsBefore = LayoutRebuildCount();
    {
        const Bench::AllocationCounter allocations(state);
        for (auto _ : state) {
            session.RunFrames();
        }
    }
    state.counters["layouts"] = LayoutRebuildCount() - layoutsBefore;
}
BENCHMARK(UnchangedScreen);

} // namespace
