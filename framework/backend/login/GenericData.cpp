#include "framework/backend/login/GenericData.h"

#include "framework/core/attributes/StreamReader.h"
#include "framework/core/utils/TimeUtils.h"

#include <fmt/format.h>

#include <array>

namespace Orvane::Login {
namespace {

using Attributes::Attr;

constexpr std::string_view kUpgradeSuggested = "suggested_upgrade";
constexpr std::string_view kUpgradeForced = GenericData::AttrKeyUpgradeForced;
constexpr std::string_view kActiveMatch = "active_match";

std::string Text(const Attr& value) {
    return value.AsValue().ToString();
}

/// A time that is no date says nothing about the server's clock.
Utils::TimeSpan AheadOfDevice(std::int64_t timestamp) {
    try {
        return Utils::TimeUtils::GetDateTime(timestamp) - Utils::TimeUtils::DeviceNow();
    } catch (const Support::ArgumentOutOfRangeException&) {
        return {};
    }
}

void LoadEntry(GenericData& data, std::string_view key, const Attr& value) {
    if (key == "ts") {
        data.DeltaTime = AheadOfDevice(value.ToLong());
    } else if (key == "store") {
        data.StoreUrl = Text(value);
    } else if (key == "user_importance") {
        data.UserImportance = Text(value);
    } else if (key == "assets_url") {
        data.AssetsURL = Text(value);
    } else if (key == "cheat") {
        data.Cheat = value.ToBool();
    } else if (key == kUpgradeForced || (key == kUpgradeSuggested && !data.ForcedUpgradeRequired())) {
        const UpgradeType type = key == kUpgradeForced ? UpgradeType::Forced : UpgradeType::Suggested;
        data.Upgrade = {type, Text(value["message"]), Text(value["version"])};
    } else if (key == "maintenance_data") {
        data.Maintenance = {Text(value["title"]), Text(value["message"]), Text(value["button"])};
    } else if (key == "social") {
        data.Social = {value["websocket_endpoints"].AsList().ToList<std::string>()};
    } else if (key == kActiveMatch) {
        data.MatchData = value.AsDic();
    }
}

} // namespace

void GenericData::Load(const Attr& data) {
    Upgrade = {};
    for (const auto& [key, value] : data.AsDic()) {
        LoadEntry(*this, key, value);
    }
}

void GenericData::Load(Attributes::IStreamReader& reader) {
    using Attributes::StreamToken;
    if (reader.Token() != StreamToken::ObjectStart) {
        reader.SkipElement();
        return;
    }
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        const std::string key = reader.GetStringValue();
        reader.Read();
        if (key == kActiveMatch) {
            reader.SkipElement();
        } else if (key == "cheat") {
            Cheat = reader.GetBoolValue();
            reader.SkipElement();
        } else {
            LoadEntry(*this, key, reader.ParseElement());
        }
    }
}

std::string GenericData::ToString() const {
    return fmt::format(
        "[GenericData: DeltaTime={}s, StoreUrl={}, UserImportance={} Upgrade={}, Maintenance={}, Cheat={}]",
        std::chrono::duration<double>(DeltaTime).count(), StoreUrl, UserImportance, Upgrade.ToString(),
        Maintenance ? Maintenance->ToString() : "", Cheat ? "True" : "False");
}

std::string UpgradeData::ToString() const {
    constexpr std::array kTypeNames{"Suggested", "Forced", "None"};
    return fmt::format("[UpgradeData: Type={}, Message={}, Version={}]", kTypeNames[static_cast<int>(Type)], Message,
                       Version);
}

std::string MaintenanceData::ToString() const {
    return fmt::format("[MaintentanceData: Title={}, Message={} Button={}]", Title, Message, Button);
}

std::string SocialFrameworkData::ToString() const {
    return fmt::format("[SocialFrameworkData: Urls={}]", WebSocketUrls.size());
}

} // namespace Orvane::Login
