#pragma once

#include <array>
#include <csignal>

namespace Host {

/// Turns the signals that ask a program to end (SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM) into a request
/// that the frame loop answers with the game's own ending, as it answers closing the window. SIGPIPE and SIGXFSZ are
/// ignored, so that a write to a closed pipe or past the file-size limit fails as a write. A signal that the program
/// was started with ignored, such as SIGHUP under nohup, stays ignored. Only one may exist at a time; it puts back what
/// was there before when it ends.
class EndingSignals {
public:
    EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    ~EndingSignals();

    /// The first of those signals that has come since, or 0. Safe from any thread.
    [[nodiscard]] static int Received();
    /// A descriptor that polls as readable once `Received` is set, for a wait that the signal is to end: the flag alone
    /// wakes nobody. The same for the whole run, and made by the first of these; -1 where the system would give none,
    /// and then a wait must look at the flag from time to time. Safe from any thread.
    [[nodiscard]] static int Descriptor();

    static constexpr std::array kEnding{SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};
    static constexpr std::array kIgnored{SIGPIPE, SIGXFSZ};

private:
    std::array<struct sigaction, kEnding.size() + kIgnored.size()> m_previous{};
};

} // namespace Host
