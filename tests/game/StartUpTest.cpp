#include "framework/backend/login/ILoginData.h"
#include "framework/backend/login/LoginIdentity.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/base/BackendEnvironment.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/CoinsManager.h"
#include "game/level/LevelManager.h"
#include "host/scene/World.h"
#include "support/Files.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

enum class Backend { None, Loopback, Refusing };

/// Starts the game through its own installers and loading screen, as `main` does, with the backend that the test
/// names in place of the one in the content.
class StartingGame : public GameTest {
protected:
    explicit StartingGame(Backend kind) {
        if (kind == Backend::None) {
            return;
        }
        if (kind == Backend::Loopback) {
            backend.emplace();
        }
        const std::string url = backend ? backend->Url() : LoopbackServer::DeadUrl();
        const std::string installers = Support::ReadFile(std::filesystem::path(MATCH3_SOURCE_DIR) /
                                                         "content/Installers/GlobalDependencyConfigurer.json")
                                           .value();
        const std::string plain = R"({"$type": "BackendEnvironmentsInstaller", "isGlobal": true})";
        const std::string pointed = R"({"$type": "BackendEnvironmentsInstaller", "isGlobal": true, "settings": {
            "environments": [{"name": "Development", "url": ")" +
                                    url + R"(", "type": "Development"}, {"name": "Production", "url": ")" + url +
                                    R"(", "type": "Production"}]}})";
        const std::size_t at = installers.find(plain);
        EXPECT_NE(at, std::string::npos) << "the content no longer installs the environments as this test expects";
        WriteContent("Installers/GlobalDependencyConfigurer",
                     std::string(installers).replace(at, plain.size(), pointed));
    }

    /// Until the main scene shows the player's lives, and answers the warnings logged on the way. Sockets answer in
    /// real time, so the frames do too.
    std::vector<std::string> Boot(bool firstTime) {
        Host::GetWorld().LoadScene("Boot");
        if (firstTime) {
            Press("AgeSlider");
            Press("Accept");
        }
        Await("Lives");
        // A refused or unresolved login logs what happened; only the game's state counts here.
        (void)TakeErrors();
        return TakeWarnings();
    }

    void Await(std::string_view path) {
        ASSERT_TRUE(WaitUntil([path] { return TryFindUI(path) != nullptr && IsReachable(FindUI(path)); })) << path;
        RunSeconds(0.4f);
    }

    void Press(std::string_view path) {
        Await(path);
        ClickUI(*this, path);
    }

    /// The first tutorial holds the document back until it ends; the changes below are made beside it.
    static void Save() {
        Game().EnableAutoSync();
        Game().Sync();
    }

    /// Has the backend send a section of globals with that version of the terms at each login.
    void SendTerms(std::int64_t version, const std::string& terms) {
        const std::string data = R"({"_version":)" + std::to_string(version) +
                                 R"(,"_globals":[{"Key":"LEGAL_VERSION","Value":")" + terms + "\"}]}";
        const Orvane::Attributes::AttrDic section{
            {"Identifier", "GlobalsConfig"}, {"Version", version}, {"Data", data}};
        backend->SetGameData(
            "config",
            Orvane::Attributes::AttrDic{
                {"game", Orvane::Attributes::AttrDic{{"References", Orvane::Attributes::AttrList{section}}}}});
    }

    /// Moves the player on to level 4 with 25 coins more, and waits until the backend, if any, has the document.
    void SaveProgress() {
        Game().PlayerModel->Level = 4;
        Game().CoinsManager->AddCoins(25, {});
        Save();
        RunFrames(5);
        if (backend) {
            ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == 4; }));
        }
    }

    static int Coins() { return Game().CoinsManager->CoinsAmount(); }
    static int Level() { return Game().PlayerModel->Level; }

    std::optional<LoopbackBackend> backend;
};

class StartUpTest : public StartingGame, public testing::WithParamInterface<Backend> {
protected:
    StartUpTest() : StartingGame(GetParam()) {}
};

