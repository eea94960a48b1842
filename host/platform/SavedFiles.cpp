#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Json.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <map>
#include <set>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// One reading of a file, and what came of it.
struct Reading {
    fs::path path;
    bool present = false;
    /// The bytes, unless the file is missing, is no regular file, is larger than any save or cannot be read.
    std::optional<std::string> text;
    /// Why it cannot be used; empty when it can.
    std::string failure;
    /// Why it is not whole, though it can be used.
    std::vector<std::string> skipped;

    [[nodiscard]] bool Usable() const { return present && failure.empty(); }
    [[nodiscard]] bool Whole() const { return Usable() && skipped.empty(); }
    [[nodiscard]] bool Damaged() const { return present && !Whole(); }
    /// What is wrong with it, for a message.
    [[nodiscard]] std::string WhatIsWrong() const { return failure.empty() ? " is not whole" : " cannot be read"; }
    [[nodiscard]] std::string Reasons() const { return failure.empty() ? Support::Join(skipped, "; ") : failure; }
};

std::optional<std::string> ReadBytes(const fs::path& file) {
    return Support::ReadFile(file, kLargestSavedFile);
}

Reading ReadOnce(const fs::path& file, const SavedFileReader& reader) {
    Reading reading{.path = file};
    try {
        reading.text = ReadBytes(file);
        reading.present = reading.text.has_value();
        if (reading.text) {
            reading.skipped = reader.read(*reading.text, file.string());
            // A JSON text ends at a NUL for its reader, which never sees what follows.
            if (const std::size_t end = reading.text->find('\0'); end != std::string::npos) {
                reading.skipped.push_back("it holds " + std::to_string(reading.text->size() - end) +
                                          " bytes after its document");
            }
        }
    } catch (const Support::Exception& exception) {
        reading.present = true;
        reading.failure = exception.what();
    }
    return reading;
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
            reading.skipped.push_back("it lacks \"" + member.key + "\", which its last good copy holds");
        }
    }
}

/// The names that what a file held is kept under beside it, in turn: `.unreadable`, `.unreadable2` and on.
fs::path KeptName(const fs::path& file, int number) {
    return file.string() + ".unreadable" + (number > 1 ? std::to_string(number) : "");
}

bool IsTaken(const fs::path& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(name, error));
}

bool Holds(const fs::path& file, const std::string& bytes) {
    try {
        return Support::ReadFile(file, bytes.size()) == bytes;
    } catch (const Support::Exception&) {
        return false;
    }
}

/// What a file of the player's data or its copy held, not read whole, that must lie beside the file before anything
/// overwrites it: its bytes, or, when they cannot be read, the thing at that name itself.
struct Unkept {
    fs::path file;
    fs::path at;
    std::optional<std::string> bytes;
};

/// What could not be kept yet in this run, by the name that holds it. Nothing overwrites that name until it is kept.
struct WaitingToBeKept {
    std::map<fs::path, Unkept> at;
};

/// Where a file's bytes or the file itself were kept.
struct Kept {
    std::optional<fs::path> name;
    bool moved = false;

    [[nodiscard]] std::string Phrase() const {
        return name ? (moved ? "is set aside as " : "is kept as ") + name->filename().string()
                    : "cannot be kept beside it yet, so nothing overwrites it until it can be";
    }
};

/// Keeps what was not read whole beside the file, once: its bytes under a free name, unless a name beside it holds
/// them already, or, when they cannot be read, the thing itself moved there unopened. The game never removes what it
/// kept. What cannot be kept now waits, and every later save of the file or its copy tries again first.
Kept KeepAside(const Unkept& unkept) {
    Kept kept{.moved = !unkept.bytes};
    for (int number = 1; !kept.name; ++number) {
        const fs::path name = KeptName(unkept.file, number);
        std::error_code error;
        if (IsTaken(name)) {
            if (unkept.bytes && Holds(name, *unkept.bytes)) {
                kept.name = name;
            }
            continue;
        }
        if (unkept.bytes) {
            try {
                Support::WriteFileAtomically(name, *unkept.bytes);
            } catch (const Support::IOException&) {
                break;
            }
        } else if (fs::rename(unkept.at, name, error); error) {
            break;
        }
        kept.name = name;
    }
    if (!kept.name && HasRuntime()) {
        PerRuntime<WaitingToBeKept>().at.insert_or_assign(unkept.at, unkept);
    }
    return kept;
}

