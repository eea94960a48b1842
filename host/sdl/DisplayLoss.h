#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace Host::Sdl {

/// Hears of the display of the window going away. Xlib would otherwise say so and end the process at once, in the
/// middle of whatever call met the loss, so that the game's ending and its save never ran. Nothing for a window that
/// is not on X.
void WatchDisplayOf(SDL_Window* window);

/// The name of the display once it has gone away. Safe from any thread.
[[nodiscard]] std::optional<std::string> LostDisplay();

/// A descriptor that polls as readable once the display watched has gone away, for a wait that the loss is to end. The
/// same for the whole run; -1 where the system would give none. Safe from any thread.
[[nodiscard]] int DisplayLossDescriptor();

} // namespace Host::Sdl
