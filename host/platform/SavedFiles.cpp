#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Json.h"
#include "host/platform/EndingLine.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// What a save on the writer's thread would log, which the frame's thread logs once the save is made; null on the
/// frame's thread.
thread_local std::vector<std::string>* t_warnings = nullptr;
/// The records of the run for which the writer's thread saves; null on the frame's thread.
thread_local SavedFilesOfTheRun* t_run = nullptr;

void Warn(std::string text) {
    if (t_warnings != nullptr) {
        t_warnings->push_back(std::move(text));
    } else {
        LogWarning(std::move(text));
    }
}

/// One reading of a file, and what came of it.
struct Reading {
    fs::path path;
    /// How it is named in messages: "its last good copy", or the name that it was set aside under.
    std::string called;
    bool present = false;
    /// The bytes, unless the file is missing, is no regular file or is larger than any save.
    std::optional<std::string> text;
    /// Why it cannot be used; empty when it can.
    std::string damage;
    /// Why it is not whole, though it can be used.
    std::vector<std::string> skipped;

    [[nodiscard]] bool Usable() const { return present && damage.empty(); }
    [[nodiscard]] bool Whole() const { return Usable() && skipped.empty(); }
    [[nodiscard]] bool Damaged() const { return present && !Whole(); }
    /// What is wrong with it, for a message.
    [[nodiscard]] std::string WhatIsWrong() const { return damage.empty() ? " is not whole" : " cannot be read"; }
    [[nodiscard]] std::string Reasons() const { return damage.empty() ? Support::Join(skipped, "; ") : damage; }
};

/// Ends the run at a file or copy that the system cannot give now, before anything is written over either: the file
/// may be whole, and a new player saved in its place would lose the one that it holds.
[[noreturn]] void EndTheRunAt(const fs::path& file, const Support::FileRead& failed) {
    const std::string line = failed.reason + "; " + file.string() +
                             " and its last good copy are left as they are, and the game ends so that nothing is "
                             "written over them";
    std::fputs(("error: " + line + "\n").c_str(), stderr);
    std::fflush(stderr);
    ShowEndingLine(line);
    std::_Exit(1);
}

/// One read of the file's bytes, and one more should the system fail to give them.
Support::FileRead ReadBytes(const fs::path& file) {
    Support::FileRead read = Support::TryReadFile(file, kLargestSavedFile);
    if (read.outcome == Support::FileRead::Outcome::Failed) {
        read = Support::TryReadFile(file, kLargestSavedFile);
    }
    return read;
}

/// What the owner makes of the bytes that a read found, which the system gave.
Reading Understand(const fs::path& file, std::string called, Support::FileRead read, const SavedFileReader& reader) {
    Reading reading{.path = file, .called = std::move(called)};
    switch (read.outcome) {
    case Support::FileRead::Outcome::Missing:
    case Support::FileRead::Outcome::Failed: return reading;
    case Support::FileRead::Outcome::Damaged:
        reading.present = true;
        reading.damage = std::move(read.reason);
        return reading;
    case Support::FileRead::Outcome::Bytes: break;
    }
    reading.present = true;
    reading.text = std::move(read.bytes);
    try {
        reading.skipped = reader.read(*reading.text, file.string());
        // A JSON text ends at a NUL for its reader, which never sees what follows.
        if (const std::size_t end = reading.text->find('\0'); end != std::string::npos) {
            reading.skipped.push_back("it holds " + std::to_string(reading.text->size() - end) +
                                      " bytes after its document");
        }
    } catch (const Support::Exception& exception) {
        reading.damage = exception.what();
    }
    return reading;
}

/// The files of the player's data that this run has read already, and those of them whose failure to be read again
/// has been told.
struct ReadInThisRun {
    std::set<fs::path> files;
    std::set<fs::path> told;
};

/// A file or copy that the system cannot give at a later read in a run, such as at a login after the game has been
/// restarted from an error: the owner holds what the run has played since, which ending the run would lose.
struct FailedAgain {
    Support::FileRead read;
};

