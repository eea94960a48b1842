#pragma once

#include "host/platform/Platform.h"
#include "support/Files.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace Host {

class DrawList;
class IAudioDevice;
class IGlyphSource;

struct RuntimeOptions {
    /// Later folders override earlier ones.
    std::vector<std::filesystem::path> contentFolders;
    /// Where the player's data is kept; the cache is a folder inside it.
    std::filesystem::path dataFolder;
    /// Without these, text has fixed-width metrics and sound is silent. They must outlive the runtime.
    IGlyphSource* glyphs = nullptr;
    IAudioDevice* audio = nullptr;
    /// Whether each frame builds a draw list.
    bool draws = true;
};

/// Holds a data folder for one runtime, so that two games on one folder do not overwrite each other's saves. Nothing
/// for no folder. Throws `Support::IOException`, saying that a game is already using the folder, when another holds it.
/// Once the folder has been moved or removed, every write below its path is refused, and the first refusal says that
/// the progress since then cannot be kept.
[[nodiscard]] std::optional<Support::FolderLock> LockDataFolder(const std::filesystem::path& folder);

/// Owns all process-wide state: what `GetClock`, `GetWorld`, `GetResources` and their like return. One exists at a
/// time.
class Runtime {
public:
    /// Holds the data folder for itself until it ends: throws `Support::IOException` when another runtime, in this
    /// process or another, holds it. A caller that must refuse before it makes anything else, such as a window, gives
    /// the lock that it took with `LockDataFolder` on the same folder.
    explicit Runtime(RuntimeOptions options, std::optional<Support::FolderLock> dataFolderLock = std::nullopt);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    /// Ends what `End` has not.
    ~Runtime();
    /// The runtime's end, before the runtime itself goes: every scene object, asset and per-runtime state is let go of,
    /// and what they save as they go is saved within the ending's time (`FinishSaving`), so that the caller can still
    /// tell what that could not save (`Platform::failure`). Only the platform and the console are left to use.
    void End();

    /// Posted work, input, start, update, routines, late update, drawing, end of frame, destruction, scene loads.
    void RunFrame(float realSeconds);
    [[nodiscard]] const DrawList& LastDrawList() const;

    void SetPaused(bool paused);
    void SetFocused(bool focused);
    /// The ending, the one way every end of the game goes (the window closed, a signal, the display gone): pauses
    /// first, because progress is saved on pause, tells every component, saves the preferences and finishes the
    /// saves that the writer holds (`FinishSaving`). Once it returns, the ending's save is made, so whatever writes
    /// saves later must have written them here. The copies that follow the files are left to the runtime's end, which
    /// waits for them within the same time once what the game's parts save as they let go is in place.
    void Quit();

    /// The ending's one time: from the start of `Quit` (or of the runtime's end, without one) every save of the ending
    /// is waited for within it, those that the runtime's end makes as the game's parts let go included, as for a disk
    /// that hangs.
    static constexpr std::chrono::seconds kLongestEndingSave{10};
    /// Waits for the saves that the writer holds, at most `limit`, or by default until the ending's time is over, and
    /// hears what they met. While it waits, what `Platform::whileSaving` names is called every few frames' time. What
    /// is not saved by then, and each file whose newest save failed outright (`SavedFileWriter::FailedSaves`), is named
    /// in an error line, which the window tells as a save that fails, and it becomes the program's failure, so that it
    /// ends with status 1 and the line is told once more where the player sees it. Each failed file is named once a
    /// run.
    /// While such a save still hangs, a later ending waits no more and names only what it had not named. The runtime's
    /// end does this too.
    void FinishSaving(std::optional<std::chrono::steady_clock::duration> limit = std::nullopt);

    struct State;

private:
    /// `FinishSaving`, which waits for the copies that follow the files too when `copiesToo` says so.
    void FinishSaving(std::optional<std::chrono::steady_clock::duration> limit, bool copiesToo);

    std::unique_ptr<State> m_state;
};

struct SavedFileRead;
struct UnreadableSavedFile;

/// Ends the start at a file of the player's data that the system cannot give now, before anything is written over it
/// or its copy: the file may be whole, and a new player saved in its place would lose the one that it holds. One line
/// names it and the system's reason, on standard error and in a window (`ShowEndingLine`), and the program ends at once
/// with status 1: nothing unwinds, so what the start has handed to the writer since `SavedFileWriter::Hold` is never
/// made. The one place where a failed read ends the program.
[[noreturn]] void EndTheStartAt(const UnreadableSavedFile& failed);

/// What the run makes of a read of a file of the player's data, so that every owner decides alike: a file that the
/// system cannot give now ends the start at the run's first read of it (`EndTheStartAt`). At a later read, such as a
/// login after a restart from an error, its owner holds what the run has played since, which ending would lose: that
/// is told once for the file, and the run goes on with what the owner holds. Whether the owner holds what was read.
[[nodiscard]] bool GoOnFrom(const SavedFileRead& read);

} // namespace Host
