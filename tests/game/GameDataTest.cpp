#include "framework/core/attributes/Json.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/Counts.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFileWriter.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

namespace M3Core {
namespace {

using GameData::GameDataLoader;
using Orvane::Attributes::AttrDic;
using Orvane::Attributes::AttrList;
using testing::Contains;
using testing::HasSubstr;

struct GameDataTest : Testing::GameTest {
    GameDataTest() { LoadPlayer(); }

    static void LoadUser(const std::string& json) {
        Game().LoadGameData(AttrDic{{"user", Orvane::Attributes::JsonAttrParser().ParseString(json).value()}});
    }

    /// The terms version in force after a start at which the server sends that section of globals.
    std::string LegalVersionAfter(std::int64_t version, const std::string& value, const std::string& rest = "") {
        const std::string data = R"({"_version":)" + std::to_string(version) +
                                 R"(,"_globals":[{"Key":"LEGAL_VERSION","Value":")" + value + "\"}" + rest + "]}";
        const AttrDic section{{"Identifier", "GlobalsConfig"}, {"Version", version}, {"Data", data}};
        const AttrDic stranger{{"Identifier", "../../Escape"}, {"Version", version}, {"Data", "{}"}};
        Game().GameDataLoader->Init();
        Game().LoadGameData(
            AttrDic{{"config", AttrDic{{"game", AttrDic{{"References", AttrList{section, stranger, section}}}}}}});
        SettleSaves();
        return Game().GlobalsManager->Get("LEGAL_VERSION").value();
    }
};

TEST_F(GameDataTest, TheFurtherDocumentWinsWholeAndAbsentPartsComeFromTheTemplate) {
    Game().PlayerModel->Level = 12;
    Game().CoinsManager->AddCoins(7, {});
    Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    for (const char* loser : {R"({"_player": {"_level": 12}})", "{}", R"({"_player": {"_level": "far"}})"}) {
        LoadUser(loser);
        EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 507) << loser;
    }
    LoadUser(R"({"_player": {"_level": 13}, "_resources": {"_resources": [{"_name": "Coins", "_amount": 3}]}})");
    EXPECT_EQ(Game().PlayerModel->Level, 13);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 3);
    EXPECT_EQ(Game().LivesManager->LivesPrice(), 300);
}

TEST_F(GameDataTest, TheNewestReadableSectionWinsAndIsKept) {
    constexpr std::int64_t kBeyondDoubles = 638'000'000'000'000'001;
    EXPECT_EQ(LegalVersionAfter(1, "tie"), "1");
    EXPECT_EQ(LegalVersionAfter(kBeyondDoubles, "new"), "new");
    EXPECT_EQ(LegalVersionAfter(kBeyondDoubles - 1, "older"), "new");
    EXPECT_NE(LegalVersionAfter(kBeyondDoubles + 1, "broken", ",5"), "broken");
    EXPECT_FALSE(exists(GameDataLoader::JsonPath() / "Escape.json"));
}

// A section from the server that lacks a setting, holds it blank or, for a number, as no number, leaves the game's own
// in force; so does one whose setting is a number that no value holds, which no text holds either.
TEST_F(GameDataTest, ASettingThatTheServersSectionLacksOrBreaksIsTheGamesOwn) {
    const std::optional<std::string> terms = Game().GlobalsManager->Get("LEGAL_VERSION");
    const int map = Game().GlobalsManager->GetInt("SAGA_MAP_ENABLED");
    ASSERT_TRUE(terms && !terms->empty());
    ASSERT_EQ(map, 1);
    const std::pair<const char*, const char*> rows[] = {
        {"lacked", R"([{"Key":"OTHER","Value":"2"}])"},
        {"empty", R"([{"Key":"LEGAL_VERSION","Value":""},{"Key":"SAGA_MAP_ENABLED","Value":""}])"},
        {"no number", R"([{"Key":"SAGA_MAP_ENABLED","Value":"on"}])"},
        {"blank", R"([{"Key":"LEGAL_VERSION","Value":" \t"},{"Key":"SAGA_MAP_ENABLED","Value":" "}])"},
        {"beyond a double", R"([{"Key":"LEGAL_VERSION","Value":1e400}])"},
        {"not a number", R"([{"Key":"LEGAL_VERSION","Value":NaN}])"},
        {"past 64 bits", R"([{"Key":"LEGAL_VERSION","Value":18446744073709551616}])"},
        {"the text of one beyond a double", R"([{"Key":"LEGAL_VERSION","Value":"-Infinity"}])"},
    };
    std::int64_t version = 10;
    for (const auto& [row, globals] : rows) {
        const std::string data = R"({"_version":)" + std::to_string(++version) + R"(,"_globals":)" + globals + "}";
        const AttrDic section{{"Identifier", "GlobalsConfig"}, {"Version", version}, {"Data", data}};
        Game().GameDataLoader->Init();
        Game().LoadGameData(AttrDic{{"config", AttrDic{{"game", AttrDic{{"References", AttrList{section}}}}}}});
        SettleSaves();
        ASSERT_EQ(Game().GameDataLoader->GetGameConfig()->GlobalsConfig->Get("OTHER").has_value(),
                  std::string_view(row) == "lacked")
            << row;
        EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), terms) << row;
        EXPECT_EQ(Game().GlobalsManager->GetInt("SAGA_MAP_ENABLED"), map) << row;
    }
}