/// The file of the pair `file`, or its copy, read by the owner. When the system cannot give its bytes, the start ends
/// at it, and a later read in the run throws `FailedAgain`.
Reading ReadOnce(const fs::path& file, const fs::path& path, std::string called, const SavedFileReader& reader,
                 bool readBefore) {
    Support::FileRead read = ReadBytes(path);
    if (read.outcome == Support::FileRead::Outcome::Failed) {
        if (readBefore) {
            throw FailedAgain{std::move(read)};
        }
        EndTheRunAt(file, read);
    }
    return Understand(path, std::move(called), std::move(read), reader);
}

/// Counts as damage in a file that can be read: each member that it lacks and that its whole copy holds comes from
/// the copy, as one of the wrong kind does. Only a save that failed half way, or another program, leaves a file so.
void NoteMembersOnlyInTheCopy(Reading& reading, const Reading& copy) {
    const Json file = Json::Parse(*reading.text);
    const Json copied = Json::Parse(*copy.text);
    if (file.As<Json::Object>() == nullptr || copied.As<Json::Object>() == nullptr) {
        return;
    }
    for (const Json::Member& member : *copied.As<Json::Object>()) {
        if (file.Find(member.key) == nullptr) {
            reading.skipped.push_back("it lacks \"" + member.key + "\", which " + copy.called + " holds");
        }
    }
}

/// The names that what a file held is set aside under, in turn: `.unreadable`, `.unreadable2` and on.
fs::path SetAsideName(const fs::path& file, int number) {
    return file.string() + ".unreadable" + (number > 1 ? std::to_string(number) : "");
}

bool IsTaken(const fs::path& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

/// Whether what lies at a name holds these bytes; nothing when the system cannot tell now.
std::optional<bool> HoldsTheBytes(const fs::path& name, const std::string& bytes) {
    const Support::FileRead read = Support::TryReadFile(name, bytes.size());
    if (read.outcome == Support::FileRead::Outcome::Failed) {
        return std::nullopt;
    }
    return read.outcome == Support::FileRead::Outcome::Bytes && read.bytes == bytes;
}

/// What a file of the player's data or its copy held, not read whole, that must lie beside the file before anything
/// overwrites it: its bytes, or, when they cannot be read, the thing at that name itself.
struct ToSetAside {
    fs::path file;
    fs::path at;
    std::optional<std::string> bytes;
};

} // namespace

/// What the reads and saves of the player's files remember within a run. The frame's thread and the writer's both
/// consult it, one file at a time, since a read of a file first settles the file's save.
struct SavedFilesOfTheRun {
    std::mutex mutex;
    /// What could not be set aside yet, by the name that holds it. Nothing overwrites that name until it is.
    std::map<fs::path, ToSetAside> waitingToBeSetAside;
    /// The files whose last good copy could not be written at their last save.
    std::set<fs::path> unwritableCopies;
};

namespace {

/// The records of this thread's run; null without a runtime, where there is no run to remember anything in.
SavedFilesOfTheRun* Run() {
    if (t_run != nullptr) {
        return t_run;
    }
    return HasRuntime() ? GetSavedFileWriter().Records().get() : nullptr;
}

/// Where a file's bytes or the file itself were set aside; no name while they wait.
struct Aside {
    std::optional<fs::path> name;
    bool moved = false;

