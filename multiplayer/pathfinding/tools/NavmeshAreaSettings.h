#pragma once

#include "framework/core/collections/TagSet.h"
#include "framework/core/serialization/Serializers.h"
#include "multiplayer/pathfinding/mesh/Area.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvane::Pathfinding {

/// Turns pairs of an area's name and a flag's name into area codes and flag bits, given in order of first appearance.
class NavmeshAreaSettings : public IO::INetworkShareable {
public:
    /// The codes and bits of names follow these.
    static constexpr std::uint8_t BaseArea = 0;
    static constexpr std::uint16_t DefaultFlag = 1;
    static constexpr std::uint16_t BaseFlag = 2;

    NavmeshAreaSettings() = default;

    /// The two lists pair up by index.
    NavmeshAreaSettings(std::vector<std::string> mapAreas, std::vector<std::string> mapFlags);

    /// Throws for more than 254 areas or 15 flags, and for an area without a flag to pair with.
    void InitData();

    // These throw `Support::KeyNotFoundException` for an area that no pair names.
    [[nodiscard]] Navigation::Area ExportArea(const std::string& areaName) const;
    [[nodiscard]] std::uint16_t ExportFlags(Navigation::Area area) const;
    [[nodiscard]] std::uint16_t GetFlagsForArea(const std::string& areaName) const {
        return ExportFlags(ExportArea(areaName));
    }

    [[nodiscard]] static std::uint16_t GetDefaultFlag() { return DefaultFlag; }

    /// Only the pairs are written; reading gives the same codes and bits again.
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

    /// The names that authoring tools offer. They are not stored, and play no part in the codes and bits.
    Utils::TagSet Areas;
    std::vector<std::string> Flags;

private:
    Navigation::Area RegisterArea(const std::string& name);
    std::uint16_t RegisterFlag(const std::string& name);

    std::vector<std::string> m_mapAreas;
    std::vector<std::string> m_mapFlags;

    std::map<std::string, Navigation::Area> m_uniqueAreas;
    std::map<std::string, std::uint16_t> m_uniqueFlags;
    std::map<Navigation::Area, std::uint16_t> m_flagsOfArea;
};

/// Writes area settings.
class NavmeshAreaSettingsSerializer final : public IO::NetworkShareableSerializer<NavmeshAreaSettings> {
public:
    static NavmeshAreaSettingsSerializer Instance;
};

/// Reads area settings.
class NavmeshAreaSettingsParser final : public IO::NetworkShareableParser<NavmeshAreaSettings> {
public:
    static NavmeshAreaSettingsParser Instance;
};

} // namespace Orvane::Pathfinding
