#include "host/platform/SavedFileWriter.h"

#include "host/Console.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "support/Mutex.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <set>
#include <thread>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// What a job makes of its file: a save of the player's data, the save's last good copy that follows it, a write of one
/// file, its removal, or other work named after what it makes.
enum class Kind { Save, Copy, Write, Removal, Work };

struct Job {
    fs::path file;
    Kind kind = Kind::Save;
    /// Shared with the record of a job under way, which a read of the file may consult meanwhile.
    std::shared_ptr<const std::string> bytes;
    std::optional<std::string> copyBytes;
    /// The number that a save's file was written under, which its copy takes too.
    std::uint64_t number = 0;
    std::function<void()> work;
    SavedFileWriter::Done done;
};

/// A job being made, as a read of its file finds it.
struct UnderWay {
    fs::path file;
    Kind kind;
    std::shared_ptr<const std::string> bytes;
};

/// What the writer last put in a file: the owner's bytes, under the number of their save.
struct Written {
    std::string bytes;
    std::uint64_t number = 0;
};

/// Names a file alike however it was written, as the writer compares them.
fs::path Normal(const fs::path& file) {
    return file.lexically_normal();
}

/// A folder's name without a separator at its end, as the files in it give it as their parent.
fs::path NormalFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    return normal.has_filename() || !normal.has_relative_path() ? normal : normal.parent_path();
}

/// What a write or removal leaves at its file; nothing for a save or other work, whose reads settle the file.
std::optional<HeldFile> Leaves(const fs::path& file, Kind kind, const std::shared_ptr<const std::string>& bytes) {
    switch (kind) {
    case Kind::Write: return HeldFile{file, *bytes};
    case Kind::Removal: return HeldFile{file, std::nullopt};
    case Kind::Save:
    case Kind::Copy:
    case Kind::Work: break;
    }
    return std::nullopt;
}

/// A save that has been made, and what it met, for its owner to hear.
struct Made {
    SavedFileWriter::Done done;
    SaveOutcome outcome;
    std::vector<std::string> warnings;
};

} // namespace

struct SavedFileWriter::Shared {
    std::shared_ptr<SavedFilesOfTheRun> run = MakeSavedFilesOfTheRun();
    std::shared_ptr<MainThreadQueue> frameThread;

    /// Guards what follows, which the frame's thread, the writer's, those of hurried saves and a reading thread share.
    Support::Mutex mutex;
    /// Raised as a save is made and as the writer's thread runs out of work.
    std::condition_variable changed;
    /// In the order in which the files were first handed on; at most one for each file.
    std::deque<Job> waiting GUARDED_BY(mutex);
    /// The copies that follow saves whose files are in place, made only while no file waits, so that a copy never
    /// holds back the newest change of another file; at most one for each file, which a newer save of it drops.
    std::deque<Job> copies GUARDED_BY(mutex);
    /// The bytes that the last save of each file and of its copy put there, so that a save that would write them again
    /// writes nothing. Forgotten when the file is read, written otherwise or a save of it fails.
    std::map<fs::path, Written> inPlace GUARDED_BY(mutex);
    std::map<fs::path, Written> copied GUARDED_BY(mutex);
    /// The jobs being made, on the writer's thread or on the frame's as it settles one.
    std::vector<UnderWay> underWay GUARDED_BY(mutex);
    /// The files whose save that waits was hurried while a job of the file was under way: it is made beside the rest
    /// as soon as that job ends, rather than in its turn behind the saves of other files.
    std::set<fs::path> hurried GUARDED_BY(mutex);
    std::vector<Made> made GUARDED_BY(mutex);
    /// The files whose newest save that has been made failed, with why, in the order in which they failed: what
    /// changed there since the file's last save is lost unless a later save, write or removal of it is made.
    std::vector<std::pair<fs::path, std::string>> failing GUARDED_BY(mutex);
    /// Whether what is handed on waits unmade until `LetGo`, as while a start's reads may still end the run.
    bool held GUARDED_BY(mutex) = false;
    /// Whether the writer's thread is running; it ends as it finds nothing more to do.
    bool running GUARDED_BY(mutex) = false;
    std::thread thread GUARDED_BY(mutex);
    /// Once the owner has gone, nobody hears what the saves meet.
    bool closed GUARDED_BY(mutex) = false;
    /// Let go of as the last of the writer and its thread ends.
    std::shared_ptr<void> keptWhileSaving GUARDED_BY(mutex);