    [[nodiscard]] std::string Phrase() const {
        return name ? (moved ? "is moved aside as " : "is set aside as ") + name->filename().string()
                    : "cannot be set aside yet, so nothing overwrites it until it can be";
    }
};

/// Sets what was not read whole aside beside the file, once: its bytes under a free name, unless a name beside it
/// holds them already, or, when they cannot be read, the thing itself moved there unopened. The game never removes
/// what it set aside. What cannot be set aside now waits, and every later save of the file or its copy tries again
/// first.
Aside SetAside(const ToSetAside& what) {
    Aside aside{.moved = !what.bytes};
    for (int number = 1; !aside.name; ++number) {
        const fs::path name = SetAsideName(what.file, number);
        if (IsTaken(name)) {
            if (!what.bytes) {
                continue;
            }
            const std::optional<bool> holds = HoldsTheBytes(name, *what.bytes);
            if (!holds) {
                break;
            }
            if (*holds) {
                aside.name = name;
            }
            continue;
        }
        if (what.bytes) {
            try {
                Support::WriteFileAtomically(name, *what.bytes);
            } catch (const Support::IOException&) {
                break;
            }
        } else {
            try {
                Support::Rename(what.at, name);
            } catch (const Support::IOException&) {
                break;
            }
        }
        aside.name = name;
    }
    if (SavedFilesOfTheRun* run = Run(); !aside.name && run != nullptr) {
        const std::scoped_lock lock(run->mutex);
        run->waitingToBeSetAside.insert_or_assign(what.at, what);
    }
    return aside;
}

Aside SetAside(const fs::path& file, const Reading& reading) {
    return SetAside({file, reading.path, reading.text});
}

/// Sets aside what waits to be set aside at that name, so that it can be overwritten. False when it still cannot be.
bool SetAsideWhatWaits(const fs::path& at) {
    SavedFilesOfTheRun* run = Run();
    if (run == nullptr) {
        return true;
    }
    std::optional<ToSetAside> what;
    {
        const std::scoped_lock lock(run->mutex);
        const auto found = run->waitingToBeSetAside.find(at);
        if (found == run->waitingToBeSetAside.end()) {
            return true;
        }
        what = std::move(found->second);
        run->waitingToBeSetAside.erase(found);
    }
    return SetAside(*what).name.has_value();
}

/// Sets a file that was not read whole aside, then writes the text that was read in its place. Bytes that can be
/// read are set aside by a copy rather than a move, so that the file is never missing while its copy is there.
std::string SetAsideAndReplace(const fs::path& file, const Reading& reading, const std::string& text,
                               const std::string& read) {
    const Aside aside = SetAside(file, reading);
    if (!aside.name) {
        return "cannot be set aside yet, so it is left as it is until it can be; " + read +
               ", but not written in its place";
    }
    const std::string done = "is set aside as " + aside.name->filename().string() + "; " + read;
    try {
        Support::WriteFileAtomically(file, text);
        return done + " and written in its place";
    } catch (const Support::IOException& exception) {
        // What it held is set aside all the same, and a start that finds it so again sets nothing more aside.
        return done + ", but cannot be written in its place (" + exception.what() + ")";
    }
}

/// The copy is overwritten by the next save, once what it held is set aside.
void SetAsideDamagedCopy(const fs::path& file, const Reading& copy) {
    if (copy.Damaged()) {
        Warn(copy.path.string() + copy.WhatIsWrong() + " and " + SetAside(file, copy).Phrase() + ": " + copy.Reasons());
    }
}

bool ReadInPlaceOfMissing(const fs::path& file, const Reading& copy) {
    if (!copy.present) {
        return false;
    }
    if (!copy.Usable()) {
        Warn(file.string() + " is missing, and its last good copy cannot be read and " + SetAside(file, copy).Phrase() +
             ": " + copy.damage);
        return false;
    }
    std::string outcome = copy.called + " is read and written in its place";
    try {
        Support::WriteFileAtomically(file, *copy.text);
    } catch (const Support::IOException& exception) {
        outcome = copy.called + " is read, but cannot be written in its place (" + exception.what() + ")";
    }
    if (!copy.Whole()) {
        outcome += "; the copy" + copy.WhatIsWrong() + ", and " + SetAside(file, copy).Phrase() + ": " + copy.Reasons();
    }
    Warn(file.string() + " is missing; " + outcome);
    return true;
}

/// The owner holds the file's members of the right kind, which are newer than any copy's, and the copy's for the
/// rest.
void ReadOverTheCopy(const fs::path& file, const Reading& reading, const Reading& copy, const SavedFileReader& reader) {
    if (copy.Whole()) {
        try {
            (void)reader.read(*copy.text, copy.path.string());
            if (reader.readOver) {
                const std::string merged = reader.readOver(*reading.text, file.string());
                Warn(file.string() + reading.WhatIsWrong() + " and " +
                     SetAsideAndReplace(file, reading, merged, "those members are read from " + copy.called) + ": " +
                     reading.Reasons());
            } else {
                Warn(file.string() + reading.WhatIsWrong() + " and " +
                     SetAsideAndReplace(file, reading, *copy.text, copy.called + " is read") + ": " +
                     reading.Reasons());
            }
            return;
        } catch (const Support::Exception&) {
            // Then the file's members of the right kind are all there is.
            (void)reader.read(*reading.text, file.string());
        }
    }
    SetAsideDamagedCopy(file, copy);
    Warn(file.string() + " has no whole copy, and what is not whole in it is skipped; its text " +
         SetAside(file, reading).Phrase() + ": " + reading.Reasons());
}

bool ReadInPlaceOfDamaged(const fs::path& file, const Reading& reading, const Reading& copy) {
    if (copy.Usable()) {
        Warn(file.string() + reading.WhatIsWrong() + " and " +
             SetAsideAndReplace(file, reading, *copy.text, copy.called + " is read") + ": " + reading.Reasons());
        SetAsideDamagedCopy(file, copy);
        return true;
    }
    Warn(file.string() + " cannot be read and " + SetAside({file, file, std::nullopt}).Phrase() +
         ", and there is no good copy of it: " + reading.damage);
    SetAsideDamagedCopy(file, copy);
    return false;
}

/// What an earlier run set aside of the file, newest first: only these names, and only regular files.
std::vector<fs::path> SetAsideNamesNewestFirst(const fs::path& file) {
    std::vector<std::pair<fs::file_time_type, fs::path>> names;
    const std::string prefix = file.filename().string() + ".unreadable";
    std::error_code error;
    for (fs::directory_iterator next(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error), end;
         !error && next != end; next.increment(error)) {
        const std::string name = next->path().filename().string();
        const std::string_view number = std::string_view(name).substr(std::min(name.size(), prefix.size()));
        std::error_code unknown;
        if (!name.starts_with(prefix) || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }) ||
            !next->is_regular_file(unknown) || next->is_symlink(unknown)) {
            continue;
        }
        const fs::file_time_type time = next->last_write_time(unknown);
        if (!unknown) {
            names.emplace_back(time, next->path());
        }
    }
    std::ranges::sort(names, std::greater<>());
    std::vector<fs::path> paths;
    for (auto& [time, path] : names) {
        paths.push_back(std::move(path));
    }
    return paths;
}

