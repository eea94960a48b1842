#include "framework/core/attributes/Json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace Orvane::Attributes {
namespace {

/// About a megabyte of progress and inbox messages.
const std::string& PlayerDocument() {
    static const std::string text = [] {
        AttrDic levels;
        AttrList messages;
        for (int i = 0; i < 5500; ++i) {
            levels.Set("level_" + std::to_string(i), AttrDic{{"score", i * 137},
                                                             {"stars", i % 4},
                                                             {"completed", i % 7 != 0},
                                                             {"timestamp", 1'700'000'000'000 + i},
                                                             {"seconds", i * 0.37},
                                                             {"boosters", AttrList{"hammer", "swap", i % 5}}});
            if (i % 2 == 0) {
                messages.Add(AttrDic{{"id", "message-" + std::to_string(i)},
                                     {"read", false},
                                     {"text", "Zoé has sent you a life. Say \"thanks\" and send one back!"}});
            }
        }
        return JsonAttrSerializer().SerializeString(AttrDic{{"levels", levels}, {"messages", messages}});
    }();
    return text;
}

void OverDocument(benchmark::State& state, auto work) {
    const auto size = std::ssize(PlayerDocument());
    for (auto _ : state) {
        benchmark::DoNotOptimize(work());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void JsonReadAttr(benchmark::State& state) {
    OverDocument(state, [] { return JsonAttrParser().ParseString(PlayerDocument()); });
}

void JsonReadNlohmann(benchmark::State& state) {
    OverDocument(state, [] { return nlohmann::json::parse(PlayerDocument()); });
}

void JsonWriteAttr(benchmark::State& state) {
    const Attr tree = *JsonAttrParser().ParseString(PlayerDocument());
    OverDocument(state, [&] { return JsonAttrSerializer().SerializeString(tree); });
}

void JsonWriteNlohmann(benchmark::State& state) {
    const auto tree = nlohmann::json::parse(PlayerDocument());
    OverDocument(state, [&] { return tree.dump(); });
}

void AttrDicLookUp(benchmark::State& state) {
    AttrDic dic;
    for (int i = 0; i < state.range(0); ++i) {
        dic.Set("key" + std::to_string(i), i);
    }
    const auto keys = dic.Keys();
    std::size_t turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dic[keys[++turn % 16 * (keys.size() / 16)]].ToInt());
    }
}

BENCHMARK(JsonReadAttr)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonReadNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonWriteAttr)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonWriteNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(AttrDicLookUp)->Arg(16)->Arg(1'024)->Arg(131'072);

} // namespace
} // namespace Orvane::Attributes