    /// The threads that make hurried saves beside the writer's, counted until they end.
    int beside GUARDED_BY(mutex) = 0;
    /// Whether memory, or a thread, that the writer needed could not be had: the game ends as it hears it.
    bool lacksMemory GUARDED_BY(mutex) = false;

    [[nodiscard]] bool Idle() const REQUIRES(mutex) {
        return waiting.empty() && copies.empty() && underWay.empty() && !running && beside == 0;
    }
    /// Whether every file handed on is in place, its copy aside.
    [[nodiscard]] bool FilesInPlace() const REQUIRES(mutex) {
        return waiting.empty() &&
               std::ranges::none_of(underWay, [](const UnderWay& job) { return job.kind != Kind::Copy; });
    }
    [[nodiscard]] bool IsUnderWay(const fs::path& file) const REQUIRES(mutex) {
        return std::ranges::find(underWay, file, &UnderWay::file) != underWay.end();
    }
    [[nodiscard]] bool Holds(const fs::path& file) const REQUIRES(mutex) {
        return IsUnderWay(file) || std::ranges::find(waiting, file, &Job::file) != waiting.end() ||
               std::ranges::find(copies, file, &Job::file) != copies.end();
    }
    /// Forgets what the writer last put in the file and its copy, which a read may find otherwise.
    void Forget(const fs::path& file) REQUIRES(mutex) {
        inPlace.erase(file);
        copied.erase(file);
    }
    /// The newest of what is held of the file: one that waits was handed on after one under way.
    [[nodiscard]] std::optional<HeldFile> Newest(const fs::path& file) const REQUIRES(mutex) {
        if (const auto job = std::ranges::find(waiting, file, &Job::file); job != waiting.end()) {
            return Leaves(job->file, job->kind, job->bytes);
        }
        if (const auto job = std::ranges::find(underWay, file, &UnderWay::file); job != underWay.end()) {
            return Leaves(job->file, job->kind, job->bytes);
        }
        return std::nullopt;
    }
};

