// Plays the real game from outside, in a display of its own, and prints how long its frames and its ending take on a
// disk whose every sync is made slower.
#include "bench/driver/Driver.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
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

constexpr char kUsage[] = R"(usage: frames [--game PATH] [--fsync-ms N] [--runs K] [--first-start] [--keep]

Plays the game as a player does, in an X server of its own and with a fresh data folder, while a library loaded into
it notes the time of every frame and makes every fsync wait N ms longer (0): a first start, with the age question,
Hazel's greeting and the first level with its tutorial, won and back to the map, then SIGTERM; and a later start to
the map, the next level won and back to the map, then SIGTERM. For each step it prints the longest frame, the frames
over 100 ms (a frame's time leaves out what the game waited for an event, as it does at rest) and the syncs, for each start the time from the launch to the first frame shown, for each change of scenes
through a loading screen the time from the frame that began it to the frame that shows the loading screen (a frame that
would show a picture still being made is not shown), and for each ending the time from SIGTERM to the exit.
--first-start plays the first start alone; --keep keeps the folder with the logs. The levels are played with random moves, and the benchmark's own content
gives them the moves for that.
)";

/// Levels 1 and 2 with moves enough for random moves to win them; their boards stay as the tutorials expect.
constexpr char kLevel1[] = R"({"$extends": "Levels/001", "maxMoves": 60})";
constexpr char kLevel2[] = R"({"$extends": "Levels/002", "maxMoves": 60,
 "stages": [{"goals": [{"goal": "Goals/Green", "counter": 20}, {"goal": "Goals/Yellow", "counter": 20}]}]})";

using Driver::kAgeContinue;
using Driver::kAgeSlider;
using Driver::kBoardHigh;
using Driver::kBoardLow;
using Driver::kCell;
using Driver::kGreetingNext;
using Driver::kLevel1Button;
using Driver::kPlay;
using Driver::Nanoseconds;
using Driver::Now;
using Driver::Point;
using Driver::Sleep;
using Driver::Write;

// In a window of 518x921, as the driver's places.
constexpr Point kLevel2Button{581, 761};
constexpr Point kWinContinue{499, 693};
// The move that each level's tutorial asks for: [3, 4] down, on boards of 7 and of 8 rows.
constexpr Point kTutorialMoves[][2] = {{{498, 442}, {498, 500}}, {{498, 472}, {498, 530}}};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What the library in the game has written so far, read as it grows.
class FrameLog {
public:
    explicit FrameLog(fs::path file) : m_file(std::move(file)) {}