TEST_P(StartUpTest, ProgressSurvivesARestart) {
    Boot(true);
    if (GetParam() == Backend::Refusing) {
        EXPECT_EQ(Resolve<Orvane::Base::IBackendEnvironment>()->GetEnvironment().Url, LoopbackServer::DeadUrl());
    }
    ASSERT_TRUE(Game().LevelManager);
    const int coins = Coins();
    ASSERT_NO_FATAL_FAILURE(SaveProgress());

    RestartGame();
    Boot(false);
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(Coins(), coins + 25);
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), 4);
}

/// Only a backend keeps a document of its own.
using ServerDocumentTest = StartUpTest;

TEST_P(ServerDocumentTest, AFurtherServerDocumentWinsWhole) {
    Boot(true);
    // Played further on another device, with the sound off there.
    M3Core::GameModel& model = *Game().GameDataLoader->GetGameModel();
    model.Player->Level = 9;
    model.Settings->SfxEnabled = false;
    const std::string further = model.ToJson();
    model.Player->Level = 2;
    model.Settings->SfxEnabled = true;
    Save();
    ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == 2; }));

    RestartGame();
    backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(further).value());
    Boot(false);
    EXPECT_EQ(Level(), 9);
    EXPECT_FALSE(Game().GameDataLoader->GetGameModel()->Settings->SfxEnabled);
}

TEST_P(ServerDocumentTest, ASectionFromTheLoginIsUsedAndKeptByItsWholeVersion) {
    // Beyond what a double holds exactly, so that the two versions below would look alike in one.
    constexpr std::int64_t kVersion = 638'000'000'000'000'001;
    SendTerms(kVersion, "2");
    Boot(true);
    EXPECT_EQ(Game().PlayerModel->LegalVersion, "2");

    RestartGame();
    SendTerms(kVersion - 1, "3");
    Boot(false);
    EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), "2");
}

/// The inbox is filled at login, so only a backend sends messages.
using InboxTest = StartUpTest;

TEST_P(InboxTest, ARewardFromTheBackendIsCollectedWithATapPaidOnceAndGoneAfterARestart) {
    const auto parse = [](std::string_view json) {
        return Orvane::Attributes::JsonAttrParser().ParseString(json).value();
    };
    // A player far enough on for the inbox, who has accepted the terms on another device.
    backend->SetGameData("user", parse(R"({"_player": {"_level": 3, "_legalVersion": "1"}})"));
    backend->SetGameData("messages", parse(R"([{"message_id": "gift", "payload": {"message_type": "Rewards",
        "rewards": {"Coins": 120}, "subject_key": "LID_BUNDLE_ID_1", "body_key": "LID_NOTIFICATIONS_COME_BACK_1"}}])"));
    Boot(false);
    const int coins = Coins();
    EXPECT_EQ(TextOf("NewsButton/Badge"), "1");
    Press("NewsButton");
    Await("NewsCell/Button");
    EXPECT_EQ(TextOf("RewardTitle"), "+120");
    Press("NewsCell/Button");
    RunSeconds(0.5f);
    EXPECT_EQ(Coins(), coins + 120);
    EXPECT_FALSE(TryFindUI("NewsCell"));
    const auto removed = [&] {
        return std::ranges::any_of(backend->Commands(), [](const Orvane::Attributes::Attr& command) {
            return command["cmd"].ToString() == "inbox.message.remove" &&
                   command["args"]["message_id"].ToString() == "gift";
        });
    };
    Game().Sync(); // what the next periodic send would do, sooner
    ASSERT_TRUE(WaitUntil(removed));

    RestartGame();
    Boot(false);
    EXPECT_EQ(Coins(), coins + 120);
    EXPECT_FALSE(TryFindUI("NewsButton/Badge"));
    Press("NewsButton");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("EmptyNewsLabel") != nullptr; }));
    EXPECT_FALSE(TryFindUI("NewsCell"));
}

