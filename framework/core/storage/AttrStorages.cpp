/*
 * Keeps attributes under string keys in the device preferences, in one file for each key, or in
 * two storages at once. File changes are handed on to a writer, and their outcomes come back
 * through the callback that `Hear` makes, which notes failures in the shared `Spell`. `Flush`
 * settles the paths handed on and throws a noted failure, so a `Save` that returns does not prove
 * that the file is written. The two-storage form flushes its second storage after each change, so
 * that such a late failure can still undo the first.
 */
#include "framework/core/storage/AttrStorages.h"

#include "framework/core/attributes/AttrCodec.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/Preferences.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Files.h"

#include <fmt/format.h>

#include <map>

namespace Orvane::Attributes {
namespace {

using namespace IO;

/// How often each root has been changed, by any storage.
struct SyncStatus {
    // `Save` and `Remove` of the file storage raise the count of their root, and `StoredKeys`
    // compares it to see whether its listing is stale.
    std::map<std::string, std::uint32_t> changeCounts;
};

} // namespace

std::optional<Attr> DevicePrefsAttrStorage::Load(const std::string& key) {
    const std::string text = Host::GetPreferences().GetString(Prefix + key);
    // Empty text counts as no value and never reaches the parser, in line with `SetKind`, which
    // reports it as unusable.
    return text.empty() ? std::nullopt : Parser->ParseString(text);
}

void DevicePrefsAttrStorage::SetKind(const std::string& key, const std::function<bool(const Attr&)>& holds) {
    // The callback answers with nothing when the text is usable and otherwise with the reason.
    // Text that fails to parse gives the parser's message, and text that parses but does not hold
    // is quoted up to 60 characters.
    Host::GetPreferences().SetKind(Prefix + key, [&](const std::string& text) -> std::optional<std::string> {
        if (text.empty()) {
            return "is empty";
        }
        try {
            if (const std::optional<Attr> value = Parser->ParseString(text); value && holds(*value)) {
                return std::nullopt;
            }
        } catch (const SerializationException& failure) {
            return failure.what();
        }
        return fmt::format("cannot be used: {:.60}", text);
    });
}

void DevicePrefsAttrStorage::Save(const std::string& key, const Attr& attr) {
    Host::GetPreferences().SetString(Prefix + key, Serializer->SerializeString(attr));
    Host::GetPreferences().Save();
}

void DevicePrefsAttrStorage::Flush() {
    Host::GetPreferences().Flush();
}

void DevicePrefsAttrStorage::Remove(const std::string& key) {
    Host::GetPreferences().DeleteKey(Prefix + key);
}

bool DevicePrefsAttrStorage::Has(const std::string& key) {
    return Host::GetPreferences().HasKey(Prefix + key);
}

/// Whether the last save or removal heard failed, which was then told, and the failures that a flush throws.
struct FileAttrStorage::Spell {
    bool failing = false;
    // Keyed by path, so a file that fails twice counts once, with its latest outcome.
    std::map<std::string, Host::SaveOutcome> failed;
};

FileAttrStorage::FileAttrStorage() : FileAttrStorage(PathsManager::AppPersistentDataPath()) {}

FileAttrStorage::FileAttrStorage(std::string root) : m_root(std::move(root)), m_spell(std::make_shared<Spell>()) {}

FileAttrStorage::FileAttrStorage(std::shared_ptr<const IAttrParser> parser,
                                 std::shared_ptr<const IAttrSerializer> serializer, std::string root)
    : FileAttrStorage(std::move(root)) {
    Parser = std::move(parser);
    Serializer = std::move(serializer);
}

std::optional<Attr> FileAttrStorage::Load(const std::string& key) {
    return Has(key) ? Parser->Parse(FileUtils::ReadAllBytes(GetPath(key))) : std::nullopt;
}

void FileAttrStorage::Save(const std::string& key, const Attr& attr) {
    Save(key, attr, nullptr);
}

void FileAttrStorage::Save(const std::string& key, const Attr& attr, std::function<void(bool written)> written) {
    const std::string path = GetPath(key);
    // The path is worked out first, so a bad key throws before anything is handed on or counted.
    FileUtils::HandOnWrite(path, Serializer->SerializeString(attr), Hear(path, std::move(written)));
    NoteHandedOn(path);
    // Makes listings stale: one taken at count 4 is taken anew once this reaches 5.
    ++ChangeCount();
}

void FileAttrStorage::Remove(const std::string& key) {
    const std::string path = GetPath(key);
    FileUtils::HandOnRemoval(path, Hear(path, nullptr));
    NoteHandedOn(path);
    ++ChangeCount();
}

bool FileAttrStorage::Has(const std::string& key) {
    return FileUtils::ExistsFile(GetPath(key));
}

void FileAttrStorage::NoteHandedOn(const std::string& path) {
    if (!Host::HasRuntime()) {
        return;
    }
    // Those made since are left out, so that a run that never flushes keeps no more than the writer holds.
    const Host::SavedFileWriter& writer = Host::GetSavedFileWriter();
    // Dropping the same path first keeps it in the list once, however often its key is saved.
    std::erase_if(m_handedOn, [&](const std::string& handed) { return handed == path || !writer.Holds(handed); });
    m_handedOn.push_back(path);
}

void FileAttrStorage::Flush() {
    if (Host::HasRuntime()) {
        // Settles only what this storage handed on and not yet flushed, not whatever else the
        // writer holds.
        for (const std::string& path : m_handedOn) {
            Host::GetSavedFileWriter().Settle(path);
        }
        // Those made before also meet what they met now.
        Host::GetSavedFileWriter().HearOutcomes();
    }
    m_handedOn.clear();
    if (m_spell->failed.empty()) {
        return;
    }
    // Takes the first failure in path order, and moves it out before the map is cleared. The
    // others are dropped with it, so one flush throws at most one failure and the next starts
    // afresh.
    const Host::SaveOutcome failed = std::move(m_spell->failed.begin()->second);
    m_spell->failed.clear();
    if (failed.told) {
        throw Support::RepeatedIOException(failed.failure);
    }
    throw Support::IOException(failed.failure);
}

IO::FileUtils::Handed FileAttrStorage::Hear(const std::string& path, std::function<void(bool written)> written) const {
    // The weak pointer lets an outcome arrive after the storage is destroyed. A failure is then
    // still logged and `written` still called, but nothing is noted.
    return [spell = std::weak_ptr(m_spell), path, written = std::move(written)](const Host::SaveOutcome& outcome) {
        const std::shared_ptr<Spell> alive = spell.lock();
        if (outcome.Saved() && alive) {
            alive->failing = false;
            // A later success for the same file withdraws its failure, so `Flush` does not throw
            // for a key that has since been saved.
            alive->failed.erase(path);
        } else if (!outcome.Saved()) {
            // On a full disk every record would fail alike; one told already, such as that the data folder has
            // gone, is left out as the log leaves it out.
            if (!outcome.told && !(alive && std::exchange(alive->failing, true))) {
                Host::LogWarning(outcome.failure);
            }
            if (alive) {
                alive->failed.insert_or_assign(path, outcome);
            }
        }
        if (written) {
            written(outcome.Saved());
        }
    };
}

std::string FileAttrStorage::GetPath(const std::string& key) const {
    // `Load`, `Save`, `Remove` and `Has` build their paths here, so a refused key throws before a
    // file is touched.
    if (!Support::StaysInsideFolder(key) || FileUtils::IsUrl(key)) {
        throw Support::ArgumentException("The key leaves its storage: " + key);
    }
    return m_root + '/' + key;
}

std::vector<std::string> FileAttrStorage::StoredKeys() {
    // While the writer holds a file of the root, a listing finds it there, but one taken then is not kept: the file
    // may be on the disk before the writer lets it go.
    const bool held = FileUtils::HoldsAnyIn(m_root);
    // A held file makes the root count as present even if its folder is not on the disk yet.
    if (!held && !FileUtils::ExistsDirectory(m_root)) {
        m_storedKeys.clear();
    } else if (std::exchange(m_listedAtCount, ChangeCount()) != ChangeCount() || held) {
        m_storedKeys = FileUtils::GetFilesInDirectory(m_root).value_or(std::vector<std::string>());
        for (std::string& key : m_storedKeys) {
            // The listing gives paths, while a key is the bare name that `GetPath` appends to the
            // root.
            key = std::filesystem::path(key).filename();
        }
        if (held) {
            // An empty count equals no number, so the next call lists again.
            m_listedAtCount.reset();
        }
    }
    return m_storedKeys;
}

std::uint32_t& FileAttrStorage::ChangeCount() const {
    // A root not seen before starts at zero. The reference stays valid while other roots are
    // added, as map nodes do not move.
    return Host::PerRuntime<SyncStatus>().changeCounts[m_root];
}

std::optional<Attr> TransitionAttrStorage::Load(const std::string& key) {
    // `From` wins where both hold a value, and loading also writes: the value found is copied to
    // the other storage. If `From` has nothing, the value of `To` fills it; if neither has one,
    // nothing is saved.
    if (const auto old = From->Load(key); !Attr::IsNullOrEmpty(old)) {
        To->Save(key, *old);
        return old;
    }
    const auto current = To->Load(key);
    if (!Attr::IsNullOrEmpty(current)) {
        From->Save(key, *current);
    }
    return current;
}

void TransitionAttrStorage::Save(const std::string& key, const Attr& attr) {
    ChangeBoth(key, [&](IAttrStorage& storage) { storage.Save(key, attr); });
}

void TransitionAttrStorage::Remove(const std::string& key) {
    ChangeBoth(key, [&](IAttrStorage& storage) { storage.Remove(key); });
}

void TransitionAttrStorage::SetKind(const std::string& key, const std::function<bool(const Attr&)>& holds) {
    From->SetKind(key, holds);
    To->SetKind(key, holds);
}

void TransitionAttrStorage::Flush() {
    From->Flush();
    To->Flush();
}

void TransitionAttrStorage::ChangeBoth(const std::string& key, const std::function<void(IAttrStorage&)>& change) {
    // Read before the change, since this is the only copy from which `From` can be restored.
    const auto old = From->Load(key);
    // If this throws, `To` is still untouched and there is nothing to undo.
    change(*From);
    try {
        change(*To);
        // A storage that hands its changes on throws its failures only here, for a removal as for a save.
        To->Flush();
    } catch (...) {
        // Puts `From` back: with 1 stored and a save of 2 that fails in `To`, it holds 1 again and
        // the caller gets the exception. A key that had no value, or an empty one, is removed
        // instead. `To` itself is not restored.
        if (Attr::IsNullOrEmpty(old)) {
            From->Remove(key);
        } else {
            From->Save(key, *old);
        }
        throw;
    }
}

} // namespace Orvane::Attributes