    void Update() {
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_read));
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A line still being written waits for the next look.
        const std::size_t end = text.rfind('\n');
        if (end == std::string::npos) {
            return;
        }
        m_read += end + 1;
        std::istringstream lines(text.substr(0, end + 1));
        for (std::string line; std::getline(lines, line);) {
            Parse(line);
        }
    }

    [[nodiscard]] const std::vector<Nanoseconds>& Frames() const { return m_frames; }

    /// The frames shown, by the time they were.
    [[nodiscard]] const std::vector<Nanoseconds>& Shown() const { return m_shown; }

    [[nodiscard]] std::optional<Nanoseconds> ShownSince(Nanoseconds since) const {
        const auto shown = std::ranges::upper_bound(m_shown, since);
        return shown != m_shown.end() ? std::optional(*shown) : std::nullopt;
    }

    /// From the start of the frame that began the change of scenes whose empty scene loaded first since the time given,
    /// to the first frame shown after it, which shows its loading screen. The empty scene loads at the start of the
    /// frame after the one that pushed the loading screen.
    [[nodiscard]] std::optional<Nanoseconds> LoadingScreenHeld(Nanoseconds since) const {
        const auto empty = SceneSince("LoadingScene", since);
        if (!empty) {
            return std::nullopt;
        }
        const auto next = std::ranges::lower_bound(m_frames, *empty);
        if (next - m_frames.begin() < 2) {
            return std::nullopt;
        }
        const Nanoseconds began = *(next - 2);
        const auto shown = ShownSince(began);
        return shown ? std::optional(*shown - began) : std::nullopt;
    }

    /// Scene loads, by time.
    [[nodiscard]] const std::vector<std::pair<Nanoseconds, std::string>>& Scenes() const { return m_scenes; }

    /// Syncs, by the time they began and ended.
    [[nodiscard]] const std::vector<std::pair<Nanoseconds, Nanoseconds>>& Syncs() const { return m_syncs; }

    [[nodiscard]] std::optional<Nanoseconds> SceneSince(std::string_view name, Nanoseconds since) const {
        for (const auto& [time, scene] : m_scenes) {
            if (time >= since && scene == name) {
                return time;
            }
        }
        return std::nullopt;
    }

    /// How long the game waited for an event between the two times, by its own choice: a game at rest, or one whose
    /// next frame is due later, waits so.
    [[nodiscard]] Nanoseconds Waited(Nanoseconds from, Nanoseconds to) const {
        Nanoseconds waited = 0;
        // Waits follow each other, so those that end after `from` follow all that do not.
        for (auto wait = std::ranges::partition_point(m_waits, [&](const auto& w) { return w.second <= from; });
             wait != m_waits.end() && wait->first < to; ++wait) {
            waited += std::min(wait->second, to) - std::max(wait->first, from);
        }
        return waited;
    }

    /// What the frame that ended at the time took, less what it waited for an event.
    [[nodiscard]] Nanoseconds FrameTime(Nanoseconds began, Nanoseconds ended) const {
        return ended - began - Waited(began, ended);
    }

    /// Whether the game has drawn or chosen to wait lately, and no frame of the last second, which began after the
    /// time given, took longer than 100 ms.
    [[nodiscard]] bool Calm(Nanoseconds now, Nanoseconds since) const {
        if (now - since < 1'000'000'000 || m_frames.empty() || FrameTime(m_frames.back(), now) > 100'000'000) {
            return false;
        }
        for (auto frame = m_frames.rbegin(); frame + 1 != m_frames.rend() && *frame > now - 1'000'000'000; ++frame) {
            if (FrameTime(*(frame + 1), *frame) > 100'000'000) {
                return false;
            }
        }
        return m_frames.front() < now - 1'000'000'000;
    }

private:
    void Parse(const std::string& line) {
        std::istringstream fields(line);
        char kind = 0;
        Nanoseconds time = 0;
        fields >> kind >> time;
        if (kind == 'F') {
            m_frames.push_back(time);
        } else if (kind == 'P') {
            m_shown.push_back(time);
        } else if (kind == 'L') {
            std::string scene;
            fields >> scene;
            m_scenes.emplace_back(time, scene);
        } else if (kind == 'S') {
            Nanoseconds ended = 0;
            fields >> ended;
            m_syncs.emplace_back(time, ended);
        } else if (kind == 'w') {
            // Under way until its end is read.
            m_waits.emplace_back(time, std::numeric_limits<Nanoseconds>::max());
        } else if (kind == 'W' && !m_waits.empty()) {
            m_waits.back().second = time;
        }
    }

    fs::path m_file;
    std::size_t m_read = 0;
    std::vector<Nanoseconds> m_frames;
    std::vector<Nanoseconds> m_shown;
    std::vector<std::pair<Nanoseconds, std::string>> m_scenes;
    std::vector<std::pair<Nanoseconds, Nanoseconds>> m_syncs;
    /// The game's waits for an event, by the time they began and ended.
    std::vector<std::pair<Nanoseconds, Nanoseconds>> m_waits;
};

/// A stretch of a run, between two moments that the driver chose or saw.
struct Phase {
    std::string name;
    Nanoseconds begin;
    Nanoseconds end;
};

/// What a phase's frames show.
struct Figures {
    double seconds = 0;
    double longestMs = 0;
    int over100 = 0;
    int syncs = 0;
};

