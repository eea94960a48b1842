#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/utils/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Attributes {
class IStreamReader;
}

namespace Orvane::Login {

enum class UpgradeType { Suggested, Forced, None };

/// The server's notice of a newer version.
struct UpgradeData {
    UpgradeType Type = UpgradeType::None;
    std::string Message;
    std::string Version;

    [[nodiscard]] std::string ToString() const;
};

/// The texts of the maintenance dialog.
struct MaintenanceData {
    std::string Title;
    std::string Message;
    std::string Button;

    [[nodiscard]] std::string ToString() const;
};

/// Where the real-time channel connects.
struct SocialFrameworkData {
    std::vector<std::string> WebSocketUrls;

    [[nodiscard]] std::string ToString() const;
};

/// The server's settings that come with a login reply. A load leaves alone what its data does not mention.
struct GenericData {
    static constexpr std::string_view AttrKeyUpgradeForced = "forced_upgrade";

    /// How far the server's clock is ahead of the device's.
    Utils::TimeSpan DeltaTime{};
    std::string StoreUrl;
    UpgradeData Upgrade;
    std::string UserImportance;
    bool Cheat = false;
    std::optional<MaintenanceData> Maintenance;
    std::optional<SocialFrameworkData> Social;
    std::optional<Attributes::AttrDic> MatchData;
    std::string AssetsURL;

    /// Always replaces `Upgrade`. A forced notice wins over a suggested one.
    void Load(const Attributes::Attr& data);
    /// Reads the element at the current token, except for `MatchData`.
    void Load(Attributes::IStreamReader& reader);

    [[nodiscard]] bool ForcedUpgradeRequired() const { return Upgrade.Type == UpgradeType::Forced; }
    [[nodiscard]] std::string ToString() const;
};

} // namespace Orvane::Login
