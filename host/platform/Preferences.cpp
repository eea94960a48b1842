#include "host/platform/Preferences.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/Runtime.h"
#include "host/assets/Fields.h"
#include "host/assets/Json.h"
#include "host/platform/SaveOutcomes.h"
#include "host/platform/SavedFileWriter.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Numbers.h"

#include <fmt/format.h>

#include <utility>

namespace Host {
namespace {

/// What the saves of the preferences report as.
constexpr char kSettings[] = "the settings";

/// The values of the copy of the preferences, without its members of the wrong kind; nothing when it cannot be read.
std::optional<Support::OrderedMap<std::string, std::string>> ValuesOfTheCopy(const std::filesystem::path& file) {
    try {
        const SavedBytes read = ReadSavedBytes(file, LastGoodCopyOf(file));
        if (read.failure) {
            EndTheStartAt(*read.failure);
        }
        if (!read.bytes) {
            return std::nullopt;
        }
        Support::OrderedMap<std::string, std::string> values;
        (void)ReadFieldJson(values, *read.bytes, LastGoodCopyOf(file).string());
        return values;
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

/// The members of a text, in its order, with the value of `earlier` in place of each one of the wrong kind, then those
/// of `earlier` that the text lacks.
Support::OrderedMap<std::string, std::string> ValuesOver(const Support::OrderedMap<std::string, std::string>& earlier,
                                                         const std::string& text, const std::string& name) {
    Support::OrderedMap<std::string, std::string> values, merged;
    (void)ReadFieldJson(values, text, name);
    const Json json = Json::Parse(text);
    for (const Json::Member& member : *json.As<Json::Object>()) {
        const std::string* value = values.Contains(member.key) ? values.Find(member.key) : earlier.Find(member.key);
        if (value != nullptr) {
            merged.Set(member.key, *value);
        }
    }
    for (const auto& [key, value] : earlier) {
        if (json.Find(key) == nullptr) {
            merged.Set(key, value);
        }
    }
    return merged;
}

} // namespace

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    const SavedFileReader reader{
        .read =
            [this](const std::string& text, const std::string& name) {
                Values values;
                std::vector<std::string> skipped = ReadFieldJson(values, text, name);
                m_values = std::move(values);
                return skipped;
            },
        .readOver =
            [this](const std::string& text, const std::string& name) {
                m_values = ValuesOver(m_values, text, name);
                return ToFieldJson(m_values);
            },
    };
    // What the owner read of a file that was not whole, such as one set aside long ago, is no part of the preferences.
    if (!GoOnFrom(ReadSavedFile(m_file, reader))) {
        m_values.Clear();
    }
    SavedBytes text = ReadSavedBytes(m_file);
    if (text.failure) {
        EndTheStartAt(*text.failure);
    }
    m_textAtStart = std::move(text.bytes);
    m_copyAtStart = ValuesOfTheCopy(m_file);
    const auto judgeLater = [this](const Values& values) {
        for (const auto& [key, value] : values) {
            m_unjudged.insert(key);
        }
    };
    judgeLater(m_values);
    if (m_copyAtStart) {
        judgeLater(*m_copyAtStart);
    }
}

Preferences::~Preferences() {
    *m_self = nullptr;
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

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_values) {
        keys.push_back(key);
    }
    return keys;
}

void Preferences::SetString(std::string_view key, std::string value) {
    TakeUnjudged(key);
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
    TakeUnjudged(key);
    m_changed |= m_values.Remove(key);
}

void Preferences::DeleteAll() {
    m_changed |= !m_values.empty();
    m_values.Clear();
    m_unjudged.clear();
}

void Preferences::SetKind(std::string_view key, const WhyNotOfKind& whyNot) {
    if (!TakeUnjudged(key)) {
        return;
    }
    // The read brought back a value that the file lacked and its copy held, so a key that is missing here is missing
    // from both: it was never set, or was removed from both.
    const std::string* value = m_values.Find(key);
    const std::optional<std::string> wrong = value != nullptr ? whyNot(*value) : std::nullopt;
    if (!wrong) {
        return;
    }
    const std::string* copied = m_copyAtStart ? m_copyAtStart->Find(key) : nullptr;
    Recover(std::string(key), copied != nullptr && !whyNot(*copied) ? copied : nullptr, *wrong);
}

void Preferences::Recover(const std::string& key, const std::string* good, const std::string& why) {
    const std::string problem = ContentError(key, why, m_file.string()).what();
    const std::optional<std::filesystem::path> kept =
        m_textAtStart ? SetAsideRefused(m_file, *m_textAtStart) : std::nullopt;
    const std::string aside = kept ? "is set aside as " + kept->filename().string() : "cannot be set aside beside it";
    if (good == nullptr) {
        DeleteKey(key);
        LogWarning(m_file.string() + " holds a member of the wrong kind and has no good copy of it, so the member is " +
                   "dropped; the file " + aside + ": " + problem);
        return;
    }
    SetString(key, *good);
    std::string failure;
    try {
        // What the save meets is told here, in the line that says why the file is saved.
        Flush();
    } catch (const Support::IOException& exception) {
        failure = std::string(" (") + exception.what() + ")";
    }
    const std::string outcome = m_changed ? "the value of its last good copy is used, but cannot be written" + failure
                                          : "the value of its last good copy is used and written in its place";
    LogWarning(m_file.string() + " holds a member of the wrong kind; the file " + aside + ", and " + outcome + ": " +
               problem);
}

bool Preferences::TakeUnjudged(std::string_view key) {
    const auto unjudged = m_unjudged.find(key);
    if (unjudged == m_unjudged.end()) {
        return false;
    }
    m_unjudged.erase(unjudged);
    return true;
}

Preferences::Values Preferences::ValuesForTheCopy() const {
    Values values = m_values;
    if (!m_copyAtStart) {
        return values;
    }
    for (const std::string& key : m_unjudged) {
        if (const std::string* copied = m_copyAtStart->Find(key)) {
            values.Set(key, *copied);
        } else {
            values.Remove(key);
        }
    }
    return values;
}

void Preferences::Save() {
    if (!m_changed) {
        return;
    }
    std::string text = ToFieldJson(m_values);
    std::string copy = ToFieldJson(ValuesForTheCopy());
    if (!HasRuntime()) {
        WriteSavedFile(m_file, text, copy);
        m_changed = false;
        return;
    }
    m_changed = false;
    GetSavedFileWriter().Save(m_file, std::move(text), std::move(copy),
                              [self = std::weak_ptr(m_self)](const SaveOutcome& outcome) {
                                  if (const auto preferences = self.lock(); preferences && *preferences != nullptr) {
                                      (*preferences)->Heard(outcome);
                                  }
                              });
}

void Preferences::Flush() {
    Save();
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(m_file);
    }
    if (m_changed && !m_failure.empty()) {
        if (m_failureTold) {
            throw Support::RepeatedIOException(m_failure);
        }
        throw Support::IOException(m_failure);
    }
}

void Preferences::Heard(const SaveOutcome& outcome) {
    m_failureTold = !outcome.Saved() && (outcome.told || !m_failure.empty());
    m_failure = outcome.failure;
    if (outcome.Saved()) {
        m_retry = {};
        GetSaveOutcomes().Saved(kSettings);
        return;
    }
    m_changed = true;
    // Nothing else may change the preferences for the rest of the run, and the window would go on telling a failure
    // that is over: the save of another of the player's files that works shows that the disk takes writes again.
    m_retry = GetSaveOutcomes().WorkedWhileOthersFail.Subscribe([self = std::weak_ptr(m_self)] {
        if (const auto preferences = self.lock(); preferences && *preferences != nullptr) {
            (*preferences)->Save();
        }
    });
    // Most changes are saved at once, so a full disk would otherwise be logged at every one of them. It is a warning:
    // the window tells the player, and an error would have the crash reporter write a report to the same disk.
    if (!m_failureTold) {
        LogWarning(outcome.failure);
    }
    GetSaveOutcomes().Failed(kSettings, "");
}

} // namespace Host