Figures Measure(const FrameLog& log, const Phase& phase) {
    Figures figures{.seconds = static_cast<double>(phase.end - phase.begin) / 1e9};
    const auto& frames = log.Frames();
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] > phase.begin && frames[i] <= phase.end) {
            const double ms = static_cast<double>(log.FrameTime(frames[i - 1], frames[i])) / 1e6;
            figures.longestMs = std::max(figures.longestMs, ms);
            figures.over100 += ms > 100 ? 1 : 0;
        }
    }
    for (const auto& [begun, ended] : log.Syncs()) {
        figures.syncs += begun >= phase.begin && begun < phase.end ? 1 : 0;
    }
    return figures;
}

struct Options {
    fs::path game = MATCH3_GAME;
    fs::path library = MATCH3_FRAME_CLOCK;
    int fsyncMs = 0;
    int runs = 1;
    bool firstStartOnly = false;
    bool keep = false;
};

/// One start of the game on the folder, driven with the pointer through xdotool.
class Game {
public:
    Game(const Options& options, const Driver::Display& display, const fs::path& root, const std::string& name)
        : m_log(root / (name + ".frames")), m_fsyncMs(options.fsyncMs), m_window(display.Name()) {
        m_launched = Now();
        // SDL's own software renderer, as the README's figures are taken: the GL driver would draw in software too.
        m_pid = Driver::StartGame({.game = options.game,
                                   .library = options.library,
                                   .log = root / (name + ".frames"),
                                   .output = root / (name + ".out"),
                                   .data = root / "data",
                                   .content = root / "content",
                                   .display = display.Name(),
                                   .environment = {{"MATCH3_FSYNC_MS", std::to_string(options.fsyncMs)}}});
    }
    ~Game() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    [[nodiscard]] Nanoseconds Launched() const { return m_launched; }
    [[nodiscard]] const FrameLog& Log() const { return m_log; }

    /// Waits for the condition on the log, and gives the time when it held. A slow disk stretches every wait.
    Nanoseconds Await(const std::string& what, const std::function<bool()>& condition, double seconds = 60) {
        const Nanoseconds end = Now() + static_cast<Nanoseconds>((seconds + 0.2 * m_fsyncMs) * 1e9);
        for (;;) {
            m_log.Update();
            if (condition()) {
                return Now();
            }
            if (Exited()) {
                throw std::runtime_error("the game ended while waiting for " + what);
            }
            if (Now() > end) {
                throw std::runtime_error("timed out waiting for " + what);
            }
            Sleep(0.02);
        }
    }

    Nanoseconds AwaitFirstFrame() {
        Await("the first frame", [this] { return !m_log.Frames().empty(); }, 120);
        return m_log.Frames().front();
    }

    /// Waits until the game has drawn for a second since the time given without a long frame; goes on after a while
    /// even if it never does.
    Nanoseconds AwaitCalm(Nanoseconds since, double seconds = 20) {
        try {
            return Await("calm frames", [this, since] { return m_log.Calm(Now(), since); }, seconds);
        } catch (const std::runtime_error&) {
            if (Exited()) {
                throw;
            }
            return Now();
        }
    }

    /// When the step that led to a scene was taken, and when the scene loaded.
    struct Loaded {
        Nanoseconds acted;
        Nanoseconds loaded;
    };

    /// Repeats the steps, which give the time of their last action, until the scene has loaded since they began.
    Loaded UntilScene(const std::string& scene, const std::function<Nanoseconds()>& steps, int attempts = 10) {
        const Nanoseconds since = Now();
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const Nanoseconds acted = steps();
            try {
                Await(scene, [&] { return m_log.SceneSince(scene, since).has_value(); }, 6);
                return {acted, *m_log.SceneSince(scene, since)};
            } catch (const std::runtime_error&) {
                if (Exited()) {
                    throw;
                }
            }
        }
        throw std::runtime_error("the scene " + scene + " never loaded");
    }

    /// Gives the time of the click.
    Nanoseconds Tap(Point point) { return m_window.Tap(m_pid, point); }
    void Drag(Point from, Point to) { m_window.Drag(m_pid, from, to); }

    /// Sends SIGTERM, and gives the time that it was sent and the time that the game was seen to exit.
    std::pair<Nanoseconds, Nanoseconds> Terminate() {
        const Nanoseconds sent = Now();
        kill(m_pid, SIGTERM);
        int status = 0;
        const Nanoseconds limit = sent + static_cast<Nanoseconds>((60 + 0.5 * m_fsyncMs) * 1e9);
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Now() > limit) {
                throw std::runtime_error("the game did not end after SIGTERM");
            }
            Sleep(0.002);
        }
        const Nanoseconds exited = Now();
        m_pid = -1;
        m_log.Update();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw std::runtime_error(fmt::format("the game ended with status {:#x}", status));
        }
        return {sent, exited};
    }

