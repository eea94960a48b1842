#pragma once

#include "support/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {

class MainThreadQueue;

/// Whether the player's progress is being kept on this device, as its saves find it, so that the window can tell the
/// player while it is not. Frame's thread only: a save on another thread reports through a `SaveReporter`.
class SaveOutcomes {
public:
    /// Raised when `Failing` changes: once as a spell of failed saves starts, and once when all of them work again.
    Support::Event<> FailingChanged;
    /// Raised when a save works while another still fails: the disk takes writes again, so what waits for its next
    /// save can go with this one rather than go on failing in the window until it changes again.
    Support::Event<> WorkedWhileOthersFail;

    [[nodiscard]] bool Failing() const { return !m_failing.empty(); }

    /// `what` names what was saved, so that a save that works does not hide another one that fails. `line` goes to
    /// the log once, as the spell of failures of `what` starts; empty when the failure has been told already.
    void Failed(const std::string& what, std::string line);
    void Saved(const std::string& what);

private:
    std::vector<std::string> m_failing;
};

[[nodiscard]] SaveOutcomes& GetSaveOutcomes();

/// Hands what saves find, from any thread, to the `SaveOutcomes` of the runtime that made it, on its frame's thread.
class SaveReporter {
public:
    /// Made on the frame's thread.
    SaveReporter();

    void Failed(std::string what, std::string line) const;
    void Saved(std::string what) const;

private:
    std::shared_ptr<MainThreadQueue> m_frameThread;
};

} // namespace Host