/// The newest whole one of what earlier runs set aside of the file, read by the owner, when neither the file nor its
/// copy is whole: an earlier build set aside a whole file that the system could not give it for a moment. One that
/// cannot be read now is passed over, as it is no part of the pair.
std::optional<Reading> ReadNewestWholeSetAside(const fs::path& file, const SavedFileReader& reader) {
    for (const fs::path& name : SetAsideNamesNewestFirst(file)) {
        Support::FileRead read = Support::TryReadFile(name, kLargestSavedFile);
        if (read.outcome != Support::FileRead::Outcome::Bytes) {
            continue;
        }
        Reading aside = Understand(name, "what was set aside as " + name.filename().string(), std::move(read), reader);
        if (aside.Whole()) {
            return aside;
        }
    }
    return std::nullopt;
}

/// Warns once a run for each file, and again after its copy has been written in between.
void NoteCopyWritten(const fs::path& file, const Support::IOException* failure) {
    SavedFilesOfTheRun* run = Run();
    std::unique_lock<std::mutex> lock;
    if (run != nullptr) {
        lock = std::unique_lock(run->mutex);
    }
    if (failure == nullptr) {
        if (run != nullptr) {
            run->unwritableCopies.erase(file);
        }
        return;
    }
    // Without a runtime there is no run to remember it in, and each failure is told.
    if (run == nullptr || run->unwritableCopies.insert(file).second) {
        Warn("The last good copy of " + file.string() + " cannot be written; the file itself is saved. " +
             failure->what());
    }
}

/// What an older copy may bring back that the text a save writes lacks, as a warning says it.
struct BroughtBack {
    std::string said;
    /// The system cannot give the copy now, so it may hold anything at all: a later start that can read it takes what
    /// it holds.
    bool unreadable = false;
};