/// The files of the player's data, as the game that wrote them named them.
struct SavedFiles {
    std::filesystem::path preferences, document, section;
};

/// One of those files, damaged while the game was not running.
struct Damage {
    const char* name;
    /// A section of the configuration differs from the content only when a backend has sent it.
    Backend backend;
    void (*apply)(const SavedFiles&);
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void CutShort(const std::filesystem::path& file) {
    const std::string whole = Support::ReadFile(file).value();
    Support::WriteFileAtomically(file, whole.substr(0, whole.size() / 2));
}

/// Puts a JSON text in place of the user id stored in the preferences, which is itself a JSON text in a string.
void DamageUserId(const std::filesystem::path& preferences, std::string_view damaged) {
    std::string text = Support::ReadFile(preferences).value();
    const std::string key = std::string("\"") + Orvane::Login::LoginIdentity::UserIdStorageKey + "\"";
    const std::size_t at = text.find('"', text.find(':', text.find(key) + key.size()));
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != '"') {
        end += text[end] == '\\' ? 2 : 1;
    }
    ASSERT_LT(end, text.size()) << text;
    Support::WriteFileAtomically(preferences, text.replace(at, end + 1 - at, damaged));
}

const Damage kDamages[] = {
    {"GarbagePreferences", Backend::None,
     [](const SavedFiles& files) { Support::WriteFileAtomically(files.preferences, "#!garbage\n"); }},
    {"MissingPreferences", Backend::None, [](const SavedFiles& files) { std::filesystem::remove(files.preferences); }},
    // Each of these reads as a value, and none as an id.
    {"UserIdOfTheWrongKind", Backend::None,
     [](const SavedFiles& files) { DamageUserId(files.preferences, R"("\"abc\"")"); }},
    {"CutShortUserId", Backend::None,
     [](const SavedFiles& files) { DamageUserId(files.preferences, R"("\"38623747")"); }},
    {"UserIdInAList", Backend::None, [](const SavedFiles& files) { DamageUserId(files.preferences, R"("[1,2]")"); }},
    {"NegativeUserId", Backend::None, [](const SavedFiles& files) { DamageUserId(files.preferences, R"("\"-5\"")"); }},
    {"CutShortDocument", Backend::None, [](const SavedFiles& files) { CutShort(files.document); }},
    {"MissingDocument", Backend::None, [](const SavedFiles& files) { std::filesystem::remove(files.document); }},
    {"LevelOfTheWrongKind", Backend::None,
     [](const SavedFiles& files) {
         std::string text = Support::ReadFile(files.document).value();
         const std::string level = R"("_level":4,)";
         ASSERT_NE(text.find(level), std::string::npos) << text;
         Support::WriteFileAtomically(files.document,
                                      text.replace(text.find(level), level.size(), R"("_level":"seven",)"));
     }},
    {"CutShortSection", Backend::Loopback, [](const SavedFiles& files) { CutShort(files.section); }},
    // The section's own members lie in a text inside the file, and are read only once the sections are merged.
    {"SectionMemberOfTheWrongKind", Backend::Loopback,
     [](const SavedFiles& files) {
         std::string text = Support::ReadFile(files.section).value();
         const std::string terms = R"(\"Value\":\"2\")";
         ASSERT_NE(text.find(terms), std::string::npos) << text;
         Support::WriteFileAtomically(files.section, text.replace(text.find(terms), terms.size(), R"(\"Value\":2)"));
     }},
};

class DamagedSaveTest : public StartingGame, public testing::WithParamInterface<Damage> {
protected:
    DamagedSaveTest() : StartingGame(GetParam().backend) {}
};

TEST_P(DamagedSaveTest, TheSamePlayerGoesOnWithTheSameLevelAndCoins) {
    constexpr std::int64_t kVersion = 638'000'000'000'000'001;
    if (backend) {
        SendTerms(kVersion, "2");
    }
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SaveProgress());
    if (backend) {
        // The server's newer section is then only on the device.
        SendTerms(kVersion - 1, "3");
    }
    const std::uint64_t player = Resolve<Orvane::Login::ILoginData>()->UserId();
    const int coins = Coins();
    const auto terms = Game().GlobalsManager->Get("LEGAL_VERSION");
    const SavedFiles files{DataFolder() / "preferences.json", GameData::GameDataLoader::ModelFilePath(),
                           GameData::GameDataLoader::ConfigPath() / "GlobalsConfig.json"};

    RestartGame([&] { GetParam().apply(files); });
    Boot(false);
    EXPECT_EQ(Resolve<Orvane::Login::ILoginData>()->UserId(), player);
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Game().GlobalsManager->Get("LEGAL_VERSION"), terms);
}

class OfflineStartTest : public StartingGame {
protected:
    OfflineStartTest() : StartingGame(Backend::None) {}
};

TEST_F(OfflineStartTest, ADamagedUserIdWithoutAGoodCopyMakesANewPlayerAndSaysSo) {
    Boot(true);
    const std::uint64_t player = Resolve<Orvane::Login::ILoginData>()->UserId();
    const std::filesystem::path preferences = DataFolder() / "preferences.json";

    RestartGame([&] {
        DamageUserId(preferences, R"("\"abc\"")");
        std::filesystem::remove(preferences.string() + ".bak");
    });
    const std::vector<std::string> warnings = Boot(true);
    EXPECT_NE(Resolve<Orvane::Login::ILoginData>()->UserId(), player);
    EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("has no good copy of it, so the member is dropped")));
}

TEST_F(OfflineStartTest, AFirstStartMakesAPlayerWithoutAWord) {
    EXPECT_THAT(Boot(true), testing::IsEmpty());
    EXPECT_NE(Resolve<Orvane::Login::ILoginData>()->UserId(), 0u);
}

INSTANTIATE_TEST_SUITE_P(, DamagedSaveTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

class UnfinishedWritesTest : public StartingGame {
protected:
    UnfinishedWritesTest() : StartingGame(Backend::None) {}

    /// What a kill in the middle of a save leaves there: a temporary file that was never renamed.
    static void LeaveUnfinishedWrite(const std::filesystem::path& file, std::chrono::seconds age) {
        Support::WriteFileAtomically(file, "cut short");
        last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
    }
};

TEST_F(UnfinishedWritesTest, AStartRemovesThoseOlderThanAMinuteFromTheFoldersItSavesTo) {
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SaveProgress());
    const std::filesystem::path folders[] = {
        DataFolder(),
        GameData::GameDataLoader::UserJsonPath(),
        GameData::GameDataLoader::ConfigPath(),
        DataFolder() / "breadcrumb",
        DataFolder() / "localization",
        DataFolder() / "logs/exceptions",
    };
    RestartGame([&] {
        for (const std::filesystem::path& folder : folders) {
            LeaveUnfinishedWrite(folder / ".writing-Ab12Cd", std::chrono::minutes(2));
            LeaveUnfinishedWrite(folder / ".writing-Ef34Gh", std::chrono::seconds(20));
        }
    });
    Boot(false);
    for (const std::filesystem::path& folder : folders) {
        EXPECT_FALSE(exists(folder / ".writing-Ab12Cd")) << folder;
        EXPECT_TRUE(exists(folder / ".writing-Ef34Gh")) << folder;
    }
    EXPECT_EQ(Level(), 4);
}

std::string NameOf(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
    case Backend::None: return "NoBackend";
    case Backend::Loopback: return "LoopbackBackend";
    case Backend::Refusing: return "RefusingBackend";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(, StartUpTest, testing::Values(Backend::None, Backend::Loopback, Backend::Refusing), NameOf);
INSTANTIATE_TEST_SUITE_P(, ServerDocumentTest, testing::Values(Backend::Loopback), NameOf);
INSTANTIATE_TEST_SUITE_P(, InboxTest, testing::Values(Backend::Loopback), NameOf);

} // namespace
} // namespace Testing
