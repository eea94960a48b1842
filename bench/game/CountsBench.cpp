#include "game/core/data/GameModel.h"
#include "game/economy/Counts.h"
#include "game/economy/ResourcesManager.h"
#include "host/assets/Json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace M3Core {
namespace {

using GameResources::ResourceModel;

GameModel WithResources(int count, bool reversed) {
    GameModel model;
    model.Resources = std::make_shared<GameResources::ResourcesListModel>();
    for (int index = 0; index < count; ++index) {
        const int number = reversed ? count - 1 - index : index;
        model.Resources->Resources.push_back({.Name = "R" + std::to_string(number), .Amount = number});
    }
    return model;
}

/// The counts of a document whose resources stand in the reverse order in the text and the other document, as a
/// server's reply is met with the device's document. The time per item should not grow with the argument.
void CountsOfALongList(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    GameModel model = WithResources(items, false);
    GameModel other = WithResources(items, true);
    Host::Json::Array list;
    for (const ResourceModel& resource : other.Resources->Resources) {
        list.push_back(Host::Json::Object{{ResourceModel::kNameKey, resource.Name},
                                          {ResourceModel::kAmountKey, std::int64_t{resource.Amount}}});
    }
    const Host::Json text = Host::Json::Object{
        {"_resources", Host::Json::Object{{GameResources::ResourcesListModel::kListKey, std::move(list)}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountsOf(model, &text, &other));
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(CountsOfALongList)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace M3Core
