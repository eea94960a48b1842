#include "host/sdl/EndingWake.h"

#include "host/platform/EndingSignals.h"
#include "host/sdl/DisplayLoss.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace Host::Sdl {
namespace {

/// The event that wakes the wait, which the window takes as any other that it does not know.
Uint32 WakeEvent() {
    static const Uint32 type = [] {
        const Uint32 registered = SDL_RegisterEvents(1);
        return registered != static_cast<Uint32>(-1) ? registered : static_cast<Uint32>(SDL_USEREVENT);
    }();
    return type;
}

/// Waits until the ending's signal has come or the thread is stopped; pushes the event in the first case. Once is
/// enough: the window ends at the first event after it. Nothing once the display has gone: a push wakes a wait on X by
/// a connection of SDL's own, whose failure there Xlib would answer by ending the process on this thread, and the
/// window, which meets the loss itself, ends anyway.
void AwaitTheEnding(int stop) {
    std::array<pollfd, 2> waited{{{.fd = EndingSignals::Descriptor(), .events = POLLIN, .revents = 0},
                                  {.fd = stop, .events = POLLIN, .revents = 0}}};
    // A signal that comes to this thread breaks the wait off, which then goes on.
    while (poll(waited.data(), waited.size(), -1) < 0 && errno == EINTR) {
    }
    if (waited[1].revents == 0 && !LostDisplay()) {
        SDL_Event event{};
        event.type = WakeEvent();
        SDL_PushEvent(&event);
    }
    // SDL keeps an error text for each thread that it met, which only this frees on a thread that SDL did not start.
    SDL_TLSCleanup();
}

} // namespace

EndingWake::EndingWake() {
    if (EndingSignals::Descriptor() < 0) {
        return;
    }
    m_stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stop < 0) {
        return;
    }
    WakeEvent();
    try {
        m_thread = std::thread(AwaitTheEnding, m_stop);
    } catch (...) {
        close(m_stop);
        throw;
    }
}

EndingWake::~EndingWake() {
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(write(m_stop, &one, sizeof one));
        m_thread.join();
    }
    if (m_stop >= 0) {
        close(m_stop);
    }
}

} // namespace Host::Sdl
