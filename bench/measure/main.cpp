/*
 * Runs two measurements in a row and prints their figures as it goes. An unattended session first
 * plays the levels and times every frame of play; the number of the level with the highest 99th
 * percentile is then handed to the windowed measurement, which times the start, the idle map, the
 * way to the board and 20 seconds of play. Both drive the game from outside, by polling UI paths
 * and the current level between frames and feeding pointer input. They reach it through the global
 * Host accessors and the resolved GameManager, so the sessions follow one another and never
 * overlap. A step that does not come about in time throws, and main turns that into exit code 1.
 */
#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "framework/core/dependency/Services.h"
#include "framework/devtools/Types.h"
#include "game/Types.h"
#include "game/core/GameManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "host/Clock.h"
#include "host/assets/TypeRegistry.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/World.h"
#include "host/sdl/Screenshot.h"
#include "host/sdl/Window.h"
#include "host/ui/Controls.h"
#include "multiplayer/lockstep/Types.h"
#include "multiplayer/matchmaking/Types.h"
#include "multiplayer/network/Types.h"
#include "multiplayer/pathfinding/Types.h"
#include "multiplayer/physics/Types.h"
#include "multiplayer/scene/MultiplayerInstaller.h"
#include "support/Numbers.h"
#include "tests/fixtures/host/UI.h"
#include "tests/fixtures/host_sdl/Screenshots.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <span>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Testing::IsReachable;
using Testing::TryFindUI;

constexpr char kUsage[] = R"(usage: measure [--levels N]

Measures the game as a player meets it, with its real content and a fresh save of its own, and prints the figures:
first N levels played unattended through the real scenes (200), without a window and as fast as they go, with the
resident memory every 20 levels and the time that update and draw list take in 99% of the frames of a level; then, in
a window, the start to a map that answers, the processor that the map at rest takes, Play to a board that answers,
and the frame rate while the busiest of those levels is played. The tutorials are left out, as they are for a player
who has seen them. The player takes the first match it finds; a level that it cannot win that way is given up, and
the map goes on with the next one. After the last level the progress goes back to the first, in a new session of
the same process.
)";

/// What leads out of a level that is not won, nearest first.
constexpr std::string_view kWaysOut[] = {"GiveUp", "PausePopup/Quit", "HUD/Pause"};

// Takes over the config of the same name and replaces only its container, with an empty array.
// Both sessions write it under that name before the Boot scene loads.
constexpr char kNoTutorials[] = R"({"$extends": "Config/TutorialListConfig", "_tutorialsContainer": {"array": []}})";

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// User and system time of the whole process, all threads together, so only the difference between
// two calls means anything, and it can grow faster than the wall clock.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the VmRSS line of Linux's procfs, which counts in kB: "VmRSS: 204800 kB" gives 200. The
// number parser skips the blanks before the digits and stops at the unit. Without such a line the
// result is 0.
long ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6)) / 1024;
        }
    }
    return 0;
}

bool Reachable(std::string_view path) {
    const Host::SceneObject* object = TryFindUI(path);
    return object != nullptr && IsReachable(*object);
}

// Null while the manager, its level manager or the level itself does not exist, as on the map or
// during loading. The caller does not own the level, so ask again after frames that may have
// changed it.
Vesk::Level* CurrentLevel() {
    const auto game = Orvane::Dependency::Services::Resolve<M3Core::GameManager>();
    return game && game->LevelManager ? game->LevelManager->CurrentLevel().get() : nullptr;
}

// True only when a move would be taken now: the pause button can be reached, a board exists and is
// idle, and the level listens to input. The null checks come before the calls that need them, so
// this can be polled at any moment, loading included.
bool BoardAnswers() {
    const Vesk::Level* level = CurrentLevel();
    return Reachable("HUD/Pause") && level != nullptr && level->CurrentBoard() != nullptr &&
           level->CurrentBoard()->IsIdling() && level->ListenToInput();
}

