#pragma once

#include <chrono>
#include <filesystem>

namespace Host::Sdl {

/// Whether the environment gives the variable a value that is not empty.
[[nodiscard]] bool IsSet(const char* variable);

/// Sets what SDL's video system is to be before it starts, as the game's window and the box that tells why the game
/// ends both take it: the drivers that show a window, and no signal handlers of SDL's own.
void ChooseVideo();

/// Whether a GL driver that names itself so draws on the processor (Mesa's llvmpipe and softpipe).
[[nodiscard]] bool DrawsOnTheProcessor(const char* glRendererName);

/// How long the game's start waits for the GL driver's answer, which an X server that hangs would hold. Making a GL
/// context on the processor takes a second or more on a busy machine.
inline constexpr std::chrono::milliseconds kLongestGlAsk = std::chrono::seconds(10);

/// Once SDL's video system has started, and before the window opens: where SDL would draw with GL and the GL driver
/// draws on the processor, SDL's own software renderer draws instead, onto the window's own pixels, which costs a
/// fraction of it. `SDL_RENDER_DRIVER` or `SDL_FRAMEBUFFER_ACCELERATION`, when either is set, decide instead. The
/// driver is asked by the program `asker`, by default `kGlAsker` beside the one that runs, so that none is loaded into
/// this one; where that program cannot be started, or does not answer within `patience`, it is ended and SDL chooses.
/// One that ends without an answer, by a signal or another exit, as a GL driver ends it under a limit of memory, tells
/// that GL cannot be used here: the software renderer draws, and a warning says why, since SDL would load the same
/// driver into the game.
void ChooseRenderer(std::chrono::milliseconds patience = kLongestGlAsk, const std::filesystem::path& asker = {});

/// The program, built beside the game, whose whole work is `AnswerWhetherGlDrawsOnTheProcessor`.
inline constexpr const char* kGlAsker = "match3-gl-probe";
/// Its answers, as its exit status: numbers that no exit of a library in it, such as Xlib's at an X error, gives.
inline constexpr int kGlDrawsOnTheProcessor = 40;
inline constexpr int kGlDrawsElsewhere = 41;

/// The whole of that program: starts SDL's video as the game does, asks the GL driver in a hidden window, and gives
/// the exit status that tells the answer.
[[nodiscard]] int AnswerWhetherGlDrawsOnTheProcessor();

} // namespace Host::Sdl
