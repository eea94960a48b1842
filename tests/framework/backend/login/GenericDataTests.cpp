/*
 * Loads the server's general settings by both routes, from a parsed tree and from a stream reader,
 * and expects the same values from each. Two helpers turn one JSON text into either form, so that
 * a test can run the same checks over both. The active match is the exception, being kept only
 * when loaded from a tree.
 */
#include "framework/backend/login/GenericData.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/core/utils/TimeUtils.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"

#include <gmock/gmock.h>

namespace Orvane::Login {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// The text is parsed and written out again before it is streamed, so both helpers start from the
// same document. Read() has to come first, because Load takes the reader at its current element.
GenericData FromStream(const std::string& json) {
    Attributes::JsonStreamReader reader(Testing::ToJson(Testing::Json(json)));
    reader.Read();
    GenericData data;
    data.Load(reader);
    return data;
}

GenericData FromTree(const std::string& json) {
    GenericData data;
    data.Load(Testing::Json(json));
    return data;
}

/// The server's clock is read against the device's.
class GenericDataTest : public Testing::FrameworkTest {};

TEST_F(GenericDataTest, ATreeAndAStreamGiveTheSameSettings) {
    // The time stamp is an hour ahead of the device, so the offset must come out near 3600
    // seconds, give or take the time the test takes.
    const std::string json =
        "{'suggested_upgrade': {'message': 'M', 'version': '2'}, 'store': 'S', 'cheat': true, 'user_importance': 'vip',"
        " 'maintenance_data': {'title': 'T'}, 'social': {'websocket_endpoints': ['ws://a', 'ws://b']},"
        " 'active_match': {'id': 1}, 'assets_url': 'A', 'ts': " +
        std::to_string(Utils::TimeUtils::GetTimestamp(Utils::TimeUtils::DeviceNow()) + 3600) + "}";
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed);
        const GenericData data = streamed ? FromStream(json) : FromTree(json);
        EXPECT_EQ(data.Upgrade.ToString(), "[UpgradeData: Type=Suggested, Message=M, Version=2]");
        EXPECT_EQ(std::tuple(data.StoreUrl, data.Cheat, data.UserImportance, data.AssetsURL),
                  std::tuple("S", true, "vip", "A"));
        EXPECT_EQ(data.Maintenance->ToString(), "[MaintentanceData: Title=T, Message= Button=]");
        EXPECT_THAT(data.Social->WebSocketUrls, ElementsAre("ws://a", "ws://b"));
        EXPECT_NEAR(std::chrono::duration<double>(data.DeltaTime).count(), 3600, 5);
        EXPECT_EQ(data.MatchData.has_value(), !streamed);
    }
}

TEST_F(GenericDataTest, AForcedNoticeWinsAndNothingIsLoadedFromNull) {
    // Both orders are tried because a stream meets the notices in document order: a suggested one
    // read later must not replace the forced one.
    for (const char* json : {"{'forced_upgrade': {'message': 'F'}, 'suggested_upgrade': {'message': 'S'}}",
                             "{'suggested_upgrade': {'message': 'S'}, 'forced_upgrade': {'message': 'F'}}"}) {
        for (const GenericData& data : {FromTree(json), FromStream(json)}) {
            EXPECT_TRUE(data.ForcedUpgradeRequired()) << json;
            EXPECT_EQ(data.Upgrade.Message, "F") << json;
        }
    }
    EXPECT_EQ(FromTree("{}").Upgrade.Type, UpgradeType::None);

    // An empty forced_upgrade has no message but still forces the upgrade. Loading null afterwards
    // must leave both settings as they were.
    GenericData earlier = FromTree("{'store': 'S', 'forced_upgrade': {}}");
    Attributes::JsonStreamReader reader("null");
    reader.Read();
    earlier.Load(reader);
    EXPECT_EQ(std::tuple(earlier.StoreUrl, earlier.ForcedUpgradeRequired()), std::tuple("S", true));
}

} // namespace
} // namespace Orvane::Login
