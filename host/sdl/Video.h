#pragma once

namespace Host::Sdl {

/// Whether the environment gives the variable a value that is not empty.
[[nodiscard]] bool IsSet(const char* variable);

/// Sets what SDL's video system is to be before it starts, as the game's window and the box that tells why the game
/// ends both take it: the drivers that show a window, and no signal handlers of SDL's own.
void ChooseVideo();

} // namespace Host::Sdl
