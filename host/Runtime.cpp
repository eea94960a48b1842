#include "host/Runtime.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/Random.h"
#include "host/Types.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/platform/EndingLine.h"
#include "host/platform/Preferences.h"
#include "host/platform/SaveOutcomes.h"
#include "host/platform/SavedFileWriter.h"
#include "host/platform/SavedFiles.h"
#include "host/render/DebugDraw.h"
#include "host/render/SceneDrawer.h"
#include "host/render/Screen.h"
#include "host/render/Text.h"
#include "host/scene/World.h"
#include "support/Files.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Host {
namespace {

/// Stands in where nothing is shown: every character is equally wide and leaves no ink.
class BlankGlyphs : public IGlyphSource {
public:
    float Advance(const std::string&, char32_t) override { return 0.5f; }
    const Glyph& Rasterize(const std::string&, char32_t, int, int) override { return m_blank; }

private:
    Glyph m_blank;
};

std::uint64_t SecureSeed() {
    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes;
    FillWithSecureRandom(bytes);
    return std::bit_cast<std::uint64_t>(bytes);
}

} // namespace

struct Runtime::State {
    State(RuntimeOptions given, std::optional<Support::FolderLock> lock)
        : options(std::move(given)), dataFolderLock(lock ? std::move(lock) : LockDataFolder(options.dataFolder)) {}

    RuntimeOptions options;
    /// Taken before anything else, and let go of last.
    std::optional<Support::FolderLock> dataFolderLock;
    /// Made when first used, and ended just before the lock is let go of, once its saves are finished; a save that
    /// hangs keeps the lock with it.
    std::optional<SavedFileWriter> writer;
    /// The saves that an ending could not finish in time, which it has named, and waits for no more.
    std::set<std::filesystem::path> unsaved;
    /// The files whose newest save an ending found failed, which it has named once for the run.
    std::set<std::filesystem::path> failed;
    /// The last line's words for each of those, as the endings of the run found them.
    std::vector<std::string> lostLines;
    /// When the ending's time is over, from the moment that it began.
    std::optional<std::chrono::steady_clock::time_point> endingDeadline;
    Console console;
    Clock clock;
    Random random{SecureSeed()};
    Platform platform;
    Screen screen;
    Input input;
    /// Read when first used, once what the reading finds can be logged.
    std::optional<Preferences> preferences;
    BlankGlyphs blankGlyphs;
    Audio audio{options.audio};
    DebugDraw debugDraw;
    SceneDrawer drawer;
    TypeRegistry types;
    World world;
    Resources resources{options.contentFolders};

    std::vector<void*> stateBySlot;
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> statesInOrder;
    bool paused = false;
    bool focused = true;
    bool ended = false;
};

namespace {

Runtime::State* current = nullptr;
thread_local bool isMainThread = false;

Runtime::State& Current() {
    if (current == nullptr) {
        throw Support::InvalidOperationException("There is no Host::Runtime.");
    }
    return *current;
}

void StartTheEnding(Runtime::State& state) {
    if (!state.endingDeadline) {
        state.endingDeadline = std::chrono::steady_clock::now() + Runtime::kLongestEndingSave;
    }
}

/// How often the window is drawn again while the ending waits.
constexpr auto kSavingFrame = std::chrono::milliseconds(50);

std::string FileNames(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> names;
    for (const std::filesystem::path& file : files) {
        names.push_back(file.filename().string());
    }
    return Support::Join(names, ", ");
}

/// A file of the player's as the data folder names it, which a folder that has gone since no longer does.
std::string BelowTheDataFolder(const Runtime::State& state, const std::filesystem::path& file);

void SavePreferences() {
    LogExceptions("saving the preferences", [] { GetPreferences().Save(); });
}

/// The ending's preferences hold the crash reporter's marks that the run ended in order, which the next start reads to
/// tell an ending from a crash. On a slow disk a save of another file under way could hold them back past the ending's
/// time: they are made beside it.
void SaveTheEndingsPreferences(Runtime::State& state) {
    SavePreferences();
    if (state.writer) {
        LogExceptions("saving the preferences", [&] { state.writer->Hurry(GetPreferences().File()); });
    }
}

} // namespace