void RegisterTypes(Host::TypeRegistry& types) {
    M3Core::RegisterTypes(types);
    Orvane::RegisterDevToolTypes(types);
    Orvane::Physics::RegisterPhysicsTypes(types);
    Orvane::Pathfinding::RegisterPathfindingTypes(types);
    Orvane::Network::RegisterNetworkTypes(types);
    Orvane::Matchmaking::RegisterMatchmakingTypes(types);
    Orvane::Lockstep::RegisterLockstepTypes(types);
    Orvane::Multiplayer::RegisterMultiplayerSceneTypes(types);
}

/// The game in a real window, paced as it is when played.
class WindowedGame {
public:
    WindowedGame(const fs::path& content, const fs::path& data) : m_runtime(Options(content, data)) {
        m_window.Connect();
        RegisterTypes(Host::GetTypes());
        Host::GetWorld().LoadScene("Boot");
    }
    // Quits while the window and the overlay folder still exist, since the members are destroyed
    // only after this body.
    ~WindowedGame() { m_runtime.Quit(); }

    /// Runs frames until the condition holds; false when it does not within the time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. A closed window ends the wait with false as well, just like running out of time.
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (Clock::now() > end || !Frame()) {
                return false;
            }
        }
        return true;
    }

    // The condition never holds, so only the time or a closed window ends the loop, and the false
    // that follows is no failure.
    void RunFor(double seconds) {
        static_cast<void>(RunUntil([] { return false; }, seconds));
    }

    void Tap(std::string_view path) {
        if (!RunUntil([path] { return Reachable(path); })) {
            throw std::runtime_error("never showed: " + std::string(path));
        }
        Host::Input& input = Host::GetInput();
        // The object is looked up again rather than kept from the wait. It cannot be null here,
        // because no frame has run since the path was found reachable.
        input.MovePointer(Testing::ScreenPointOf(*TryFindUI(path)));
        input.SetKey(Host::Key::MouseLeft, true);
        // Press and release each get a frame of their own; set within a single frame, the press
        // would be overwritten before the game could see it.
        Frame();
        input.SetKey(Host::Key::MouseLeft, false);
        Frame();
    }

    /// Makes the first move that the board offers, with the pointer, whenever the board takes one, for that long. Gives
    /// the frames a second, and the time within which 99% of the frames follow the one before.
    std::pair<double, double> PlayFor(double seconds) {
        std::vector<double> periods;
        auto last = Clock::now();
        const auto end = last + std::chrono::duration<double>(seconds);
        const auto frame = [&] {
            Frame();
            const auto now = Clock::now();
            // Each period runs from the end of one frame to the end of the next, so it also holds
            // what happens in between, such as the search for a match, and not just the frame
            // call.
            periods.push_back(1000 * Seconds(now - std::exchange(last, now)));
        };
        while (Clock::now() < end) {
            Vesk::Level* level = CurrentLevel();
            // Empty both when the board does not answer and when it offers no match; either way
            // one frame passes and the question is put again.
            const auto match = level != nullptr && BoardAnswers() ? level->GetAvailableMatch() : std::nullopt;
            if (!match) {
                frame();
                continue;
            }
            const auto pointOf = [level](const Vesk::ISlot* slot) {
                return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(level->GetSlotPosition(slot->Coords())));
            };
            const Host::Vector2 from = pointOf(match->Origin);
            // A match without a direction is a tap: both ends are the same point, the steps below
            // leave the pointer where it is, and no neighbor is looked up.
            const Host::Vector2 to = match->Direction == Vesk::Direction::None
                                         ? from
                                         : pointOf(match->Origin->GetNeighbor(match->Direction));
            Host::Input& input = Host::GetInput();
            input.MovePointer(from);
            input.SetKey(Host::Key::MouseLeft, true);
            // The first frame sees the press at the start point. The pointer then moves on by a
            // quarter after each frame, to 0.25, 0.5, 0.75 and 1 of the way, so the last frame
            // sees the release at the end point.
            for (int step = 1; step <= 4; ++step) {
                frame();
                input.MovePointer(Host::Lerp(from, to, static_cast<float>(step) / 4));
            }
            input.SetKey(Host::Key::MouseLeft, false);
            frame();
        }
        // With 1200 periods the index is 0.99 * 1199 = 1187.01, cut to 1187. Only that element has
        // to be in its sorted place, which nth_element does without a full sort. The list holds at
        // least one period as long as the time asked for is positive, as each pass of the loop
        // runs a frame.
        const auto at = periods.begin() + static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(periods.size() - 1));
        std::ranges::nth_element(periods, at);
        return {static_cast<double>(periods.size()) / seconds, *at};
    }

    /// The time that frames spent at work, rather than waiting for the next one.
    [[nodiscard]] double WorkSeconds() const { return m_work; }

