#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

/// How the owner of a file of the player's data reads its texts. `name` names the file in messages.
struct SavedFileReader {
    /// Reads one text into a value of the owner's, who keeps it only once it is read, in place of what it read
    /// before, and answers where and why members were skipped. Throws `Support::Exception` when it cannot understand
    /// it.
    std::function<std::vector<std::string>(const std::string& text, const std::string& name)> read;
    /// Reads the file's text over the copy's, which was read last, so that each member that the file holds of the wrong
    /// kind keeps the copy's value, and answers the text of what it then holds. Without it, such a file gives way to
    /// its whole last good copy.
    std::function<std::string(const std::string& text, const std::string& name)> readOver;
};

/// The most bytes that a file of the player's data or its copy may hold, far more than any save of the game writes. A
/// larger one is never opened: it is set aside as a FIFO is. A save that would write more fails, as one on a full disk
/// does, and leaves the last whole save in place.
inline constexpr std::uintmax_t kLargestSavedFile = std::uintmax_t{16} << 20;

/// The last good copy of a file of the player's data, which lies beside it.
[[nodiscard]] std::filesystem::path LastGoodCopyOf(const std::filesystem::path& file);

/// Writes a file of the player's data, then its last good copy, with the same bytes unless `copyBytes` are given, both
/// under the save's number, one more than the pair's last. Neither is overwritten while what it held, not read whole,
/// waits to be set aside beside it: that is tried first. Throws `Support::IOException` when the file cannot be
/// written. A copy that cannot be written, while the file is saved, is a warning, given once a run for each file; the
/// copy is never removed, since the file's number tells that it is the newer of the two.
void WriteSavedFile(const std::filesystem::path& file, std::string_view bytes,
                    std::optional<std::string_view> copyBytes = std::nullopt);

/// The two steps of `WriteSavedFile`, for a writer that lets the copy follow later: the file, which throws when it
/// cannot be written and gives the number it was saved under, and then its copy under that number, false when that
/// could not be written (which is warned of as there).
std::uint64_t WriteSavedFileInPlace(const std::filesystem::path& file, std::string_view bytes);
bool WriteSavedCopy(const std::filesystem::path& file, std::string_view bytes,
                    std::optional<std::string_view> copyBytes, std::uint64_t number);

/// The size on the disk of the owner's bytes saved under the number.
[[nodiscard]] std::uintmax_t SavedFileSize(std::string_view bytes, std::uint64_t number);
/// The most that a save of the owner's bytes writes, under whatever number it comes: what an owner that takes a
/// document from elsewhere measures against `kLargestSavedFile`, so that nothing is taken that no save could write.
[[nodiscard]] std::uintmax_t LargestSavedFileSize(std::string_view bytes);

/// A file of the player's data that the system could not give now, twice (no permission, too few handles, an I/O
/// error...): that says nothing of its bytes, and the file may be whole.
struct UnreadableSavedFile {
    /// The file of the pair, whichever of the pair, what was set aside of it or its folder could not be given.
    std::filesystem::path file;
    /// The system's reason, in a message that names what it could not give.
    std::string reason;
    /// The system's error number.
    int error = 0;
    /// Whether the run had read the file before, as a login after a restart from an error reads it again: its owner
    /// then holds what the run has played since.
    bool readBefore = false;
};

/// What came of a read of a file of the player's data.
struct SavedFileRead {
    enum class Outcome {
        /// The owner holds the best that the pair holds.
        Read,
        /// Neither holds anything that can be read.
        Absent,
        /// The system cannot give the file, its copy, what was set aside of it or whether its folder is in its place
        /// now: nothing of the pair is set aside or changed, and the owner is not to go on from what it read.
        CannotReadNow,
        /// The file lies in a held folder that has gone (`Support::RequireHeldFolderInPlace`), whose path is neither
        /// read nor changed.
        FolderGone,
    };

    Outcome outcome = Outcome::Absent;
    /// What could not be read, when it cannot be read now.
    std::optional<UnreadableSavedFile> failure;

    [[nodiscard]] bool Read() const { return outcome == Outcome::Read; }
};

/// Reads a file of the player's data and its last good copy, and gives the owner the best that the two hold: the file
/// when it is whole; else the file's members, with those of the wrong kind and those that it lacks from a whole copy;
/// else the copy; else, when neither is whole, the newest whole file that an earlier run set aside of it. A file is not
/// whole when it holds bytes after its document, or lacks a member that its whole copy holds. Whatever was not read
/// whole is set aside beside the file before anything overwrites it, once, and never removed; one that is no regular
/// file, such as a FIFO, or that is larger than `kLargestSavedFile`, is moved aside unopened. A damaged file is written
/// again from what was read in its place. Each damage is logged once. A file or copy that the system cannot give now
/// (no permission, too few handles, an I/O error...) is read once more; when that fails too, the read stops there and
/// says so, and what the run makes of it is the caller's (`Host::GoOnFrom`). The read neither ends the run nor throws
/// for any of these.
[[nodiscard]] SavedFileRead ReadSavedFile(const std::filesystem::path& file, const SavedFileReader& reader);

/// What `ReadSavedBytes` found.
struct SavedBytes {
    /// The owner's document; nothing when the file is missing or damaged, or cannot be read now.
    std::optional<std::string> bytes;
    /// What could not be read, when the system could not give the bytes twice.
    std::optional<UnreadableSavedFile> failure;
};

/// The bytes of a file of the player's data, or of `path` of its pair such as its copy, as `ReadSavedFile` reads them,
/// for an owner that looks at them again.
[[nodiscard]] SavedBytes ReadSavedBytes(const std::filesystem::path& file, const std::filesystem::path& path = {});

/// The owner's document in the bytes of a file of the player's data or its copy: without the save number that each
/// save writes as its first member. Bytes without one are the document as they are.
[[nodiscard]] std::string SavedDocument(std::string bytes);

/// Sets bytes that a file held, and that its owner refuses, aside beside it before the next save overwrites them,
/// unless a file beside it holds them already: a start that finds the same damage again sets nothing more aside. That
/// name, unless they cannot be set aside yet; then no save overwrites the file until they are.
[[nodiscard]] std::optional<std::filesystem::path> SetAsideRefused(const std::filesystem::path& file,
                                                                   const std::string& bytes);

/// What the reads and saves of the player's files remember within a run, such as what waits to be set aside and which
/// copies could not be written. The frame's thread and the writer's share it.
struct SavedFilesOfTheRun;
[[nodiscard]] std::shared_ptr<SavedFilesOfTheRun> MakeSavedFilesOfTheRun();

/// While it lives, the saves on this thread, which is not the frame's, remember what they meet in the records of that
/// run, and keep what they would log in `warnings`, for the frame's thread to log.
class SavingForTheRun {
public:
    SavingForTheRun(SavedFilesOfTheRun& run, std::vector<std::string>& warnings);
    SavingForTheRun(const SavingForTheRun&) = delete;
    SavingForTheRun& operator=(const SavingForTheRun&) = delete;
    ~SavingForTheRun();
};

} // namespace Host
