#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <optional>
#include <set>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// One reading of a file, and what came of it.
struct Reading {
    bool present = false;
    /// The bytes, unless the file is missing or cannot be read from the disk.
    std::optional<std::string> text;
    /// Why it cannot be used; empty when it can.
    std::string failure;
    std::vector<std::string> skipped;

    [[nodiscard]] bool Usable() const { return present && failure.empty(); }
    [[nodiscard]] bool Whole() const { return Usable() && skipped.empty(); }
};

Reading ReadOnce(const fs::path& file, const SavedFileReader& read) {
    Reading reading;
    try {
        reading.text = Support::ReadFile(file);
        reading.present = reading.text.has_value();
        if (reading.text) {
            reading.skipped = read(*reading.text, file.string());
        }
    } catch (const Support::Exception& exception) {
        reading.present = true;
        reading.failure = exception.what();
    }
    return reading;
}

fs::path FreeNameBeside(const fs::path& file, const std::string& suffix) {
    std::error_code error;
    fs::path name = file.string() + suffix;
    for (int number = 2; fs::exists(name, error); ++number) {
        name = file.string() + suffix + std::to_string(number);
    }
    return name;
}

bool Holds(const fs::path& file, const std::string& bytes) {
    try {
        return Support::ReadFile(file) == bytes;
    } catch (const Support::Exception&) {
        return false;
    }
}

/// Keeps the bytes of a file whose members of the wrong kind are skipped beside it, where the next save would
/// otherwise overwrite them, unless a name that it was set aside under holds them already: starting again and again
/// on the same file keeps one copy of it. That name, unless it cannot be kept.
std::optional<fs::path> KeepOnce(const fs::path& file, const std::string& bytes) {
    std::error_code error;
    fs::path name = file.string() + ".unreadable";
    for (int number = 2; fs::exists(name, error); ++number) {
        if (Holds(name, bytes)) {
            return name;
        }
        name = file.string() + ".unreadable" + std::to_string(number);
    }
    try {
        Support::WriteFileAtomically(name, bytes);
        return name;
    } catch (const Support::IOException&) {
        return std::nullopt;
    }
}

void KeepSkipped(const fs::path& file, const std::string& bytes) {
    const auto kept = KeepOnce(file, bytes);
    LogWarning(file.string() + " has no whole copy, so its text " +
               (kept ? "is kept as " + kept->filename().string() : "cannot be kept beside it") +
               " before the next save overwrites it");
}

/// Keeps a file that cannot be used under a name of its own, never deleting it. That name, unless it cannot.
std::optional<fs::path> SetAside(const fs::path& file) {
    const fs::path aside = FreeNameBeside(file, ".unreadable");
    std::error_code error;
    fs::rename(file, aside, error);
    return error ? std::nullopt : std::optional(aside);
}

/// Keeps the file that cannot be used aside, and writes the bytes of its copy in its place. It is kept by a copy
/// rather than a move where it can be, so that it is never missing while its copy is there.
std::string PutBack(const fs::path& file, const Reading& reading, const std::string& bytes) {
    std::optional<fs::path> aside;
    try {
        if (reading.text) {
            aside = FreeNameBeside(file, ".unreadable");
            Support::WriteFileAtomically(*aside, *reading.text);
        } else {
            aside = SetAside(file);
        }
        Support::WriteFileAtomically(file, bytes);
        return (aside ? "is set aside as " + aside->filename().string() : "cannot be set aside either") +
               "; its last good copy is read and written in its place";
    } catch (const Support::IOException& exception) {
        // It is left where it was and as it was, with nothing beside it, so that every start that finds it so does
        // not keep one more copy of it.
        std::error_code ignored;
        if (aside && reading.text) {
            fs::remove(*aside, ignored);
        } else if (aside) {
            fs::rename(*aside, file, ignored);
        }
        return std::string("is kept; its last good copy is read, but cannot be written in its place (") +
               exception.what() + ")";
    }
}

/// Writes a missing file again from its last good copy, which has been read.
void PutBackMissing(const fs::path& file, const Reading& copy) {
    WarnOfSkippedMembers(copy.skipped);
    std::string outcome = "its last good copy is read and written in its place";
    try {
        Support::WriteFileAtomically(file, *copy.text);
    } catch (const Support::IOException& exception) {
        outcome =
            std::string("its last good copy is read, but cannot be written in its place (") + exception.what() + ")";
    }
    LogWarning(file.string() + " is missing; " + outcome);
    if (!copy.skipped.empty()) {
        KeepSkipped(file, *copy.text);
    }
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

void WriteSavedFile(const fs::path& file, std::string_view bytes) {
    // The copy follows the file, so that it never holds what the file has not held.
    Support::WriteFileAtomically(file, bytes);
    try {
        Support::WriteFileAtomically(LastGoodCopyOf(file), bytes);
        NoteCopyWritten(file, nullptr);
    } catch (const Support::IOException& exception) {
        NoteCopyWritten(file, &exception);
    }
}

bool ReadSavedFile(const fs::path& file, const SavedFileReader& read) {
    const Reading reading = ReadOnce(file, read);
    if (reading.Whole()) {
        return true;
    }
    const Reading copy = ReadOnce(LastGoodCopyOf(file), read);
    if (!reading.present) {
        if (copy.Usable()) {
            PutBackMissing(file, copy);
        } else if (copy.present) {
            LogWarning(file.string() + " is missing, and its last good copy cannot be read: " + copy.failure);
        }
        return copy.Usable();
    }
    if (reading.Usable() && !copy.Whole()) {
        if (copy.Usable()) {
            // Reading the copy took its values, and the file's are the newer.
            (void)read(*reading.text, file.string());
        }
        WarnOfSkippedMembers(reading.skipped);
        KeepSkipped(file, *reading.text);
        return true;
    }
    if (!copy.Usable()) {
        const auto aside = SetAside(file);
        LogWarning(file.string() + " cannot be read and " +
                   (aside ? "is set aside as " + aside->filename().string() : "cannot be set aside either") +
                   ", and there is no good copy of it: " + reading.failure);
        return false;
    }
    WarnOfSkippedMembers(copy.skipped);
    const std::string problem = reading.Usable() ? " holds members of the wrong kind and " : " cannot be read and ";
    const std::string reason = ": " + (reading.Usable() ? Support::Join(reading.skipped, "; ") : reading.failure);
    LogWarning(file.string() + problem + PutBack(file, reading, *copy.text) + reason);
    if (!copy.skipped.empty()) {
        // The file now holds the copy's text, which the next save overwrites along with the copy.
        KeepSkipped(file, *copy.text);
    }
    return true;
}

std::optional<fs::path> KeepFileAside(const fs::path& file) {
    try {
        const std::optional<std::string> bytes = Support::ReadFile(file);
        return bytes ? KeepOnce(file, *bytes) : std::nullopt;
    } catch (const Support::IOException&) {
        // Then it stays where it is, as it is.
        return std::nullopt;
    }
}

} // namespace Host
