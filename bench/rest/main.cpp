// Plays the real game from outside, in a display of its own, and prints what it takes of the machine in the states
// where a player leaves it alone: the map, a level's popup, a level after a move, a level paused, and the map behind
// another window; then the map once more without the variables that choose SDL's software renderer. A stretch of play
// gives the frame times beside them.
#include "bench/driver/Driver.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] = R"(usage: rest [--game PATH] [--library PATH] [--seconds N] [--play-seconds N] [--runs K]

Starts the game in an X server of its own, with a fresh data folder and a library loaded into it that notes every
frame, and plays it from outside: the age question, the greeting, then N seconds (60) in each of these states, left
alone: the map, the map behind another window, the map hidden (its window unmapped), level 1's popup, level 1 after
the last of those moves, and level 1 paused. Between the popup and the pause, random moves for the play seconds (30) give the frame times while playing. A
second start, without SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION, measures the map again. For each state it prints the share of a core, the wake-ups
a second (the times the game's threads were put on a core, from /proc), and the frames made and shown a second.
--game and --library run another build, such as an older one, with the same driver.
)";

/// Level 1 with moves and goals enough that random moves neither win nor lose it while they play.
constexpr char kLevel1[] = R"({"$extends": "Levels/001", "maxMoves": 500,
 "stages": [{"goals": [{"goal": "Goals/Red", "counter": 999}, {"goal": "Goals/Blue", "counter": 999}]}]})";

using Driver::kAgeContinue;
using Driver::kAgeSlider;
using Driver::kBoardHigh;
using Driver::kBoardLow;
using Driver::kCell;
using Driver::kGreetingNext;
using Driver::kLevel1Button;
using Driver::kPlay;
using Driver::Nanoseconds;
using Driver::Point;
using Driver::Sleep;

// In a window of 518x921, as the driver's places.
constexpr Point kPause{102, 903};
constexpr Point kTutorialMove[2] = {{498, 442}, {498, 500}};

/// What the process and its threads have taken so far, from /proc.
struct Usage {
    Nanoseconds at = 0;
    double processorSeconds = 0;
    long long wakeUps = 0;
};

Usage UsageOf(pid_t pid) {
    Usage usage{.at = Driver::Now()};
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string line;
    std::getline(stat, line);
    // The fields after the name, which is in parentheses and may hold spaces: utime and stime are the 12th and 13th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int index = 0; index < 13 && fields >> field; ++index) {
        if (index == 11 || index == 12) {
            usage.processorSeconds += std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    // Each thread's schedstat: time on a core, time waiting for one, and the times it was put on one.
    std::error_code error;
    for (const auto& task : fs::directory_iterator(fmt::format("/proc/{}/task", pid), error)) {
        std::ifstream counters(task.path() / "schedstat");
        long long onCore = 0;
        long long waiting = 0;
        long long runs = 0;
        if (counters >> onCore >> waiting >> runs) {
            usage.wakeUps += runs;
        }
    }
    return usage;
}

/// The frames that the library in the game noted: made (an SDL_PollEvent that found no event left) and shown.
struct FrameLog {
    std::vector<Nanoseconds> made;
    std::vector<Nanoseconds> shown;
    std::vector<std::pair<Nanoseconds, std::string>> scenes;

    static FrameLog Read(const fs::path& file) {
        FrameLog log;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            char kind = 0;
            Nanoseconds time = 0;
            if (!(fields >> kind >> time)) {
                continue;
            }
            if (kind == 'F') {
                log.made.push_back(time);
            } else if (kind == 'P') {
                log.shown.push_back(time);
            } else if (kind == 'L') {
                std::string scene;
                fields >> scene;
                log.scenes.emplace_back(time, scene);
            }
        }
        return log;
    }

    static long long Within(const std::vector<Nanoseconds>& times, Nanoseconds begin, Nanoseconds end) {
        return std::ranges::count_if(times, [&](Nanoseconds time) { return time > begin && time <= end; });
    }
};

/// What one state took.
struct Figures {
    std::string state;
    double seconds = 0;
    double core = 0;
    double wakeUps = 0;
    double made = 0;
    double shown = 0;
    /// While playing: the median frame and the slowest 1%, in milliseconds.
    std::optional<std::pair<double, double>> frameTimes;
};

struct Options {
    fs::path game = MATCH3_GAME;
    fs::path library = MATCH3_FRAME_CLOCK;
    int seconds = 60;
    int playSeconds = 30;
    int runs = 1;
};

