#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Json.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <variant>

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
    /// The owner's document, unless the file is missing, is no regular file or is larger than any save: its bytes
    /// without the save number.
    std::optional<std::string> text;
    /// Its bytes as they lie on the disk, which is what is set aside or written in the place of another.
    std::optional<std::string> raw;
    /// The number of the save that wrote it; nothing for a file that an earlier build wrote, or that is damaged.
    std::optional<std::uint64_t> number;
    /// Why it cannot be used; empty when it can.
    std::string damage;
    /// Why it is not whole, though it can be used.
    std::vector<std::string> skipped;
    /// Why the system could not give it now, twice; nothing else is known of it then.
    std::optional<Support::FileRead> failure;

    [[nodiscard]] bool Usable() const { return present && damage.empty(); }
    [[nodiscard]] bool Whole() const { return Usable() && skipped.empty(); }
    [[nodiscard]] bool Damaged() const { return present && !Whole(); }
    /// What is wrong with it, for a message.
    [[nodiscard]] std::string WhatIsWrong() const { return damage.empty() ? " is not whole" : " cannot be read"; }
    [[nodiscard]] std::string Reasons() const { return damage.empty() ? Support::Join(skipped, "; ") : damage; }
};

/// Each save numbers the file and its copy alike, one more than the last save of the pair, as the document's first
/// member, which no owner reads: `{"saveNumber":12,...}`. A file whose number is that of its copy or higher is newer
/// than the copy, and is read as it is.
constexpr std::string_view kSaveNumberStart = "{\"saveNumber\":";
constexpr std::string_view kSaveNumberName = "saveNumber";
/// Saves go on past it under the same number, which leaves the file no older than its copy.
constexpr std::uint64_t kHighestSaveNumber = std::numeric_limits<std::uint64_t>::max();

/// The number of the save after one numbered `number`.
std::uint64_t After(std::uint64_t number) {
    return number == kHighestSaveNumber ? number : number + 1;
}

/// The save number at the start of a file's bytes, and the owner's document without it.
std::pair<std::optional<std::uint64_t>, std::string> SplitSaveNumber(std::string bytes) {
    if (!bytes.starts_with(kSaveNumberStart)) {
        return {std::nullopt, std::move(bytes)};
    }
    std::size_t end = kSaveNumberStart.size();
    std::uint64_t value = 0;
    // A number past the highest stays at the highest, still newer than any copy below it.
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        const auto digit = static_cast<std::uint64_t>(bytes[end] - '0');
        value = value > (kHighestSaveNumber - digit) / 10 ? kHighestSaveNumber : value * 10 + digit;
        ++end;
    }
    if (end == kSaveNumberStart.size() || end == bytes.size() || (bytes[end] != ',' && bytes[end] != '}')) {
        return {std::nullopt, std::move(bytes)};
    }
    // Digits after a leading zero make no JSON number, which no save wrote: the member is taken out, as another that
    // is no number is, and the file reads as unnumbered.
    const bool number = end - kSaveNumberStart.size() == 1 || bytes[kSaveNumberStart.size()] != '0';
    // The object's brace stays, and the closing one too when the number was its only member.
    bytes.erase(1, end - (bytes[end] == ',' ? 0 : 1));
    return {number ? std::optional(value) : std::nullopt, std::move(bytes)};
}

/// The owner's document with the save number as its first member; one that is no object goes unnumbered.
std::string WithSaveNumber(std::string_view document, std::uint64_t number) {
    if (!document.starts_with('{')) {
        return std::string(document);
    }
    std::string_view rest = document.substr(1);
    std::size_t space = 0;
    while (space < rest.size() &&
           (rest[space] == ' ' || rest[space] == '\n' || rest[space] == '\t' || rest[space] == '\r')) {
        ++space;
    }
    const bool empty = space < rest.size() && rest[space] == '}';
    return std::string(kSaveNumberStart) + std::to_string(number) +
           (empty ? std::string(rest.substr(space)) : "," + std::string(rest));
}

/// Takes each member named as the save number out of the owner's document, where it is no number that a save wrote
/// first: the name is the file layer's, and the owner never sees it. Another program may have written it so, and the
/// rest of the document is as whole as it was.
void TakeStraySaveNumbers(std::string& document) {
    if (document.find("\"" + std::string(kSaveNumberName) + "\"") == std::string::npos) {
        return;
    }
    Json json;
    try {
        json = Json::Parse(document);
    } catch (const Support::Exception&) {
        // Its owner tells what is wrong with it.
        return;
    }
    auto* members = json.As<Json::Object>();
    if (members != nullptr &&
        std::erase_if(*members, [](const Json::Member& member) { return member.key == kSaveNumberName; }) > 0) {
        document = json.ToString();
    }
}

