#include "host/sdl/Video.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>

namespace Host::Sdl {
namespace {

/// The drivers to try, in order. Wayland's library says on standard error that it has no runtime folder, so it is
/// tried only where there may be a Wayland display.
const char* VideoDrivers() {
    return IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR") ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}

/// Whether the GL driver that SDL's renderer would draw with draws on the processor; false where GL opens no context.
/// Asked in a small hidden window of its own, as SDL itself asks the driver.
bool GlDrawsOnTheProcessor() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return false;
    }
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        if (auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            software = DrawsOnTheProcessor(reinterpret_cast<const char*>(getString(GL_RENDERER)));
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

} // namespace

bool DrawsOnTheProcessor(const char* glRendererName) {
    return glRendererName != nullptr &&
           (std::strstr(glRendererName, "llvmpipe") != nullptr || std::strstr(glRendererName, "softpipe") != nullptr);
}

void ChooseRenderer() {
    if (IsSet("SDL_RENDER_DRIVER") || IsSet("SDL_FRAMEBUFFER_ACCELERATION") || !GlDrawsOnTheProcessor()) {
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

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
