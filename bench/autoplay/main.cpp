/*
 * Plays levels in bulk from the command line and turns the results into lines of JSON and an exit
 * code. ParseOptions fills an Options, Run picks the levels, and PlayLevel plays each of them with
 * its own Session over a range of seeds. A Tally sums the outcomes and prints one line to standard
 * output, while progress and problems go to standard error, so the output stays readable by other
 * programs. A failure in one game does not stop the others, but an exception ends the whole run.
 */
#include "bench/autoplay/Session.h"
#include "host/assets/Json.h"
#include "host/assets/Resources.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <span>

namespace Autoplay {

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] = R"(usage: autoplay [--level PATH | --all] [--games N] [--seed S] [--fps F] [--content DIR]...

Plays levels and prints a line of JSON for each. Fails on a stall, a logged error or a broken invariant.

  --level PATH   such as Levels/007; may be repeated
  --all          every level of the uppermost content folder that has levels (the default)
  --games N      for each level (10)
  --seed S       of the first game; the others count up from it (1)
  --fps F        frames a second (60)
  --content DIR  stacks a content folder on the game's own
  --draw         also builds draw lists, and prints the time within which 99% of the frames are done
  --record DIR   saves each game there
)";

struct Options {
    // Empty stands for all levels.
    std::vector<std::string> levels;
    std::vector<fs::path> contentFolders;
    std::optional<fs::path> recordFolder;
    int games = 10;
    int seed = 1;
    int fps = 60;
    bool draws = false;
    bool help = false;
};

// Reads from left to right, so a later option overrides an earlier one. `--level A --all` plays
// everything, while `--all --level A` plays only A.
Options ParseOptions(std::span<char*> arguments) {
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string option = arguments[index];
        const auto text = [&]() -> std::string {
            // Moves the shared index on to the value, so the loop does not read it again as an
            // option. Whatever follows is taken as the value, even if it begins with dashes.
            return ++index < arguments.size() ? arguments[index]
                                              : throw Support::ArgumentException(option + " needs a value");
        };
        const auto number = [&](int least) {
            // Keeps the sum of seed and games at 2,000,000,000 or less, which still fits the int
            // that PlayLevel counts with.
            constexpr int kMost = 1'000'000'000;
            // Text that is not a number becomes -1, which is below every `least` used here, so it
            // fails the same check as a number out of range.
            const int value = Support::Parse<int>(text()).value_or(-1);
            if (value < least || value > kMost) {
                throw Support::ArgumentException(fmt::format("{} needs a number from {} to {}", option, least, kMost));
            }
            return value;
        };
        if (option == "--level") {
            options.levels.push_back(text());
        } else if (option == "--all") {
            options.levels.clear();
        } else if (option == "--games") {
            options.games = number(1);
        } else if (option == "--seed") {
            options.seed = number(0);
        } else if (option == "--fps") {
            options.fps = number(1);
        } else if (option == "--content") {
            // Throws when the folder does not exist, so a mistyped path ends the run before a game
            // starts.
            options.contentFolders.push_back(fs::canonical(text()));
        } else if (option == "--record") {
            options.recordFolder = text();
        } else if (option == "--draw") {
            options.draws = true;
        } else if (option == "--help") {
            options.help = true;
        } else {
            throw Support::ArgumentException("unknown option " + option + "; try --help");
        }
    }
    return options;
}

/// A variant's levels stand in for all of those below it, which were made for other rules.
std::vector<std::string> AllLevels(const Options& options) {
    fs::path uppermost = "content";
    for (const fs::path& folder : options.contentFolders) {
        // The last folder that has levels wins. With `--content a --content b` where only `a`
        // holds a Levels folder, the result is `a`; with none, it stays the base content.
        uppermost = fs::is_directory(folder / "Levels") ? folder : uppermost;
    }
    // This session lives only until the function returns. It has to be gone before PlayLevel makes
    // its own, as two cannot exist together.
    const Testing::HostSession host({uppermost});
    return Host::GetResources().List("Levels");
}

/// The sums over the games of one level.
struct Tally {
    // Every stall also sets a problem, so it is counted in `failures` too. That count is not
    // printed; it decides the result of PlayLevel.
    int games = 0, wins = 0, stalls = 0, failures = 0;
    std::int64_t moves = 0, frames = 0;
    Digest digest;
    std::vector<double> frameSeconds;