namespace {

using Shared = SavedFileWriter::Shared;

std::optional<std::string_view> CopyBytesOf(const Job& job) {
    return job.copyBytes ? std::optional<std::string_view>(*job.copyBytes) : std::nullopt;
}

/// The bytes that the copy of a save holds once it is written.
const std::string& CopiedBytes(const Job& job) {
    return job.copyBytes ? *job.copyBytes : *job.bytes;
}

/// Remembers what the file holds once the job is made, or forgets it when that is not known.
void Note(Shared& shared, const Job& job, bool made) {
    const Support::MutexLock lock(shared.mutex);
    switch (job.kind) {
    case Kind::Save:
        if (made) {
            shared.inPlace[job.file] = {*job.bytes, job.number};
        } else {
            shared.inPlace.erase(job.file);
        }
        break;
    case Kind::Copy:
        if (made) {
            shared.copied[job.file] = {CopiedBytes(job), job.number};
        } else {
            shared.copied.erase(job.file);
        }
        break;
    case Kind::Write:
    case Kind::Removal:
    case Kind::Work:
        shared.inPlace.erase(job.file);
        shared.copied.erase(job.file);
        break;
    }
}

/// Whether the job would write what its file holds already: the bytes that the writer last put there, at a file that
/// is still there with their size. A file that another program removed or replaced is written again; any doubt, such
/// as a failing look at it, writes it.
bool WritesNothingNew(Shared& shared, Job& job) {
    if (job.kind != Kind::Save && job.kind != Kind::Copy) {
        return false;
    }
    const std::string& bytes = job.kind == Kind::Save ? *job.bytes : CopiedBytes(job);
    std::uint64_t number = 0;
    {
        const Support::MutexLock lock(shared.mutex);
        const auto& held = job.kind == Kind::Save ? shared.inPlace : shared.copied;
        const auto found = held.find(job.file);
        if (found == held.end() || found->second.bytes != bytes) {
            return false;
        }
        number = found->second.number;
    }
    std::error_code failed;
    const fs::path at = job.kind == Kind::Save ? job.file : LastGoodCopyOf(job.file);
    const bool regular = fs::is_regular_file(fs::symlink_status(at, failed));
    const std::uintmax_t size = regular ? fs::file_size(at, failed) : 0;
    if (!regular || failed || size != SavedFileSize(bytes, number)) {
        return false;
    }
    // A save that its file holds already hands on its copy under the number that the file was written under.
    if (job.kind == Kind::Save) {
        job.number = number;
    }
    return true;
}

/// Makes the job; false when a copy could not be written, which its save has warned of.
bool MakeJob(Job& job) {
    switch (job.kind) {
    case Kind::Save: job.number = WriteSavedFileInPlace(job.file, *job.bytes); break;
    case Kind::Copy: return WriteSavedCopy(job.file, *job.bytes, CopyBytesOf(job), job.number);
    case Kind::Write: Support::WriteFileAtomically(job.file, *job.bytes); break;
    case Kind::Removal: (void)Support::RemoveFile(job.file); break;
    case Kind::Work: job.work(); break;
    }
    return true;
}

/// Hands on the copy that follows a save whose file is in place, unless it holds those bytes already.
void CopyLater(Shared& shared, const Job& save) {
    Job copy{
        .file = save.file, .kind = Kind::Copy, .bytes = save.bytes, .copyBytes = save.copyBytes, .number = save.number};
    if (WritesNothingNew(shared, copy)) {
        return;
    }
    const Support::MutexLock lock(shared.mutex);
    if (const auto waiting = std::ranges::find(shared.copies, copy.file, &Job::file); waiting != shared.copies.end()) {
        *waiting = std::move(copy);
    } else {
        shared.copies.push_back(std::move(copy));
    }
}

/// Makes one job on whichever thread calls it, keeping what it would log: a save puts its file in place, as
/// `WriteSavedFile` does, and hands on its copy to follow; a save or copy of the bytes that its file holds already
/// writes nothing.
Made MakeSave(Job& job, Shared& shared) {
    Made made{.done = std::move(job.done)};
    if (WritesNothingNew(shared, job)) {
        if (job.kind == Kind::Save) {
            CopyLater(shared, job);
        }
        return made;
    }
    const SavingForTheRun saving(*shared.run, made.warnings);
    try {
        Note(shared, job, MakeJob(job));
        if (job.kind == Kind::Save) {
            CopyLater(shared, job);
        }
        return made;
    } catch (const Support::RepeatedIOException& told) {
        made.outcome = {.failure = told.what(), .told = true};
    } catch (const std::exception& failure) {
        // Whatever the disk or the work throws, such as a lack of memory, fails that job alone.
        made.outcome = {.failure = failure.what()};
    }
    Note(shared, job, false);
    return made;
}

/// Takes a job that waits in `from` to be made now, as under way, so that no other thread makes one of its file
/// meanwhile. Called under the lock.
Job TakeUnderWay(Shared& shared, std::deque<Job>& from, std::deque<Job>::iterator at) REQUIRES(shared.mutex) {
    Job job = std::move(*at);
    from.erase(at);
    shared.underWay.push_back({job.file, job.kind, job.bytes});
    return job;
}

/// Tells the owners what the saves made so far met, on the frame's thread, and ends the game where the writer could
/// not have what it needed.
void Hear(Shared& shared) {
    std::vector<Made> made;
    {
        const Support::MutexLock lock(shared.mutex);
        if (shared.closed) {
            return;
        }
        if (shared.lacksMemory) {
            EndForWantOfMemory();
        }
        made.swap(shared.made);
    }
    for (Made& save : made) {
        for (std::string& warning : save.warnings) {
            LogWarning(std::move(warning));
        }
        if (save.done) {
            LogExceptions("hearing of a save", [&] { save.done(save.outcome); });
        }
    }
}

/// Takes the save of the file that waits, for a thread that makes it beside the writer's; nothing when none waits or a
/// job of the file is under way. Called under the lock.
std::optional<Job> TakeToHurry(Shared& shared, const fs::path& file) REQUIRES(shared.mutex) {
    const auto waiting = std::ranges::find(shared.waiting, file, &Job::file);
    if (waiting == shared.waiting.end() || waiting->kind != Kind::Save || shared.IsUnderWay(file)) {
        return std::nullopt;
    }
    return TakeUnderWay(shared, shared.waiting, waiting);
}

void MakeBeside(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Job>& first);

/// Notes that memory, or a thread, that the writer needed could not be had. Allocates nothing. Called under the lock.
void LacksMemory(Shared& shared) REQUIRES(shared.mutex) {
    shared.lacksMemory = true;
    shared.changed.notify_all();
}

/// Starts a thread that makes a hurried save beside the writer's, counted until it ends. Where none can be started the
/// save waits again in its turn, at the head of the line. Called under the lock.
void StartBeside(const std::shared_ptr<Shared>& shared, Job job) REQUIRES(shared->mutex) {
    const auto held = std::make_shared<Job>(std::move(job));
    try {
        // Like the writer's own thread, it holds the writer's state for as long as its save takes, which a disk that
        // hangs may make longer than the program.
        std::thread(MakeBeside, shared, held).detach();
        ++shared->beside;
    } catch (const std::exception& failure) {
        if (!IsWantOfMemory(failure)) {
            throw;
        }
        LacksMemory(*shared);
        shared->underWay.erase(std::ranges::find_if(shared->underWay, [&](const UnderWay& under) {
            return under.file == held->file && under.kind == held->kind;
        }));
        shared->waiting.push_front(std::move(*held));
    }
}

/// Remembers whether the file's newest save failed: a copy that could not follow its file loses nothing, and other work
/// is no save of the player's. Called under the lock.
void NoteFailing(Shared& shared, const fs::path& file, Kind kind, const SaveOutcome& outcome) REQUIRES(shared.mutex) {
    if (kind == Kind::Copy || kind == Kind::Work || (kind != Kind::Save && !outcome.Saved())) {
        return;
    }
    std::erase_if(shared.failing, [&](const auto& failed) { return failed.first == file; });
    if (!outcome.Saved()) {
        shared.failing.emplace_back(file, outcome.failure);
    }
}

/// Marks a save as made, for the frame's thread to hear of. A save of the file that was hurried behind it starts beside
/// the rest at once.
void Finished(const std::shared_ptr<Shared>& shared, const fs::path& file, Kind kind, Made made) {
    const Support::MutexLock lock(shared->mutex);
    shared->underWay.erase(std::ranges::find_if(
        shared->underWay, [&](const UnderWay& job) { return job.file == file && job.kind == kind; }));
    NoteFailing(*shared, file, kind, made.outcome);
    shared->made.push_back(std::move(made));
    if (shared->hurried.erase(file) > 0 && !shared->held) {
        if (std::optional<Job> job = TakeToHurry(*shared, file)) {
            StartBeside(shared, std::move(*job));
        }
    }
    shared->changed.notify_all();
}

/// Has the frame's thread hear what the saves made so far met, at its next frame.
void PostHearing(const std::shared_ptr<Shared>& shared) {
    shared->frameThread->Post([weak = std::weak_ptr(shared)] {
        if (const std::shared_ptr<Shared> alive = weak.lock()) {
            Hear(*alive);
        }
    });
}

/// Makes a job taken under way on whichever thread calls it, and marks it made; `heard` has the frame's thread hear
/// what it met at its next frame, where the caller does not hear it at once.
/// A job that cannot be made or noted for want of memory is no longer under way, and the game ends: the file keeps
/// its last whole save.
void MakeTaken(const std::shared_ptr<Shared>& shared, Job& job, bool heard) {
    try {
        Made made = MakeSave(job, *shared);
        Finished(shared, job.file, job.kind, std::move(made));
        if (heard) {
            PostHearing(shared);
        }
    } catch (const std::exception& failure) {
        if (!IsWantOfMemory(failure)) {
            throw;
        }
        const Support::MutexLock lock(shared->mutex);
        const auto under = std::ranges::find_if(
            shared->underWay, [&](const UnderWay& other) { return other.file == job.file && other.kind == job.kind; });
        if (under != shared->underWay.end()) {
            shared->underWay.erase(under);
        }
        LacksMemory(*shared);
    }
}

/// The first job of the queue whose file has no job under way: two jobs of one file are never made at once, so that
/// the older never lands after the newer.
std::deque<Job>::iterator FirstFree(Shared& shared, std::deque<Job>& from) REQUIRES(shared.mutex) {
    auto job = from.begin();
    while (job != from.end() && shared.IsUnderWay(job->file)) {
        ++job;
    }
    return job;
}

/// The writer's thread: it makes the saves that wait, in turn, then the copies that follow them, and ends when none is
/// left. A file that waits goes before any copy, so that the newest change of a file is put in place as soon as the
/// job under way ends. A job whose file is being made elsewhere, as a hurried save is, waits for it.
void MakeWhatWaits(const std::shared_ptr<Shared>& shared) {
    Support::MutexLock lock(shared->mutex);
    // A hold keeps what waits from the next job on, whatever is under way as it comes; `LetGo` starts the thread again.
    while (!shared->held && (!shared->waiting.empty() || !shared->copies.empty())) {
        std::deque<Job>* from = &shared->waiting;
        auto next = FirstFree(*shared, shared->waiting);
        if (next == shared->waiting.end()) {
            from = &shared->copies;
            next = FirstFree(*shared, shared->copies);
        }
        if (next == from->end()) {
            lock.Wait(shared->changed);
            continue;
        }
        Job job = TakeUnderWay(*shared, *from, next);
        lock.Unlock();
        MakeTaken(shared, job, true);
        lock.Lock();
    }
    shared->running = false;
    shared->changed.notify_all();
}

/// The writer's thread, which ends, as the game does, where memory runs out as it takes a job: whatever waits is made
/// by the ending.
void WriteOnThread(const std::shared_ptr<Shared>& shared) {
    try {
        MakeWhatWaits(shared);
    } catch (const std::exception& failure) {
        if (!IsWantOfMemory(failure)) {
            throw;
        }
        const Support::MutexLock lock(shared->mutex);
        shared->running = false;
        LacksMemory(*shared);
    }
}

/// Where no thread could be started for the writer, the ending makes what waits on its own thread, however long the
/// disk takes.
void MakeWithoutAThread(const std::shared_ptr<Shared>& shared) {
    {
        const Support::MutexLock lock(shared->mutex);
        if (shared->running || shared->held || !shared->lacksMemory ||
            (shared->waiting.empty() && shared->copies.empty())) {
            return;
        }
        shared->running = true;
    }
    WriteOnThread(shared);
}

/// Starts the writer's thread unless it runs. Called under the lock.
void StartWriting(const std::shared_ptr<Shared>& shared) REQUIRES(shared->mutex) {
    if (shared->running || shared->held) {
        return;
    }
    // One that has run out of work has set `running` aside under the lock, and only returns.
    if (shared->thread.joinable()) {
        shared->thread.join();
    }
    try {
        shared->thread = std::thread(WriteOnThread, shared);
    } catch (const std::exception& failure) {
        if (!IsWantOfMemory(failure)) {
            throw;
        }
        // What waits is made by the ending, on the frame's thread.
        LacksMemory(*shared);
        return;
    }
    shared->running = true;
    // Once the owner has gone, as a hurried save that hangs may outlive it, nobody waits for the thread.
    if (shared->closed) {
        shared->thread.detach();
    }
}

/// Makes a hurried save beside the writer's thread, and a newer save of the file that is handed on meanwhile; their
/// copies follow with the others, on the writer's thread.
void MakeBeside(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Job>& first) {
    std::optional<Job> job = std::move(*first);
    while (job) {
        MakeTaken(shared, *job, true);
        const Support::MutexLock lock(shared->mutex);
        const fs::path file = job->file;
        try {
            job = shared->held ? std::nullopt : TakeToHurry(*shared, file);
        } catch (const std::bad_alloc&) {
            job.reset();
            LacksMemory(*shared);
        }
        if (!job) {
            if (!shared->waiting.empty() || !shared->copies.empty()) {
                StartWriting(shared);
            }
            --shared->beside;
            shared->changed.notify_all();
        }
    }
}

/// Hands a job on to the writer's thread, which it starts when it has ended.
void HandOn(const std::shared_ptr<Shared>& shared, Job job) {
    job.file = Normal(job.file);
    const Support::MutexLock lock(shared->mutex);
    // A newer save of the file writes its own copy; one that waits still holds the older state.
    if (job.kind == Kind::Save) {
        std::erase_if(shared->copies, [&](const Job& copy) { return copy.file == job.file; });
    }
    if (const auto waiting = std::ranges::find(shared->waiting, job.file, &Job::file);
        waiting != shared->waiting.end()) {
        // It keeps its place, so that what was handed on after the one that it replaces still follows it.
        *waiting = std::move(job);
    } else {
        shared->waiting.push_back(std::move(job));
    }
    // The writer's thread may wait for a file that is being made beside it, while this one need not.
    shared->changed.notify_all();
    StartWriting(shared);
}

} // namespace

