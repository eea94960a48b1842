#include "host/sdl/DisplayLoss.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace Host::Sdl {
namespace {

constinit std::atomic<bool> lost = false;
/// Set once the window is being let go of.
constinit std::atomic<bool> windowGoes = false;
std::mutex nameMutex;
std::string watchedName;

int NoteLoss(Display*) {
    lost = true;
    return 0;
}

/// Takes the place of Xlib's own, which ends the process; every later call on the display fails at once. A call that
/// waits for an event, as SDL's does for the window to go, would wait without end, so a loss met after the game has
/// ended ends the process here.
void GoOn(Display*, void*) {
    if (!windowGoes) {
        return;
    }
    std::string line;
    {
        const std::lock_guard lock(nameMutex);
        line = "match3: " + DisplayGoneLine(watchedName) + "\n";
    }
    static_cast<void>(write(STDERR_FILENO, line.data(), line.size()));
    _exit(1);
}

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
    windowGoes = false;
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

std::string DisplayGoneLine(const std::string& display) {
    return "the display " + display + " has gone away, so the game has ended";
}

bool DisplayStaysAsTheWindowGoes(SDL_Window* window) {
    Display* display = DisplayOf(window);
    if (display == nullptr) {
        return true;
    }
    XSync(display, False);
    if (lost) {
        return false;
    }
    windowGoes = true;
    return true;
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
