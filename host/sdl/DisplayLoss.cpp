#include "host/sdl/DisplayLoss.h"

#include <SDL_syswm.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Host::Sdl {
namespace {

constinit std::atomic<bool> lost = false;
std::mutex nameMutex;
std::string watchedName;

int NoteLoss(Display*) {
    if (!lost.exchange(true) && DisplayLossDescriptor() >= 0) {
        const std::uint64_t one = 1;
        static_cast<void>(write(DisplayLossDescriptor(), &one, sizeof one));
    }
    return 0;
}

/// Takes the place of Xlib's own, which ends the process; every later call on the display fails at once.
void GoOn(Display*, void*) {}

} // namespace

void WatchDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    {
        const std::lock_guard lock(nameMutex);
        watchedName = DisplayString(display);
    }
    lost = false;
    if (DisplayLossDescriptor() >= 0) {
        std::uint64_t count = 0;
        static_cast<void>(read(DisplayLossDescriptor(), &count, sizeof count));
    }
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

int DisplayLossDescriptor() {
    static const int made = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return made;
}

} // namespace Host::Sdl