private:
    Host::RuntimeOptions Options(const fs::path& content, const fs::path& data) const {
        m_overlay.Write("Config/TutorialListConfig.json", kNoTutorials);
        return {{content, m_overlay.Path()}, data, m_window.Glyphs(), m_window.Speakers()};
    }

    // Runs one frame and adds its overrun to the work time. At a target of 60 frames a second, a
    // frame of 25 ms adds about 8.3 ms, and one that keeps within 16.7 ms adds nothing, as the
    // difference is clamped at zero.
    bool Frame() {
        const auto start = Clock::now();
        const bool open = m_window.RunFrame(m_runtime);
        // What the frame spent beyond the pacing of the frame rate.
        m_work += std::max(0.0, Seconds(Clock::now() - start) - 1.0 / Host::GetClock().TargetFrameRate());
        return open;
    }

    // The order of these members matters: the runtime is built from Options, which writes to the
    // overlay and asks the window for glyphs and speakers, so both must be declared before it.
    Host::Sdl::Window m_window{"Orchard Tales"};
    Testing::TemporaryFolder m_overlay;
    Host::Runtime m_runtime;
    double m_work = 0;
};

/// The level is the one that is played in the window.
void MeasureWindow(const fs::path& content, const fs::path& data, int level) {
    {
        // The first start asks for the player's age; the measured one starts from the save that it leaves, with the
        // levels before the one to play won.
        WindowedGame game(content, data);
        game.Tap("AgeSlider");
        game.Tap("Accept");
        if (!game.RunUntil([] { return Reachable("LevelButtonCurrent"); })) {
            throw std::runtime_error("the first start never reached the map");
        }
        // The level comes as a number counted from 1, the index counts from 0: level 37 is set as
        // 36.
        Orvane::Dependency::Services::Resolve<M3Core::GameManager>()->LevelManager->SetLastLevelIndex(level - 1);
    }
    const auto start = Clock::now();
    WindowedGame game(content, data);
    if (!game.RunUntil([] { return Reachable("LevelButtonCurrent"); })) {
        throw std::runtime_error("the map never answered");
    }
    fmt::print("start to map               {:.2f} s  (from opening the window, with a save)\n",
               Seconds(Clock::now() - start));

    game.RunFor(2);
    const auto still = Clock::now();
    const double processor = ProcessorSeconds();
    game.RunFor(10);
    // Processor seconds over wall seconds: 1.5 s of work in 10 s prints 15%. Several busy threads
    // can take it above 100%.
    fmt::print("map at rest                {:.0f}% of a core  (over 10 s), {} MB resident\n",
               100 * (ProcessorSeconds() - processor) / Seconds(Clock::now() - still), ResidentMegabytes());

    game.Tap("LevelButtonCurrent");
    game.Tap("PlayButton");
    const auto play = Clock::now();
    const double work = game.WorkSeconds();
    // The loading screen splits the way: the popup closing and the wipe before it, the level's own start after it.
    std::optional<Clock::time_point> shown, hidden;
    // The condition also serves as an observer. It is asked once before each frame, so the moments
    // at which the loading screen appears and goes are exact to about a frame, and each is
    // recorded once.
    const bool answered = game.RunUntil([&] {
        const bool loading = TryFindUI("LoadingHintsScreen") != nullptr;
        if (loading && !shown) {
            shown = Clock::now();
        } else if (!loading && shown && !hidden) {
            hidden = Clock::now();
        }
        return BoardAnswers();
    });
    // A recorded end implies a recorded beginning, so this check covers both optionals that are
    // read below.
    if (!answered || !hidden) {
        throw std::runtime_error("the board never answered after a loading screen");
    }
    const auto end = Clock::now();
    fmt::print("map to board               {:.2f} s  (Play to a board that takes a move: {:.2f} s to the loading "
               "screen, {:.2f} s on it, {:.2f} s for the level's start; frames overran their 1/60 s by {:.2f} s in "
               "all)\n",
               Seconds(end - play), Seconds(*shown - play), Seconds(*hidden - *shown), Seconds(end - *hidden),
               game.WorkSeconds() - work);

    const auto [rate, period] = game.PlayFor(20);
    fmt::print(
        "level {:<2} in play           {:.1f} frames a second, 99% of frames within {:.1f} ms of the last  (20 s, "
        "drawn), {} MB resident\n",
        level, rate, period, ResidentMegabytes());
}

