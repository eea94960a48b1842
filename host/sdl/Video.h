#pragma once

namespace Host::Sdl {

/// Whether the environment gives the variable a value that is not empty.
[[nodiscard]] bool IsSet(const char* variable);

/// Sets what SDL's video system is to be before it starts, as the game's window and the box that tells why the game
/// ends both take it: the drivers that show a window, and no signal handlers of SDL's own.
void ChooseVideo();

/// Whether a GL driver that names itself so draws on the processor (Mesa's llvmpipe and softpipe).
[[nodiscard]] bool DrawsOnTheProcessor(const char* glRendererName);

/// Once SDL's video system has started, and before the window opens: where SDL would draw with GL and the GL driver
/// draws on the processor, SDL's own software renderer draws instead, onto the window's own pixels, which costs a
/// fraction of it. `SDL_RENDER_DRIVER` or `SDL_FRAMEBUFFER_ACCELERATION`, when either is set, decide instead.
void ChooseRenderer();

} // namespace Host::Sdl
