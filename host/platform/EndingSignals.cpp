#include "host/platform/EndingSignals.h"

#include "support/Exceptions.h"

#include <atomic>

namespace Host {
namespace {

constinit std::atomic<int> received = 0;
constinit std::atomic<bool> installed = false;

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void OnEndingSignal(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

} // namespace

EndingSignals::EndingSignals() {
    if (installed.exchange(true)) {
        throw Support::InvalidOperationException("The ending signals are caught already.");
    }
    received = 0;
    std::size_t slot = 0;
    for (const int signal : kEnding) {
        struct sigaction& previous = m_previous[slot++];
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {
            struct sigaction action{};
            action.sa_handler = OnEndingSignal;
            // A write or a wait that the signal meets goes on: the loop ends the game at its next frame.
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
    }
    for (const int signal : kIgnored) {
        struct sigaction action{};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &m_previous[slot++]);
    }
}

EndingSignals::~EndingSignals() {
    std::size_t slot = 0;
    for (const int signal : kEnding) {
        sigaction(signal, &m_previous[slot++], nullptr);
    }
    for (const int signal : kIgnored) {
        sigaction(signal, &m_previous[slot++], nullptr);
    }
    installed = false;
}

int EndingSignals::Received() {
    return received.load();
}

} // namespace Host