// A second game on the folder ends before it reads anything there.
std::optional<Support::FolderLock> LockDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return std::nullopt;
    }
    // Every write below it goes through the lock's handle on the folder, so none lands in another folder at its path;
    // a removed folder cannot be followed anyway, and a moved one is no longer where the next start looks: once the
    // folder has gone, its saves are refused and the player is told.
    std::optional<Support::FolderLock> lock = Support::FolderLock::TryTake(
        folder,
        "The data folder " + folder.string() +
            " has been moved or removed, so the game saves nothing more: the progress since then cannot be kept");
    if (!lock) {
        throw Support::IOException("a game is already using the data folder " + folder.string());
    }
    return lock;
}

Runtime::Runtime(RuntimeOptions options, std::optional<Support::FolderLock> dataFolderLock) {
    if (current != nullptr) {
        throw Support::InvalidOperationException("There is a Host::Runtime already.");
    }
    m_state = std::make_unique<State>(std::move(options), std::move(dataFolderLock));
    current = m_state.get();
    isMainThread = true;

    const RuntimeOptions& given = m_state->options;
    Platform& platform = m_state->platform;
    platform.system = SystemInfo::Query();
    platform.dataPath = given.contentFolders.empty() ? given.dataFolder : given.contentFolders.front();
    platform.persistentDataPath = given.dataFolder;
    platform.temporaryCachePath = given.dataFolder / "cache";
    // A start is where the writes that an earlier run cut short are found; the game sweeps its own folders below.
    Support::RemoveUnfinishedWrites(given.dataFolder);
    RegisterTypes(m_state->types);
}

Runtime::~Runtime() {
    End();
    current = nullptr;
    isMainThread = false;
    // A save that hangs goes on after the runtime. Until it is made, the data folder stays this game's, and its writes
    // go through the folder's handle, so that none lands in the folder of a game that starts meanwhile.
    if (m_state->writer && m_state->dataFolderLock) {
        m_state->writer->KeepWhileSaving(std::make_shared<Support::FolderLock>(std::move(*m_state->dataFolderLock)));
        m_state->dataFolderLock.reset();
    }
}

void Runtime::End() {
    if (std::exchange(m_state->ended, true)) {
        return;
    }
    // What the game's parts save as they let go is made within the ending's time, which began at `Quit`.
    StartTheEnding(*m_state);
    m_state->world.DestroyEverything();
    // Assets go first and last: they may hold on to per-runtime state, whose destructors may load assets.
    m_state->resources.UnloadAll();
    while (!m_state->statesInOrder.empty()) {
        auto [slot, state] = std::move(m_state->statesInOrder.back());
        m_state->statesInOrder.pop_back();
        state.reset();
        m_state->stateBySlot[slot] = nullptr;
        m_state->world.DestroyEverything();
    }
    m_state->resources.UnloadAll();
    SaveTheEndingsPreferences(*m_state);
    FinishSaving();
    m_state->platform.whileSaving = nullptr;
}

void Runtime::RunFrame(float realSeconds) {
    State& state = *m_state;
    state.clock.Advance(realSeconds);
    state.input.BeginFrame();
    state.world.Update();
    if (state.options.draws) {
        state.drawer.Draw();
    }
    state.debugDraw.Age(state.clock.UnscaledDeltaTime());
    state.world.EndFrame();
}

const DrawList& Runtime::LastDrawList() const {
    return m_state->drawer.List();
}

void Runtime::SetPaused(bool paused) {
    if (std::exchange(m_state->paused, paused) != paused) {
        m_state->world.Broadcast([paused](Component& component) { component.OnApplicationPause(paused); });
        SavePreferences();
    }
}

void Runtime::SetFocused(bool focused) {
    if (std::exchange(m_state->focused, focused) != focused) {
        m_state->world.Broadcast([focused](Component& component) { component.OnApplicationFocus(focused); });
    }
}

void Runtime::Quit() {
    StartTheEnding(*m_state);
    SetPaused(true);
    m_state->world.Broadcast(&Component::OnApplicationQuit);
    SaveTheEndingsPreferences(*m_state);
    // On a slow disk the copies could take the time that the saves of the runtime's end need.
    FinishSaving(std::nullopt, false);
}

void Runtime::FinishSaving(std::optional<std::chrono::steady_clock::duration> given) {
    FinishSaving(given, true);
}

