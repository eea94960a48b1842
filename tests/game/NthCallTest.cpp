#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/CoinsManager.h"
#include "host/Runtime.h"
#include "host/platform/EndingSignals.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "support/Text.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <map>
#include <ostream>
#include <set>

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

/// How a child that ran the scenario with the fault ended.
enum : int { kFinishedUnhit = 0, kEndedAtARead = 1, kFinishedHit = 2 };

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

    /// What the child does; `arm` arms the fault, from the start or once the player is loaded.
    void RunScenario(const std::function<void()>& arm) {
        LoadPlayer();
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
        EndRuntime();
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

    const pid_t test = getpid();
    std::optional<NthCallFails> fault;
    int status = 0;
    int n = 1;
    for (bool unhit = false; !unhit; ++n) {
        ASSERT_LT(n, 2000) << "the scenario never ends without the fault";
        // A child never unwinds into the test's folders, which its destructors would remove: a start that cannot go
        // on, as when its data folder cannot be made, ends it as the game's would, with status 1.
        const auto inChild = [&](const std::function<void()>& run) {
            try {
                run();
            } catch (const std::exception& exception) {
                if (getpid() == test) {
                    throw;
                }
                std::cerr << "error: " << exception.what() << "\n";
                std::_Exit(kEndedAtARead);
            }
        };
        inChild([&] {
            RestartGame([&] {
                fs::remove_all(DataFolder());
                fs::copy(kept.Path() / "data", DataFolder(), fs::copy_options::recursive);
                if (const pid_t child = fork(); child == 0) {
                    if (!AfterTheStart(row.scenario)) {
                        fault.emplace(Root(), n, row.kind.error, row.kind.from, std::string(row.kind.only));
                    }
                    return;
                } else {
                    waitpid(child, &status, 0);
                }
            });
        });
        if (getpid() != test) {
            inChild([&] {
                RunScenario(
                    [&] { fault.emplace(Root(), n, row.kind.error, row.kind.from, std::string(row.kind.only)); });
            });
            const bool hit = fault->Hit();
            fault.reset();
            std::_Exit(hit ? kFinishedHit : kFinishedUnhit);
        }
        ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == kFinishedUnhit ||
                                          WEXITSTATUS(status) == kFinishedHit || WEXITSTATUS(status) == kEndedAtARead))
            << "call " << n << ": the run crashed or ended otherwise (" << status << ")";
        unhit = WEXITSTATUS(status) == kFinishedUnhit;

        // A plain start finds the same player, or the newer save.
        const std::map<std::string, std::string> after = Files();
        // A run that changed no file leaves what the start before it found.
        if (after == before) {
            continue;
        }
        LoadPlayer();
        (void)TakeWarnings();
        (void)TakeErrors();
        if (row.scenario != Scenario::FirstStart) {
            const bool same = Level() == kLevel && Coins() == kCoins;
            const bool newer = std::pair(Level(), Coins()) == Newer(row.scenario);
            ASSERT_TRUE(same || newer) << "call " << n << " failing: level " << Level() << " with " << Coins()
                                       << " coins";
        }
        // Nothing whole was written over or set aside: each set-aside name still holds what it held, and no new one
        // holds a whole file.
        for (const auto& [name, bytes] : after) {
            if (name.find(".unreadable") == std::string::npos) {
                continue;
            }
            if (const auto held = before.find(name); held != before.end()) {
                ASSERT_EQ(bytes, held->second) << "call " << n << ": " << name << " is written over";
            } else {
                ASSERT_FALSE(whole.contains(bytes)) << "call " << n << ": a whole file is set aside as " << name;
            }
        }
    }
    // A first start, a level's end and the ending read nothing of the player's.
    if (row.kind.error != NthCallFails::kShortRead ||
        (!AfterTheStart(row.scenario) && row.scenario != Scenario::FirstStart)) {
        EXPECT_GT(n, 3) << "the scenario makes a few calls of the file layer";
    }
}

INSTANTIATE_TEST_SUITE_P(, NthCallTest, testing::ValuesIn(Rows()), RowName);

} // namespace
} // namespace Testing
