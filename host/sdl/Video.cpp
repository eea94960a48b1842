#include "host/sdl/Video.h"

#include <SDL.h>

#include <cstdlib>

namespace Host::Sdl {
namespace {

/// The drivers to try, in order. Wayland's library says on standard error that it has no runtime folder, so it is
/// tried only where there may be a Wayland display.
const char* VideoDrivers() {
    return IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR") ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}

} // namespace

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

void ChooseVideo() {
    // The signals that end the game are the program's to catch (`EndingSignals`), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Left to itself SDL falls back to a driver that shows nothing.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDrivers(), SDL_HINT_DEFAULT);
}

} // namespace Host::Sdl