// Every reader of JSON takes such a number as its text, so the member that would hold it as a text is refused too.
TEST_F(GameDataTest, AVersionOfTheTermsThatIsANumberNoValueHoldsIsNotTaken) {
    int level = 12;
    for (const char* sent : {"NaN", "-Infinity", "1e400", "18446744073709551616", R"("Infinity")"}) {
        Game().PlayerModel->LegalVersion = "7";
        Game().GameDataLoader->SaveModelLocally();
        SettleSaves();
        LoadUser(R"({"_player": {"_level": )" + std::to_string(++level) + R"(, "_legalVersion": )" + sent + "}}");
        EXPECT_EQ(Game().PlayerModel->LegalVersion, "7") << sent;
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("_legalVersion"))) << sent;
    }
}

TEST_F(GameDataTest, ASendBeforeTheGamesDataArrivesLeavesTheSaveAlone) {
    Game().PlayerModel->Level = 7;
    Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    RestartGame();
    Orvane::Dependency::Services::Instance()->Initialize();
    Game().Sync();
    RunFrames(3);
    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().PlayerModel->Level, 7);
}

TEST_F(GameDataTest, AnUnreadableSaveIsSetAsideWithAMessage) {
    const std::string whole = Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    const std::pair<std::string, const char*> files[] = {
        {whole.substr(0, 90), ""}, {"", "2"}, {R"({"other": "game"})", "3"}};
    for (const auto& [text, number] : files) {
        Support::WriteFileAtomically(GameDataLoader::ModelFilePath(), text);
        Game().LoadGameData(std::nullopt);
        EXPECT_EQ(Game().LivesManager->LivesAmount(), 5);
        EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("set aside")));
        EXPECT_EQ(Support::ReadFile(GameDataLoader::ModelFilePath().string() + ".unreadable" + number), text);
    }
}

TEST_F(GameDataTest, AnUnreadableSectionFileIsSetAsideAndWrittenAgain) {
    const auto file = GameDataLoader::ConfigPath() / "GlobalsConfig.json";
    // A section that holds what the game ships has no file; one from the server has.
    ASSERT_EQ(LegalVersionAfter(2, "old"), "old");
    const std::string whole = Support::ReadFile(file).value();
    Support::WriteFileAtomically(file, whole.substr(0, whole.size() / 2));
    Game().LoadGameData(std::nullopt);
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("set aside")));
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(Host::SavedDocument(Support::ReadFile(file).value()), Host::SavedDocument(whole));
    EXPECT_TRUE(Game().GlobalsManager->Get("LEGAL_VERSION"));
}

// A start that finds no file of a section reads the one that the game ships, so a first start writes none of those.
TEST_F(GameDataTest, ASectionThatHoldsWhatTheGameShipsHasNoFileAndReadsBackAsShipped) {
    const std::string shipped = Game().GlobalsManager->Get("LEGAL_VERSION").value();
    EXPECT_FALSE(std::filesystem::exists(GameDataLoader::ConfigPath()));
    RestartGame();
    LoadPlayer();
    EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), shipped);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());

    // Once a section from the server is kept, its file is written, and read back at the next start.
    ASSERT_EQ(LegalVersionAfter(2, "old"), "old");
    EXPECT_TRUE(std::filesystem::exists(GameDataLoader::ConfigPath() / "GlobalsConfig.json"));
    RestartGame();
    LoadPlayer();
    EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), "old");
}