private:
    bool Exited() {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
        }
        return m_pid <= 0;
    }

    FrameLog m_log;
    int m_fsyncMs;
    Nanoseconds m_launched;
    pid_t m_pid = -1;
    Driver::GameWindow m_window;
};

/// The level that the player has reached, from the save, which changes when a level is won.
std::optional<int> SavedLevel(const fs::path& data) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(data / "SavedData", error)) {
        const std::string text = Read(entry.path() / "model.json");
        const std::size_t key = text.find("\"_level\":");
        if (key != std::string::npos) {
            int level = 0;
            std::from_chars(text.data() + key + 9, text.data() + text.size(), level);
            return level;
        }
    }
    return std::nullopt;
}

/// What one start of the game measured: its phases, and its ending.
struct Start {
    std::vector<Phase> phases;
    std::optional<double> firstFrameSeconds;
    /// Moments that are no phase's frames, such as how long a loading screen was held back, in milliseconds.
    std::vector<std::pair<std::string, double>> moments;
    Phase ending;
};

double Milliseconds(Nanoseconds time) {
    return static_cast<double>(time) / 1e6;
}

class Player {
public:
    Player(const Options& options, const Driver::Display& display, const fs::path& root)
        : m_options(options), m_display(display), m_root(root), m_random(std::random_device()()) {}

    /// The age question, the greeting and the first level, with their tutorials.
    std::pair<Start, FrameLog> FirstStart() {
        Game game(m_options, m_display, m_root, "first");
        Start start;
        const Nanoseconds first = game.AwaitFirstFrame();
        start.firstFrameSeconds = static_cast<double>(first - game.Launched()) / 1e9;
        Sleep(1);
        const auto answered = game.UntilScene("MainScene", [&] {
            game.Drag(kAgeSlider, {kAgeSlider.x + 500, kAgeSlider.y});
            Sleep(0.5);
            return game.Tap(kAgeContinue);
        });
        start.phases.push_back({"first frames, the age question", first, answered.acted});
        const Nanoseconds map = game.AwaitCalm(answered.loaded);
        start.phases.push_back({"age question -> map", answered.acted, map});
        Sleep(1);
        const auto play = game.UntilScene("Game", [&] {
            game.Tap(kGreetingNext);
            Sleep(1.5);
            game.Tap(kGreetingNext);
            Sleep(1.5);
            game.Tap(kLevel1Button);
            Sleep(1.5);
            return game.Tap(kPlay);
        });
        start.phases.push_back({"map: greeting, level 1's popup", map, play.acted});
        PlayLevel(game, 0, play, start);
        start.ending = End(game, start);
        return {std::move(start), game.Log()};
    }