/// Plays levels unattended, as the whole-game test does, without a window and as fast as the machine goes.
class Marathon : public Testing::HostSession {
public:
    Marathon() : HostSession({"content"}, true, Testing::RealGlyphs()) {
        WriteContent("Config/TutorialListConfig", kNoTutorials);
        Prepare();
        SetFrameTime(1.0f / 30);
    }

    /// Gives the busiest level.
    int Run(int levels) {
        const auto start = Clock::now();
        Host::GetWorld().LoadScene("Boot");
        Press("AgeSlider");
        Press("Accept");
        std::vector<std::pair<double, int>> worst;
        for (int level = 0; level < levels; ++level) {
            if (m_startOver) {
                // Every level is won: the progress goes back to the first, and the game starts again in the same
                // process, as a player's next session would.
                m_startOver = false;
                // The progress has to be reset before the restart, while the manager of the old
                // session is still there. Types and screen size are then set again before Boot is
                // loaded into the new one.
                Game().LevelManager->SetLastLevelIndex(0);
                GetRuntime().SetPaused(true);
                Restart();
                Prepare();
                Host::GetWorld().LoadScene("Boot");
            }
            // The popup with the play button may already be open after the level before; the map's
            // button is pressed only when it is not.
            if (!Reachable("PlayButton")) {
                Press("LevelButtonCurrent");
            }
            try {
                // Read before the level is played, because playing moves the index on and the time
                // would be booked under the wrong level.
                const int number = Game().LevelManager->CurrentLevelIndex + 1;
                worst.emplace_back(WinLevel(), number);
            } catch (const std::runtime_error& error) {
                throw std::runtime_error(
                    fmt::format("level {}: {}", Game().LevelManager->CurrentLevelIndex + 1, error.what()));
            }
            if ((level + 1) % 20 == 0) {
                fmt::print("after {:3} levels           {} MB resident\n", level + 1, ResidentMegabytes());
                // Without the flush, the progress lines would stay in the buffer when the output
                // goes to a pipe or a file.
                std::fflush(stdout);
            }
        }
        // Pairs compare by time first and by level number second, so of two levels with equal
        // times the higher number is taken.
        const auto busiest = std::ranges::max_element(worst);
        fmt::print("update and draw list       99% of frames within {:.2f} ms in the busiest level ({}), {:.2f} ms "
                   "over all\n",
                   busiest->first, busiest->second, OverallPercentile(0.99));
        fmt::print("                           ({} levels, {} of them given up, {} frames of play in {:.0f} s)\n",
                   levels, m_givenUp, m_frameCount, Seconds(Clock::now() - start));
        return busiest->second;
    }

private:
    static void Prepare() {
        RegisterTypes(Host::GetTypes());
        Host::GetScreen() = {.width = 540, .height = 960};
    }

    // Resolved on each call and not kept, so that it gives the manager of the present session
    // after a restart.
    static M3Core::GameManager& Game() { return *Orvane::Dependency::Services::Resolve<M3Core::GameManager>(); }

    // Takes the values as a copy, since nth_element reorders them. For 200 values and a share of
    // 0.99 the index is 197.01, cut to 197, which is the 198th smallest.
    static double Percentile(std::vector<double> values, double share) {
        if (values.empty()) {
            return 0;
        }
        const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
        std::ranges::nth_element(values, at);
        return *at;
    }