TEST_F(GameDataTest, AFolderThatCannotBeWrittenIsReportedOnceAndTheServerStillGetsTheDocument) {
    remove_all(GameDataLoader::JsonPath());
    Support::WriteFileAtomically(GameDataLoader::JsonPath(), "in the way");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Game().GameDataLoader->OnAutoSync()["_lives"]["_maxLives"].ToInt(), 5);
        SettleSaves();
    }
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("cannot be saved")));
    // The change is lost, and the ending says so where the player sees it.
    GetRuntime().FinishSaving();
    EXPECT_THAT(Host::GetPlatform().failure, HasSubstr("could not save model.json"));
    Host::GetPlatform().failure.clear();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("model.json failed")));
}

// Too few handles is no damage and no new case: the save cannot be made, as on a full disk, and is told once, whether
// the folder's opening or the making of the new file in it is refused.
TEST_F(GameDataTest, ASaveThatFailsForWantOfHandlesIsToldOnceAsAFullDiskIs) {
    using Step = Testing::FailingWrites::Step;
    const std::filesystem::path folder = GameDataLoader::ModelFilePath().parent_path();
    (void)Game().GameDataLoader->OnAutoSync();
    SettleSaves();
    for (const Step refused : {Step::Open, Step::Create}) {
        const char* row = refused == Step::Open ? "the folder's opening" : "the new file's making";
        // Nor does it remove the copy that it cannot read for the same want, which may be the one good save.
        const std::filesystem::path copy = Host::LastGoodCopyOf(GameDataLoader::ModelFilePath());
        const std::optional<std::string> copied = Support::ReadFile(copy);
        ASSERT_TRUE(copied) << row;
        {
            const Testing::FailingWrites tooFew(
                [&](Step step, const std::filesystem::path& name) {
                    return step == refused && (name == folder || name.parent_path() == folder);
                },
                EMFILE, -1);
            for (int i = 0; i < 2; ++i) {
                // A save of the bytes last written would write nothing.
                bool& music = Game().GameDataLoader->GetGameModel()->Settings->MusicEnabled;
                music = !music;
                EXPECT_EQ(Game().GameDataLoader->OnAutoSync()["_lives"]["_maxLives"].ToInt(), 5) << row;
                SettleSaves();
            }
            EXPECT_GT(tooFew.Failures(), 0) << row << ": no save met it";
        }
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(
                                      testing::AllOf(HasSubstr("cannot be saved"), HasSubstr("Too many open files"))))
            << row;
        EXPECT_FALSE(std::filesystem::exists(GameDataLoader::ModelFilePath().string() + ".unreadable")) << row;
        EXPECT_EQ(Support::ReadFile(copy), copied) << row;
        // A save that works ends the spell of failures, so that the next is told again.
        (void)Game().GameDataLoader->OnAutoSync();
        SettleSaves();
    }
}

// A later login in the run, such as after a restart from an error, meets a pair that the system cannot give now: the
// run goes on with what it holds rather than ending and losing it, nothing is set aside, and that is told once.
TEST_F(GameDataTest, APairThatCannotBeReadAtALaterLoginIsLeftAloneAndTheGameGoesOn) {
    Game().PlayerModel->Level = 7;
    const std::string whole = Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    Game().LoadGameData(std::nullopt);
    Game().PlayerModel->Level = 8;
    const std::filesystem::path file = GameDataLoader::ModelFilePath();
    {
        const Testing::FailingWrites cannotGive(
            [&](Testing::FailingWrites::Step step, const std::filesystem::path& name) {
                return step == Testing::FailingWrites::Step::Open &&
                       (name == file || name == Host::LastGoodCopyOf(file));
            },
            EIO, -1);
        for (int i = 0; i < 2; ++i) {
            Game().LoadGameData(std::nullopt);
        }
        EXPECT_GT(cannotGive.Failures(), 0) << "no read opened the pair";
    }
    EXPECT_EQ(Game().PlayerModel->Level, 8);
    EXPECT_THAT(TakeWarnings(),
                testing::ElementsAre(testing::AllOf(HasSubstr(file.string()), HasSubstr(std::strerror(EIO)),
                                                    HasSubstr("the game goes on with what it holds"))));
    EXPECT_EQ(Host::SavedDocument(Support::ReadFile(file).value()), whole);
    EXPECT_EQ(Support::ReadFile(Host::LastGoodCopyOf(file)), Support::ReadFile(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".unreadable"));
}

TEST_F(GameDataTest, AMissingSaveIsReadFromItsLastGoodCopyWithAWarning) {
    Game().PlayerModel->Level = 7;
    const std::string whole = Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    std::filesystem::remove(GameDataLoader::ModelFilePath());
    Game().PlayerModel->Level = 0;
    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().PlayerModel->Level, 7);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("model.json is missing; its last good copy is read")));
    EXPECT_EQ(Host::SavedDocument(Support::ReadFile(GameDataLoader::ModelFilePath()).value()), whole);
}