    /// A start on the save that the first one left, to the map and through level 2.
    std::pair<Start, FrameLog> LaterStart() {
        Game game(m_options, m_display, m_root, "later");
        Start start;
        const Nanoseconds first = game.AwaitFirstFrame();
        start.firstFrameSeconds = static_cast<double>(first - game.Launched()) / 1e9;
        game.Await("the map", [&] { return game.Log().SceneSince("MainScene", 0).has_value(); }, 120);
        const Nanoseconds map = game.AwaitCalm(*game.Log().SceneSince("MainScene", 0));
        start.phases.push_back({"start -> map", game.Launched(), map});
        Sleep(1);
        const auto play = game.UntilScene("Game", [&] {
            game.Tap(kLevel2Button);
            Sleep(1.5);
            return game.Tap(kPlay);
        });
        start.phases.push_back({"map: level 2's popup", map, play.acted});
        PlayLevel(game, 1, play, start);
        start.ending = End(game, start);
        return {std::move(start), game.Log()};
    }

private:
    /// From Play to the map after the win.
    void PlayLevel(Game& game, int level, const Game::Loaded& play, Start& start) {
        const Nanoseconds board = game.AwaitCalm(play.loaded);
        start.phases.push_back({fmt::format("map -> level {}", level + 1), play.acted, board});
        NoteLoadingScreen(game, fmt::format("map -> level {}", level + 1), play.acted, start);
        const int reached = SavedLevel(m_root / "data").value_or(level);
        // The goals show for a while before the board takes a move; the tutorial's move is offered again in case the
        // first came too early.
        Sleep(2.5);
        for (int attempt = 0; attempt < 3; ++attempt) {
            game.Drag(kTutorialMoves[level][0], kTutorialMoves[level][1]);
            Sleep(1.5);
        }
        // The win is seen once its save is on the disk, which may come a while after the win popup. A random move that
        // meanwhile presses the popup's button leaves the level: no move may follow on the map, where it could press
        // the next level's Play.
        const auto left = [&] { return game.Log().SceneSince("LoadingScene", board); };
        const Nanoseconds won = game.Await(
            "a win",
            [&] {
                if (SavedLevel(m_root / "data").value_or(reached) > reached || left()) {
                    return true;
                }
                RandomMove(game);
                return false;
            },
            300);
        start.phases.push_back({fmt::format("level {}: play, with its saves", level + 1), board, won});
        Game::Loaded continued{};
        if (const auto leaving = left()) {
            const auto map = [&] { return game.Log().SceneSince("MainScene", board); };
            game.Await("the map", [&] { return map().has_value(); }, 40);
            // The popup's own time is then unknown, and no more than nothing.
            continued = {std::max(*leaving, won), *map()};
        } else {
            continued = game.UntilScene(
                "MainScene",
                [&] {
                    Sleep(1.5);
                    return game.Tap(kWinContinue);
                },
                40);
        }
        start.phases.push_back({fmt::format("level {}: the win and its popup", level + 1), won, continued.acted});
        const Nanoseconds map = game.AwaitCalm(continued.loaded);
        start.phases.push_back({"win -> map", continued.acted, map});
        NoteLoadingScreen(game, "win -> map", board, start);
        // The next level's popup opens by itself.
        Sleep(3);
        start.phases.push_back({"map, the next level's popup", map, Now()});
    }

    static void NoteLoadingScreen(const Game& game, const std::string& change, Nanoseconds since, Start& start) {
        if (const auto held = game.Log().LoadingScreenHeld(since)) {
            start.moments.emplace_back(change + ": loading screen shown after", Milliseconds(*held));
        }
    }

    void RandomMove(Game& game) {
        std::uniform_int_distribution<int> x(kBoardLow.x, kBoardHigh.x);
        std::uniform_int_distribution<int> y(kBoardLow.y, kBoardHigh.y);
        std::uniform_int_distribution<int> direction(0, 3);
        const Point from{x(m_random), y(m_random)};
        static constexpr Point kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const Point step = kSteps[direction(m_random)];
        game.Drag(from, {from.x + step.x * kCell.x, from.y + step.y * kCell.y});
        Sleep(0.5);
    }

    static Phase End(Game& game, Start& start) {
        const auto [sent, exited] = game.Terminate();
        if (const auto shown = game.Log().ShownSince(game.Launched())) {
            start.moments.insert(start.moments.begin(),
                                 {"launch -> first frame shown", Milliseconds(*shown - game.Launched())});
        }
        return {"SIGTERM -> exit", sent, exited};
    }

    const Options& m_options;
    const Driver::Display& m_display;
    fs::path m_root;
    std::mt19937 m_random;
};