/// A member that an older copy holds and the text that a save writes lacks, by name, or anything at all when the copy
/// cannot be read now. None when it is missing, cannot be read as a document or holds nothing more.
std::optional<BroughtBack> MemberOnlyIn(const fs::path& copy, std::string_view saved) {
    try {
        const Support::FileRead older = Support::TryReadFile(copy, kLargestSavedFile);
        if (older.outcome == Support::FileRead::Outcome::Failed) {
            return BroughtBack{"cannot be read now (" + std::generic_category().message(older.error) +
                                   "), so it may hold a member that the file no longer holds",
                               true};
        }
        if (older.outcome != Support::FileRead::Outcome::Bytes || older.bytes == saved) {
            return std::nullopt;
        }
        const Json copied = Json::Parse(older.bytes);
        const Json file = Json::Parse(saved);
        if (copied.As<Json::Object>() == nullptr || file.As<Json::Object>() == nullptr) {
            return std::nullopt;
        }
        for (const Json::Member& member : *copied.As<Json::Object>()) {
            if (file.Find(member.key) == nullptr) {
                return BroughtBack{"holds \"" + member.key + "\", which the file no longer holds"};
            }
        }
    } catch (const Support::Exception&) {
        // Then it brings nothing back.
    }
    return std::nullopt;
}

/// Removes a copy that holds an older save, where the system lets it.
void RemoveOlderCopy(const fs::path& copy) {
    try {
        Support::RemoveFile(copy);
    } catch (const Support::IOException&) {
        // The write that follows meets the same failure, and tells it.
    }
}

/// A kill between the file's write and its copy's would leave the copy holding a member that the save removes, and the
/// next start would bring it back: such a copy is removed first, once what it held is set aside, and the file is its
/// own best until the copy follows. The sync of the folder after the file's rename makes the removal last as well. Not
/// while the copy holds values that wait for their owner's judgement, of which it may hold the one good one.
///
/// A copy that the system cannot give now may hold such a member too, but it may as well be the one good save there
/// is: the file may be damaged, and the same want of handles or permission may refuse the file's write. So such a copy
/// is left, and true returned: the caller removes it once the file holds the save whole, just before the copy's own
/// write would replace it.
bool RemoveCopyThatAKillWouldBringBack(const fs::path& file, std::string_view bytes) {
    const fs::path copy = LastGoodCopyOf(file);
    if (!SetAsideWhatWaits(copy)) {
        return false;
    }
    const std::optional<BroughtBack> bringsBack = MemberOnlyIn(copy, bytes);
    if (!bringsBack || bringsBack->unreadable) {
        return bringsBack.has_value();
    }
    RemoveOlderCopy(copy);
    return false;
}

/// A copy that could not be written holds an older save. Since a member that the file lacks comes from its copy at
/// the next start, one that the game removed would come back: such a copy is removed, as it was read whole or kept.
/// Not while it holds values that wait for their owner's judgement, of which it may hold the one good one.
void RemoveCopyThatWouldBringBack(const fs::path& file, std::string_view bytes) {
    const fs::path copy = LastGoodCopyOf(file);
    try {
        // A copy at the path of a held folder that has gone may be a second game's.
        Support::RequireHeldFolderInPlace(copy);
    } catch (const Support::RepeatedIOException&) {
        return;
    } catch (const Support::IOException& gone) {
        Warn(gone.what());
        return;
    }
    if (const std::optional<BroughtBack> bringsBack = MemberOnlyIn(copy, bytes)) {
        std::string outcome = "is removed, so that no start brings it back";
        try {
            Support::RemoveFile(copy);
        } catch (const Support::RepeatedIOException&) {
            return;
        } catch (const Support::IOException& exception) {
            outcome = std::string("cannot be removed, so a start may bring it back: ") + exception.what();
        }
        Warn("The older last good copy of " + file.string() + " " + bringsBack->said + ", and " + outcome);
    }
}

} // namespace

std::shared_ptr<SavedFilesOfTheRun> MakeSavedFilesOfTheRun() {
    return std::make_shared<SavedFilesOfTheRun>();
}

SavingForTheRun::SavingForTheRun(SavedFilesOfTheRun& run, std::vector<std::string>& warnings) {
    t_run = &run;
    t_warnings = &warnings;
}

SavingForTheRun::~SavingForTheRun() {
    t_run = nullptr;
    t_warnings = nullptr;
}

fs::path LastGoodCopyOf(const fs::path& file) {
    return file.string() + ".bak";
}

