#include "host/platform/SavedFileWriter.h"

#include "host/Console.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Host {
namespace {

namespace fs = std::filesystem;

struct Job {
    fs::path file;
    std::string bytes;
    std::optional<std::string> copyBytes;
    SavedFileWriter::Done done;
};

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
    /// The files whose saves are being made, on the writer's thread or on the frame's as it settles one.
    std::vector<fs::path> underWay;
    std::vector<Made> made;
    /// Whether the writer's thread is running; it ends as it finds nothing more to do.
    bool running = false;
    std::thread thread;
    /// Once the owner has gone, nobody hears what the saves meet.
    bool closed = false;
    /// Let go of as the last of the writer and its thread ends.
    std::shared_ptr<void> keptWhileSaving;

    [[nodiscard]] bool Idle() const { return waiting.empty() && underWay.empty() && !running; }
    [[nodiscard]] bool Holds(const fs::path& file) const {
        return std::ranges::find(underWay, file) != underWay.end() ||
               std::ranges::find(waiting, file, &Job::file) != waiting.end();
    }
};

namespace {

using Shared = SavedFileWriter::Shared;

/// Makes one save as `WriteSavedFile` does, on whichever thread calls it, keeping what it would log.
Made MakeSave(Job& job, SavedFilesOfTheRun& run) {
    Made made{.done = std::move(job.done)};
    const SavingForTheRun saving(run, made.warnings);
    try {
        WriteSavedFile(job.file, job.bytes,
                       job.copyBytes ? std::optional<std::string_view>(*job.copyBytes) : std::nullopt);
    } catch (const Support::RepeatedIOException& told) {
        made.outcome = {.failure = told.what(), .told = true};
    } catch (const Support::IOException& failure) {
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
    shared.underWay.erase(std::ranges::find(shared.underWay, file));
    shared.made.push_back(std::move(made));
    shared.changed.notify_all();
}

/// The writer's thread: it makes the saves that wait, in turn, and ends when none is left.
void Write(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (!shared->waiting.empty()) {
        Job job = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        shared->underWay.push_back(job.file);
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
    const std::scoped_lock lock(m_shared->mutex);
    const auto waiting = std::ranges::find(m_shared->waiting, file, &Job::file);
    if (waiting != m_shared->waiting.end()) {
        waiting->bytes = std::move(bytes);
        waiting->copyBytes = std::move(copyBytes);
        waiting->done = std::move(done);
    } else {
        m_shared->waiting.push_back({std::move(file), std::move(bytes), std::move(copyBytes), std::move(done)});
    }
    if (!m_shared->running) {
        // One that has run out of work has set `running` aside under the lock, and only returns.
        if (m_shared->thread.joinable()) {
            m_shared->thread.join();
        }
        m_shared->running = true;
        m_shared->thread = std::thread(Write, m_shared);
    }
}

bool SavedFileWriter::Holds(const fs::path& file) const {
    const std::scoped_lock lock(m_shared->mutex);
    return m_shared->Holds(file);
}

void SavedFileWriter::Settle(const fs::path& file) {
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock,
                           [&] { return std::ranges::find(m_shared->underWay, file) == m_shared->underWay.end(); });
    const auto waiting = std::ranges::find(m_shared->waiting, file, &Job::file);
    if (waiting != m_shared->waiting.end()) {
        Job job = std::move(*waiting);
        m_shared->waiting.erase(waiting);
        m_shared->underWay.push_back(file);
        lock.unlock();
        Made made = MakeSave(job, *m_shared->run);
        Finished(*m_shared, file, std::move(made));
    } else {
        lock.unlock();
    }
    Hear(*m_shared);
}

std::vector<fs::path> SavedFileWriter::Finish(std::chrono::steady_clock::duration limit) {
    std::vector<fs::path> unsaved;
    {
        std::unique_lock lock(m_shared->mutex);
        const auto idle = [&] { return m_shared->Idle(); };
        if (limit == std::chrono::steady_clock::duration::max()) {
            m_shared->changed.wait(lock, idle);
        } else {
            (void)m_shared->changed.wait_for(lock, limit, idle);
        }
        if (m_shared->Idle()) {
            // It has set `running` aside under the lock, and only returns.
            if (m_shared->thread.joinable()) {
                m_shared->thread.join();
            }
        } else {
            unsaved = m_shared->underWay;
            std::ranges::transform(m_shared->waiting, std::back_inserter(unsaved), &Job::file);
        }
    }
    Hear(*m_shared);
    return unsaved;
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
