#include "bench/Allocations.h"
#include "host/assets/TypeRegistry.h"
#include "tests/fixtures/framework_ui/NumberedList.h"
#include "tests/fixtures/host/UI.h"

namespace {

using Testing::NumberedList;

NumberedList& ShowList(Testing::HostSession& session, int items) {
    Host::GetTypes().Add<NumberedList, Testing::NumberedCell>();
    Testing::ShowUI(session, R"("components": {"Canvas": {}, "ScrollRect": {},
            "NumberedList": {"baseTemplates": ["ShowcaseCell"]}},
        "children": {"Content": {"anchor": "top-stretch", "size": 100, "components": {"VerticalLayoutGroup": {}}}})");
    auto& list = Testing::FindUI<NumberedList>("Screen");
    list.InitialIndex = items / 2;
    list.LoadItemsUpTo(items);
    session.RunFrames(2);
    return list;
}

void ScrollingRecyclingList(benchmark::State& state) {
    Testing::HostSession session({"content", "tests/framework/ui/content"}, true);
    NumberedList& list = ShowList(session, static_cast<int>(state.range(0)));
    const float start = list.ScrollPosition();
    int frame = 0;
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        list.SetScrollPosition(start + 50 * static_cast<float>(std::abs(frame++ % 120 - 60)));
        session.RunFrames();
    }
}
BENCHMARK(ScrollingRecyclingList)->Arg(100)->Arg(100000);

void RestingRecyclingList(benchmark::State& state) {
    Testing::HostSession session({"content", "tests/framework/ui/content"}, true);
    ShowList(session, 100000);
    const int layoutsBefore = Host::LayoutRebuildCount();
    for (auto _ : state) {
        session.RunFrames();
    }
    state.counters["layouts"] = Host::LayoutRebuildCount() - layoutsBefore;
}
BENCHMARK(RestingRecyclingList);

} // namespace