Kept KeepAside(const fs::path& file, const Reading& reading) {
    return KeepAside({file, reading.path, reading.text});
}

/// Keeps what waits to be kept at that name, so that it can be overwritten. False when it still cannot be kept.
bool KeepWhatWaits(const fs::path& at) {
    if (!HasRuntime()) {
        return true;
    }
    auto& waiting = PerRuntime<WaitingToBeKept>().at;
    const auto unkept = waiting.find(at);
    if (unkept == waiting.end()) {
        return true;
    }
    const Unkept what = unkept->second;
    waiting.erase(unkept);
    return KeepAside(what).name.has_value();
}

/// Keeps a file that was not read whole aside, then writes the text that was read in its place. Bytes that can be
/// read are kept by a copy rather than a move, so that the file is never missing while its copy is there.
std::string Replace(const fs::path& file, const Reading& reading, const std::string& text, const std::string& read) {
    const Kept kept = KeepAside(file, reading);
    if (!kept.name) {
        return "cannot be set aside yet, so it is left as it is until it can be; " + read +
               ", but not written in its place";
    }
    const std::string aside = "is set aside as " + kept.name->filename().string() + "; " + read;
    try {
        Support::WriteFileAtomically(file, text);
        return aside + " and written in its place";
    } catch (const Support::IOException& exception) {
        // What it held is kept all the same, and a start that finds it so again keeps nothing more.
        return aside + ", but cannot be written in its place (" + exception.what() + ")";
    }
}

/// The copy is overwritten by the next save, once what it held is kept.
void KeepTheCopyIfDamaged(const fs::path& file, const Reading& copy) {
    if (copy.Damaged()) {
        LogWarning(copy.path.string() + copy.WhatIsWrong() + " and " + KeepAside(file, copy).Phrase() + ": " +
                   copy.Reasons());
    }
}

bool ReadInPlaceOfMissing(const fs::path& file, const Reading& copy) {
    if (!copy.present) {
        return false;
    }
    if (!copy.Usable()) {
        LogWarning(file.string() + " is missing, and its last good copy cannot be read and " +
                   KeepAside(file, copy).Phrase() + ": " + copy.failure);
        return false;
    }
    std::string outcome = "its last good copy is read and written in its place";
    try {
        Support::WriteFileAtomically(file, *copy.text);
    } catch (const Support::IOException& exception) {
        outcome =
            std::string("its last good copy is read, but cannot be written in its place (") + exception.what() + ")";
    }
    if (!copy.Whole()) {
        outcome +=
            "; the copy" + copy.WhatIsWrong() + ", and " + KeepAside(file, copy).Phrase() + ": " + copy.Reasons();
    }
    LogWarning(file.string() + " is missing; " + outcome);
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
                LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                           Replace(file, reading, merged, "those members are read from its last good copy") + ": " +
                           reading.Reasons());
            } else {
                LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                           Replace(file, reading, *copy.text, "its last good copy is read") + ": " + reading.Reasons());
            }
            return;
        } catch (const Support::Exception&) {
            // Then the file's members of the right kind are all there is.
            (void)reader.read(*reading.text, file.string());
        }
    }
    KeepTheCopyIfDamaged(file, copy);
    LogWarning(file.string() + " has no whole copy, and what is not whole in it is skipped; its text " +
               KeepAside(file, reading).Phrase() + ": " + reading.Reasons());
}

bool ReadInPlaceOfDamaged(const fs::path& file, const Reading& reading, const Reading& copy) {
    if (copy.Usable()) {
        LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                   Replace(file, reading, *copy.text, "its last good copy is read") + ": " + reading.Reasons());
        KeepTheCopyIfDamaged(file, copy);
        return true;
    }
    LogWarning(file.string() + " cannot be read and " + KeepAside({file, file, std::nullopt}).Phrase() +
               ", and there is no good copy of it: " + reading.failure);
    KeepTheCopyIfDamaged(file, copy);
    return false;
}

/// The files whose last good copy could not be written at their last save in this run.
struct UnwritableCopies {
    std::set<fs::path> files;
};

