#pragma once

#include "host/Runtime.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Host::Sdl {

/// The game's window with its fonts and sound. It must outlive the runtime that uses them.
class Window {
public:
    /// Throws `Support::IOException` when there is no display.
    explicit Window(const std::string& title);
    ~Window();

    [[nodiscard]] IGlyphSource* Glyphs() const;
    [[nodiscard]] IAudioDevice* Speakers() const;

    /// Tells the current runtime about the window. Call it before the first scene is loaded.
    void Connect();
    /// Runs frames until the window is closed, its display goes away, one of the signals that `EndingSignals` catches
    /// comes, or the program asks to quit; then ends the runtime with its save (`Runtime::Quit`).
    void Run(Runtime& runtime);
    /// One frame of `Run`, for a program that drives the game itself: false once the window should close, and then
    /// the runtime is left to the caller to quit.
    bool RunFrame(Runtime& runtime);
    /// How long after the start of the frame last run the window lets the next one begin, as it chose from what moves
    /// and what waits: the game's rate, or longer at rest or behind other windows, where an event ends the wait.
    [[nodiscard]] std::chrono::steady_clock::duration FrameInterval() const;
    /// Once the game has ended: the name of the display if it has gone away, which the window asks it with a round
    /// trip. Then nothing more is drawn, and the window is not closed but left to the system as the program ends; a
    /// loss met after the call ends the process with its line (`Sdl::DisplayStaysAsTheWindowGoes`).
    [[nodiscard]] std::optional<std::string> LostDisplayAtTheEnd();

private:
    struct Parts;

    std::unique_ptr<Parts> m_parts;
};

} // namespace Host::Sdl