TEST_F(GameDataTest, AMemberOfTheWrongKindComesFromAStaleCopyAndEverythingElseFromTheFile) {
    Game().PlayerModel->Level = 3;
    (void)Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    const std::string stale = Support::ReadFile(GameDataLoader::ModelFilePath()).value();
    Game().PlayerModel->Level = 40;
    std::string damaged = Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    // The copy could not be written since level 3.
    Support::WriteFileAtomically(Host::LastGoodCopyOf(GameDataLoader::ModelFilePath()), stale);
    const std::string attempts = R"("_levelAttempts":0)";
    ASSERT_NE(damaged.find(attempts), std::string::npos) << damaged;
    damaged.replace(damaged.find(attempts), attempts.size(), R"("_levelAttempts":"many")");
    Support::WriteFileAtomically(GameDataLoader::ModelFilePath(), damaged);

    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().PlayerModel->Level, 40);
    EXPECT_EQ(Game().PlayerModel->LevelAttempts, 0);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("those members are read from its last good copy")));
    EXPECT_EQ(Support::ReadFile(GameDataLoader::ModelFilePath().string() + ".unreadable"), damaged);
    EXPECT_THAT(Support::ReadFile(GameDataLoader::ModelFilePath()), testing::Optional(HasSubstr(R"("_level":40)")));
}

/// A count that a whole file holds out of its range, beside what its last good copy holds of it.
// The server's document names the cap that lives fill up to; what they fill to is saved, and must read back as it is.
TEST_F(GameDataTest, LivesFilledToTheServersCapReadBackAsTheyWereSaved) {
    LoadUser(R"({"_player": {"_level": 13}, "_lives": {"_maxLives": 150, "_cooldownBetweenLives": 900}})");
    Game().LivesManager->RecoverAllLives({});
    const int filled = Game().LivesManager->LivesAmount();
    EXPECT_EQ(filled, kMostLives);
    (void)Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    (void)TakeWarnings();

    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().LivesManager->LivesAmount(), filled);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

struct CountOutOfRange {
    const char* name;
    int& (*at)(GameModel& model);
    int file;
    /// None: there is no copy.
    std::optional<int> copy;
    int read;
};

void PrintTo(const CountOutOfRange& count, std::ostream* out) {
    *out << count.name;
}

int& ResourceOf(GameModel& model, std::string_view name) {
    return std::ranges::find(model.Resources->Resources, name, &GameResources::ResourceModel::Name)->Amount;
}

const CountOutOfRange kCountsOutOfRange[] = {
    {"ALevelBelowZeroComesFromTheCopy", [](GameModel& model) -> int& { return model.Player->Level; }, -40, 40, 40},
    {"AttemptsBelowZeroComeFromTheCopy", [](GameModel& model) -> int& { return model.Player->LevelAttempts; }, -4, 6,
     6},
    {"CoinsBelowZeroComeFromTheCopy", [](GameModel& model) -> int& { return ResourceOf(model, "Coins"); }, -5, 300,
     300},
    // Above the cap, so that none come back with the time.
    {"LivesBeyondAnyGiftComeFromTheCopy", [](GameModel& model) -> int& { return ResourceOf(model, "Lives"); }, 1000, 8,
     8},
    {"HammersBelowZeroComeFromTheCopy",
     [](GameModel& model) -> int& { return model.Boosters->FindOrAdd("Hammer").Amount; }, -2, 3, 3},
    {"ALevelBelowZeroInTheCopyTooIsRaisedToZero", [](GameModel& model) -> int& { return model.Player->Level; }, -40,
     -40, 0},
    {"ALevelBelowZeroWithoutACopyIsRaisedToZero", [](GameModel& model) -> int& { return model.Player->Level; }, -40,
     std::nullopt, 0},
};

class CountOutOfRangeTest : public GameDataTest, public testing::WithParamInterface<CountOutOfRange> {};

