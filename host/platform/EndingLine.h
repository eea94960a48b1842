#pragma once

#include <string>

namespace Host {

/// Shows a line in a window of its own, where there is a display for one, and returns once the player has closed it.
using EndingLineWindow = void (*)(const std::string& line);

/// Sets, once before anything can end the program, what shows the line that ends it; null for nothing.
void ShowEndingLinesWith(EndingLineWindow window);

/// Shows the line that ends the program, which the caller has written to standard error, to a player who may see no
/// terminal, such as one who started the game from a desktop's menu: when standard error is no terminal, in a window
/// as well, where there is one to show. Returns once the player has closed it, or at once when it is not shown.
void ShowEndingLine(const std::string& line);

} // namespace Host
