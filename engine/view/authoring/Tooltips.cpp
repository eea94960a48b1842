/*
 * Holds the tooltip table for each runtime and passes reads and updates on to it. The table looks
 * texts up in an ordered map, but is stored as two parallel lists: OnLoaded builds the map from
 * the lists, and AddString rebuilds the lists from the map.
 */
#include "engine/view/authoring/Tooltips.h"

#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

namespace Vesk::PropertyAttributes {
namespace {

std::shared_ptr<TooltipData> LoadTable() {
    return Host::GetResources().Load<TooltipData>(TooltipManager::AssetName);
}

struct Tooltips {
    // Loads when the runtime's state is first asked for. The result may be null, which the
    // functions below check for.
    std::shared_ptr<TooltipData> table = LoadTable();
    bool canEdit = false;
};

} // namespace

void TooltipData::AddString(std::string key, std::string text) {
    m_strings.Set(std::move(key), std::move(text));
    // Rebuilt in full rather than appended to: a replaced text would otherwise list its key twice,
    // which OnLoaded rejects.
    m_keys.clear();
    m_values.clear();
    for (const auto& [storedKey, storedText] : m_strings) {
        m_keys.push_back(storedKey);
        m_values.push_back(storedText);
    }
}

std::string TooltipData::GetString(std::string_view key) const {
    const std::string* text = m_strings.Find(key);
    // A missing key gives this text, while a missing table gives an empty one.
    return text != nullptr ? *text : "Tooltip not found";
}

void TooltipData::Describe(Host::Fields& fields) {
    fields("m_keys", m_keys);
    fields("m_values", m_values);
}

void TooltipData::OnLoaded() {
    if (m_keys.size() != m_values.size()) {
        return;
    }
    m_strings.Clear();
    for (std::size_t index = 0; index < m_keys.size(); ++index) {
        if (!m_strings.TryAdd(m_keys[index], m_values[index])) {
            throw Host::ContentError("keys", "\"" + m_keys[index] + "\" is listed twice");
        }
    }
}

void TooltipManager::LoadTooltipData() {
    Host::PerRuntime<Tooltips>().table = LoadTable();
}

std::string TooltipManager::GetString(std::string_view key) {
    const auto& table = Host::PerRuntime<Tooltips>().table;
    return table ? table->GetString(key) : std::string();
}

void TooltipManager::UpdateString(std::string key, std::string value) {
    // Without a table the update is dropped silently.
    if (const auto& table = Host::PerRuntime<Tooltips>().table) {
        table->AddString(std::move(key), std::move(value));
    }
}

bool TooltipManager::CanEditTooltips() {
    return Host::PerRuntime<Tooltips>().canEdit;
}

void TooltipManager::SetCanEditTooltips(bool value) {
    Host::PerRuntime<Tooltips>().canEdit = value;
}

} // namespace Vesk::PropertyAttributes
