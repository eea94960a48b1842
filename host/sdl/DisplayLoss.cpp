#include "host/sdl/DisplayLoss.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <mutex>

namespace Host::Sdl {
namespace {

constinit std::atomic<bool> lost = false;
std::mutex nameMutex;
std::string watchedName;

int NoteLoss(Display*) {
    lost = true;
    return 0;
}

/// Takes the place of Xlib's own, which ends the process; every later call on the display fails at once.
void GoOn(Display*, void*) {}

Display* DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

} // namespace

void WatchDisplayOf(SDL_Window* window) {
    Display* display = DisplayOf(window);
    if (display == nullptr) {
        return;
    }
    {
        const std::lock_guard lock(nameMutex);
        watchedName = DisplayString(display);
    }
    lost = false;
    XSetIOErrorHandler(NoteLoss);
    XSetIOErrorExitHandler(display, GoOn, nullptr);
}

std::optional<std::string> LostDisplay() {
    if (!lost) {
        return std::nullopt;
    }
    const std::lock_guard lock(nameMutex);
    return watchedName;
}

bool SleepOnTheDisplayOf(SDL_Window* window, int alsoWaited) {
    Display* display = DisplayOf(window);
    if (display == nullptr || lost) {
        return false;
    }
    // SDL's pump reads until Xlib holds nothing, but a call made while it handled an event may have read more.
    if (XEventsQueued(display, QueuedAlready) > 0) {
        return true;
    }
    std::array<pollfd, 2> waited{{{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0},
                                  {.fd = alsoWaited, .events = POLLIN, .revents = 0}}};
    // A signal that breaks the wait off is as good as an event: the caller looks again.
    static_cast<void>(poll(waited.data(), waited.size(), -1));
    return true;
}

} // namespace Host::Sdl
