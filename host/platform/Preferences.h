#pragma once

#include "support/OrderedMap.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Host {

/// Small texts that are kept between runs. Changes reach the disk on `Save`, on pause and at the end.
class Preferences {
public:
    /// A file that cannot be understood is set aside, and its last good copy read in its place.
    explicit Preferences(std::filesystem::path file);

    [[nodiscard]] bool HasKey(std::string_view key) const { return m_values.Contains(key); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0) const;

    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file if anything changed. Throws `Support::IOException`.
    void Save();

private:
    std::filesystem::path m_file;
    Support::OrderedMap<std::string, std::string> m_values;
    bool m_changed = false;
};

[[nodiscard]] Preferences& GetPreferences();

} // namespace Host
