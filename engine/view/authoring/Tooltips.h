#pragma once

#include "host/assets/Stored.h"
#include "support/OrderedMap.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vesk::PropertyAttributes {

/// The texts that explain stored fields in an editing tool.
class TooltipData : public Host::Asset {
public:
    /// Replaces an earlier text.
    void AddString(std::string key, std::string text);
    [[nodiscard]] std::string GetString(std::string_view key) const;

    void Describe(Host::Fields& fields) override;
    /// Lists of different lengths leave the table as it was.
    void OnLoaded() override;

private:
    /// The stored form, which is kept in step with the table.
    std::vector<std::string> m_keys, m_values;
    Support::OrderedMap<std::string, std::string> m_strings;
};

/// The one table of tooltips, which is loaded on first use. Without one, every text is empty.
namespace TooltipManager {

inline constexpr std::string_view DataPath = "Assets/Resources";
inline constexpr std::string_view AssetName = "TooltipData";

void LoadTooltipData();
[[nodiscard]] std::string GetString(std::string_view key);
void UpdateString(std::string key, std::string value);

[[nodiscard]] bool CanEditTooltips();
void SetCanEditTooltips(bool value);

} // namespace TooltipManager

} // namespace Vesk::PropertyAttributes