/// One start of the game, driven with the pointer through xdotool.
class Game {
public:
    Game(const Options& options, const Driver::Display& display, const fs::path& root, const std::string& name,
         bool softwareVariables)
        : m_display(display.Name()), m_log(root / (name + ".frames")), m_window(display.Name()) {
        m_pid = Driver::StartGame({.game = options.game,
                                   .library = options.library,
                                   .log = m_log,
                                   .output = root / (name + ".out"),
                                   .data = root / (name + "-data"),
                                   .content = root / "content",
                                   .display = m_display,
                                   .softwareVariables = softwareVariables});
    }
    ~Game() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Waits until the log shows what is waited for, at most the seconds given; false if it never does.
    bool Await(const std::string& what, const std::function<bool(const FrameLog&)>& condition, double seconds) {
        for (const Nanoseconds end = Driver::Now() + static_cast<Nanoseconds>(seconds * 1e9); Driver::Now() < end;
             Sleep(0.05)) {
            if (condition(FrameLog::Read(m_log))) {
                return true;
            }
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                throw std::runtime_error("the game ended while waiting for " + what);
            }
        }
        return false;
    }

    /// Whether the scene has loaded within the seconds given.
    bool AwaitScene(const std::string& scene, double seconds) {
        return Await(
            scene,
            [&](const FrameLog& log) {
                return std::ranges::any_of(log.scenes, [&](const auto& loaded) { return loaded.second == scene; });
            },
            seconds);
    }

    void Tap(Point point) { m_window.Tap(m_pid, point); }
    void Drag(Point from, Point to) { m_window.Drag(m_pid, from, to); }

    /// Leaves the game alone for the seconds given, and gives what it took meanwhile.
    Figures Measure(const std::string& state, int seconds) const {
        const Usage before = UsageOf(m_pid);
        Sleep(seconds);
        return Took(state, before);
    }

    /// What the game took since `before`.
    [[nodiscard]] Figures Took(const std::string& state, const Usage& before) const {
        const Usage after = UsageOf(m_pid);
        const FrameLog log = FrameLog::Read(m_log);
        const double seconds = static_cast<double>(after.at - before.at) / 1e9;
        return {.state = state,
                .seconds = seconds,
                .core = 100 * (after.processorSeconds - before.processorSeconds) / seconds,
                .wakeUps = static_cast<double>(after.wakeUps - before.wakeUps) / seconds,
                .made = static_cast<double>(FrameLog::Within(log.made, before.at, after.at)) / seconds,
                .shown = static_cast<double>(FrameLog::Within(log.shown, before.at, after.at)) / seconds};
    }

    [[nodiscard]] pid_t Pid() const { return m_pid; }
    [[nodiscard]] const fs::path& LogFile() const { return m_log; }

    /// Covers the game's window with another, which takes the focus.
    pid_t CoverWithAnotherWindow() {
        const Driver::GameWindow::Area& area = m_window.Find(m_pid);
        const pid_t cover =
            Driver::Start({"xmessage", "-geometry", fmt::format("{}x{}+{}+{}", area.width, area.height, area.x, area.y),
                           "Another window"},
                          m_display);
        // It names no process of its own on its window.
        const std::string id = m_window.Xdotool({"search", "--sync", "--onlyvisible", "--class", "Xmessage"});
        m_window.Xdotool({"windowraise", id.substr(0, id.find('\n'))});
        m_window.Xdotool({"windowfocus", "--sync", id.substr(0, id.find('\n'))});
        return cover;
    }

    void Uncover(pid_t cover) {
        kill(cover, SIGTERM);
        waitpid(cover, nullptr, 0);
        const std::string id = m_window.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(m_pid)});
        m_window.Xdotool({"windowfocus", "--sync", id.substr(0, id.find('\n'))});
    }

    /// Takes the game's window off the screen, as a desktop without a window manager takes a minimised one away: SDL
    /// tells the game that it is hidden. Gives the window, to show again.
    std::string Hide() {
        std::string id = m_window.Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(m_pid)});
        id = id.substr(0, id.find('\n'));
        m_window.Xdotool({"windowunmap", "--sync", id});
        return id;
    }

    void Show(const std::string& window) {
        m_window.Xdotool({"windowmap", "--sync", window});
        m_window.Xdotool({"windowfocus", "--sync", window});
    }

private:
    std::string m_display;
    fs::path m_log;
    pid_t m_pid = -1;
    Driver::GameWindow m_window;
};