    /// Frames of a level, timed. One in a while is painted with the software renderer, outside the time, so that the
    /// pictures that it keeps count in the memory.
    void PlayFrames(int count, std::vector<double>& times) {
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            RunFrames();
            times.push_back(1000 * Seconds(Clock::now() - start));
            // The count carries over from call to call and from level to level, so short calls of
            // one frame also add up to a painting every 120 frames.
            if (++m_unpainted == kPaintEvery) {
                m_unpainted = 0;
                Paint();
            }
        }
    }

    void Paint() {
        const Host::DrawList& frame = GetRuntime().LastDrawList();
        if (!m_canvas) {
            m_canvas.emplace(frame);
        } else {
            // One rectangle as large as the screen makes the existing canvas repaint everything,
            // instead of building a new one for each picture.
            const Host::Rect whole{0, 0, frame.ScreenSize().x, frame.ScreenSize().y};
            m_canvas->Repaint(frame, std::span(&whole, 1));
        }
    }

    void Press(std::string_view path) {
        if (!RunUntil([path] { return Reachable(path); }, 1800)) {
            throw std::runtime_error("never showed: " + std::string(path));
        }
        RunSeconds(0.4f);
        Testing::ClickUI(*this, path);
    }

    /// From the popup before a level to the map after the win popup; the 99th percentile of its frames, in ms.
    double WinLevel() {
        Press("PlayButton");
        if (!RunUntil(BoardAnswers, 1800)) {
            throw std::runtime_error("the board never answered");
        }
        // As many moves as the loop below has passes. MakeMove plays at most one in a pass, so the
        // loop, not the level's usual allowance, sets the limit.
        CurrentLevel()->SetRemainingMoves(300);
        std::vector<double> times;
        for (int move = 0; move < 300 && TryFindUI("WinPopup") == nullptr && !Reachable("FinalLevelPopup"); ++move) {
            if (Reachable("HUD/Pause") && Testing::FindUI<Host::Button>("HUD/Pause").interactable) {
                MakeMove(times);
            } else {
                // Passes without a move count towards the 300 too, so a level that stops offering
                // moves still comes to an end.
                PlayFrames(15, times);
            }
        }
        for (const double time : times) {
            // A frame of 8.337 ms falls into bucket 833. Anything of 100 ms or more goes into the
            // last bucket, so the index stays in range and the buckets add up to the frame count,
            // on which OverallPercentile relies.
            ++m_histogram[std::min(static_cast<std::size_t>(time / kBucket), m_histogram.size() - 1)];
        }
        m_frameCount += static_cast<long>(times.size());
        // Neither the frames nor the harness's log may grow with the levels, or they would count as the game's.
        static_cast<void>(TakeWarnings());
        static_cast<void>(TakeErrors());
        if (RunUntil([] { return TryFindUI("WinPopup") != nullptr; }, 6000)) {
            Press("WinPopup/Frame");
        } else {
            // Some blockers outgrow a player who only takes the first match: leave as a player would, to a map that
            // goes on with the next level, and take back the life that it cost, or the lives would run out.
            ++m_givenUp;
            Game().LevelManager->SetLastLevelIndex(Game().LevelManager->CurrentLevelIndex + 1);
            GiveUp();
            Game().LivesManager->RecoverAllLives({"Measure", "GiveUp", ""});
        }
        // Neither button showing up within the limit is taken to mean that no level is left. Run
        // acts on the flag at its next pass, if there is one.
        m_startOver = !RunUntil([] { return Reachable("PlayButton") || Reachable("LevelButtonCurrent"); }, 1800);
        return Percentile(times, 0.99);
    }

    // Waits for the board, plays the first match and lets the board settle, with every frame that
    // it runs itself added to the times. Both waits are capped at 1800 frames, so a board that
    // never comes to rest cannot hang the run. The level must exist, which WinLevel has made sure
    // of by waiting for the board.
    void MakeMove(std::vector<double>& times) {
        Vesk::Level& level = *CurrentLevel();
        for (int frame = 0; frame < 1800 && !(level.CurrentBoard()->IsIdling() && level.ListenToInput()); ++frame) {
            PlayFrames(1, times);
        }
        const auto match = level.GetAvailableMatch();
        if (!match) {
            PlayFrames(15, times);
            return;
        }
        const auto pointOf = [&level](const Vesk::ISlot* slot) {
            return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(level.GetSlotPosition(slot->Coords())));
        };
        if (match->Direction == Vesk::Direction::None) {
            Click(pointOf(match->Origin));
        } else {
            Drag(pointOf(match->Origin), pointOf(match->Origin->GetNeighbor(match->Direction)));
        }
        // These frames run before the board is asked whether it is idle, as it may still report
        // idle right after the input and the wait would end before the move has begun.
        PlayFrames(30, times);
        for (int frame = 0; frame < 1800 && !level.CurrentBoard()->IsIdling(); ++frame) {
            PlayFrames(1, times);
        }
    }

    void GiveUp() {
        for (int attempt = 0; attempt < 20 && !Reachable("SettingsButton"); ++attempt) {
            // Takes the first reachable entry, so the order of the list decides: while a
            // confirmation is open, its button wins over the pause button behind it. From a
            // running level the clicks go from pause to quit to giving up, one per attempt.
            const auto* button = std::ranges::find_if(kWaysOut, Reachable);
            if (button != std::end(kWaysOut)) {
                Testing::ClickUI(*this, *button);
            } else {
                // With no known button in reach, Escape is held for one frame. The frames run
                // below are the first to see it released.
                Host::GetInput().SetKey(Host::Key::Escape, true);
                RunFrames();
                Host::GetInput().SetKey(Host::Key::Escape, false);
            }
            RunSeconds(1.5f);
        }
        if (!Reachable("SettingsButton")) {
            Testing::SaveScreenshot(GetRuntime(), "stuck");
            throw std::runtime_error("cannot leave the level");
        }
    }

    // Walks up the buckets until the running count reaches the share: for 1000 frames and 0.99,
    // the bucket that holds the 990th. It gives that bucket's upper edge, so bucket 833 reads 8.34
    // ms, and frames beyond the range read as 100 ms.
    [[nodiscard]] double OverallPercentile(double share) const {
        long seen = 0;
        for (std::size_t bucket = 0; bucket < m_histogram.size(); ++bucket) {
            seen += m_histogram[bucket];
            if (static_cast<double>(seen) >= share * static_cast<double>(m_frameCount)) {
                return static_cast<double>(bucket + 1) * kBucket;
            }
        }
        return 0;
    }

    /// The frames of every level, counted in steps of 10 microseconds, up to 100 ms.
    static constexpr double kBucket = 0.01;
    // Fixed at 10,000 counters, which is 100 ms in steps of 0.01 ms, so its memory stays the same
    // however many levels are played.
    std::vector<long> m_histogram = std::vector<long>(10'000);
    static constexpr int kPaintEvery = 120;
    int m_unpainted = 0;
    std::optional<Host::Sdl::Screenshot> m_canvas;
    long m_frameCount = 0;
    int m_givenUp = 0;
    bool m_startOver = false;
};

} // namespace

int main(int argc, char** argv) {
    const auto arguments = std::span(argv, argc).subspan(1);
    int levels = 200;
    if (arguments.size() == 2 && std::string_view(arguments[0]) == "--levels") {
        // Text that does not parse becomes 0 and so fails the check for at least one level below,
        // which prints the usage and returns 2.
        levels = Support::Parse<int>(arguments[1]).value_or(0);
    }
    if ((!arguments.empty() && arguments.size() != 2) || levels < 1) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // The session is a temporary and is destroyed at the end of this statement, before the
        // window opens. Its memory and its runtime therefore do not run alongside the windowed
        // game.
        const int busiest = Marathon().Run(levels);
        // Declared outside MeasureWindow because both of its games use this folder: the second one
        // starts from the save that the first leaves there.
        const Testing::TemporaryFolder data;
        MeasureWindow(fs::path(MATCH3_SOURCE_DIR) / "content", data.Path(), busiest);
        return 0;
    } catch (const std::exception& exception) {
        std::cerr << "measure: " << exception.what() << '\n';
        return 1;
    }
}
