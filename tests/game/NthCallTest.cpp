#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/CoinsManager.h"
#include "host/Console.h"
#include "host/Runtime.h"
#include "host/platform/EndingSignals.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "support/Text.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

namespace Testing {
namespace {

namespace fs = std::filesystem;

/// What the player's game does while one call of its file layer fails.
enum class Scenario {
    /// A start on an empty data folder, and its ending.
    FirstStart,
    /// A start that finds the player document cut short, its copy whole and holding a member more, and beside it a
    /// whole document one save older that an earlier build set aside; then a save and the ending.
    DamagedFileWholeCopy,
    /// A start that finds neither the document nor its copy whole, and brings back what an earlier build set aside.
    SetAsideBroughtBack,
    /// A start, a change to the player and its save.
    Save,
    /// A level played and won, its calls failing once the player is loaded.
    LevelEnd,
    /// A change, and the ending that SIGTERM asks for, its calls failing once the player is loaded.
    EndingBySigterm,
};

/// How the nth call fails: with an error, as a read that stops short, or as a disk that fails from then on.
struct Kind {
    std::string_view name;
    int error;
    bool from = false;
    /// The one call that counts; any when empty.
    std::string_view only = {};
    /// How many calls fail from the nth on: two for a pair of failures.
    int times = 1;
};

struct Row {
    Scenario scenario;
    Kind kind;
};

constexpr std::string_view kScenarioNames[] = {"FirstStart", "DamagedFileWholeCopy", "SetAsideBroughtBack", "Save",
                                               "LevelEnd",   "EndingBySigterm"};

constexpr Kind kKinds[] = {
    {"EIO", EIO},
    {"EACCES", EACCES},
    {"EMFILE", EMFILE},
    {"ENOMEM", ENOMEM},
    {"ShortRead", NthCallFails::kShortRead},
    // Every sync from then on fails, as on a disk that goes bad under the game.
    {"EveryFsyncFromThenOn", EIO, true, "fsync"},
    // The nth call and the one after it, as a read or a save that fails once more when it is tried again.
    {"EIOAndTheNext", EIO, false, {}, 2},
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int scenario = 0; scenario <= static_cast<int>(Scenario::EndingBySigterm); ++scenario) {
        for (const Kind& kind : kKinds) {
            rows.push_back({static_cast<Scenario>(scenario), kind});
        }
    }
    return rows;
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
    return std::string(kScenarioNames[static_cast<int>(info.param.scenario)]) + "_" + std::string(info.param.kind.name);
}

/// How a run of the scenario with the fault ended. A start that cannot go on ends with status 1, as the game's does;
/// an exception that escapes once the runtime is up is no such end, since the game logs it and plays on.
enum : int { kFinishedUnhit = 0, kEndedAtARead = 1, kFinishedHit = 2, kThrew = 3 };

/// What a process of the table is there for.
enum class Role {
    /// The test, which makes the others one at a time and judges what they leave.
    Test,
    /// The scenario with the nth call failing.
    FaultedRun,
    /// A plain start on what a faulted run left, which says what player it found.
    PlainStart,
};

/// What a child writes to the test before it ends, read once it has ended.
std::string ReadUntilClosed(int handle) {
    std::string text;
    std::array<char, 512> buffer{};
    for (;;) {
        const ssize_t count = ::read(handle, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

void Say(int handle, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(handle, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

class NthCallTest : public GameTest, public testing::WithParamInterface<Row> {
protected:
    static constexpr int kLevel = 12;
    static constexpr int kCoins = 777;

    static int Coins() { return Game().CoinsManager->CoinsAmount(); }
    static int Level() { return Game().PlayerModel->Level; }

    /// Every file in the data folder and below it, by name, with its bytes.
    [[nodiscard]] std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Root())) {
            if (entry.is_regular_file()) {
                files[entry.path().lexically_relative(Root()).string()] = Support::ReadFile(entry.path()).value_or("");
            }
        }
        return files;
    }

    /// All that a start can find in the data folder: each name below it with its kind and mode, the bytes of each
    /// file, and the order of the files' times, by which the newest of several set-aside files is chosen. A write cut
    /// short is known by its kind of name alone, which a start reads nothing of. Two runs that leave the same state
    /// leave the same player for a plain start.
    [[nodiscard]] std::string FolderState() const {
        std::vector<std::string> entries;
        std::vector<std::pair<fs::file_time_type, std::string>> times;
        for (const auto& entry : fs::recursive_directory_iterator(Root())) {
            const fs::path path = entry.path();
            fs::path name = path.lexically_relative(Root());
            if (Support::IsUnfinishedWrite(name)) {
                name.replace_filename(".writing-");
            }
            struct stat status{};
            if (lstat(path.c_str(), &status) != 0) {
                continue;
            }
            std::string described = name.string() + " " + std::to_string(status.st_mode) + "\n";
            if (S_ISREG(status.st_mode)) {
                const std::string bytes = Support::ReadFile(path).value_or("");
                described += std::to_string(bytes.size()) + "\n" + bytes + "\n";
                times.emplace_back(fs::last_write_time(path), name.string());
            }
            entries.push_back(std::move(described));
        }
        std::ranges::sort(entries);
        std::ranges::sort(times);
        std::string state;
        for (const std::string& entry : entries) {
            state += entry;
        }
        for (const auto& [time, name] : times) {
            state += name + "\n";
        }
        return state;
    }

    /// The folder that holds all of the player's files.
    [[nodiscard]] fs::path Root() const { return DataFolder(); }

    /// The names of the files that the scenario starts with damaged.
    [[nodiscard]] std::set<std::string> Damaged() const {
        const fs::path model = m_model.lexically_relative(Root());
        switch (GetParam().scenario) {
        case Scenario::DamagedFileWholeCopy: return {model.string()};
        case Scenario::SetAsideBroughtBack: return {model.string(), Host::LastGoodCopyOf(model).string()};
        default: return {};
        }
    }

    /// Makes the player at level 12 with 777 coins, and keeps the folder as the scenario starts from.
    void Prepare(const fs::path& kept) {
        const Scenario scenario = GetParam().scenario;
        if (scenario != Scenario::FirstStart) {
            LoadPlayer();
            m_model = GameData::GameDataLoader::ModelFilePath();
            // The copy is left one save older, as by a kill between the writes of the file and its copy.
            Game().PlayerModel->Level = kLevel - 1;
            Game().CoinsManager->AddCoins(kCoins - 277 - Coins(), {});
            (void)Game().GameDataLoader->OnAutoSync();
            SettleSaves();
            m_older = Support::ReadFile(Host::LastGoodCopyOf(m_model)).value();
            Game().PlayerModel->Level = kLevel;
            Game().CoinsManager->AddCoins(kCoins - Coins(), {});
            (void)Game().GameDataLoader->OnAutoSync();
            SettleSaves();
        }
        RestartGame([&] { Damage(kept); });
        (void)TakeWarnings();
    }

    void Damage(const fs::path& kept) {
        const Scenario scenario = GetParam().scenario;
        const fs::path& model = m_model;
        const fs::path copy = Host::LastGoodCopyOf(model);
        if (scenario == Scenario::Save || AfterTheStart(scenario)) {
            Support::WriteFileAtomically(copy, m_older);
        }
        if (scenario == Scenario::DamagedFileWholeCopy || scenario == Scenario::SetAsideBroughtBack) {
            const std::string whole = Support::ReadFile(model).value();
            // Whole, and for a damaged file beside a whole copy one save older than that copy, as what a start brings
            // back only when neither of the pair is whole.
            Support::WriteFileAtomically(model.string() + ".unreadable",
                                         scenario == Scenario::DamagedFileWholeCopy ? m_older : whole);
            Support::WriteFileAtomically(model, whole.substr(0, whole.size() / 2));
            if (scenario == Scenario::DamagedFileWholeCopy) {
                // A member that the game does not write, which a save of the document lacks.
                const std::size_t brace = whole.find('{');
                Support::WriteFileAtomically(copy, std::string(whole).insert(brace + 1, R"("unknownMember":1,)"));
            } else {
                Support::WriteFileAtomically(copy, whole.substr(0, whole.size() / 3));
            }
        }
        fs::copy(DataFolder(), kept, fs::copy_options::recursive);
    }

    /// The player document, and what its copy held one save before.
    fs::path m_model;
    std::string m_older;

    /// The level and coins that the scenario saves when it goes as it should.
    [[nodiscard]] static std::pair<int, int> Newer(Scenario scenario) {
        switch (scenario) {
        case Scenario::LevelEnd: return {kLevel + 1, kCoins};
        case Scenario::EndingBySigterm: return {kLevel, kCoins + 1};
        default: return {kLevel + 1, kCoins + 1};
        }
    }

    /// Whether the fault is armed only once the player is loaded: a level's end and the ending fail their own calls,
    /// as the other scenarios fail those of a start.
    [[nodiscard]] static bool AfterTheStart(Scenario scenario) {
        return scenario == Scenario::LevelEnd || scenario == Scenario::EndingBySigterm;
    }

    /// The runtime's end, which waits for the ending's saves, and whether it told the player that one was lost.
    void EndTheRun() {
        GetRuntime().End();
        m_told = !Host::GetPlatform().failure.empty();
        EndRuntime();
    }
    bool m_told = false;

    /// What the child does; `arm` arms the fault, from the start or once the player is loaded, and `loaded` hears
    /// what the start found.
    void RunScenario(const std::function<void()>& arm, const std::function<void()>& loaded) {
        // As the game's frames run them: what escapes one is logged, and the game goes on with what it holds.
        Host::LogExceptions("installing the services", [] { Orvane::Dependency::Services::Instance()->Initialize(); });
        Host::LogExceptions("loading the player", [] { Game().LoadGameData(std::nullopt); });
        RunFrames();
        loaded();
        // A load that stopped half way leaves no player to play on with.
        if (!Game().PlayerModel || !Game().CoinsManager) {
            EndTheRun();
            return;
        }
        if (AfterTheStart(GetParam().scenario)) {
            arm();
        }
        switch (GetParam().scenario) {
        case Scenario::FirstStart:
        case Scenario::SetAsideBroughtBack: break;
        case Scenario::DamagedFileWholeCopy:
        case Scenario::Save:
            Game().PlayerModel->Level = kLevel + 1;
            Game().CoinsManager->AddCoins(1, {});
            (void)Game().GameDataLoader->OnAutoSync();
            SettleSaves();
            break;
        case Scenario::LevelEnd:
            Game().StartPlaying(Level(), "map");
            Game().FinishPlaying({M3Core::TrackStrings::kSuccess});
            SettleSaves();
            break;
        case Scenario::EndingBySigterm: {
            Game().CoinsManager->AddCoins(1, {});
            const Host::EndingSignals signals;
            std::raise(SIGTERM);
            // As the window's loop answers it: the ending, at a frame's end.
            if (Host::EndingSignals::Received() == SIGTERM) {
                GetRuntime().Quit();
            }
            break;
        }
        }
        EndTheRun();
    }
};

TEST_P(NthCallTest, EachCallOfTheFileLayerFailingInTurnLosesNothingWhole) {
    const Row& row = GetParam();
    const TemporaryFolder kept;
    Prepare(kept.Path() / "data");
    const std::map<std::string, std::string> before = Files();
    std::set<std::string> whole;
    for (const auto& [name, bytes] : before) {
        if (!Damaged().contains(name)) {
            whole.insert(bytes);
        }
    }

    // The test makes each run and each plain start in a process of its own, forked while no runtime is up: it starts
    // none itself, and each child starts from the same point, with the same seed.
    const pid_t test = getpid();
    Role role = Role::Test;
    int report = -1;
    std::optional<NthCallFails> fault;
    int n = 1;
    // What the runs found, for the row's summary.
    int endedAtARead = 0, unchanged = 0, plainStarts = 0, seenBefore = 0, lost = 0;
    // The states that a plain start has been made from, and whether it found the newer save there.
    std::map<std::string, bool> started;
    // What the ending told of the saves it lost, after the line of the call that failed.
    constexpr char kTold = '\x1f';

    /// Forks a child that leaves the loop as `as`, to start a runtime; the test gets what it said and how it ended.
    const auto runChild = [&](Role as,
                              const std::function<void()>& inChild) -> std::optional<std::pair<int, std::string>> {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "pipe");
        }
        const pid_t child = ::fork();
        if (child == 0) {
            close(ends[0]);
            report = ends[1];
            role = as;
            inChild();
            return std::nullopt;
        }
        close(ends[1]);
        std::string said = ReadUntilClosed(ends[0]);
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return std::pair(status, std::move(said));
    };

    const auto eachN = [&] {
        for (bool unhit = false; !unhit; ++n) {
            ASSERT_LT(n, 2000) << "the scenario never ends without the fault";
            fs::remove_all(DataFolder());
            fs::copy(kept.Path() / "data", DataFolder(), fs::copy_options::recursive);
            const auto run = runChild(Role::FaultedRun, [&] {
                if (!AfterTheStart(row.scenario)) {
                    fault.emplace(Root(), n, row.kind.error, row.kind.from, std::string(row.kind.only), row.kind.times);
                }
            });
            if (!run) {
                return;
            }
            // What the start found, on a line of its own once it is loaded, then the call that failed.
            const auto& [status, said] = *run;
            const std::size_t line = said.find('\n');
            const std::string rest = line == std::string::npos ? said : said.substr(line + 1);
            const std::string failed = rest.substr(0, rest.find(kTold));
            const bool told = rest.find(std::string(1, kTold) + "told") != std::string::npos;
            const std::string call = "call " + std::to_string(n) + " (" + failed + ")";
            if (WIFEXITED(status) && WEXITSTATUS(status) == kThrew) {
                ADD_FAILURE() << call << ": an exception escaped the game's parts";
                continue;
            }
            if (!WIFEXITED(status) || (WEXITSTATUS(status) != kFinishedUnhit && WEXITSTATUS(status) != kFinishedHit &&
                                       WEXITSTATUS(status) != kEndedAtARead)) {
                ADD_FAILURE() << call << ": the run crashed or ended otherwise (" << status << ")";
                continue;
            }
            unhit = WEXITSTATUS(status) == kFinishedUnhit;
            endedAtARead += WEXITSTATUS(status) == kEndedAtARead;
            // A start that goes on finds the player, whatever call failed in it: none goes on as a new player, nor
            // without one.
            if (line != std::string::npos) {
                int level = 0, coins = 0;
                ASSERT_EQ(std::sscanf(said.c_str(), "%d %d", &level, &coins), 2) << said;
                const bool found =
                    row.scenario == Scenario::FirstStart ? level >= 0 : level == kLevel && coins == kCoins;
                EXPECT_TRUE(found) << call << ": the start found level " << level << " with " << coins << " coins";
            }

            // Nothing whole was written over or set aside: each set-aside name still holds what it held, and no new
            // one holds a whole file.
            const std::map<std::string, std::string> after = Files();
            for (const auto& [name, bytes] : after) {
                if (name.find(".unreadable") == std::string::npos) {
                    continue;
                }
                if (const auto held = before.find(name); held != before.end()) {
                    EXPECT_TRUE(bytes == held->second) << call << ": " << name << " is written over";
                } else {
                    EXPECT_FALSE(whole.contains(bytes)) << call << ": a whole file is set aside as " << name;
                }
            }
            // A run that goes on to make its change and loses it at the ending tells the player so, with status 1.
            const bool changes = row.scenario != Scenario::FirstStart && row.scenario != Scenario::SetAsideBroughtBack;
            const auto lostIsTold = [&](bool newer) {
                if (changes && WEXITSTATUS(status) == kFinishedHit && !newer) {
                    ++lost;
                    EXPECT_TRUE(told) << call << ": the change is lost, and the ending does not tell it";
                }
            };
            // A run that changed no file leaves what the start before it found, and a state that a plain start has
            // been made from gives that start's player again.
            if (after == before) {
                ++unchanged;
                lostIsTold(false);
                continue;
            }
            const std::string state = FolderState();
            if (const auto seen = started.find(state); seen != started.end()) {
                ++seenBefore;
                lostIsTold(seen->second);
                continue;
            }
            ++plainStarts;
            const auto start = runChild(Role::PlainStart, [] {});
            if (!start) {
                return;
            }
            const auto& [startStatus, found] = *start;
            if (!WIFEXITED(startStatus) || WEXITSTATUS(startStatus) != 0) {
                ADD_FAILURE() << call << ": the plain start after it ended (" << startStatus << "): " << found;
                continue;
            }
            // A plain start finds the same player, or the newer save.
            if (row.scenario != Scenario::FirstStart) {
                int level = 0, coins = 0;
                ASSERT_EQ(std::sscanf(found.c_str(), "%d %d", &level, &coins), 2) << found;
                const bool same = level == kLevel && coins == kCoins;
                const bool newer = std::pair(level, coins) == Newer(row.scenario);
                EXPECT_TRUE(same || newer) << call << " failing: level " << level << " with " << coins << " coins";
                started[state] = newer;
                lostIsTold(newer);
            } else {
                started[state] = true;
            }
        }
    };

    // A child never unwinds into the test's folders, which its destructors would remove: a start that cannot go on,
    // as when its data folder cannot be made, ends it as the game's would, with status 1. Once the runtime is up, an
    // exception that reaches here is one that the game would log and play on past.
    bool up = false;
    try {
        RestartGame(eachN);
        up = true;
        if (role == Role::FaultedRun) {
            RunScenario(
                [&] {
                    fault.emplace(Root(), n, row.kind.error, row.kind.from, std::string(row.kind.only), row.kind.times);
                },
                [&] {
                    const bool held = Game().PlayerModel && Game().CoinsManager;
                    Say(report,
                        held ? std::to_string(Level()) + " " + std::to_string(Coins()) + "\n" : std::string("-1 -1\n"));
                });
            const bool hit = fault->Hit();
            Say(report, fault->Failed());
            Say(report, std::string(1, kTold) + (m_told ? "told" : ""));
            fault.reset();
            std::_Exit(hit ? kFinishedHit : kFinishedUnhit);
        }
        if (role == Role::PlainStart) {
            LoadPlayer();
            Say(report, std::to_string(Level()) + " " + std::to_string(Coins()));
            std::_Exit(0);
        }
    } catch (const std::exception& exception) {
        if (getpid() == test) {
            throw;
        }
        if (fault) {
            Say(report, fault->Failed() + "; ");
        }
        Say(report, std::string("error: ") + exception.what());
        std::_Exit(up ? kThrew : kEndedAtARead);
    }
    (void)TakeWarnings();
    (void)TakeErrors();
    std::cout << "[ " << RowName({GetParam(), 0}) << " ] " << n - 1 << " runs, one for each call: " << endedAtARead
              << " ended at a read, " << unchanged << " changed no file, " << plainStarts << " plain starts, "
              << seenBefore << " left a state already started from, " << lost << " lost the change and told it\n";
    // A first start, a level's end and the ending read nothing of the player's.
    if (row.kind.error != NthCallFails::kShortRead ||
        (!AfterTheStart(row.scenario) && row.scenario != Scenario::FirstStart)) {
        EXPECT_GT(n, 3) << "the scenario makes a few calls of the file layer";
    }
}

INSTANTIATE_TEST_SUITE_P(, NthCallTest, testing::ValuesIn(Rows()), RowName);

} // namespace
} // namespace Testing