SavedFileWriter::SavedFileWriter() : m_shared(std::make_shared<Shared>()) {
    m_shared->frameThread = GetPlatform().mainThread;
}

SavedFileWriter::~SavedFileWriter() {
    const Support::MutexLock lock(m_shared->mutex);
    m_shared->closed = true;
    if (m_shared->running) {
        // A disk that hangs holds the save, which may still end while the program does.
        m_shared->thread.detach();
    } else if (m_shared->thread.joinable()) {
        m_shared->thread.join();
    }
}

void SavedFileWriter::Save(fs::path file, std::string bytes, std::optional<std::string> copyBytes, Done done) {
    HandOn(m_shared, {.file = std::move(file),
                      .kind = Kind::Save,
                      .bytes = std::make_shared<const std::string>(std::move(bytes)),
                      .copyBytes = std::move(copyBytes),
                      .done = std::move(done)});
}

void SavedFileWriter::Write(fs::path file, std::string bytes, Done done) {
    HandOn(m_shared, {.file = std::move(file),
                      .kind = Kind::Write,
                      .bytes = std::make_shared<const std::string>(std::move(bytes)),
                      .done = std::move(done)});
}

void SavedFileWriter::Remove(fs::path file, Done done) {
    HandOn(m_shared, {.file = std::move(file), .kind = Kind::Removal, .done = std::move(done)});
}

