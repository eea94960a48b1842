#include "host/platform/SavedFileWriter.h"

#include "host/Console.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Files.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Host {
namespace {

namespace fs = std::filesystem;

/// What a job makes of its file: a save of the player's data with its copy, a write of one file, its removal, or other
/// work named after what it makes.
enum class Kind { Save, Write, Removal, Work };

struct Job {
    fs::path file;
    Kind kind = Kind::Save;
    /// Shared with the record of a job under way, which a read of the file may consult meanwhile.
    std::shared_ptr<const std::string> bytes;
    std::optional<std::string> copyBytes;
    std::function<void()> work;
    SavedFileWriter::Done done;
};

/// A job being made, as a read of its file finds it.
struct UnderWay {
    fs::path file;
    Kind kind;
    std::shared_ptr<const std::string> bytes;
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

    std::mutex mutex;
    /// Raised as a save is made and as the writer's thread runs out of work.
    std::condition_variable changed;
    /// In the order in which the files were first handed on; at most one for each file.
    std::deque<Job> waiting;
    /// The jobs being made, on the writer's thread or on the frame's as it settles one.
    std::vector<UnderWay> underWay;
    std::vector<Made> made;
    /// Whether the writer's thread is running; it ends as it finds nothing more to do.
    bool running = false;
    std::thread thread;
    /// Once the owner has gone, nobody hears what the saves meet.
    bool closed = false;
    /// Let go of as the last of the writer and its thread ends.
    std::shared_ptr<void> keptWhileSaving;