/// Warns once a run for each file, and again after its copy has been written in between.
void NoteCopyWritten(const fs::path& file, const Support::IOException* failure) {
    if (failure == nullptr) {
        if (HasRuntime()) {
            PerRuntime<UnwritableCopies>().files.erase(file);
        }
        return;
    }
    // Without a runtime on this thread there is no run to remember it in, and each failure is told.
    if (!HasRuntime() || PerRuntime<UnwritableCopies>().files.insert(file).second) {
        LogWarning("The last good copy of " + file.string() + " cannot be written; the file itself is saved. " +
                   failure->what());
    }
}

/// A member that an older copy holds and the file that was just saved lacks, by name; none when the copy cannot be
/// read as a document or holds nothing more.
std::optional<std::string> MemberOnlyIn(const fs::path& copy, std::string_view saved) {
    try {
        const std::optional<std::string> older = ReadBytes(copy);
        if (!older || *older == saved) {
            return std::nullopt;
        }
        const Json copied = Json::Parse(*older);
        const Json file = Json::Parse(saved);
        if (copied.As<Json::Object>() == nullptr || file.As<Json::Object>() == nullptr) {
            return std::nullopt;
        }
        for (const Json::Member& member : *copied.As<Json::Object>()) {
            if (file.Find(member.key) == nullptr) {
                return member.key;
            }
        }
    } catch (const Support::Exception&) {
        // Then it brings nothing back.
    }
    return std::nullopt;
}

/// A copy that could not be written holds an older save. Since a member that the file lacks comes from its copy at
/// the next start, one that the game removed would come back: such a copy is removed, as it was read whole or kept.
/// Not while it holds values that wait for their owner's judgement, of which it may hold the one good one.
void RemoveCopyThatWouldBringBack(const fs::path& file, std::string_view bytes) {
    const fs::path copy = LastGoodCopyOf(file);
    if (const std::optional<std::string> member = MemberOnlyIn(copy, bytes)) {
        std::error_code error;
        fs::remove(copy, error);
        LogWarning("The older last good copy of " + file.string() + " holds \"" + *member +
                   "\", which the file no longer holds, and " +
                   (error ? "cannot be removed, so a start may bring it back: " + error.message()
                          : std::string("is removed, so that no start brings it back")));
    }
}

} // namespace

fs::path LastGoodCopyOf(const fs::path& file) {
    return file.string() + ".bak";
}

void WriteSavedFile(const fs::path& file, std::string_view bytes, std::optional<std::string_view> copyBytes) {
    const auto keepWhatWaits = [](const fs::path& at) {
        if (!KeepWhatWaits(at)) {
            throw Support::IOException("Cannot write " + at.string() +
                                       ": what it held is not whole and cannot be kept beside it yet");
        }
    };
    // Nothing is set aside at the path of a held folder that has gone, where it may be a second game's.
    Support::RequireHeldFolderInPlace(file);
    // The copy follows the file, so that it never holds what the file has not held.
    keepWhatWaits(file);
    Support::WriteFileAtomically(file, bytes);
    try {
        keepWhatWaits(LastGoodCopyOf(file));
        try {
            Support::WriteFileAtomically(LastGoodCopyOf(file), copyBytes.value_or(bytes));
        } catch (const Support::IOException&) {
            if (!copyBytes || *copyBytes == bytes) {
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
        LogWarning(gone.what());
        return false;
    }
    // The copy is read first, so that the owner ends up holding the file's value whenever that can be read.
    const Reading copy = ReadOnce(LastGoodCopyOf(file), reader);
    Reading reading = ReadOnce(file, reader);
    if (reading.Usable() && copy.Whole()) {
        NoteMembersOnlyInTheCopy(reading, copy);
    }
    if (reading.Whole()) {
        KeepTheCopyIfDamaged(file, copy);
        return true;
    }
    if (!reading.present) {
        return ReadInPlaceOfMissing(file, copy);
    }
    if (reading.Usable()) {
        ReadOverTheCopy(file, reading, copy, reader);
        return true;
    }
    return ReadInPlaceOfDamaged(file, reading, copy);
}

std::optional<fs::path> KeepAside(const fs::path& file, const std::string& bytes) {
    return KeepAside(Unkept{file, file, bytes}).name;
}

} // namespace Host
