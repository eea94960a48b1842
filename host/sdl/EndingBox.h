#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Host::Sdl {

/// Shows the line that ends the program in a box of its own, titled with the game's name, and returns once the player
/// has closed it. Nothing is shown where the game could show no window: without a display, on a display that has
/// gone, with a video driver that draws nowhere (SDL's dummy and offscreen ones), or once a signal has asked the game
/// to end. While it is shown, nothing is left to save, so such a signal ends the program at once.
void ShowEndingBox(const std::string& line);

/// The most characters in a line of the box, which a screen of any size shows whole.
inline constexpr std::size_t kWidestInABox = 64;

/// The line broken into lines of at most `widest` bytes, as SDL's box breaks none and would run off the screen: between
/// words, and a word that is longer, such as a path, after a slash, or else where it must be.
[[nodiscard]] std::string BrokenForABox(std::string_view line, std::size_t widest);

} // namespace Host::Sdl