TEST_P(CountOutOfRangeTest, IsDamageThatAWholeCopyRepairs) {
    const CountOutOfRange& count = GetParam();
    GameModel& model = *Game().GameDataLoader->GetGameModel();
    const auto file = GameDataLoader::ModelFilePath();
    count.at(model) = count.copy.value_or(0);
    (void)Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    if (!count.copy) {
        std::filesystem::remove(Host::LastGoodCopyOf(file));
    }
    count.at(model) = count.file;
    Support::WriteFileAtomically(file, model.ToJson());
    (void)TakeWarnings();

    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(count.at(*Game().GameDataLoader->GetGameModel()), count.read);
    const bool repaired = count.copy && *count.copy == count.read;
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr(repaired ? "those members are read from its last good copy and "
                                                              "written in its place"
                                                            : "has no whole copy")));
    if (repaired) {
        const auto again = GameDataLoader::GetSavedModel();
        ASSERT_TRUE(again);
        EXPECT_EQ(count.at(*again), count.read) << "the file is written again with the copy's value";
        EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(, CountOutOfRangeTest, testing::ValuesIn(kCountsOutOfRange),
                         [](const testing::TestParamInfo<CountOutOfRange>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameDataTest, AStaleCopyOfASectionGivesOnlyTheMembersOfItsDataThatTheFileHoldsOfTheWrongKind) {
    const auto file = GameDataLoader::ConfigPath() / "GlobalsConfig.json";
    ASSERT_EQ(LegalVersionAfter(2, "old"), "old");
    const std::string stale = Support::ReadFile(file).value();
    ASSERT_EQ(LegalVersionAfter(3, "new"), "new");
    // The copy could not be written since version 2.
    Support::WriteFileAtomically(Host::LastGoodCopyOf(file), stale);
    std::string damaged = Support::ReadFile(file).value();
    const std::string version = R"(\"_version\":3)";
    ASSERT_NE(damaged.find(version), std::string::npos) << damaged;
    damaged.replace(damaged.find(version), version.size(), R"(\"_version\":\"three\")");
    Support::WriteFileAtomically(file, damaged);

    Game().GameDataLoader->Init();
    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), "new");
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("GlobalsConfig.json is not whole")));
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), damaged);
}

TEST_F(GameDataTest, ACopyThatCannotBeWrittenIsToldOnceARunWhileTheFileIsSaved) {
    const std::filesystem::path files[] = {GameDataLoader::ModelFilePath(),
                                           GameDataLoader::ConfigPath() / "GlobalsConfig.json"};
    (void)Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    // A section that holds what the game ships has no file of its own: this one holds what an older save left.
    Support::WriteFileAtomically(files[1], "{}");
    for (const auto& file : files) {
        std::filesystem::remove(Host::LastGoodCopyOf(file));
        std::filesystem::create_directories(Host::LastGoodCopyOf(file) / "in the way");
    }
    for (int level = 1; level <= 2; ++level) {
        Game().PlayerModel->Level = level;
        (void)Game().GameDataLoader->OnAutoSync();
        SettleSaves();
        Game().GameDataLoader->SaveConfigLocally();
        SettleSaves();
        EXPECT_THAT(Support::ReadFile(files[0]), testing::Optional(HasSubstr("\"_level\":" + std::to_string(level))));
    }
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("copy of " + files[0].string() + " cannot be written"),
                                                     HasSubstr("copy of " + files[1].string() + " cannot be written")));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderASanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderASanitizer = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kUnderASanitizer = false;
#endif

TEST_F(GameDataTest, AKillAtAnyMomentLeavesTheLastSavedDocumentWhole) {
    // Each kill forks the test, which costs many times more under a sanitizer, where fewer kills still show any fault
    // of memory or race on the way.
    constexpr int kKills = kUnderASanitizer ? 50 : 200;
    std::minstd_rand random(11);
    for (int attempt = 0; attempt < kKills; ++attempt) {
        const int level = Game().PlayerModel->Level;
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        // The child's saves are made by a writer of its own, on a thread that it starts.
        Host::GetSavedFileWriter().WaitUntilIdle();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            try {
                for (int round = 1;; ++round) {
                    Game().PlayerModel->Level = level + round;
                    (void)Game().GameDataLoader->OnAutoSync();
                    Host::GetSavedFileWriter().WaitUntilIdle();
                    if (write(saved[1], &round, sizeof round) != sizeof round) {
                        _exit(2);
                    }
                }
            } catch (...) {
                _exit(1);
            }
        }
        close(saved[1]);
        int round = 0, last = 0;
        ASSERT_EQ(read(saved[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself";
        while (read(saved[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) {
            last = round;
        }
        close(saved[0]);

        RestartGame();
        LoadPlayer();
        const int reached = Game().PlayerModel->Level - level;
        ASSERT_TRUE(reached == last || reached == last + 1) << "saved " << last << ", found " << reached;
        ASSERT_EQ(Game().LivesManager->LivesAmount(), 5);
        ASSERT_EQ(Game().CoinsManager->CoinsAmount(), 500);
        ASSERT_FALSE(std::filesystem::exists(GameDataLoader::ModelFilePath().string() + ".unreadable"));
    }
}

} // namespace
} // namespace M3Core