void Runtime::FinishSaving(std::optional<std::chrono::steady_clock::duration> given, bool copiesToo) {
    State& state = *m_state;
    if (!state.writer) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!given) {
        StartTheEnding(state);
    }
    const auto deadline = given ? now + *given : *state.endingDeadline;
    // A file whose named save has since been made is named again should a later save of it hang.
    std::erase_if(state.unsaved, [&](const std::filesystem::path& file) { return !state.writer->Holds(file); });
    // While a save still hangs, waiting again would only hold the end as long again; once it is made, the saves after
    // it are given the time again.
    const bool hangs = !state.unsaved.empty();
    std::vector<std::filesystem::path> unsaved;
    // What is unmade is looked at before whether the writer is busy, and a save may be made between the two looks.
    const auto waits = [&] { return !unsaved.empty() || (copiesToo && state.writer->Busy()); };
    // The window goes on drawing while it waits, a frame's time at a time, and shows what it waits for. Each wait hears
    // what the saves met, and what their owners hand on again as they hear it, as the preferences do after a failure,
    // is waited for in the same time: only a wait that ends once the time is over gives up on what is still unmade.
    // The first pass only looks, so that an ending whose files are in place waits for no copy that it leaves to later.
    for (bool first = true;; first = false) {
        const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{});
        unsaved = state.writer->Finish(first ? std::chrono::steady_clock::duration::zero()
                                             : std::min<std::chrono::steady_clock::duration>(kSavingFrame, left));
        if (hangs || !waits() || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        if (state.platform.whileSaving) {
            LogExceptions("showing the ending's saves", [&] { state.platform.whileSaving(FileNames(unsaved), false); });
        }
    }
    std::vector<std::filesystem::path> untold;
    for (const std::filesystem::path& file : unsaved) {
        if (state.unsaved.insert(file).second) {
            untold.push_back(file);
        }
    }
    // A save that failed outright has left its file's last whole save in place, and the change since is lost as surely
    // as one that the disk still holds.
    std::vector<std::pair<std::filesystem::path, std::string>> failed;
    for (auto& [file, why] : state.writer->FailedSaves()) {
        if (!state.unsaved.contains(file) && state.failed.insert(file).second) {
            failed.emplace_back(std::move(file), std::move(why));
        }
    }
    if (untold.empty() && failed.empty()) {
        return;
    }
    std::vector<std::string> lines, lastLines;
    std::vector<std::filesystem::path> lost = untold;
    if (!untold.empty()) {
        // The time that the ending has waited, from its start, in whole tenths: it is said only once the time given
        // is over, and never rounds up past what was waited.
        const auto limit = given ? *given : kLongestEndingSave;
        const auto waitedFor = std::chrono::steady_clock::now() - (deadline - limit);
        const double seconds =
            static_cast<double>(
                std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::deci>>(waitedFor).count()) /
            10.0;
        const std::string waited =
            hangs ? std::string(" behind a save that still hangs") : fmt::format(" within {:g} seconds", seconds);
        std::vector<std::string> names;
        std::ranges::transform(untold, std::back_inserter(names), [](const auto& file) { return file.string(); });
        // Every ending names what it gives up on, also after an earlier one in the run has named others; the window
        // tells the spell once.
        lines.push_back(fmt::format("The disk has not finished saving {}{}, so the game ends without waiting longer: "
                                    "what changed there since the last save that was made may be lost",
                                    Support::Join(names, ", "), waited));
        lastLines.push_back(fmt::format("the disk did not finish saving {}{}: what changed there since the last save "
                                        "that was made may be lost",
                                        FileNames(untold), waited));
    }
    if (!failed.empty()) {
        std::vector<std::string> names;
        std::vector<std::filesystem::path> files;
        // Why each failed was told as it failed.
        for (const auto& [file, why] : failed) {
            names.push_back(BelowTheDataFolder(state, file));
            files.push_back(file);
        }
        lines.push_back(fmt::format("The game ends with the last save of {} failed: what changed there since the last "
                                    "save that was made is lost",
                                    Support::Join(names, ", ")));
        lastLines.push_back(fmt::format("the disk could not save {}: what changed there since the last save that was "
                                        "made is lost",
                                        FileNames(files)));
        lost.insert(lost.end(), files.begin(), files.end());
    }
    for (std::string& line : lines) {
        LogError(std::move(line));
    }
    GetSaveOutcomes().Failed("the ending's saves", "");
    // The program's failure names all that the endings of the run lost, also what a later one found, such as a save
    // that the runtime's own end made after the quit; a failure of another kind that came first stays.
    const bool ours = state.platform.failure.empty() || state.platform.failure == Support::Join(state.lostLines, "; ");
    state.lostLines.insert(state.lostLines.end(), lastLines.begin(), lastLines.end());
    if (ours) {
        state.platform.failure = Support::Join(state.lostLines, "; ");
    }
    if (state.platform.whileSaving) {
        LogExceptions("showing the ending's saves", [&] { state.platform.whileSaving(FileNames(lost), true); });
    }
}

