#include "host/platform/Preferences.h"

#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Numbers.h"

#include <fmt/format.h>

#include <utility>

namespace Host {
namespace {

/// The value under the key in the text of a whole copy, when the check accepts it.
std::optional<std::string> GoodValueIn(const std::optional<std::string>& copy, std::string_view key,
                                       const Preferences::KindCheck& check) {
    Support::OrderedMap<std::string, std::string> values;
    try {
        if (!copy || !ReadFieldJson(values, *copy, "the copy").empty()) {
            return std::nullopt;
        }
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
    const std::string* value = values.Find(key);
    return value != nullptr && !check(*value) ? std::optional(*value) : std::nullopt;
}

} // namespace

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    (void)ReadSavedFile(m_file, [this](const std::string& text, const std::string& name) {
        Support::OrderedMap<std::string, std::string> values;
        std::vector<std::string> skipped = ReadFieldJson(values, text, name);
        m_values = std::move(values);
        return skipped;
    });
    try {
        m_copyAtStart = Support::ReadFile(LastGoodCopyOf(m_file));
    } catch (const Support::IOException&) {
        // Then there is no good copy.
    }
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = m_values.Find(key);
    return value != nullptr ? *value : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    return Support::Parse<int>(GetString(key)).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Support::Parse<float>(GetString(key)).value_or(fallback);
}

void Preferences::SetString(std::string_view key, std::string value) {
    m_changed |= !HasKey(key) || m_values.At(key) != value;
    m_values[key] = std::move(value);
}

void Preferences::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    SetString(key, fmt::format("{}", value));
}

void Preferences::DeleteKey(std::string_view key) {
    m_changed |= m_values.Remove(key);
}

void Preferences::DeleteAll() {
    m_changed |= !m_values.empty();
    m_values.Clear();
}

bool Preferences::CheckKind(std::string_view key, const KindCheck& check) {
    const std::string* value = m_values.Find(key);
    if (value == nullptr) {
        return false;
    }
    const std::optional<std::string> wrong = check(*value);
    if (!wrong) {
        return true;
    }
    const std::string problem = ContentError(std::string(key), *wrong, m_file.string()).what();
    const std::optional<std::filesystem::path> kept = KeepFileAside(m_file);
    const std::string aside = kept ? "is set aside as " + kept->filename().string() : "cannot be set aside";
    const std::optional<std::string> good = GoodValueIn(m_copyAtStart, key, check);
    if (!good) {
        DeleteKey(key);
        LogWarning(m_file.string() + " holds a member of the wrong kind, " + aside +
                   ", and has no good copy of it, so the member is skipped: " + problem);
        return false;
    }
    SetString(key, *good);
    std::string failure;
    try {
        Save();
    } catch (const Support::IOException& exception) {
        failure = std::string(" (") + exception.what() + ")";
    }
    const std::string outcome = m_changed ? "the value of its last good copy is used, but cannot be written" + failure
                                          : "the value of its last good copy is used and written in its place";
    LogWarning(m_file.string() + " holds a member of the wrong kind and " + aside + "; " + outcome + ": " + problem);
    return true;
}

void Preferences::Save() {
    if (!m_changed) {
        return;
    }
    try {
        WriteSavedFile(m_file, ToFieldJson(m_values));
    } catch (const Support::IOException& exception) {
        // Most changes are saved at once, so a full disk would be logged at every one of them.
        if (std::exchange(m_failing, true)) {
            throw Support::RepeatedIOException(exception.what());
        }
        throw;
    }
    m_changed = false;
    m_failing = false;
}

} // namespace Host
