#include "framework/core/attributes/Json.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    static std::string LegalVersionAfter(std::int64_t version, const std::string& value, const std::string& rest = "") {
        const std::string data = R"({"_version":)" + std::to_string(version) +
                                 R"(,"_globals":[{"Key":"LEGAL_VERSION","Value":")" + value + "\"}" + rest + "]}";
        const AttrDic section{{"Identifier", "GlobalsConfig"}, {"Version", version}, {"Data", data}};
        const AttrDic stranger{{"Identifier", "../../Escape"}, {"Version", version}, {"Data", "{}"}};
        Game().GameDataLoader->Init();
        Game().LoadGameData(
            AttrDic{{"config", AttrDic{{"game", AttrDic{{"References", AttrList{section, stranger, section}}}}}}});
        return Game().GlobalsManager->Get("LEGAL_VERSION").value();
    }
};

TEST_F(GameDataTest, TheFurtherDocumentWinsWholeAndAbsentPartsComeFromTheTemplate) {
    Game().PlayerModel->Level = 12;
    Game().CoinsManager->AddCoins(7, {});
    Game().GameDataLoader->SaveModelLocally();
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

TEST_F(GameDataTest, ASendBeforeTheGamesDataArrivesLeavesTheSaveAlone) {
    Game().PlayerModel->Level = 7;
    Game().GameDataLoader->SaveModelLocally();
    RestartGame();
    Orvane::Dependency::Services::Instance()->Initialize();
    Game().Sync();
    RunFrames(3);
    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().PlayerModel->Level, 7);
}

TEST_F(GameDataTest, AnUnreadableSaveIsSetAsideWithAMessage) {
    const std::string whole = Game().GameDataLoader->SaveModelLocally();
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
    const std::string whole = Support::ReadFile(file).value();
    Support::WriteFileAtomically(file, whole.substr(0, whole.size() / 2));
    Game().LoadGameData(std::nullopt);
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("set aside")));
    EXPECT_EQ(Support::ReadFile(file.string() + ".unreadable"), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(Support::ReadFile(file), whole);
    EXPECT_TRUE(Game().GlobalsManager->Get("LEGAL_VERSION"));
}

TEST_F(GameDataTest, AFolderThatCannotBeWrittenIsReportedOnceAndTheServerStillGetsTheDocument) {
    remove_all(GameDataLoader::JsonPath());
    Support::WriteFileAtomically(GameDataLoader::JsonPath(), "in the way");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Game().GameDataLoader->OnAutoSync()["_lives"]["_maxLives"].ToInt(), 5);
    }
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("cannot be saved")));
}

TEST_F(GameDataTest, AMissingSaveIsReadFromItsLastGoodCopyWithAWarning) {
    Game().PlayerModel->Level = 7;
    const std::string whole = Game().GameDataLoader->SaveModelLocally();
    std::filesystem::remove(GameDataLoader::ModelFilePath());
    Game().PlayerModel->Level = 0;
    Game().LoadGameData(std::nullopt);
    EXPECT_EQ(Game().PlayerModel->Level, 7);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("model.json is missing; its last good copy is read")));
    EXPECT_EQ(Support::ReadFile(GameDataLoader::ModelFilePath()), whole);
}

TEST_F(GameDataTest, AMemberOfTheWrongKindComesFromAStaleCopyAndEverythingElseFromTheFile) {
    Game().PlayerModel->Level = 3;
    (void)Game().GameDataLoader->SaveModelLocally();
    const std::string stale = Support::ReadFile(GameDataLoader::ModelFilePath()).value();
    Game().PlayerModel->Level = 40;
    std::string damaged = Game().GameDataLoader->SaveModelLocally();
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
    for (const auto& file : files) {
        ASSERT_TRUE(std::filesystem::remove(Host::LastGoodCopyOf(file))) << file;
        std::filesystem::create_directories(Host::LastGoodCopyOf(file) / "in the way");
    }
    for (int level = 1; level <= 2; ++level) {
        Game().PlayerModel->Level = level;
        (void)Game().GameDataLoader->OnAutoSync();
        Game().GameDataLoader->SaveConfigLocally();
        EXPECT_THAT(Support::ReadFile(files[0]), testing::Optional(HasSubstr("\"_level\":" + std::to_string(level))));
    }
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("copy of " + files[0].string() + " cannot be written"),
                                                     HasSubstr("copy of " + files[1].string() + " cannot be written")));
}

TEST_F(GameDataTest, AKillAtAnyMomentLeavesTheLastSavedDocumentWhole) {
    std::minstd_rand random(11);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int level = Game().PlayerModel->Level;
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            try {
                for (int round = 1;; ++round) {
                    Game().PlayerModel->Level = level + round;
                    (void)Game().GameDataLoader->OnAutoSync();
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
