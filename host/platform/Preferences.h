#pragma once

#include "support/OrderedMap.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

/// Small texts that are kept between runs. Changes reach the disk on `Save`, on pause and at the end.
class Preferences {
public:
    /// Why a text is not of the kind that its key holds, or nothing when it is.
    using KindCheck = std::function<std::optional<std::string>(const std::string& value)>;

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

    /// Counts a value that the check refuses as a member of the wrong kind, which only the owner of the key can tell,
    /// and only once it reads it: the file is set aside, and the value in its last good copy, as the copy was at the
    /// start, is used and saved in its place. Without a copy whose value the check accepts the value is dropped. Either
    /// is logged. Whether the key holds a value that the check accepts.
    bool CheckKind(std::string_view key, const KindCheck& check);

    /// Writes the file if anything changed. Throws `Support::IOException` when it cannot, and
    /// `Support::RepeatedIOException`, which the log leaves out, while the saves after it fail as well. The changes
    /// wait for the next save that succeeds.
    void Save();

private:
    std::filesystem::path m_file;
    /// The next save overwrites the copy on the disk.
    std::optional<std::string> m_copyAtStart;
    Support::OrderedMap<std::string, std::string> m_values;
    bool m_changed = false;
    /// Whether the last save failed, so that a failure now repeats it.
    bool m_failing = false;
};

[[nodiscard]] Preferences& GetPreferences();

} // namespace Host