void WriteSavedFile(const fs::path& file, std::string_view bytes, std::optional<std::string_view> copyBytes) {
    const auto setAsideWhatWaits = [](const fs::path& at) {
        if (!SetAsideWhatWaits(at)) {
            throw Support::IOException("Cannot write " + at.string() +
                                       ": what it held is not whole and cannot be set aside beside it yet");
        }
    };
    // Nothing is set aside at the path of a held folder that has gone, where it may be a second game's.
    Support::RequireHeldFolderInPlace(file);
    // The copy follows the file, so that it never holds what the file has not held.
    setAsideWhatWaits(file);
    const bool copyFollows = !copyBytes || *copyBytes == bytes;
    const bool removeOnceWritten = copyFollows && RemoveCopyThatAKillWouldBringBack(file, bytes);
    Support::WriteFileAtomically(file, bytes);
    if (removeOnceWritten) {
        RemoveOlderCopy(LastGoodCopyOf(file));
    }
    try {
        setAsideWhatWaits(LastGoodCopyOf(file));
        try {
            Support::WriteFileAtomically(LastGoodCopyOf(file), copyBytes.value_or(bytes));
        } catch (const Support::IOException&) {
            if (copyFollows) {
                RemoveCopyThatWouldBringBack(file, bytes);
            }
            throw;
        }
        NoteCopyWritten(file, nullptr);
    } catch (const Support::IOException& exception) {
        NoteCopyWritten(file, &exception);
    }
}

bool ReadSavedFile(const fs::path& file, const SavedFileReader& reader) {
    // A read comes again with a later login, and the files at the path of a held folder that has gone since may be a
    // second game's, which are neither this game's to read nor to set aside.
    try {
        Support::RequireHeldFolderInPlace(file);
    } catch (const Support::RepeatedIOException&) {
        return false;
    } catch (const Support::IOException& gone) {
        Warn(gone.what());
        return false;
    }
    // What a save of the file that waits or is under way writes is what the read must find.
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
    }
    const bool readBefore = HasRuntime() && !PerRuntime<ReadInThisRun>().files.insert(file).second;
    // The copy is read first, so that the owner ends up holding the file's value whenever that can be read.
    std::optional<Reading> readCopy;
    std::optional<Reading> readFile;
    try {
        readCopy = ReadOnce(file, LastGoodCopyOf(file), "its last good copy", reader, readBefore);
        readFile = ReadOnce(file, file, file.filename().string(), reader, readBefore);
    } catch (const FailedAgain& failed) {
        if (PerRuntime<ReadInThisRun>().told.insert(file).second) {
            Warn(failed.read.reason + "; " + file.string() +
                 " is not read again in this run, and nothing of it is set aside: the game goes on with what it holds");
        }
        return false;
    }
    const Reading& copy = *readCopy;
    Reading& reading = *readFile;
    if (reading.Usable() && copy.Whole()) {
        NoteMembersOnlyInTheCopy(reading, copy);
    }
    if (reading.Whole()) {
        SetAsideDamagedCopy(file, copy);
        return true;
    }
    // What is read in place of the file names what was set aside in its warning.
    std::optional<Reading> aside;
    if (!copy.Whole()) {
        aside = ReadNewestWholeSetAside(file, reader);
        // The owner may have read what was set aside and is not whole; it holds the pair's best again.
        if (!aside && reading.Usable()) {
            (void)reader.read(*reading.text, file.string());
        } else if (!aside && copy.Usable()) {
            (void)reader.read(*copy.text, copy.path.string());
        }
    }
    const Reading& source = aside ? *aside : copy;
    const bool read = !reading.present   ? ReadInPlaceOfMissing(file, source)
                      : reading.Usable() ? (ReadOverTheCopy(file, reading, source, reader), true)
                                         : ReadInPlaceOfDamaged(file, reading, source);
    // Otherwise each of those has said what became of the copy.
    if (aside) {
        SetAsideDamagedCopy(file, copy);
    }
    return read;
}

std::optional<std::string> ReadSavedBytes(const fs::path& file, const fs::path& path) {
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
    }
    Support::FileRead read = ReadBytes(path.empty() ? file : path);
    if (read.outcome == Support::FileRead::Outcome::Failed) {
        EndTheRunAt(file, read);
    }
    return read.outcome == Support::FileRead::Outcome::Bytes ? std::optional(std::move(read.bytes)) : std::nullopt;
}

std::optional<fs::path> SetAsideRefused(const fs::path& file, const std::string& bytes) {
    // The writer's save of the file may be setting aside beside it too.
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
    }
    return SetAside(ToSetAside{file, file, bytes}).name;
}

} // namespace Host
