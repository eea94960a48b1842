#include "host/platform/EndingSignals.h"

#include "support/Exceptions.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace Host {
namespace {

constinit std::atomic<int> received = 0;
constinit std::atomic<bool> installed = false;
/// `EndingSignals::Descriptor` once it is made, for the handler, which may not make it.
constinit std::atomic<int> heard = -1;

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void OnEndingSignal(int signal) {
    int none = 0;
    if (received.compare_exchange_strong(none, signal) && heard >= 0) {
        // The handler may have interrupted a call whose failure its caller is about to read.
        const int callersError = errno;
        const std::uint64_t one = 1;
        static_cast<void>(write(heard, &one, sizeof one));
        errno = callersError;
    }
}

/// Readable again only after the next signal.
void Forget(int descriptor) {
    std::uint64_t count = 0;
    static_cast<void>(read(descriptor, &count, sizeof count));
}

} // namespace

EndingSignals::EndingSignals() {
    if (installed.exchange(true)) {
        throw Support::InvalidOperationException("The ending signals are caught already.");
    }
    if (const int descriptor = Descriptor(); descriptor >= 0) {
        Forget(descriptor);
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

int EndingSignals::Descriptor() {
    static const int made = [] {
        heard = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return heard.load();
    }();
    return made;
}

} // namespace Host