/// A look at the disk, and one more should the system fail to answer it: a failure says nothing of the file, and most
/// pass by the next try.
template <class Look, class Failed>
auto OnceMore(const Look& look, const Failed& failed) {
    auto answer = look();
    if (failed(answer)) {
        answer = look();
    }
    return answer;
}

/// One read of the file's bytes, and one more should the system fail to give them.
Support::FileRead ReadBytes(const fs::path& file) {
    return OnceMore([&] { return Support::TryReadFile(file, kLargestSavedFile); },
                    [](const Support::FileRead& read) { return read.outcome == Support::FileRead::Outcome::Failed; });
}

/// What the owner makes of the bytes that a read found; only the failure when the system did not give them.
Reading Understand(const fs::path& file, std::string called, Support::FileRead read, const SavedFileReader& reader) {
    Reading reading{.path = file, .called = std::move(called)};
    switch (read.outcome) {
    case Support::FileRead::Outcome::Missing: return reading;
    case Support::FileRead::Outcome::Failed: reading.failure = std::move(read); return reading;
    case Support::FileRead::Outcome::Damaged:
        reading.present = true;
        reading.damage = std::move(read.reason);
        return reading;
    case Support::FileRead::Outcome::Bytes: break;
    }
    reading.present = true;
    reading.raw = read.bytes;
    auto [number, document] = SplitSaveNumber(std::move(read.bytes));
    reading.text = std::move(document);
    reading.number = number;
    try {
        TakeStraySaveNumbers(*reading.text);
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

/// The files of the player's data that this run has read already.
struct ReadInThisRun {
    std::set<fs::path> files;
};

/// A read that stops at what the system could not give now, twice.
SavedFileRead CannotReadNow(const fs::path& file, Support::FileRead failed, bool readBefore) {
    return {.outcome = SavedFileRead::Outcome::CannotReadNow,
            .failure = UnreadableSavedFile{
                .file = file, .reason = std::move(failed.reason), .error = failed.error, .readBefore = readBefore}};
}

/// The file of the pair, or its copy at `path`, read by the owner, or only the failure to read it.
Reading ReadOnce(const fs::path& path, std::string called, const SavedFileReader& reader) {
    return Understand(path, std::move(called), ReadBytes(path), reader);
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
    /// By file, the highest save number that the run has read or written of the file and its copy.
    std::map<fs::path, std::uint64_t> saveNumbers;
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
        const Support::NameState state = Support::LookAtName(name);
        // A name that the system cannot look at now may hold anything: nothing is set aside over it this time.
        if (state == Support::NameState::Unknown) {
            break;
        }
        if (state == Support::NameState::Taken) {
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
    return SetAside({file, reading.path, reading.raw});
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
        Support::WriteFileAtomically(file, *copy.raw);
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
                // As new as the copy that it takes members from.
                std::string merged = reader.readOver(*reading.text, file.string());
                if (copy.number) {
                    merged = WithSaveNumber(merged, *copy.number);
                }
                Warn(file.string() + reading.WhatIsWrong() + " and " +
                     SetAsideAndReplace(file, reading, merged, "those members are read from " + copy.called) + ": " +
                     reading.Reasons());
            } else {
                Warn(file.string() + reading.WhatIsWrong() + " and " +
                     SetAsideAndReplace(file, reading, *copy.raw, copy.called + " is read") + ": " + reading.Reasons());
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
             SetAsideAndReplace(file, reading, *copy.raw, copy.called + " is read") + ": " + reading.Reasons());
        SetAsideDamagedCopy(file, copy);
        return true;
    }
    Warn(file.string() + " cannot be read and " + SetAside({file, file, std::nullopt}).Phrase() +
         ", and there is no good copy of it: " + reading.damage);
    SetAsideDamagedCopy(file, copy);
    return false;
}

/// What an earlier run set aside of the file, newest first: only these names, and only regular files. When the
/// system cannot list the folder or look at such a name now, a failed read that names the folder or the name.
std::variant<std::vector<fs::path>, Support::FileRead> SetAsideNamesNewestFirst(const fs::path& file) {
    const auto failed = [](const fs::path& at, const std::error_code& error) {
        return Support::FileRead{.outcome = Support::FileRead::Outcome::Failed,
                                 .reason = "Cannot read " + at.string() + ": " + error.message(),
                                 .error = error.value()};
    };
    std::vector<std::pair<fs::file_time_type, fs::path>> names;
    const std::string prefix = file.filename().string() + ".unreadable";
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code error;
    fs::directory_iterator next(folder, error);
    for (const fs::directory_iterator end; !error && next != end; next.increment(error)) {
        const std::string name = next->path().filename().string();
        const std::string_view number = std::string_view(name).substr(std::min(name.size(), prefix.size()));
        if (!name.starts_with(prefix) || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::error_code unknown;
        const fs::file_status status = fs::symlink_status(next->path(), unknown);
        if (unknown && Support::Classify(unknown.value()) == Support::CallError::Absent) {
            continue;
        }
        if (unknown) {
            return failed(next->path(), unknown);
        }
        if (!fs::is_regular_file(status)) {
            continue;
        }
        const fs::file_time_type time = fs::last_write_time(next->path(), unknown);
        if (unknown && Support::Classify(unknown.value()) != Support::CallError::Absent) {
            return failed(next->path(), unknown);
        }
        if (!unknown) {
            names.emplace_back(time, next->path());
        }
    }
    if (error && Support::Classify(error.value()) != Support::CallError::Absent) {
        return failed(folder, error);
    }
    std::ranges::sort(names, std::greater<>());
    std::vector<fs::path> paths;
    for (auto& [time, path] : names) {
        paths.push_back(std::move(path));
    }
    return paths;
}

/// The newest whole one of what earlier runs set aside of the file, read by the owner, when neither the file nor its
/// copy is whole: an earlier build set aside a whole file that the system could not give it for a moment. One that the
/// system cannot give now, or a folder that it cannot list, may be that whole file: the reading that is given then
/// holds only that failure, as one of the pair's would.
std::optional<Reading> ReadNewestWholeSetAside(const fs::path& file, const SavedFileReader& reader) {
    auto listed = OnceMore([&] { return SetAsideNamesNewestFirst(file); },
                           [](const auto& names) { return std::holds_alternative<Support::FileRead>(names); });
    if (auto* failed = std::get_if<Support::FileRead>(&listed)) {
        return Reading{.path = file, .failure = std::move(*failed)};
    }
    for (const fs::path& name : std::get<std::vector<fs::path>>(listed)) {
        Support::FileRead read = ReadBytes(name);
        if (read.outcome == Support::FileRead::Outcome::Missing ||
            read.outcome == Support::FileRead::Outcome::Damaged) {
            continue;
        }
        Reading aside = Understand(name, "what was set aside as " + name.filename().string(), std::move(read), reader);
        if (aside.failure || aside.Whole()) {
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

/// Remembers the highest save number of the pair that the run has met, which the next save goes past.
void NoteSaveNumbers(const fs::path& file, std::initializer_list<std::optional<std::uint64_t>> numbers) {
    SavedFilesOfTheRun* run = Run();
    if (run == nullptr) {
        return;
    }
    const std::scoped_lock lock(run->mutex);
    std::uint64_t& highest = run->saveNumbers[file];
    for (const std::optional<std::uint64_t>& number : numbers) {
        highest = std::max(highest, number.value_or(0));
    }
}

/// The number of the next save of the file: one more than any that the run has met of the pair, or, for a save that
/// no read of the run came before, than what the pair holds now. Throws `Support::IOException` when the system cannot
/// give the pair's numbers now, which a save cannot go without: a lower one would make the file older than its copy.
std::uint64_t NextSaveNumber(const fs::path& file) {
    SavedFilesOfTheRun* run = Run();
    if (run != nullptr) {
        const std::scoped_lock lock(run->mutex);
        if (const auto found = run->saveNumbers.find(file); found != run->saveNumbers.end()) {
            return found->second = After(found->second);
        }
    }
    std::uint64_t highest = 0;
    for (const fs::path& path : {file, LastGoodCopyOf(file)}) {
        Support::FileRead read = Support::TryReadFile(path, kLargestSavedFile);
        if (read.outcome == Support::FileRead::Outcome::Failed) {
            throw Support::IOException(read.reason, read.error);
        }
        if (read.outcome == Support::FileRead::Outcome::Bytes) {
            highest = std::max(highest, SplitSaveNumber(std::move(read.bytes)).first.value_or(0));
        }
    }
    NoteSaveNumbers(file, {After(highest)});
    return After(highest);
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

namespace {

/// The bytes of a save as they go to the disk, refused past the size that a read takes: a larger one would be written
/// whole and never read again, and the next start would take its pair for lost.
std::string Numbered(const fs::path& at, std::string_view bytes, std::uint64_t number) {
    std::string numbered = WithSaveNumber(bytes, number);
    if (numbered.size() > kLargestSavedFile) {
        throw Support::IOException(
            fmt::format("Cannot save {}: it would hold {} bytes, more than the {} that a file of "
                        "the player's data may hold, so its last whole save is kept",
                        at.string(), numbered.size(), kLargestSavedFile));
    }
    return numbered;
}

void SetAsideWhatWaitsAt(const fs::path& at) {
    if (!SetAsideWhatWaits(at)) {
        throw Support::IOException("Cannot write " + at.string() +
                                   ": what it held is not whole and cannot be set aside beside it yet");
    }
}

} // namespace

std::uint64_t WriteSavedFileInPlace(const fs::path& file, std::string_view bytes) {
    // Nothing is set aside at the path of a held folder that has gone, where it may be a second game's.
    Support::RequireHeldFolderInPlace(file);
    // The copy follows the file, so that it never holds what the file has not held.
    SetAsideWhatWaitsAt(file);
    // Both carry the save's number, so that the file, once synced in its place, reads as newer than an older copy
    // whatever that holds more: the copy is never removed, and a kill, a crash or a failure at any step leaves the
    // newest whole save of the pair readable.
    const std::uint64_t number = NextSaveNumber(file);
    Support::WriteFileAtomically(file, Numbered(file, bytes, number));
    return number;
}

bool WriteSavedCopy(const fs::path& file, std::string_view bytes, std::optional<std::string_view> copyBytes,
                    std::uint64_t number) {
    try {
        SetAsideWhatWaitsAt(LastGoodCopyOf(file));
        Support::WriteFileAtomically(LastGoodCopyOf(file),
                                     Numbered(LastGoodCopyOf(file), copyBytes.value_or(bytes), number));
        NoteCopyWritten(file, nullptr);
        return true;
    } catch (const Support::IOException& exception) {
        NoteCopyWritten(file, &exception);
        return false;
    }
}

void WriteSavedFile(const fs::path& file, std::string_view bytes, std::optional<std::string_view> copyBytes) {
    const std::uint64_t number = WriteSavedFileInPlace(file, bytes);
    (void)WriteSavedCopy(file, bytes, copyBytes, number);
}

std::uintmax_t SavedFileSize(std::string_view bytes, std::uint64_t number) {
    return WithSaveNumber(bytes, number).size();
}

std::uintmax_t LargestSavedFileSize(std::string_view bytes) {
    return SavedFileSize(bytes, kHighestSaveNumber);
}

namespace {

/// Nothing when the file may be read: a read comes again with a later login, and the files at the path of a held
/// folder that has gone since may be a second game's, which are neither this game's to read nor to set aside. Else
/// what the read gives: the folder gone, or, when the system cannot tell now whether the folder is in its place,
/// twice, a failure of the read.
std::optional<SavedFileRead> FolderNotInPlace(const fs::path& file, bool readBefore) {
    const SavedFileRead gone{.outcome = SavedFileRead::Outcome::FolderGone};
    const auto unknownAgain = [&](const Support::IOException& unknown) {
        return CannotReadNow(file, {.reason = unknown.what(), .error = unknown.Error()}, readBefore);
    };
    for (int attempt = 0;; ++attempt) {
        try {
            Support::RequireHeldFolderInPlace(file);
            return std::nullopt;
        } catch (const Support::FolderGoneException& exception) {
            Warn(exception.what());
            return gone;
        } catch (const Support::RepeatedFolderUnknownException& unknown) {
            // Told already, yet still a failure of this read.
            if (attempt == 0) {
                continue;
            }
            return unknownAgain(unknown);
        } catch (const Support::RepeatedIOException&) {
            return gone;
        } catch (const Support::IOException& unknown) {
            if (attempt == 0) {
                continue;
            }
            return unknownAgain(unknown);
        }
    }
}

/// Whether what was read of the pair is whole and numbered, and its copy the newer save: saves write the file before
/// its copy, so a whole copy numbered higher is the newer save of the pair, as another program or a backup brought
/// back leaves it.
bool TheCopyIsNewer(const Reading& reading, const Reading& copy) {
    return reading.Whole() && copy.Whole() && reading.number && copy.number && *copy.number > *reading.number;
}

/// Gives the owner the best of a pair whose file is not whole: what an earlier run set aside when the copy is not
/// whole either, else the copy, read in the file's place or under its members.
SavedFileRead ReadInPlaceOfTheFile(const fs::path& file, Reading& reading, const Reading& copy,
                                   const SavedFileReader& reader, bool readBefore) {
    // What is read in place of the file names what was set aside in its warning.
    std::optional<Reading> aside;
    if (!copy.Whole()) {
        aside = ReadNewestWholeSetAside(file, reader);
        if (aside && aside->failure) {
            return CannotReadNow(file, std::move(*aside->failure), readBefore);
        }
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
    return {.outcome = read ? SavedFileRead::Outcome::Read : SavedFileRead::Outcome::Absent};
}

} // namespace

SavedFileRead ReadSavedFile(const fs::path& file, const SavedFileReader& reader) {
    const bool readBefore = HasRuntime() && PerRuntime<ReadInThisRun>().files.contains(file);
    if (std::optional<SavedFileRead> notInPlace = FolderNotInPlace(file, readBefore)) {
        return *notInPlace;
    }
    // What a save of the file that waits or is under way writes is what the read must find.
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
        PerRuntime<ReadInThisRun>().files.insert(file);
    }
    // The copy is read first, so that the owner ends up holding the file's value whenever that can be read.
    const Reading copy = ReadOnce(LastGoodCopyOf(file), "its last good copy", reader);
    if (copy.failure) {
        return CannotReadNow(file, *copy.failure, readBefore);
    }
    Reading reading = ReadOnce(file, file.filename().string(), reader);
    if (reading.failure) {
        return CannotReadNow(file, *reading.failure, readBefore);
    }
    const SavedFileRead read{.outcome = SavedFileRead::Outcome::Read};
    NoteSaveNumbers(file, {reading.number, copy.number});
    // The newer copy is read in the file's place, and the next save writes both past it.
    if (TheCopyIsNewer(reading, copy)) {
        Warn(fmt::format("{} holds save {}, older than its last good copy's {}: the copy is read", file.string(),
                         *reading.number, *copy.number));
        (void)reader.read(*copy.text, copy.path.string());
        return read;
    }
    // A file that a save numbered at least as high as its copy is the newer of the two, and whole as it is: what the
    // copy holds more is what that save removed. An older or unnumbered file takes what it lacks from a whole copy.
    const bool newerThanTheCopy = reading.number && (!copy.number || *reading.number >= *copy.number);
    if (reading.Usable() && copy.Whole() && !newerThanTheCopy) {
        NoteMembersOnlyInTheCopy(reading, copy);
    }
    if (reading.Whole()) {
        SetAsideDamagedCopy(file, copy);
        return read;
    }
    return ReadInPlaceOfTheFile(file, reading, copy, reader, readBefore);
}

SavedBytes ReadSavedBytes(const fs::path& file, const fs::path& path) {
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
    }
    Support::FileRead read = ReadBytes(path.empty() ? file : path);
    switch (read.outcome) {
    case Support::FileRead::Outcome::Bytes: return {.bytes = SplitSaveNumber(std::move(read.bytes)).second};
    case Support::FileRead::Outcome::Failed:
        return {.failure = UnreadableSavedFile{.file = file, .reason = std::move(read.reason), .error = read.error}};
    case Support::FileRead::Outcome::Missing:
    case Support::FileRead::Outcome::Damaged: break;
    }
    return {};
}

std::string SavedDocument(std::string bytes) {
    return SplitSaveNumber(std::move(bytes)).second;
}

std::optional<fs::path> SetAsideRefused(const fs::path& file, const std::string& bytes) {
    // The writer's save of the file may be setting aside beside it too.
    if (HasRuntime()) {
        GetSavedFileWriter().Settle(file);
    }
    return SetAside(ToSetAside{file, file, bytes}).name;
}

} // namespace Host
