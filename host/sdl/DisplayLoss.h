#pragma once

#include <optional>
#include <string>

struct SDL_Window;

namespace Host::Sdl {

/// Hears of the display of the window going away. Xlib would otherwise say so and end the process at once, in the
/// middle of whatever call met the loss, so that the game's ending and its save never ran. Nothing for a window that
/// is not on X.
void WatchDisplayOf(SDL_Window* window);

/// The name of the display once it has gone away. Safe from any thread.
[[nodiscard]] std::optional<std::string> LostDisplay();

/// What the game says as it ends for the loss of the display named.
[[nodiscard]] std::string DisplayGoneLine(const std::string& display);

/// Before the window is let go of, which waits on its display for answers: whether the display is still there, asked
/// by a round trip to it. From then on, as an answer from a display that has gone would be waited for without end,
/// its loss ends the process at once with its line on standard error; the game has ended and saved by then. True
/// where the window is not on X.
[[nodiscard]] bool DisplayStaysAsTheWindowGoes(SDL_Window* window);

/// Sleeps until the X display of the window has sent something or the descriptor given polls as readable, for a wait on
/// events that SDL's own wait cannot end safely: SDL's next pump takes what came, and meets the display's loss on the
/// window's own connection. At once where Xlib holds events already read. False, and at once, where the window is not
/// on X or its display has gone away; the call must be on the thread that takes the window's events.
[[nodiscard]] bool SleepOnTheDisplayOf(SDL_Window* window, int alsoWaited);

} // namespace Host::Sdl
