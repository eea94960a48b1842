#pragma once

#include "support/Event.h"
#include "support/OrderedMap.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

struct SaveOutcome;

/// Small texts that are kept between runs. Changes reach the disk on `Save`, on pause and at the end.
class Preferences {
public:
    /// Why a text is not of the kind that its key holds, or nothing when it is.
    using WhyNotOfKind = std::function<std::optional<std::string>(const std::string& value)>;

    /// A file that cannot be understood is set aside, and its last good copy read in its place; members of the wrong
    /// kind, and those that the file lacks, come from the copy.
    explicit Preferences(std::filesystem::path file);
    /// The saves that it has handed to the writer tell it what became of them for as long as it lives.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }
    [[nodiscard]] bool HasKey(std::string_view key) const { return m_values.Contains(key); }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0) const;
    /// In the order in which they were first set.
    [[nodiscard]] std::vector<std::string> Keys() const;

    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Says what kind of text a key holds, which only its owner can tell, and judges the value that was read for it.
    /// One of another kind gives way to the copy's value as the copy was read, which is saved at once; without a good
    /// copy it is dropped. Either is logged once, and the file as it was read is kept beside it. Until then, a value
    /// on which the file and its copy disagreed reaches the copy only as the copy held it, so that saves made before
    /// the owner has judged it never overwrite the one good value. A key that the file lacked and its copy held was
    /// brought back from the copy when the file was read.
    void SetKind(std::string_view key, const WhyNotOfKind& whyNot);

    /// Hands the file to the runtime's writer if anything changed, so that it is written off the frame's thread. A save
    /// that fails is told on the frame's thread, once for a spell of failures, and to `Host::GetSaveOutcomes`; the
    /// changes then wait for the next save that succeeds, which is also made as soon as the save of another of the
    /// player's files works again. Without a runtime it writes the file at once, and throws `Support::IOException`
    /// when it cannot.
    void Save();
    /// Saves, and waits for that save alone, never for one of another file: throws `Support::IOException` when it
    /// fails, and `Support::RepeatedIOException`, which the log leaves out, when the saves before it failed as well.
    void Flush();

private:
    using Values = Support::OrderedMap<std::string, std::string>;

    /// Puts the good value in place of one that is not of its key's kind, or drops that one when there is none.
    void Recover(const std::string& key, const std::string* good, const std::string& why);
    /// Takes the key out of those that await their owner's judgement, once it is judged or set. Whether it was among
    /// them.
    bool TakeUnjudged(std::string_view key);
    [[nodiscard]] Values ValuesForTheCopy() const;
    /// What became of a save that the writer made.
    void Heard(const SaveOutcome& outcome);

    std::filesystem::path m_file;
    /// The file's text just after it was read, and the values of its last good copy then.
    std::optional<std::string> m_textAtStart;
    std::optional<Values> m_copyAtStart;
    /// Keys that were read, from the file or its copy, and that neither their owner has judged nor a change has set
    /// since.
    std::set<std::string, std::less<>> m_unjudged;
    Values m_values;
    bool m_changed = false;
    /// Why the last save that was heard of failed; empty when it worked.
    std::string m_failure;
    /// Whether that failure had been told already, by itself or by the saves that failed before it.
    bool m_failureTold = false;
    /// While a save has failed: the save of another file that works again, which makes this one's save once more.
    Support::Subscription m_retry;
    /// What the writer's saves reach to tell it what became of them, for as long as it lives.
    std::shared_ptr<Preferences*> m_self = std::make_shared<Preferences*>(this);
};

[[nodiscard]] Preferences& GetPreferences();

} // namespace Host
