/*
 * Keeps a list of the names whose saves fail and raises events as it fills or empties; reports
 * from other threads are posted to the frame's thread, so the list needs no lock.
 */
#include "host/platform/SaveOutcomes.h"

#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/Platform.h"

#include <algorithm>

namespace Host {

void SaveOutcomes::Failed(const std::string& what, std::string line) {
    if (std::ranges::find(m_failing, what) != m_failing.end()) {
        return;
    }
    m_failing.push_back(what);
    if (!line.empty()) {
        LogError(std::move(line));
    }
    // A size of one means the list was empty before; a second failing name makes it two and raises
    // nothing.
    if (m_failing.size() == 1) {
        FailingChanged.Raise();
    }
}

void SaveOutcomes::Saved(const std::string& what) {
    // With A and B failing, saving A raises `WorkedWhileOthersFail`, then saving B raises
    // `FailingChanged`.
    if (std::erase(m_failing, what) > 0 && m_failing.empty()) {
        FailingChanged.Raise();
    } else if (!m_failing.empty()) {
        WorkedWhileOthersFail.Raise();
    }
}

SaveOutcomes& GetSaveOutcomes() {
    return PerRuntime<SaveOutcomes>();
}

// Takes the queue now, so that later reports needn't ask for the platform on their own thread.
SaveReporter::SaveReporter() : m_frameThread(GetPlatform().mainThread) {}

void SaveReporter::Failed(std::string what, std::string line) const {
    m_frameThread->Post([what = std::move(what), line = std::move(line)]() mutable {
        GetSaveOutcomes().Failed(what, std::move(line));
    });
}

void SaveReporter::Saved(std::string what) const {
    m_frameThread->Post([what = std::move(what)] { GetSaveOutcomes().Saved(what); });
}

} // namespace Host