void SavedFileWriter::Do(fs::path made, std::function<void()> work, Done done) {
    HandOn(m_shared, {.file = std::move(made), .kind = Kind::Work, .work = std::move(work), .done = std::move(done)});
}

bool SavedFileWriter::Holds(const fs::path& file) const {
    const Support::MutexLock lock(m_shared->mutex);
    return m_shared->Holds(Normal(file));
}

bool SavedFileWriter::Busy() const {
    const Support::MutexLock lock(m_shared->mutex);
    return !m_shared->Idle();
}

bool SavedFileWriter::HoldsAnyIn(const fs::path& folder) const {
    return !NewestIn(folder).empty();
}

std::optional<HeldFile> SavedFileWriter::Newest(const fs::path& file) const {
    const Support::MutexLock lock(m_shared->mutex);
    return m_shared->Newest(Normal(file));
}

std::vector<HeldFile> SavedFileWriter::NewestIn(const fs::path& folder) const {
    const fs::path normal = NormalFolder(folder);
    const Support::MutexLock lock(m_shared->mutex);
    std::vector<fs::path> files;
    const auto add = [&](const fs::path& file) {
        if (file.parent_path() == normal && std::ranges::find(files, file) == files.end()) {
            files.push_back(file);
        }
    };
    std::ranges::for_each(m_shared->underWay, add, &UnderWay::file);
    std::ranges::for_each(m_shared->waiting, add, &Job::file);
    std::vector<HeldFile> held;
    for (const fs::path& file : files) {
        if (std::optional<HeldFile> newest = m_shared->Newest(file)) {
            held.push_back(std::move(*newest));
        }
    }
    return held;
}

