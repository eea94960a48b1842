#include "framework/backend/login/ILoginData.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/CoinsManager.h"
#include "game/level/LevelManager.h"
#include "host/Console.h"
#include "host/Runtime.h"
#include "host/scene/World.h"
#include "support/Exceptions.h"
#include "support/Files.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace Testing {
namespace {

namespace fs = std::filesystem;

/// Every file below a folder with its bytes, and every folder with none.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? Support::ReadFile(entry.path()).value() : "";
    }
    return contents;
}

/// How the data folder goes away while the game runs.
enum class Going { Moved, Removed, MovedAndAnotherGameStartedThere };

/// The game as a player starts it offline, through the loading screen, until the main scene shows the lives.
class DataFolderTest : public GameTest, public testing::WithParamInterface<Going> {
protected:
    void Boot() {
        Host::GetWorld().LoadScene("Boot");
        Press("AgeSlider");
        Press("Accept");
        Await("Lives");
        (void)TakeErrors();
        (void)TakeWarnings();
    }

    static void SaveProgress(int level) {
        Game().PlayerModel->Level = level;
        Game().CoinsManager->AddCoins(25, {});
        Game().EnableAutoSync();
        Game().Sync();
    }

    static std::uint64_t Player() { return Resolve<Orvane::Login::ILoginData>()->UserId(); }
};

// Its saves would make a new folder at the old place, or overwrite there the player of a second game that uses it.
TEST_P(DataFolderTest, AGameWhoseFolderHasGoneWritesNothingAtTheOldPlaceAndSaysSoOnce) {
    Boot();
    SaveProgress(3);
    RunFrames(5);
    const std::uint64_t player = Player();
    const int coins = Game().CoinsManager->CoinsAmount();

    const TemporaryFolder elsewhere;
    const fs::path moved = elsewhere.Path() / "moved";
    if (GetParam() == Going::Removed) {
        fs::remove_all(DataFolder());
    } else {
        fs::rename(DataFolder(), moved);
    }
    if (GetParam() == Going::MovedAndAnotherGameStartedThere) {
        // What a second game leaves there: its own player, whose id the first must not overwrite. It is made
        // elsewhere, as this process writes nothing at that path any more.
        const fs::path second = elsewhere.Path() / "second";
        Support::WriteFileAtomically(second / "preferences.json", R"({"OrvaneLoginUserId": "\"77\""})");
        Support::WriteFileAtomically(second / "SavedData/77/model.json", R"({"_player": {"_level": 9}})");
        // And the first one's player too, signed in there as well, whose file that game will set aside on its own.
        Support::WriteFileAtomically(second / "SavedData" / std::to_string(player) / "model.json", R"({"_player": {)");
        fs::rename(second, DataFolder());
    }
    const std::map<std::string, std::string> there =
        exists(DataFolder()) ? Contents(DataFolder()) : std::map<std::string, std::string>();

    // A later login, such as after the game has been restarted from an error, reads the player's files once more.
    Game().LoadGameData(std::nullopt);
    // Every writer of the folder has its turn: the preferences on a pause, the document, the crash reporter's records
    // and breadcrumbs at the quit, and the preferences once more as the runtime ends.
    GetRuntime().SetPaused(true);
    GetRuntime().SetPaused(false);
    SaveProgress(4);
    RunSeconds(1);
    Host::LogException(Support::InvalidOperationException("a failure that the crash reporter keeps"));
    RunFrames(5);
    GetRuntime().Quit();
    RunFrames(5);
    // The runtime saves the preferences once more as it ends; a game started where the folder now lies reads what
    // had been saved before it went, all of it and as it was.
    RestartGame([&] {
        EXPECT_EQ(exists(DataFolder()), GetParam() == Going::MovedAndAnotherGameStartedThere);
        if (exists(DataFolder())) {
            EXPECT_TRUE(Contents(DataFolder()) == there) << "the folder of the game that started there has changed";
        }
        if (exists(moved)) {
            fs::remove_all(DataFolder());
            fs::rename(moved, DataFolder());
        }
    });
    std::vector<std::string> logged = TakeErrors();
    for (std::string& warning : TakeWarnings()) {
        logged.push_back(std::move(warning));
    }
    const std::string told = "The data folder " + DataFolder().string() +
                             " has been moved or removed, so the game saves nothing more: the progress since then "
                             "cannot be kept";
    const auto tells = [&](const std::string& line) { return line.find(told) != std::string::npos; };
    EXPECT_EQ(std::ranges::count_if(logged, tells), 1) << testing::PrintToString(logged);
    EXPECT_THAT(logged, testing::Each(testing::Not(testing::HasSubstr(DataFolder().string() + "/"))));

    if (GetParam() != Going::Removed) {
        LoadPlayer();
        EXPECT_EQ(Player(), player);
        EXPECT_EQ(Game().PlayerModel->Level, 3);
        EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins);
    }
}

// A save already past its check as the folder is moved and a second game's made in its place, as another program may
// do at any instant: the player's file lands in the game's own folder, and the second game's stays as it was.
TEST_F(DataFolderTest, ASaveUnderWayAsTheFolderIsReplacedLandsInTheGamesOwnFolder) {
    Boot();
    SaveProgress(3);
    RunFrames(5);
    const std::uint64_t player = Player();
    const TemporaryFolder elsewhere;
    const fs::path moved = elsewhere.Path() / "moved";
    std::map<std::string, std::string> there;
    {
        bool gone = false;
        const FailingWrites going([&](FailingWrites::Step step, const fs::path& name) {
            if (step == FailingWrites::Step::Create && Support::IsUnfinishedWrite(name) &&
                name.parent_path().filename() == std::to_string(player) && !gone) {
                gone = true;
                fs::rename(DataFolder(), moved);
                const fs::path second = elsewhere.Path() / "second";
                Support::WriteFileAtomically(second / "preferences.json", R"({"OrvaneLoginUserId": "\"77\""})");
                Support::WriteFileAtomically(second / "SavedData" / std::to_string(player) / "model.json",
                                             R"({"_player": {"_level": 9}})");
                fs::rename(second, DataFolder());
                there = Contents(DataFolder());
            }
            return false;
        });
        SaveProgress(4);
        RunFrames(5);
        ASSERT_TRUE(gone);
    }
    GetRuntime().SetPaused(true);
    GetRuntime().SetPaused(false);
    RunFrames(5);
    GetRuntime().Quit();
    RunFrames(5);
    RestartGame([&] {
        EXPECT_TRUE(Contents(DataFolder()) == there) << "the folder of the game that started there has changed";
        fs::remove_all(DataFolder());
        fs::rename(moved, DataFolder());
    });
    std::vector<std::string> logged = TakeErrors();
    for (std::string& warning : TakeWarnings()) {
        logged.push_back(std::move(warning));
    }
    const auto tells = [&](const std::string& line) {
        return line.find(" has been moved or removed") != std::string::npos;
    };
    EXPECT_EQ(std::ranges::count_if(logged, tells), 1) << testing::PrintToString(logged);
    LoadPlayer();
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(Game().PlayerModel->Level, 4);
}

std::string NameOf(const testing::TestParamInfo<Going>& info) {
    constexpr const char* names[] = {"Moved", "Removed", "MovedAndAnotherGameStartedThere"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, DataFolderTest,
                         testing::Values(Going::Moved, Going::Removed, Going::MovedAndAnotherGameStartedThere), NameOf);

} // namespace
} // namespace Testing