    void Add(const Outcome& outcome) {
        ++games;
        wins += outcome.won ? 1 : 0;
        stalls += outcome.stalled ? 1 : 0;
        failures += outcome.problem.empty() ? 0 : 1;
        moves += std::ssize(outcome.game.moves);
        frames += outcome.frames;
        digest.Add(outcome.game.digest);
    }

    void Print(const std::string& level, double seconds) {
        fmt::print(R"({{"level": {}, "games": {}, "wins": {}, "moves": {}, "frames": {}, "stalls": {}, )"
                   R"("seconds": {:.3f}, "digest": "{}")",
                   Host::Json(level).ToString(), games, wins, moves, frames, stalls, seconds, digest.ToString());
        // Filled only when drawing is on, so the field is missing from the line otherwise.
        if (!frameSeconds.empty()) {
            // The position is always inside the list: 200 frames give 198 and a single frame gives
            // 0. nth_element puts the right value there without a full sort, but leaves the list
            // reordered.
            const auto percentile = frameSeconds.begin() + std::ssize(frameSeconds) * 99 / 100;
            std::ranges::nth_element(frameSeconds, percentile);
            fmt::print(R"(, "frameMs99": {:.3f})", *percentile * 1000);
        }
        fmt::print("}}\n");
        // Sends each line out as soon as its level is done, even when the output is a pipe and
        // would otherwise be buffered.
        std::fflush(stdout);
    }
};

/// Replaces the line that was shown before.
void ShowProgress(std::string_view text) {
    // The control codes go to the start of the line and erase it, which would only litter a file,
    // so nothing is shown unless standard error is a terminal. An empty text just clears the line.
    if (isatty(STDERR_FILENO) != 0) {
        fmt::print(stderr, "\r\033[K{}", text);
    }
}

// Prints the options that play this one game again. Content folders are not among them and have to
// be added by hand.
void ReportProblem(const Outcome& outcome) {
    if (!outcome.problem.empty()) {
        ShowProgress("");
        fmt::print(stderr, "--level {} --seed {} --fps {} --games 1: {}\n", outcome.game.level, outcome.game.seed,
                   outcome.game.fps, outcome.problem);
    }
}

bool PlayLevel(const std::string& level, const Options& options) {
    // One session plays all seeds of the level, which lets Start notice a board left over from the
    // game before.
    Session session(options.contentFolders, options.draws);
    Tally tally;
    // Declared after the tally that its handler writes to, so it is destroyed first and the
    // handler never outlives the list.
    Support::Subscription timing;
    if (options.draws) {
        timing = session.FrameEnded.Subscribe([&](double seconds) { tally.frameSeconds.push_back(seconds); });
    }

    const auto start = std::chrono::steady_clock::now();
    for (int seed = options.seed; seed < options.seed + options.games; ++seed) {
        ShowProgress(fmt::format("{}: game {} of {}", level, tally.games + 1, options.games));
        const Outcome outcome = session.Play(level, seed, options.fps);
        tally.Add(outcome);
        ReportProblem(outcome);
        if (options.recordFolder) {
            fs::create_directories(*options.recordFolder);
            // Level Levels/007 with seed 3 is saved as 007_3.game.
            outcome.game.Save(*options.recordFolder / fmt::format("{}_{}.game", fs::path(level).stem().string(), seed));
        }
    }
    ShowProgress("");
    tally.Print(level, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return tally.failures == 0;
}

bool Run(const Options& options) {
    if (options.help) {
        fmt::print("{}", kUsage);
        return true;
    }
    bool passed = true;
    for (const std::string& level : options.levels.empty() ? AllLevels(options) : options.levels) {
        // `&=` always evaluates the call, so the remaining levels are played after one has failed.
        passed &= PlayLevel(level, options);
    }
    return passed;
}

} // namespace

} // namespace Autoplay

int main(int argc, char** argv) {
    try {
        // The first argument is the program's own name and is skipped. The exit code is 0 only if
        // no game had a problem.
        return Autoplay::Run(Autoplay::ParseOptions(std::span(argv, argc).subspan(1))) ? 0 : 1;
    } catch (const std::exception& exception) {
        fmt::print(stderr, "autoplay: {}\n", exception.what());
        return 1;
    }
}
