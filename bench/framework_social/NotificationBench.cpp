#include "bench/Allocations.h"
#include "framework/core/attributes/Json.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/SocialWorld.h"
#include "tests/fixtures/host/HostTest.h"

namespace {

using Orvane::Attributes::AttrDic;

/// One frame's share of 10,000 notifications a second at 60 frames a second.
constexpr int kPerFrame = 10'000 / 60 + 1;

/// What the server pushes most: chat lines, friends coming and going, alliance mates and donations.
const std::vector<std::pair<bool, std::string>>& Notifications() {
    static const std::vector<std::pair<bool, std::string>> notifications{
        {true, R"({"type": 100, "message_info": {"id": "m", "uid": "2", "uname": "Bo", "ts": 1700000000,
                  "msg": "Who needs a life?", "lvl": 12, "ally_name": "Owls", "ally_id": "al", "ally_avatar": 3,
                  "ally_role": 2}})"},
        {false, R"({"type": 160, "user_id": "2"})"},
        {true, R"({"type": 101, "user_name": "Al", "accepted_user_name": "Cy", "user_id": "8", "ts": 1})"},
        {false, R"({"type": 701, "requester_id": 7, "donation_id": "r1", "user_id": 9, "amount": 1})"},
        {false, R"({"type": 161, "user_id": "3"})"},
        {true, R"({"type": 308, "topic_members": ["2", "3", "8"]})"},
        {false, R"({"type": 600, "msg": {"id": "n", "origin_type": "system", "payload_type": "plain_text",
                  "payload_data": {"title": "Gift", "text": "A life for you"}}})"},
        {true, R"({"type": 104, "user_name": "Cy", "ts": 2})"},
    };
    return notifications;
}

/// Dispatches a frame's notifications to every feature, on the room's topic or the general one.
void DispatchFrame(benchmark::State& state, bool fromText) {
    Testing::HostSession host;
    Testing::SocialWorld world;
    world.Join();
    std::vector<std::pair<bool, AttrDic>> parsed;
    for (const auto& [onRoom, text] : Notifications()) {
        parsed.emplace_back(onRoom, Testing::Json(text).AsDic());
    }
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) {
        for (int i = 0; i < kPerFrame; ++i) {
            const auto& [onRoom, kwargs] = parsed[i % parsed.size()];
            const AttrDic data = fromText ? Orvane::Attributes::JsonAttrParser()
                                                .ParseString(Notifications()[i % parsed.size()].second)
                                                ->AsDic()
                                          : kwargs;
            world.connection->Push(data["type"].ToInt(), data, onRoom ? "alliance" : "notification");
        }
        // Keeps the lists from growing across frames.
        world.room->Messages().Clear();
        world.Join();
    }
    state.counters["notifications"] = kPerFrame;
    // The time of a frame's notifications, as a share of a frame at 60 frames a second: it should stay below 0.1.
    state.counters["frame_share"] =
        benchmark::Counter(1.0 / 60, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SocialNotificationsPerFrame(benchmark::State& state) {
    DispatchFrame(state, false);
}
BENCHMARK(SocialNotificationsPerFrame)->Unit(benchmark::kMicrosecond);

void SocialNotificationsPerFrameFromText(benchmark::State& state) {
    DispatchFrame(state, true);
}
BENCHMARK(SocialNotificationsPerFrameFromText)->Unit(benchmark::kMicrosecond);

} // namespace