/// From the launch to the map, with the age question answered and the greeting read.
void ToTheMap(Game& game) {
    if (!game.Await("the first frame", [](const FrameLog& log) { return !log.made.empty(); }, 120)) {
        throw std::runtime_error("the game showed no frame");
    }
    Sleep(1);
    // The question is asked again until the map loads, in case the first answer came before it could be taken.
    for (int attempt = 0;; ++attempt) {
        if (attempt == 10) {
            throw std::runtime_error("the map never loaded");
        }
        game.Drag(kAgeSlider, {kAgeSlider.x + 500, kAgeSlider.y});
        Sleep(0.5);
        game.Tap(kAgeContinue);
        if (game.AwaitScene("MainScene", 6)) {
            break;
        }
    }
    Sleep(3);
    game.Tap(kGreetingNext);
    Sleep(1.5);
    game.Tap(kGreetingNext);
    // What the greeting's closing moves has settled by then.
    Sleep(3);
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

/// Random moves on the board for the seconds given, with the frame times between them.
Figures Play(Game& game, int seconds, std::mt19937& random) {
    const Usage before = UsageOf(game.Pid());
    std::uniform_int_distribution<int> x(kBoardLow.x, kBoardHigh.x);
    std::uniform_int_distribution<int> y(kBoardLow.y, kBoardHigh.y);
    std::uniform_int_distribution<int> direction(0, 3);
    static constexpr Point kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Nanoseconds end = Driver::Now() + static_cast<Nanoseconds>(seconds) * 1'000'000'000;
         Driver::Now() < end;) {
        const Point from{x(random), y(random)};
        const Point step = kSteps[direction(random)];
        game.Drag(from, {from.x + step.x * kCell.x, from.y + step.y * kCell.y});
        Sleep(0.5);
    }
    Figures figures = game.Took("playing, a move each 0.7 s", before);
    const FrameLog log = FrameLog::Read(game.LogFile());
    std::vector<double> intervals;
    for (std::size_t i = 1; i < log.made.size(); ++i) {
        if (log.made[i - 1] > before.at) {
            intervals.push_back(static_cast<double>(log.made[i] - log.made[i - 1]) / 1e6);
        }
    }
    figures.frameTimes = {Percentile(intervals, 0.5), Percentile(intervals, 0.99)};
    return figures;
}

std::vector<Figures> RunOnce(const Options& options, const Driver::Display& display, std::mt19937& random) {
    std::string pattern = (fs::temp_directory_path() / "rest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    const fs::path root = pattern;
    Driver::Write(root / "content/Levels/001.json", kLevel1);
    std::vector<Figures> figures;
    {
        Game game(options, display, root, "variables", true);
        ToTheMap(game);
        figures.push_back(game.Measure("the map", options.seconds));
        const pid_t cover = game.CoverWithAnotherWindow();
        Sleep(2);
        figures.push_back(game.Measure("the map behind another window", options.seconds));
        game.Uncover(cover);
        Sleep(1);
        const std::string window = game.Hide();
        Sleep(2);
        figures.push_back(game.Measure("the map hidden", options.seconds));
        game.Show(window);
        Sleep(1);
        game.Tap(kLevel1Button);
        Sleep(3);
        figures.push_back(game.Measure("level 1's popup", options.seconds));
        game.Tap(kPlay);
        if (!game.AwaitScene("Game", 30)) {
            throw std::runtime_error("level 1 never loaded");
        }
        Sleep(4);
        game.Drag(kTutorialMove[0], kTutorialMove[1]);
        Sleep(3);
        figures.push_back(Play(game, options.playSeconds, random));
        Sleep(3);
        // The board waits for the next move, and shows one after a while: the hint's pulses are what loops there.
        figures.push_back(game.Measure("level 1 left alone after a move", options.seconds));
        game.Tap(kPause);
        Sleep(3);
        figures.push_back(game.Measure("level 1 paused", options.seconds));
    }
    {
        Game game(options, display, root, "no-variables", false);
        ToTheMap(game);
        figures.push_back(game.Measure("the map, no variables set", options.seconds));
    }
    fs::remove_all(root);
    return figures;
}

std::optional<Options> Parse(std::span<char*> arguments) {
    Options options;
    for (auto next = arguments.begin(); next != arguments.end(); ++next) {
        const std::string_view option = *next;
        const auto number = [&](int& value) {
            if (++next == arguments.end()) {
                return false;
            }
            const std::string_view text = *next;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            return error == std::errc() && end == text.data() + text.size() && value > 0;
        };
        if (option == "--game" && next + 1 != arguments.end()) {
            options.game = *++next;
        } else if (option == "--library" && next + 1 != arguments.end()) {
            options.library = *++next;
        } else if ((option == "--seconds" && number(options.seconds)) ||
                   (option == "--play-seconds" && number(options.playSeconds)) ||
                   (option == "--runs" && number(options.runs))) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void Print(const std::vector<Figures>& figures) {
    fmt::print("  {:<34} {:>7} {:>11} {:>14} {:>12} {:>12}\n", "state", "time s", "% of a core", "wake-ups a s",
               "frames a s", "shown a s");
    for (const Figures& row : figures) {
        fmt::print("  {:<34} {:>7.0f} {:>11.2f} {:>14.0f} {:>12.1f} {:>12.1f}\n", row.state, row.seconds, row.core,
                   row.wakeUps, row.made, row.shown);
        if (row.frameTimes) {
            fmt::print("  {:<34} median frame {:.2f} ms, slowest 1% from {:.2f} ms\n", "", row.frameTimes->first,
                       row.frameTimes->second);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const auto options = Parse(std::span(argv, argc).subspan(1));
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    try {
        const Driver::Display display;
        std::mt19937 random(std::random_device{}());
        for (int run = 0; run < options->runs; ++run) {
            fmt::print("run {} of {}: {}\n", run + 1, options->runs, options->game.string());
            std::fflush(stdout);
            Print(RunOnce(*options, display, random));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << "rest: " << exception.what() << '\n';
        return 1;
    }
}