namespace {

std::string BelowTheDataFolder(const Runtime::State& state, const std::filesystem::path& file) {
    const std::filesystem::path below = file.lexically_relative(state.options.dataFolder.lexically_normal());
    return below.empty() || *below.begin() == ".." ? file.string() : below.string();
}

} // namespace

bool HasRuntime() {
    return isMainThread;
}

std::size_t Detail::NewStateSlot() {
    static std::atomic<std::size_t> slots;
    return slots++;
}

void* Detail::FindState(std::size_t slot) {
    const auto& states = Current().stateBySlot;
    return slot < states.size() ? states[slot] : nullptr;
}

void* Detail::AddState(std::size_t slot, std::shared_ptr<void> state) {
    auto& states = Current().stateBySlot;
    states.resize(std::max(states.size(), slot + 1));
    states[slot] = state.get();
    Current().statesInOrder.emplace_back(slot, std::move(state));
    return states[slot];
}

IGlyphSource& GetGlyphSource() {
    Runtime::State& state = Current();
    return state.options.glyphs != nullptr ? *state.options.glyphs : state.blankGlyphs;
}

Audio& GetAudio() {
    return Current().audio;
}

Clock& GetClock() {
    return Current().clock;
}

Console& GetConsole() {
    return Current().console;
}

DebugDraw& GetDebugDraw() {
    return Current().debugDraw;
}

Input& GetInput() {
    return Current().input;
}

Platform& GetPlatform() {
    return Current().platform;
}

Preferences& GetPreferences() {
    Runtime::State& state = Current();
    if (!state.preferences) {
        state.preferences.emplace(state.options.dataFolder / "preferences.json");
    }
    return *state.preferences;
}

SavedFileWriter& GetSavedFileWriter() {
    Runtime::State& state = Current();
    if (!state.writer) {
        state.writer.emplace();
    }
    return *state.writer;
}

Random& GetRandom() {
    return Current().random;
}

Resources& GetResources() {
    return Current().resources;
}

SceneDrawer& GetSceneDrawer() {
    return Current().drawer;
}

Screen& GetScreen() {
    return Current().screen;
}

TypeRegistry& GetTypes() {
    return Current().types;
}

World& GetWorld() {
    return Current().world;
}

void EndTheStartAt(const UnreadableSavedFile& failed) {
    const std::string line = failed.reason + "; " + failed.file.string() +
                             " and its last good copy are left as they are, and the game ends so that nothing is "
                             "written over them";
    std::fputs(("error: " + line + "\n").c_str(), stderr);
    std::fflush(stderr);
    ShowEndingLine(line);
    std::_Exit(1);
}

namespace {

/// The files of the player's data that a later read in the run could not read, and has told so.
struct NotReadAgain {
    std::set<std::filesystem::path> told;
};

} // namespace

bool GoOnFrom(const SavedFileRead& read) {
    if (read.outcome != SavedFileRead::Outcome::CannotReadNow) {
        return read.Read();
    }
    const UnreadableSavedFile& failed = *read.failure;
    if (!failed.readBefore || !HasRuntime()) {
        EndTheStartAt(failed);
    }
    if (PerRuntime<NotReadAgain>().told.insert(failed.file).second) {
        LogWarning(failed.reason + "; " + failed.file.string() +
                   " is not read again in this run, and nothing of it is set aside: the game goes on with what it "
                   "holds");
    }
    return false;
}

} // namespace Host