void SavedFileWriter::Hold() {
    const Support::MutexLock lock(m_shared->mutex);
    m_shared->held = true;
    // The writer's thread may wait for a file that is made beside it: it hears the hold and ends.
    m_shared->changed.notify_all();
}

void SavedFileWriter::LetGo() {
    const Support::MutexLock lock(m_shared->mutex);
    m_shared->held = false;
    if (!m_shared->waiting.empty() || !m_shared->copies.empty()) {
        StartWriting(m_shared);
    }
}

void SavedFileWriter::Hurry(const fs::path& given) {
    const Support::MutexLock lock(m_shared->mutex);
    if (m_shared->held) {
        return;
    }
    const fs::path file = Normal(given);
    if (std::optional<Job> job = TakeToHurry(*m_shared, file)) {
        StartBeside(m_shared, std::move(*job));
    } else if (m_shared->IsUnderWay(file) && std::ranges::any_of(m_shared->waiting, [&](const Job& job) {
                   return job.file == file && job.kind == Kind::Save;
               })) {
        // Once the job of the file under way ends, its save that waits goes beside the saves of other files handed on
        // before it, not behind them.
        m_shared->hurried.insert(file);
    }
}

void SavedFileWriter::Settle(const fs::path& given) {
    const fs::path file = Normal(given);
    Support::MutexLock lock(m_shared->mutex);
    // The file first, then its copy, which its save hands on as it is made.
    for (std::deque<Job>* from : {&m_shared->waiting, &m_shared->copies}) {
        while (m_shared->IsUnderWay(file)) {
            lock.Wait(m_shared->changed);
        }
        // A read finds what the disk holds, which may differ from what was last written there, as once it is set
        // aside.
        m_shared->Forget(file);
        const auto waiting = std::ranges::find(*from, file, &Job::file);
        if (waiting == from->end()) {
            continue;
        }
        Job job = TakeUnderWay(*m_shared, *from, waiting);
        lock.Unlock();
        MakeTaken(m_shared, job, false);
        lock.Lock();
    }
    m_shared->Forget(file);
    lock.Unlock();
    Hear(*m_shared);
}

