#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <set>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// One reading of a file, and what came of it.
struct Reading {
    fs::path path;
    bool present = false;
    /// The bytes, unless the file is missing, is no regular file or cannot be read from the disk.
    std::optional<std::string> text;
    /// Why it cannot be used; empty when it can.
    std::string failure;
    std::vector<std::string> skipped;

    [[nodiscard]] bool Usable() const { return present && failure.empty(); }
    [[nodiscard]] bool Whole() const { return Usable() && skipped.empty(); }
    [[nodiscard]] bool Damaged() const { return present && !Whole(); }
    /// What is wrong with it, for a message.
    [[nodiscard]] std::string WhatIsWrong() const {
        return failure.empty() ? " holds members of the wrong kind" : " cannot be read";
    }
    [[nodiscard]] std::string Reasons() const { return failure.empty() ? Support::Join(skipped, "; ") : failure; }
};

Reading ReadOnce(const fs::path& file, const SavedFileReader& reader) {
    Reading reading{.path = file};
    try {
        reading.text = Support::ReadFile(file);
        reading.present = reading.text.has_value();
        if (reading.text) {
            reading.skipped = reader.read(*reading.text, file.string());
        }
    } catch (const Support::Exception& exception) {
        reading.present = true;
        reading.failure = exception.what();
    }
    return reading;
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
        return Support::ReadFile(file) == bytes;
    } catch (const Support::Exception&) {
        return false;
    }
}

/// Where a file's bytes or the file itself were kept, and whether this start made that name.
struct Kept {
    std::optional<fs::path> name;
    bool made = false;
    bool moved = false;

    [[nodiscard]] std::string Phrase() const {
        return name ? (moved ? "is set aside as " : "is kept as ") + name->filename().string()
                    : "cannot be kept beside it";
    }
};

Kept KeepOnce(const fs::path& file, const std::string& bytes) {
    for (int number = 1;; ++number) {
        const fs::path name = KeptName(file, number);
        if (!IsTaken(name)) {
            try {
                Support::WriteFileAtomically(name, bytes);
                return {name, true, false};
            } catch (const Support::IOException&) {
                return {};
            }
        }
        if (Holds(name, bytes)) {
            return {name, false, false};
        }
    }
}

/// Moves a file that cannot be read, or that is no regular file, to a free name beside `file` without opening it.
Kept MoveAside(const fs::path& from, const fs::path& file) {
    fs::path name = KeptName(file, 1);
    for (int number = 2; IsTaken(name); ++number) {
        name = KeptName(file, number);
    }
    std::error_code error;
    fs::rename(from, name, error);
    return error ? Kept{} : Kept{name, true, true};
}

/// Keeps what a file or its copy that was not read whole held, before the next save overwrites it: its bytes, once,
/// or, when they cannot be read, the file itself under another name.
Kept KeepAside(const fs::path& file, const Reading& reading) {
    return reading.text ? KeepOnce(file, *reading.text) : MoveAside(reading.path, file);
}

void Undo(const Kept& kept, const fs::path& from) {
    std::error_code ignored;
    if (kept.made && kept.moved) {
        fs::rename(*kept.name, from, ignored);
    } else if (kept.made) {
        fs::remove(*kept.name, ignored);
    }
}

/// Keeps a file that was not read whole aside, and writes the text that was read in its place. Bytes that can be read
/// are kept by a copy rather than a move, so that the file is never missing while its copy is there.
std::string PutBack(const fs::path& file, const Reading& reading, const std::string& text, const std::string& read) {
    const Kept kept = KeepAside(file, reading);
    if (!kept.name) {
        return "cannot be set aside, so it is left as it is; " + read + ", but not written in its place";
    }
    try {
        Support::WriteFileAtomically(file, text);
        return "is set aside as " + kept.name->filename().string() + "; " + read + " and written in its place";
    } catch (const Support::IOException& exception) {
        // It is left where it was and as it was, with nothing beside it, so that every start that finds it so does
        // not keep one more copy of it.
        Undo(kept, file);
        return "is kept; " + read + ", but cannot be written in its place (" + exception.what() + ")";
    }
}

/// The copy is overwritten by the next save.
void KeepDamagedCopy(const fs::path& file, const Reading& copy) {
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
        outcome += "; the copy" + copy.WhatIsWrong() + ", which are skipped, and " + KeepAside(file, copy).Phrase() +
                   ": " + copy.Reasons();
    }
    LogWarning(file.string() + " is missing; " + outcome);
    return true;
}

/// The owner holds the file's members of the right kind, which are newer than any copy's.
void ReadWithMembersOfTheWrongKind(const fs::path& file, const Reading& reading, const Reading& copy,
                                   const SavedFileReader& reader) {
    if (copy.Whole()) {
        try {
            (void)reader.read(*copy.text, copy.path.string());
            if (reader.readOver) {
                const std::string merged = reader.readOver(*reading.text, file.string());
                LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                           PutBack(file, reading, merged, "those members are read from its last good copy") + ": " +
                           reading.Reasons());
            } else {
                LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                           PutBack(file, reading, *copy.text, "its last good copy is read") + ": " + reading.Reasons());
            }
            return;
        } catch (const Support::Exception&) {
            // Then the file's members of the right kind are all there is.
            (void)reader.read(*reading.text, file.string());
        }
    }
    KeepDamagedCopy(file, copy);
    LogWarning(file.string() + " has no whole copy, and its members of the wrong kind are skipped; its text " +
               KeepAside(file, reading).Phrase() + " before the next save overwrites it: " + reading.Reasons());
}

bool ReadInPlaceOfDamaged(const fs::path& file, const Reading& reading, const Reading& copy) {
    if (copy.Usable()) {
        LogWarning(file.string() + reading.WhatIsWrong() + " and " +
                   PutBack(file, reading, *copy.text, "its last good copy is read") + ": " + reading.Reasons());
        KeepDamagedCopy(file, copy);
        return true;
    }
    LogWarning(file.string() + " cannot be read and " + MoveAside(file, file).Phrase() +
               ", and there is no good copy of it: " + reading.failure);
    KeepDamagedCopy(file, copy);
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

} // namespace

fs::path LastGoodCopyOf(const fs::path& file) {
    return file.string() + ".bak";
}

void WriteSavedFile(const fs::path& file, std::string_view bytes, std::optional<std::string_view> copyBytes) {
    // The copy follows the file, so that it never holds what the file has not held.
    Support::WriteFileAtomically(file, bytes);
    try {
        Support::WriteFileAtomically(LastGoodCopyOf(file), copyBytes.value_or(bytes));
        NoteCopyWritten(file, nullptr);
    } catch (const Support::IOException& exception) {
        NoteCopyWritten(file, &exception);
    }
}

bool ReadSavedFile(const fs::path& file, const SavedFileReader& reader) {
    // The copy is read first, so that the owner ends up holding the file's value whenever that can be read.
    const Reading copy = ReadOnce(LastGoodCopyOf(file), reader);
    const Reading reading = ReadOnce(file, reader);
    if (reading.Whole()) {
        KeepDamagedCopy(file, copy);
        return true;
    }
    if (!reading.present) {
        return ReadInPlaceOfMissing(file, copy);
    }
    if (reading.Usable()) {
        ReadWithMembersOfTheWrongKind(file, reading, copy, reader);
        return true;
    }
    return ReadInPlaceOfDamaged(file, reading, copy);
}

std::optional<fs::path> KeepBytesAside(const fs::path& file, const std::string& bytes) {
    return KeepOnce(file, bytes).name;
}

} // namespace Host
