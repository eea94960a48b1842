/*
 * Starts and controls other programs for measurements on a real game window. Run waits for a
 * command and returns what it printed, while Start and StartGame return at once with a process id
 * that the caller has to end and wait for. Display keeps a virtual X server alive for as long as
 * the object lives. GameWindow finds the game's window once and then sends mouse input to it
 * through xdotool, with points given in thousandths of the window.
 */
#include "bench/driver/Driver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Driver {

// Counts from the steady clock's own starting point, not from a calendar date, so a value is
// useful only next to others from the same clock.
Nanoseconds Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Write(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    // Replaces an existing file. The stream is a temporary that closes at the end of this
    // statement, so the text has been handed over when the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

namespace {

/// In a child that fork made.
[[noreturn]] void Exec(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command) {
        // The pointers lead into the strings of `command`, which stays alive until the process
        // image is replaced. The cast is there because execvp takes pointers to non-const
        // characters.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // Reached only if execvp failed. _exit skips the exit handlers and buffered output copied from
    // the parent, which would otherwise run or appear twice; 127 is what shells use for a command
    // that was not found.
    _exit(127);
}

} // namespace

// Only standard output is captured. The exit status is not passed on, so a command that could not
// run looks like one that printed nothing. The given variables are added to the inherited
// environment and replace those of the same name.
std::string Run(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        close(pipe[0]);
        close(pipe[1]);
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        Exec(command);
    }
    // The parent must give up its writing end, or the read below would never see the end of the
    // output.
    close(pipe[1]);
    if (child < 0) {
        close(pipe[0]);
        throw std::runtime_error("cannot start " + command.front());
    }
    std::string output;
    char buffer[4096];
    // A result of 0 means that every holder of the writing end has closed it. A read broken off by
    // a signal is tried again; any other error ends the loop with what has arrived so far.
    for (ssize_t count; (count = read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipe[0]);
    // Waiting comes after reading, because a child that fills the pipe would block for ever if
    // nobody emptied it.
    waitpid(child, nullptr, 0);
    return output;
}

// Discards all output of the command. A command that cannot be run shows only as a child that
// exits with 127, since fork itself has succeeded.
pid_t Start(const std::vector<std::string>& command, const std::string& display) {
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        setenv("DISPLAY", display.c_str(), 1);
        Exec(command);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start " + command.front());
    }
    return child;
}

Display::Display() {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(pipe[0]);
        // The server inherits this descriptor, chooses a free display and writes its number there
        // once it is ready. Reading it therefore also serves as the wait for the start.
        const std::string fd = std::to_string(pipe[1]);
        // It tells on standard error of each display number that it finds taken.
        std::freopen("/dev/null", "w", stderr);
        // -noreset keeps the server from starting afresh when its last client leaves, so several
        // programs can use it one after the other.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe[1]);
    std::string number;
    char buffer[32];
    for (ssize_t count; (count = read(pipe[0], buffer, sizeof buffer)) > 0 && !number.ends_with('\n');) {
        number.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe[0]);
    // Strips the line end: "99\n" becomes "99" and the name ":99". If the server exits without
    // writing, nothing is left and the constructor throws.
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) {
        number.pop_back();
    }
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    m_name = ":" + number;
}

Display::~Display() {
    kill(m_pid, SIGTERM);
    // Collects the ended server, so no zombie remains and it has really gone before the destructor
    // returns.
    waitpid(m_pid, nullptr, 0);
}

pid_t StartGame(const Launch& launch) {
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(launch.output.c_str(), "w", stdout);
        std::freopen(launch.output.c_str(), "a", stderr);
        // Clears what the caller's desktop may have set, so that it does not steer the game to
        // another display or renderer. This has to come before the software settings, which set
        // two of the same variables again.
        for (const char* variable :
             {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"}) {
            unsetenv(variable);
        }
        setenv("DISPLAY", launch.display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (launch.softwareVariables) {
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        }
        // Makes the dynamic linker load the library into the game ahead of its other libraries. It
        // is set in the child only, so the driver itself is not affected.
        setenv("LD_PRELOAD", launch.library.c_str(), 1);
        setenv("MATCH3_FRAME_LOG", launch.log.c_str(), 1);
        // Applied last, so an entry of the launch can override any of the settings above.
        for (const auto& [name, value] : launch.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execl(launch.game.c_str(), launch.game.c_str(), "--data-dir", launch.data.c_str(), "--content",
              launch.content.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start the game");
    }
    return child;
}

Nanoseconds GameWindow::Tap(pid_t game, Point point) {
    // Comes before the clock is read, because the first call may wait for the window. The returned
    // time is from just before xdotool starts, so it includes the tool's own delay.
    const auto [x, y] = OnScreen(game, point);
    const Nanoseconds now = Now();
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    return now;
}

void GameWindow::Drag(pid_t game, Point from, Point to) {
    const auto [x1, y1] = OnScreen(game, from);
    const auto [x2, y2] = OnScreen(game, to);
    // The pointer stops halfway and pauses 0.05 seconds at each stage, so the game can see a
    // movement rather than one jump. From x 100 to 200 it passes 150.
    Xdotool({"mousemove", std::to_string(x1), std::to_string(y1), "mousedown", "1", "sleep", "0.05", "mousemove",
             std::to_string((x1 + x2) / 2), std::to_string((y1 + y2) / 2), "sleep", "0.05", "mousemove",
             std::to_string(x2), std::to_string(y2), "sleep", "0.05", "mouseup", "1"});
}

std::string GameWindow::Xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    return Run(arguments, {{"DISPLAY", m_display}});
}

const GameWindow::Area& GameWindow::Find(pid_t game) {
    // The first result is kept for good and `game` is ignored afterwards. The object therefore
    // belongs to one game whose window stays where it is.
    if (m_area) {
        return *m_area;
    }
    // --sync makes xdotool wait until a matching window is there. It may list several, and the
    // first line is the one used.
    const std::string id = Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(game)});
    const std::string window = id.substr(0, id.find('\n'));
    if (window.empty()) {
        throw std::runtime_error("the game's window was not found");
    }
    std::map<std::string, int> geometry;
    std::istringstream lines(Xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            // A value that is not a number stays 0, as does a key that never appears, so a missing
            // width or height ends in the exception below.
            int value = 0;
            std::from_chars(line.data() + equals + 1, line.data() + line.size(), value);
            geometry[line.substr(0, equals)] = value;
        }
    }
    m_area = Area{geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]};
    if (m_area->width < 100 || m_area->height < 100) {
        throw std::runtime_error("the game's window has no size");
    }
    return *m_area;
}

std::pair<int, int> GameWindow::OnScreen(pid_t game, Point point) {
    const Area& area = Find(game);
    // A window at x 100 with a width of 1280 puts point 500 at 100 + 640 = 740.
    return {area.x + area.width * point.x / 1000, area.y + area.height * point.y / 1000};
}

} // namespace Driver