    [[nodiscard]] bool Idle() const { return waiting.empty() && underWay.empty() && !running; }
    [[nodiscard]] bool IsUnderWay(const fs::path& file) const {
        return std::ranges::find(underWay, file, &UnderWay::file) != underWay.end();
    }
    [[nodiscard]] bool Holds(const fs::path& file) const {
        return IsUnderWay(file) || std::ranges::find(waiting, file, &Job::file) != waiting.end();
    }
    /// The newest of what is held of the file: one that waits was handed on after one under way.
    [[nodiscard]] std::optional<HeldFile> Newest(const fs::path& file) const {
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

void MakeJob(const Job& job) {
    switch (job.kind) {
    case Kind::Save:
        WriteSavedFile(job.file, *job.bytes,
                       job.copyBytes ? std::optional<std::string_view>(*job.copyBytes) : std::nullopt);
        break;
    case Kind::Write: Support::WriteFileAtomically(job.file, *job.bytes); break;
    case Kind::Removal: (void)Support::RemoveFile(job.file); break;
    case Kind::Work: job.work(); break;
    }
}

/// Makes one job, a save as `WriteSavedFile` does, on whichever thread calls it, keeping what it would log.
Made MakeSave(Job& job, SavedFilesOfTheRun& run) {
    Made made{.done = std::move(job.done)};
    const SavingForTheRun saving(run, made.warnings);
    try {
        MakeJob(job);
    } catch (const Support::RepeatedIOException& told) {
        made.outcome = {.failure = told.what(), .told = true};
    } catch (const std::exception& failure) {
        // Whatever the disk or the work throws, such as a lack of memory, fails that job alone.
        made.outcome = {.failure = failure.what()};
    }
    return made;
}

/// Tells the owners what the saves made so far met, on the frame's thread.
void Hear(Shared& shared) {
    std::vector<Made> made;
    {
        const std::scoped_lock lock(shared.mutex);
        if (shared.closed) {
            return;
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

/// Marks a save as made, for the frame's thread to hear of.
void Finished(Shared& shared, const fs::path& file, Made made) {
    const std::scoped_lock lock(shared.mutex);
    shared.underWay.erase(std::ranges::find(shared.underWay, file, &UnderWay::file));
    shared.made.push_back(std::move(made));
    shared.changed.notify_all();
}

/// The writer's thread: it makes the saves that wait, in turn, and ends when none is left.
void MakeWhatWaits(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (!shared->waiting.empty()) {
        Job job = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        shared->underWay.push_back({job.file, job.kind, job.bytes});
        lock.unlock();
        Made made = MakeSave(job, *shared->run);
        Finished(*shared, job.file, std::move(made));
        shared->frameThread->Post([weak = std::weak_ptr(shared)] {
            if (const std::shared_ptr<Shared> alive = weak.lock()) {
                Hear(*alive);
            }
        });
        lock.lock();
    }
    shared->running = false;
    shared->changed.notify_all();
}

/// Hands a job on to the writer's thread, which it starts when it has ended.
void HandOn(const std::shared_ptr<Shared>& shared, Job job) {
    job.file = Normal(job.file);
    const std::scoped_lock lock(shared->mutex);
    if (const auto waiting = std::ranges::find(shared->waiting, job.file, &Job::file);
        waiting != shared->waiting.end()) {
        // It keeps its place, so that what was handed on after the one that it replaces still follows it.
        *waiting = std::move(job);
    } else {
        shared->waiting.push_back(std::move(job));
    }
    if (!shared->running) {
        // One that has run out of work has set `running` aside under the lock, and only returns.
        if (shared->thread.joinable()) {
            shared->thread.join();
        }
        shared->running = true;
        shared->thread = std::thread(MakeWhatWaits, shared);
    }
}

} // namespace

SavedFileWriter::SavedFileWriter() : m_shared(std::make_shared<Shared>()) {
    m_shared->frameThread = GetPlatform().mainThread;
}

SavedFileWriter::~SavedFileWriter() {
    const std::scoped_lock lock(m_shared->mutex);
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
    const std::scoped_lock lock(m_shared->mutex);
    return m_shared->Holds(Normal(file));
}

bool SavedFileWriter::HoldsAnyIn(const fs::path& folder) const {
    return !NewestIn(folder).empty();
}

std::optional<HeldFile> SavedFileWriter::Newest(const fs::path& file) const {
    const std::scoped_lock lock(m_shared->mutex);
    return m_shared->Newest(Normal(file));
}

std::vector<HeldFile> SavedFileWriter::NewestIn(const fs::path& folder) const {
    const fs::path normal = NormalFolder(folder);
    const std::scoped_lock lock(m_shared->mutex);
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

void SavedFileWriter::Settle(const fs::path& given) {
    const fs::path file = Normal(given);
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [&] { return !m_shared->IsUnderWay(file); });
    const auto waiting = std::ranges::find(m_shared->waiting, file, &Job::file);
    if (waiting != m_shared->waiting.end()) {
        Job job = std::move(*waiting);
        m_shared->waiting.erase(waiting);
        m_shared->underWay.push_back({job.file, job.kind, job.bytes});
        lock.unlock();
        Made made = MakeSave(job, *m_shared->run);
        Finished(*m_shared, file, std::move(made));
    } else {
        lock.unlock();
    }
    Hear(*m_shared);
}

std::vector<fs::path> SavedFileWriter::Finish(std::chrono::steady_clock::duration limit) {
    const bool forever = limit == std::chrono::steady_clock::duration::max();
    const auto deadline =
        forever ? std::chrono::steady_clock::time_point::max() : std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<fs::path> unsaved;
        {
            std::unique_lock lock(m_shared->mutex);
            const auto idle = [&] { return m_shared->Idle(); };
            if (forever) {
                m_shared->changed.wait(lock, idle);
            } else {
                (void)m_shared->changed.wait_until(lock, deadline, idle);
            }
            if (m_shared->Idle()) {
                // It has set `running` aside under the lock, and only returns.
                if (m_shared->thread.joinable()) {
                    m_shared->thread.join();
                }
            } else {
                std::ranges::transform(m_shared->underWay, std::back_inserter(unsaved), &UnderWay::file);
                std::ranges::transform(m_shared->waiting, std::back_inserter(unsaved), &Job::file);
            }
        }
        Hear(*m_shared);
        // What its owner heard may have handed on more, such as the removal of what a record now written was made
        // from: the same time covers that too.
        const std::scoped_lock lock(m_shared->mutex);
        if (!unsaved.empty() || m_shared->Idle()) {
            return unsaved;
        }
    }
}

void SavedFileWriter::KeepWhileSaving(std::shared_ptr<void> held) {
    const std::scoped_lock lock(m_shared->mutex);
    m_shared->keptWhileSaving = std::move(held);
}

void SavedFileWriter::HearOutcomes() {
    Hear(*m_shared);
}

const std::shared_ptr<SavedFilesOfTheRun>& SavedFileWriter::Records() const {
    return m_shared->run;
}

} // namespace Host