void PrintStart(const std::string& title, const Start& start, const FrameLog& log) {
    fmt::print("{}{}\n", title,
               start.firstFrameSeconds
                   ? fmt::format(" (first frame {:.2f} s after the launch)", *start.firstFrameSeconds)
                   : "");
    fmt::print("  {:<36} {:>9} {:>14} {:>13} {:>6}\n", "phase", "time s", "longest ms", "over 100 ms", "syncs");
    std::vector<Phase> phases = start.phases;
    phases.push_back(start.ending);
    for (const Phase& phase : phases) {
        const Figures figures = Measure(log, phase);
        fmt::print("  {:<36} {:>9.2f} {:>14.0f} {:>13} {:>6}\n", phase.name, figures.seconds, figures.longestMs,
                   figures.over100, figures.syncs);
    }
    for (const auto& [moment, milliseconds] : start.moments) {
        fmt::print("  {:<52} {:>6.0f} ms\n", moment, milliseconds);
    }
}

/// The longest frame of each phase and the time of each ending, over all runs, from the lowest to the highest.
class Summary {
public:
    void Add(const std::string& start, const Start& measured, const FrameLog& log) {
        if (measured.firstFrameSeconds) {
            Note(start + ": launch -> first frame", *measured.firstFrameSeconds * 1000, "time");
        }
        for (const Phase& phase : measured.phases) {
            Note(start + ": " + phase.name, Measure(log, phase).longestMs, "longest frame");
        }
        for (const auto& [moment, milliseconds] : measured.moments) {
            Note(start + ": " + moment, milliseconds, "time");
        }
        Note(start + ": SIGTERM -> exit", Measure(log, measured.ending).seconds * 1000, "time");
    }

    void Print() const {
        fmt::print("\nover all runs, lowest-highest\n");
        for (const Row& row : m_rows) {
            const auto [low, high] = std::ranges::minmax(row.milliseconds);
            fmt::print("  {:<62} {:<14} {:>6.0f}-{:.0f} ms\n", row.name, row.what, low, high);
        }
    }

private:
    struct Row {
        std::string name;
        std::string what;
        std::vector<double> milliseconds;
    };

    void Note(const std::string& name, double milliseconds, const std::string& what) {
        auto row = std::ranges::find(m_rows, name, &Row::name);
        if (row == m_rows.end()) {
            row = m_rows.insert(m_rows.end(), {name, what, {}});
        }
        row->milliseconds.push_back(milliseconds);
    }

    std::vector<Row> m_rows;
};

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
            return error == std::errc() && end == text.data() + text.size() && value >= 0;
        };
        if (option == "--game" && next + 1 != arguments.end()) {
            options.game = *++next;
        } else if (option == "--fsync-ms") {
            if (!number(options.fsyncMs)) {
                return std::nullopt;
            }
        } else if (option == "--runs") {
            if (!number(options.runs) || options.runs < 1) {
                return std::nullopt;
            }
        } else if (option == "--first-start") {
            options.firstStartOnly = true;
        } else if (option == "--keep") {
            options.keep = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

fs::path MakeRoot() {
    std::string pattern = (fs::temp_directory_path() / "frames-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

void RunOnce(const Options& options, const Driver::Display& display, int run, Summary& summary) {
    const fs::path root = MakeRoot();
    Write(root / "content/Levels/001.json", kLevel1);
    Write(root / "content/Levels/002.json", kLevel2);
    fmt::print("\nrun {} of {}, every fsync {} ms longer, in {}\n", run + 1, options.runs, options.fsyncMs,
               root.string());
    std::fflush(stdout);
    Player player(options, display, root);
    const auto [first, firstLog] = player.FirstStart();
    PrintStart("first start", first, firstLog);
    summary.Add("first start", first, firstLog);
    std::fflush(stdout);
    if (!options.firstStartOnly) {
        const auto [later, laterLog] = player.LaterStart();
        PrintStart("later start", later, laterLog);
        summary.Add("later start", later, laterLog);
        std::fflush(stdout);
    }
    if (!options.keep) {
        fs::remove_all(root);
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
        Summary summary;
        for (int run = 0; run < options->runs; ++run) {
            RunOnce(*options, display, run, summary);
        }
        summary.Print();
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << "frames: " << exception.what() << '\n';
        return 1;
    }
}