std::vector<fs::path> SavedFileWriter::Finish(std::chrono::steady_clock::duration limit) {
    LetGo();
    MakeWithoutAThread(m_shared);
    const bool forever = limit == std::chrono::steady_clock::duration::max();
    const auto deadline =
        forever ? std::chrono::steady_clock::time_point::max() : std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<fs::path> unsaved;
        bool idle = false;
        {
            Support::MutexLock lock(m_shared->mutex);
            while (!m_shared->Idle()) {
                if (forever) {
                    lock.Wait(m_shared->changed);
                } else if (!lock.WaitUntil(m_shared->changed, deadline)) {
                    break;
                }
            }
            idle = m_shared->Idle();
            if (idle) {
                // It has set `running` aside under the lock, and only returns.
                if (m_shared->thread.joinable()) {
                    m_shared->thread.join();
                }
            } else {
                // A copy that has not followed its file loses nothing: the file is in place.
                for (const UnderWay& job : m_shared->underWay) {
                    if (job.kind != Kind::Copy) {
                        unsaved.push_back(job.file);
                    }
                }
                // A file whose newer save waits behind the one under way is named once.
                for (const Job& job : m_shared->waiting) {
                    if (std::ranges::find(unsaved, job.file) == unsaved.end()) {
                        unsaved.push_back(job.file);
                    }
                }
            }
        }
        Hear(*m_shared);
        // What its owner heard may have handed on more, such as the removal of what a record now written was made
        // from: the same time covers that too.
        const Support::MutexLock lock(m_shared->mutex);
        if (!idle || m_shared->Idle()) {
            return unsaved;
        }
    }
}

std::vector<std::pair<fs::path, std::string>> SavedFileWriter::FailedSaves() const {
    const Support::MutexLock lock(m_shared->mutex);
    std::vector<std::pair<fs::path, std::string>> failed;
    for (const auto& save : m_shared->failing) {
        if (!m_shared->Holds(save.first)) {
            failed.push_back(save);
        }
    }
    return failed;
}

void SavedFileWriter::KeepWhileSaving(std::shared_ptr<void> held) {
    const Support::MutexLock lock(m_shared->mutex);
    m_shared->keptWhileSaving = std::move(held);
}

void SavedFileWriter::HearOutcomes() {
    Hear(*m_shared);
}

const std::shared_ptr<SavedFilesOfTheRun>& SavedFileWriter::Records() const {
    return m_shared->run;
}

} // namespace Host
