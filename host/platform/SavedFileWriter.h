#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Host {

struct SavedFilesOfTheRun;

/// What became of a save that the writer made, as its owner hears it on the frame's thread.
struct SaveOutcome {
    /// Why the file could not be saved, as the write's exception says it; empty when it is saved.
    std::string failure;
    /// Whether that failure has been told already, as a `Support::RepeatedIOException` is.
    bool told = false;

    [[nodiscard]] bool Saved() const { return failure.empty(); }
};

/// What a file holds once the writer has made the newest write or removal of it that it holds.
struct HeldFile {
    std::filesystem::path file;
    /// Its bytes; nothing when it is to be removed.
    std::optional<std::string> bytes;
};

/// Writes the files of the player's data, and the game's other files below the data folder, on a thread of its own, so
/// that no frame waits for the disk. The frame's thread makes the bytes of a save and hands them on; the writer makes
/// each save as `WriteSavedFile` does, in the order in which the files were handed on. A save is made once its file is
/// synced in its place: its copy follows later, once no file waits, so that a slow disk puts the newest change of each
/// file in place as soon as the job under way ends. A newer save, write or removal of a file replaces one that still
/// waits (and a newer save the copy that waits to follow an older one); one under way is finished first. A save of
/// the bytes that the writer last put in the file, or its copy, writes nothing there. What a save meets (its warnings,
/// its failure) comes back to the frame's thread at the start of a frame, or when the frame's thread waits for the
/// writer.
///
/// The frame's thread and the writer share the queue, what the writer last put in each file, and the records of the run
/// (`Records`), each under its own lock. Saves are made on the writer's thread, on a thread of its own for a hurried
/// save (`Hurry`), and on the reading thread for a file that a read settles (`Settle`); two jobs of one file never at
/// once. The writer's thread ends whenever nothing waits, and a new one starts with the next save, so that a program
/// that waits for the writer to be idle runs on one thread again.
class SavedFileWriter {
public:
    using Done = std::function<void(const SaveOutcome& outcome)>;

    /// Made on the frame's thread, whose frames hear what the saves meet.
    SavedFileWriter();
    SavedFileWriter(const SavedFileWriter&) = delete;
    SavedFileWriter& operator=(const SavedFileWriter&) = delete;
    /// Whatever the writer still holds is given up: the owner waits with `Finish` first. A save that the disk still
    /// holds goes on as long as the program does.
    ~SavedFileWriter();

    /// Hands a save of the file, and of its last good copy with `copyBytes` when they differ, to the writer. `done`
    /// hears on the frame's thread what became of the file, once it is in place; it is not called when a newer save,
    /// write or removal of the file replaces this one while it waits, and that one is heard instead. So it is with the
    /// others below.
    void Save(std::filesystem::path file, std::string bytes, std::optional<std::string> copyBytes = std::nullopt,
              Done done = nullptr);

    /// Hands on the write of a file that has no copy, such as a record of the diagnostics or a download kept for
    /// later: it is replaced whole, as `Support::WriteFileAtomically` replaces it, in turn with the saves.
    void Write(std::filesystem::path file, std::string bytes, Done done = nullptr);
    /// Hands on the removal of a file, in turn with the writes: a removal handed on after a write is made after it.
    /// A file that is not there is no failure.
    void Remove(std::filesystem::path file, Done done = nullptr);
    /// Hands on other work on the disk, named by the file or folder that it makes, such as files unpacked into a
    /// folder that is then renamed into place. `work` runs on the writer's thread, so it touches nothing that the
    /// frame's thread uses, and logs nothing; it throws `Support::IOException` when it fails.
    void Do(std::filesystem::path made, std::function<void()> work, Done done = nullptr);

    /// Whether a save, write, removal or work of the file, or its save's copy, waits or is under way.
    [[nodiscard]] bool Holds(const std::filesystem::path& file) const;
    /// Whether anything at all waits or is under way, the copies that follow saves included.
    [[nodiscard]] bool Busy() const;
    /// Whether the writer holds a write or removal of a file directly in the folder.
    [[nodiscard]] bool HoldsAnyIn(const std::filesystem::path& folder) const;
    /// What the file holds once the newest write or removal of it that waits or is under way is made, so that a read
    /// finds it at once; nothing when the writer holds neither, and the disk tells.
    [[nodiscard]] std::optional<HeldFile> Newest(const std::filesystem::path& file) const;
    /// The same for each file directly in the folder that the writer holds a write or removal of.
    [[nodiscard]] std::vector<HeldFile> NewestIn(const std::filesystem::path& folder) const;

    /// Keeps what is handed on from now waiting, unmade, until `LetGo`: a start whose reads of the player's files may
    /// still end the run, as one that the system cannot give twice does, writes nothing before they are over. A job
    /// under way as it comes is finished, and none follows it, a hurried one neither. `Settle`
    /// still makes the save of the file that a read names, so that the read finds it; nothing is hurried meanwhile, and
    /// `Finish` lets go first.
    void Hold();
    /// Makes what waits, and what is handed on from now, in turn again.
    void LetGo();

    /// Starts the file's save that waits at once, on a thread of its own beside the job under way, so that it is not
    /// held back behind the save of another file on a slow disk. Nothing changes when no save of the file waits. When a
    /// job of the file is under way, the waiting save starts so as soon as that job ends, ahead of the saves of other
    /// files handed on before it. A newer save of the file that is handed on while it is made follows it there. Its
    /// owner hears it as any other save, and its copy follows with the others.
    void Hurry(const std::filesystem::path& file);

    /// Makes the file's save that waits or is under way, and its copy, before it returns, so that a read finds what it
    /// wrote: one under way is waited for, and one that waits is made on this thread at once, never after a save of
    /// another file. The next save of the file writes it whatever it holds, as the read may have found it changed.
    void Settle(const std::filesystem::path& file);

    /// Waits until every save handed on has been made, its copy too, or until `limit` has passed, and hears what they
    /// met. The files whose saves, writes, removals or work are not made by then, in the order in which they were
    /// handed on; empty when all are made, even if a copy has not followed its file yet (`Busy` tells).
    std::vector<std::filesystem::path> Finish(std::chrono::steady_clock::duration limit);
    /// The files whose newest save failed, and why, in the order in which they failed, leaving out those that the
    /// writer holds another job of: what changed there since the file's last whole save is lost unless a later save,
    /// write or removal of it is made. A copy that could not follow its file is none of them, since the file is in
    /// place.
    [[nodiscard]] std::vector<std::pair<std::filesystem::path, std::string>> FailedSaves() const;
    /// Waits for every save handed on, however long that takes, and until the writer's thread has ended.
    void WaitUntilIdle() { (void)Finish(std::chrono::steady_clock::duration::max()); }

    /// Keeps `held`, such as the lock of the folder that the saves go to, for as long as the writer: should a save
    /// that hangs outlive it, until the writer's thread has made its saves and ended.
    void KeepWhileSaving(std::shared_ptr<void> held);

    /// Tells the owners, on the frame's thread, what the saves made since the last time met.
    void HearOutcomes();

    /// What the reads and saves of the run remember, which the writer shares with the frame's thread.
    [[nodiscard]] const std::shared_ptr<SavedFilesOfTheRun>& Records() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

/// The runtime's writer of the player's files.
[[nodiscard]] SavedFileWriter& GetSavedFileWriter();

} // namespace Host
