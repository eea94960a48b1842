// What the benchmarks that play the real game from outside share: an X server of their own, the programs run there,
// the game started in it with the frame clock loaded, and its window, tapped and dragged where a player would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Driver {

namespace fs = std::filesystem;
using Nanoseconds = long long;

/// On the steady clock, as the frame clock in the game notes its times.
Nanoseconds Now();
void Sleep(double seconds);
void Write(const fs::path& file, std::string_view text);

/// Runs a program with the environment given on top of this one's, and gives its standard output.
std::string Run(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment = {});

/// Starts a program on the display, its output to /dev/null, and gives its process.
pid_t Start(const std::vector<std::string>& command, const std::string& display);

/// A place in the game's window, in thousandths of its width and height.
struct Point {
    int x;
    int y;
};

// Where things are in a window of 518x921, the size that the game takes in a screen 1024 high.
constexpr Point kAgeSlider{193, 530};
constexpr Point kAgeContinue{498, 637};
constexpr Point kGreetingNext{703, 748};
constexpr Point kLevel1Button{390, 850};
constexpr Point kPlay{499, 728};
// Random moves start in the middle of the board, which every early level covers, and go one cell.
constexpr Point kBoardLow{160, 310};
constexpr Point kBoardHigh{810, 690};
constexpr Point kCell{103, 58};

/// An X server of its own, on a display number that it picks itself, so that no other one is used by mistake.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

/// How the game is started.
struct Launch {
    fs::path game;
    /// The frame clock, loaded into the game.
    fs::path library;
    /// Where the frame clock writes, and where the game's own output goes.
    fs::path log;
    fs::path output;
    fs::path data;
    /// Stacked on the game's own content.
    fs::path content;
    std::string display;
    /// SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION set for SDL's software renderer; else neither is set.
    bool softwareVariables = true;
    /// More variables for the game.
    std::map<std::string, std::string> environment;
};

/// Starts the game, and gives its process.
pid_t StartGame(const Launch& launch);

/// The game's window on the display, found by its process the first time it is needed, and a player's pointer there.
class GameWindow {
public:
    explicit GameWindow(std::string display) : m_display(std::move(display)) {}

    /// Gives the time of the click.
    Nanoseconds Tap(pid_t game, Point point);
    void Drag(pid_t game, Point from, Point to);
    /// Runs xdotool on the display, and gives its standard output.
    std::string Xdotool(std::vector<std::string> arguments) const;

    struct Area {
        int x, y, width, height;
    };
    const Area& Find(pid_t game);

private:
    std::pair<int, int> OnScreen(pid_t game, Point point);

    std::string m_display;
    std::optional<Area> m_area;
};

} // namespace Driver
