#include "host/platform/SavedFiles.h"

#include "host/Console.h"
#include "host/assets/Fields.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Text.h"

#include <optional>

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

} // namespace

fs::path LastGoodCopyOf(const fs::path& file) {
    return file.string() + ".bak";
}

void WriteSavedFile(const fs::path& file, std::string_view bytes) {
    // The copy follows the file, so that it never holds what the file has not held.
    Support::WriteFileAtomically(file, bytes);
    Support::WriteFileAtomically(LastGoodCopyOf(file), bytes);
}

bool ReadSavedFile(const fs::path& file, const SavedFileReader& read) {
    const Reading reading = ReadOnce(file, read);
    if (!reading.present || reading.Whole()) {
        return reading.present;
    }
    const Reading copy = ReadOnce(LastGoodCopyOf(file), read);
    if (reading.Usable() && !copy.Whole()) {
        if (copy.Usable()) {
            // Reading the copy took its values, and the file's are the newer.
            (void)read(*reading.text, file.string());
        }
        WarnOfSkippedMembers(reading.skipped);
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
    return true;
}

std::optional<fs::path> KeepFileAside(const fs::path& file) {
    try {
        const std::optional<std::string> bytes = Support::ReadFile(file);
        if (bytes) {
            const fs::path aside = FreeNameBeside(file, ".unreadable");
            Support::WriteFileAtomically(aside, *bytes);
            return aside;
        }
    } catch (const Support::IOException&) {
        // Then it stays where it is, as it is.
    }
    return std::nullopt;
}

} // namespace Host
