#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/loading/GameLoadingController.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/backend/login/LoginIdentity.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/base/BackendEnvironment.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/services/rating/AppRater.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/map/MapListConfig.h"
#include "game/store/StoreData.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialData.h"
#include "host/Clock.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/assets/Json.h"
#include "host/assets/Stored.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFiles.h"
#include "host/scene/World.h"
#include "host/sdl/Speakers.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "support/Files.h"
#include "support/Numbers.h"
#include "support/Text.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/Kills.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <ranges>
#include <regex>
#include <set>
#include <sstream>
#include <stop_token>
#include <thread>

namespace Testing {
namespace {

enum class Backend { None, Loopback, Refusing };

/// Starts the game through its own installers and loading screen, as `main` does, with the backend that the test
/// names in place of the one in the content.
class StartingGame : public GameTest {
protected:
    explicit StartingGame(Backend kind, bool draws = false) : GameTest(draws) {
        if (kind == Backend::None) {
            return;
        }
        if (kind == Backend::Loopback) {
            backend.emplace();
        }
        PointBackendAt(backend ? backend->Url() : LoopbackServer::DeadUrl());
    }

    /// Has the next start log in at that address.
    void PointBackendAt(const std::string& url) const {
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

    /// Until the main scene shows the player's lives, or the first tutorial's welcome over them, and answers the
    /// warnings logged on the way. Sockets answer in real time, so the frames do too.
    std::vector<std::string> Boot(bool firstTime) {
        Host::GetWorld().LoadScene("Boot");
        if (firstTime) {
            Press("AgeSlider");
            Press("Accept");
        }
        AwaitAScreen();
        // A refused or unresolved login logs what happened; only the game's state counts here.
        (void)TakeErrors();
        return TakeWarnings();
    }

    /// Whether a start rests on a screen that the player can go on from: the main scene with the lives, or a step of a
    /// tutorial that speaks to the player, such as the first tutorial's welcome, once the loading screen has gone. That
    /// welcome comes half a second after the map becomes the active scene, and a restart resumes it: on a loaded
    /// machine the loading screen may still cover the lives by then, and the welcome covers them once it has gone, so
    /// that they are never uncovered. The welcome shows over the loading screen too, before the screen's last step,
    /// after which a mistake in the content is logged rather than ending the start.
    static bool OnAScreen() {
        const auto reachable = [](std::string_view path) {
            return TryFindUI(path) != nullptr && IsReachable(FindUI(path));
        };
        return reachable("Lives") || (reachable("ScreenTutorialNarrative(Clone)/Frame/Next") &&
                                      Host::GetWorld().FindAll<Orvane::GameLoading::GameLoadingController>().empty());
    }

    void AwaitAScreen() {
        ASSERT_TRUE(WaitUntil(OnAScreen)) << WhatItSaw();
        RunSeconds(0.4f);
    }

    void Await(std::string_view path) {
        ASSERT_TRUE(WaitUntil([path] { return TryFindUI(path) != nullptr && IsReachable(FindUI(path)); }))
            << path << " is never reachable\n"
            << WhatItSaw();
        RunSeconds(0.4f);
    }

    void Press(std::string_view path) {
        Await(path);
        ClickUI(*this, path);
    }

    /// For a wait that ran out: the errors and warnings logged since they were last taken, every loaded scene with its
    /// roots, what a tap on the lives hits, where the loading screen stands, and the screens on the stack from the top,
    /// each with the texts that it shows.
    std::string WhatItSaw() {
        std::ostringstream told;
        for (const auto& [kind, lines] : {std::pair{"error", TakeErrors()}, std::pair{"warning", TakeWarnings()}}) {
            for (const std::string& line : lines) {
                told << kind << ": " << line << '\n';
            }
        }
        // The scenes of the content that are loaded, then any other that holds objects, such as the one that outlives
        // them, which is found only through its roots.
        std::vector<const Host::Scene*> scenes;
        for (const std::string& name : Host::GetWorld().SceneNames()) {
            if (const Host::Scene* scene = Host::GetWorld().FindScene(name)) {
                scenes.push_back(scene);
            }
        }
        for (const Host::SceneObject* object : Host::GetWorld().AllObjects(Host::Inactive::Include)) {
            const Host::Scene* scene = object->GetScene();
            if (object->Parent() == nullptr && scene != nullptr && std::ranges::find(scenes, scene) == scenes.end()) {
                scenes.push_back(scene);
            }
        }
        for (const Host::Scene* scene : scenes) {
            told << "the scene " << scene->name << (scene == &Host::GetWorld().ActiveScene() ? " (active)" : "")
                 << ", its roots:";
            for (const auto& root : scene->roots) {
                told << ' ' << root->Name() << (root->ActiveInHierarchy() ? "" : " (hidden)");
            }
            told << '\n';
        }
        // Only a shown object is found.
        if (const Host::SceneObject* lives = TryFindUI("Lives"); lives != nullptr && Host::EventSystem::Current()) {
            const Host::SceneObject* over = TopmostOver(*lives);
            std::string hit = over != nullptr ? over->Name() : "nothing";
            for (const Host::SceneObject* above = over != nullptr ? over->Parent() : nullptr; above != nullptr;
                 above = above->Parent()) {
                hit = above->Name() + '/' + hit;
            }
            told << "a tap on the lives hits " << hit << '\n';
        }
        for (const auto* loading : Host::GetWorld().FindAll<Orvane::GameLoading::GameLoadingController>()) {
            told << "the loading screen at " << Support::RoundToInt(loading->Progress() * 100) << "%\n";
        }
        const auto stack = Resolve<Orvane::GUIControl::UIStackController>();
        if (!stack) {
            return told.str() + "no stack of screens\n";
        }
        told << "the stack of screens, "
             << (stack->Action() == Orvane::GUIControl::ActionType::None ? "at rest" : "moving") << ", from the top:\n";
        for (const auto& node : stack->Stack() | std::views::reverse) {
            const Orvane::GUIControl::UIViewController* screen = node ? node->Controller.Get() : nullptr;
            if (screen == nullptr) {
                told << "  (gone)\n";
                continue;
            }
            told << "  " << screen->Owner().Name() << (screen->Owner().ActiveInHierarchy() ? "" : " (hidden)") << ':';
            for (const Host::Text* text : screen->Owner().GetComponentsInChildren<Host::Text>()) {
                if (!text->GetText().empty()) {
                    told << " \"" << text->GetText() << '"';
                }
            }
            told << '\n';
        }
        return told.str();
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

/// An offline start drawn as a window draws it.
class DrawnStartTest : public StartingGame {
protected:
    DrawnStartTest() : StartingGame(Backend::None, true) {}
};

TEST_F(DrawnStartTest, TheLoadingScreenAsksBeforeTheFirstFrameForItsBackgroundAtTheSizeThatFrameDrawsIt) {
    Host::GetWorld().LoadScene("Boot");
    auto held = Host::GetPicturesAhead().Held();
    ASSERT_EQ(held.size(), 1U);
    RunFrames();
    EXPECT_EQ(FindUI<Host::Image>("LoadingScreen/Background").GetSprite(), held[0]->sprite);
    ExpectDrawnAsAskedAhead(*held[0]);

    const std::weak_ptr<const Host::PicturesAhead::Picture> asked = held[0];
    held.clear();
    Press("AgeSlider");
    Press("Accept");
    AwaitAScreen();
    EXPECT_TRUE(asked.expired()) << "let go once the map shows";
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

// Nothing that the player does at the start can mend the content, so a mistake in it ends the start, named, rather
// than showing a login error whose retry would fail again. Once the game has started, one is logged as before.
TEST_F(OfflineStartTest, AMistakeInTheContentEndsTheStartAndOnceStartedIsLogged) {
    Host::Platform& platform = Host::GetPlatform();
    platform.contentErrorsEnd = true;
    Boot(true);
    EXPECT_FALSE(platform.contentErrorsEnd);
    EXPECT_FALSE(platform.quitRequested);

    RestartGame([this] { WriteContent("Levels/001", R"({"$extends": "Levels/_Easy", "maxMoves": "many"})"); });
    Host::Platform& restarted = Host::GetPlatform();
    restarted.contentErrorsEnd = true;
    Host::GetWorld().LoadScene("Boot");
    ASSERT_TRUE(WaitUntil([&] { return restarted.quitRequested; }));
    EXPECT_THAT(restarted.failure, testing::AllOf(testing::HasSubstr("Levels/001.json"),
                                                  testing::HasSubstr("maxMoves: expected a whole number")));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "the line that ends the game is the only one";
    EXPECT_FALSE(TryFindUI("GUI_ErrorPopup"));

    restarted.contentErrorsEnd = false;
    restarted.quitRequested = false;
    restarted.failure.clear();
    Host::LogException(Host::ContentError("maxMoves", "expected a whole number", "Levels/001.json"));
    EXPECT_FALSE(restarted.quitRequested);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("maxMoves")));
}

INSTANTIATE_TEST_SUITE_P(, DamagedSaveTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A start that ends because the system cannot give it the player document writes nothing: what its parts saved before
// that read, such as the crash reporter's marks in the preferences, never reaches the disk.
TEST_F(OfflineStartTest, AStartThatEndsAtAFailedReadWritesNothing) {
    Boot(true);
    SettleSaves();
    const std::filesystem::path model = GameData::GameDataLoader::ModelFilePath();
    const std::filesystem::path preferences = DataFolder() / "preferences.json";
    std::map<std::filesystem::path, std::string> before;
    const auto files = [&] {
        std::map<std::filesystem::path, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
            if (entry.is_regular_file()) {
                found[entry.path()] = Support::ReadFile(entry.path()).value_or("");
            }
        }
        return found;
    };
    const pid_t test = getpid();
    std::optional<Testing::FailingWrites> unreadable;
    RestartGame([&] {
        before = files();
        if (const pid_t child = fork(); child == 0) {
            const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
            dup2(out, STDERR_FILENO);
            unreadable.emplace(
                [&](Testing::FailingWrites::Step step, const std::filesystem::path& name) {
                    return step == Testing::FailingWrites::Step::Open && name == model;
                },
                EACCES, -1);
        } else {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the start went on: " << status;
        }
    });
    if (getpid() != test) {
        Host::GetWorld().LoadScene("Boot");
        RunSeconds(5);
        _exit(0);
    }
    ASSERT_TRUE(before.contains(preferences));
    const std::map<std::filesystem::path, std::string> after = files();
    for (const auto& [name, bytes] : after) {
        EXPECT_TRUE(before.contains(name) && before.at(name) == bytes) << name << " is written";
    }
    EXPECT_EQ(after.size(), before.size());
    (void)Boot(false);
}

// The map of the player's files names everything that a run writes below the data folder: a start, a level played to
// its end and the ending leave no file or folder that it does not name.
TEST_F(OfflineStartTest, WhatARunWritesIsAllInTheMapOfThePlayersFiles) {
    // The map is the table that starts under its heading: each name in its first two columns, where "<...>" stands
    // for any part of a name and "*" for any names below a folder.
    std::vector<std::regex> names;
    // The folders that those names lie in.
    std::vector<std::regex> folders;
    {
        const std::string text = Support::ReadFile(MATCH3_SOURCE_DIR "/docs/saves.md").value();
        const std::size_t start = text.find("## The map");
        ASSERT_NE(start, std::string::npos);
        std::istringstream lines(text.substr(start));
        std::string line;
        bool inTable = false;
        while (std::getline(lines, line)) {
            if (!line.starts_with("|")) {
                if (inTable) {
                    break;
                }
                continue;
            }
            inTable = true;
            const std::vector<std::string> cells = Support::Split(line, '|');
            for (std::size_t cell = 1; cell < std::min<std::size_t>(cells.size(), 3); ++cell) {
                static const std::regex quoted("`([^`]+)`");
                for (auto match = std::sregex_iterator(cells[cell].begin(), cells[cell].end(), quoted);
                     match != std::sregex_iterator(); ++match) {
                    const std::string name = (*match)[1];
                    // A placeholder alone, as in the text of a cell, names no file.
                    if (name.starts_with('<') && name.find('>') == name.size() - 1) {
                        continue;
                    }
                    std::string pattern;
                    for (std::size_t at = 0; at < name.size(); ++at) {
                        if (name[at] == '<') {
                            at = name.find('>', at);
                            pattern += "[^/]*";
                        } else if (name[at] == '*') {
                            pattern += ".*";
                        } else if (name[at] == '/') {
                            folders.emplace_back("(.*/)?" + pattern);
                            pattern += name[at];
                        } else if (std::isalnum(static_cast<unsigned char>(name[at])) != 0) {
                            pattern += name[at];
                        } else {
                            pattern += std::string("\\") + name[at];
                        }
                    }
                    names.emplace_back("(.*/)?" + pattern);
                }
            }
        }
    }
    ASSERT_GT(names.size(), 5U);

    Boot(true);
    Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
    Game().FinishPlaying({M3Core::TrackStrings::kSuccess});
    SettleSaves();
    GetRuntime().Quit();
    GetRuntime().End();
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
        const std::string name = entry.path().lexically_relative(DataFolder()).string();
        if (entry.is_regular_file()) {
            written.insert(name);
        }
        const bool named = std::ranges::any_of(entry.is_directory() ? folders : names, [&](const std::regex& pattern) {
            return std::regex_match(name, pattern);
        });
        EXPECT_TRUE(named) << name << " is written, and the map does not name it";
    }
    for (const char* file : {"preferences.json", "preferences.json.bak"}) {
        EXPECT_TRUE(written.contains(file)) << file;
    }
    EXPECT_TRUE(std::ranges::any_of(written, [](const std::string& name) { return name.ends_with("/model.json"); }));
    (void)TakeErrors();
    (void)TakeWarnings();
}

TEST_F(OfflineStartTest, AStartThatFindsADamagedUserIdKeepsThePlayerWhereverItIsKilled) {
    LoadPlayer();
    Game().PlayerModel->Level = 4;
    Game().CoinsManager->AddCoins(25, {});
    (void)Game().GameDataLoader->OnAutoSync();
    SettleSaves();
    const std::uint64_t player = Resolve<Orvane::Login::ILoginData>()->UserId();
    const int coins = Coins();
    const std::vector<std::filesystem::path> folders = {DataFolder(), GameData::GameDataLoader::UserJsonPath()};
    const TemporaryFolder saved;
    RestartGame([&] { std::filesystem::copy(DataFolder(), saved.Path(), std::filesystem::copy_options::recursive); });

    const pid_t test = getpid();
    bool ended = false;
    int write = 1;
    for (; !ended; ++write) {
        ASSERT_LT(write, 200) << "the start does not end";
        RestartGame([&] {
            for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
                std::filesystem::remove_all(entry);
            }
            std::filesystem::copy(saved.Path(), DataFolder(), std::filesystem::copy_options::recursive);
            DamageUserId(DataFolder() / "preferences.json", R"("\"abc\"")");
            if (const pid_t child = fork(); child == 0) {
                KillAtTheNthChange(write, folders);
            } else {
                int status = 0;
                waitpid(child, &status, 0);
                // Once the start ends by itself, the writes are over.
                ended = WIFEXITED(status);
            }
        });
        if (getpid() != test) {
            LoadPlayer();
            EndRuntime();
            SettleKills();
            _exit(0);
        }
        LoadPlayer();
        ASSERT_EQ(Resolve<Orvane::Login::ILoginData>()->UserId(), player) << "killed at write " << write;
        ASSERT_EQ(Level(), 4);
        ASSERT_EQ(Coins(), coins);
    }
    EXPECT_GT(write, 4) << "a start that mends the id writes the preferences, and the document";
}

/// What a file of the player's data or its last good copy can be left as, by a crash, a full disk or another program;
/// or whole, though the system cannot give it during a start, as without the right to read it, with too few handles or
/// with an I/O error.
enum class Kept {
    Missing,
    Whole,
    MemberOfTheWrongKind,
    CutShort,
    BytesAfterTheDocument,
    Empty,
    Folder,
    Fifo,
    Huge,
    NoPermission,
    TooFewHandles,
    IOError
};

constexpr Kept kKinds[] = {Kept::Missing,
                           Kept::Whole,
                           Kept::MemberOfTheWrongKind,
                           Kept::CutShort,
                           Kept::BytesAfterTheDocument,
                           Kept::Empty,
                           Kept::Folder,
                           Kept::Fifo,
                           Kept::Huge};

constexpr Kept kUnreadableNow[] = {Kept::NoPermission, Kept::TooFewHandles, Kept::IOError};

std::string_view Called(Kept kept) {
    constexpr std::string_view names[] = {"Missing", "Whole", "WrongKind", "CutShort",     "BytesAfter",    "Empty",
                                          "Folder",  "Fifo",  "Huge",      "NoPermission", "TooFewHandles", "IOError"};
    return names[static_cast<int>(kept)];
}

/// What the system says when it cannot give a file that is whole; 0 for a file that it can give.
int ErrorOf(Kept kept) {
    switch (kept) {
    case Kept::NoPermission: return EACCES;
    case Kept::TooFewHandles: return EMFILE;
    case Kept::IOError: return EIO;
    default: return 0;
    }
}

/// What a start finds once the system gives the file again.
Kept AsGiven(Kept kept) {
    return ErrorOf(kept) != 0 ? Kept::Whole : kept;
}

/// What the login's id in the preferences is left as, beside a copy that holds it.
enum class Id { Good, Damaged, Empty, Null, Absent };

struct SavedPair {
    /// The preferences, or the player's document.
    bool preferences;
    Kept file, copy;
    Id id = Id::Good;
};

void PrintTo(const SavedPair& pair, std::ostream* out) {
    *out << (pair.preferences ? "Preferences" : "Document") << Called(pair.file) << Called(pair.copy);
}

std::vector<SavedPair> SavedPairs() {
    std::vector<SavedPair> pairs;
    for (const bool preferences : {true, false}) {
        for (const Kept file : kKinds) {
            for (const Kept copy : kKinds) {
                pairs.push_back({preferences, file, copy});
            }
        }
    }
    for (const Id id : {Id::Damaged, Id::Empty, Id::Null, Id::Absent}) {
        pairs.push_back({true, Kept::Whole, Kept::Whole, id});
    }
    // A file or a copy that the system cannot give, beside each state of the other, and both.
    for (const bool preferences : {true, false}) {
        for (const Kept unreadable : kUnreadableNow) {
            for (const Kept other : kKinds) {
                pairs.push_back({preferences, unreadable, other});
                pairs.push_back({preferences, other, unreadable});
            }
            pairs.push_back({preferences, unreadable, unreadable});
        }
    }
    return pairs;
}

/// Whether a start reads the player from it, whole or in part.
bool IsUsable(Kept kept) {
    kept = AsGiven(kept);
    return kept == Kept::Whole || kept == Kept::MemberOfTheWrongKind || kept == Kept::BytesAfterTheDocument;
}

bool IsDamaged(Kept kept) {
    kept = AsGiven(kept);
    return kept != Kept::Whole && kept != Kept::Missing;
}

/// Far more than any save, and sparse, so that it takes no room on the disk.
constexpr std::uintmax_t kHuge = std::uintmax_t{32} << 30;

/// Puts the state in place of a file whose whole text is given. A member that the player's progress does not
/// depend on is given a value of the wrong kind.
void Leave(const std::filesystem::path& file, Kept kept, const std::string& whole, std::string_view member) {
    std::filesystem::remove(file);
    std::string text = whole;
    switch (kept) {
    case Kept::Missing: return;
    case Kept::Whole:
    case Kept::NoPermission:
    case Kept::TooFewHandles:
    case Kept::IOError: break;
    case Kept::MemberOfTheWrongKind: {
        const std::string key = "\"" + std::string(member) + "\":";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t end = text.find_first_of(",}", at + key.size());
        text.replace(at + key.size(), end - at - key.size(), "[\"wrong\"]");
        break;
    }
    case Kept::CutShort: text.resize(text.size() / 2); break;
    case Kept::BytesAfterTheDocument: text += std::string(1, '\0') + "and what a tool appended"; break;
    case Kept::Empty: text.clear(); break;
    case Kept::Folder: std::filesystem::create_directories(file / "in the way"); return;
    case Kept::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); return;
    case Kept::Huge:
        Support::WriteFileAtomically(file, whole);
        std::filesystem::resize_file(file, kHuge);
        return;
    }
    Support::WriteFileAtomically(file, text);
}

/// What lies beside a file under names that begin with its own: the text of each regular file of a size that a save
/// can have, and the identity of everything else, which is never opened.
struct Beside {
    std::map<std::string, std::string> texts;
    std::set<std::pair<dev_t, ino_t>> others;

    static Beside Of(const std::filesystem::path& file) {
        Beside beside;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            struct stat status{};
            const std::string name = entry.path().filename();
            if (!name.starts_with(file.filename().string()) || lstat(entry.path().c_str(), &status) != 0) {
                continue;
            }
            if (S_ISREG(status.st_mode) && std::cmp_less(status.st_size, kHuge)) {
                // The saves' numbers aside: a save of the same document is the same text.
                beside.texts[name] = Host::SavedDocument(Support::ReadFile(entry.path()).value());
            } else {
                beside.others.insert({status.st_dev, status.st_ino});
            }
        }
        return beside;
    }

    [[nodiscard]] std::set<std::string> Names() const {
        std::set<std::string> names;
        std::ranges::copy(texts | std::views::keys, std::inserter(names, names.end()));
        return names;
    }
    [[nodiscard]] bool Holds(const std::string& text) const {
        return std::ranges::find(texts | std::views::values, text) != (texts | std::views::values).end();
    }
};

/// Takes the member that holds the login's id out of the preferences.
void RemoveUserId(const std::filesystem::path& preferences) {
    DamageUserId(preferences, "0");
    const std::string member = std::string("\"") + Orvane::Login::LoginIdentity::UserIdStorageKey + "\":0";
    std::string text = Support::ReadFile(preferences).value();
    const std::size_t at = text.find(member);
    const bool last = text[at + member.size()] == '}';
    text.erase(last ? at - 1 : at, member.size() + 1);
    Support::WriteFileAtomically(preferences, text);
}

/// Lets go of a start that waits on a FIFO for good, by opening the FIFOs beside the file for writing once the time
/// is up.
class Deadline {
public:
    Deadline(const std::filesystem::path& file, std::chrono::seconds limit)
        : m_watch([this, file, limit](const std::stop_token& stop) {
              const auto end = std::chrono::steady_clock::now() + limit;
              while (std::chrono::steady_clock::now() < end) {
                  if (stop.stop_requested()) {
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              m_expired = true;
              std::error_code ignored;
              for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ignored)) {
                  if (entry.is_fifo(ignored)) {
                      close(open(entry.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
                  }
              }
          }) {}

    [[nodiscard]] bool Expired() const { return m_expired; }

private:
    std::atomic<bool> m_expired = false;
    std::jthread m_watch;
};

/// What a write of a start writes: the file, its copy, or bytes kept beside it.
enum class Written { File, Copy, KeptBytes };

/// One write of a start that fails: its rename, as on a full disk, or the sync of its folder after the rename, as on a
/// failing disk. The first write of that kind fails.
struct FailingStep {
    Testing::FailingWrites::Step step;
    Written written;

    auto operator<=>(const FailingStep&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FailingStep& failing) {
    constexpr std::string_view written[] = {"the file", "its copy", "the kept bytes"};
    return out << (failing.step == Testing::FailingWrites::Step::Rename ? "the rename of " : "the folder's sync after ")
               << written[static_cast<int>(failing.written)];
}

class SavedPairTest : public StartingGame, public testing::WithParamInterface<SavedPair> {
protected:
    SavedPairTest() : StartingGame(Backend::None) {}

    /// A start in bounded time, and the warnings that name the file. A start that waits on a FIFO waits for ever,
    /// so the bound is far beyond what a sanitized build on a machine busy on every core takes.
    std::vector<std::string> TimedBoot(bool firstTime, const std::filesystem::path& file) {
        constexpr auto kLimit = std::chrono::seconds(120);
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::string> warnings;
        {
            const Deadline deadline(file, kLimit);
            warnings = Boot(firstTime);
            EXPECT_FALSE(deadline.Expired()) << "the start waited on a FIFO";
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLimit);
        std::erase_if(warnings,
                      [&](const std::string& warning) { return warning.find(file.string()) == std::string::npos; });
        return warnings;
    }

    /// Plays on to a save older than the last, then to the last: the file's copy is left as the older one.
    void SaveTwice() {
        Game().PlayerModel->Level = 3;
        Game().CoinsManager->AddCoins(10, {});
        Save();
        RunFrames(5);
        const SavedPair& pair = GetParam();
        m_file = pair.preferences ? DataFolder() / "preferences.json" : GameData::GameDataLoader::ModelFilePath();
        m_older = Host::SavedDocument(Support::ReadFile(m_file).value());
        m_olderCoins = Coins();
        ASSERT_NO_FATAL_FAILURE(SaveProgress());
        m_whole = Host::SavedDocument(Support::ReadFile(m_file).value());
        m_coins = Coins();
        m_player = Resolve<Orvane::Login::ILoginData>()->UserId();
    }

    /// Leaves the data folder as it was saved, with the file and its copy left as the row says.
    void Damage(const std::filesystem::path& saved) {
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
            std::filesystem::remove_all(entry);
        }
        std::filesystem::copy(saved, DataFolder(), std::filesystem::copy_options::recursive);
        const SavedPair& pair = GetParam();
        const std::string_view member = pair.preferences ? "last_app_version" : "_levelAttempts";
        Leave(m_file, pair.file, m_whole, member);
        Leave(Host::LastGoodCopyOf(m_file), pair.copy, m_older, member);
        switch (pair.id) {
        case Id::Good: break;
        case Id::Damaged: DamageUserId(m_file, R"("\"abc\"")"); break;
        case Id::Empty: DamageUserId(m_file, R"("")"); break;
        case Id::Null: DamageUserId(m_file, "null"); break;
        case Id::Absent: RemoveUserId(m_file); break;
        }
    }

    /// The player that the start reads, and every byte that it did not read whole, kept for two starts; unless a step
    /// fails, also the warnings. The step fails in the start or the first save after it, and the saves after work.
    void CheckTheStart(const std::filesystem::path& saved, const std::optional<FailingStep>& failing,
                       std::set<FailingStep>* writes) {
        const SavedPair& pair = GetParam();
        Beside before;
        const pid_t test = getpid();
        const TemporaryFolder told;
        RestartGame([&] {
            Damage(saved);
            before = Beside::Of(m_file);
            if (ErrorOf(pair.file) != 0 || ErrorOf(pair.copy) != 0) {
                StartWhereTheSystemCannotGive(told.Path() / "stderr");
            }
        });
        if (getpid() != test) {
            LoadPlayer();
            _exit(0);
        }
        const bool kept = IsUsable(pair.file) || IsUsable(pair.copy);
        std::vector<std::string> warnings;
        {
            const std::string prefix = m_file.filename().string();
            const Testing::FailingWrites failures([&](Testing::FailingWrites::Step step,
                                                      const std::filesystem::path& name) {
                const std::string written = name.filename().string();
                if (!written.starts_with(prefix) || name.parent_path().filename() != m_file.parent_path().filename()) {
                    return false;
                }
                const FailingStep seen{step, written == prefix ? Written::File
                                             : written == Host::LastGoodCopyOf(m_file).filename().string()
                                                 ? Written::Copy
                                                 : Written::KeptBytes};
                if (writes != nullptr) {
                    writes->insert(seen);
                }
                return failing == seen;
            });
            warnings = TimedBoot(!kept, m_file);
            // The first save after the start may fail as well.
            Save();
            RunFrames(5);
            if (failing) {
                EXPECT_FALSE(failures.Failed().empty()) << "nothing failed";
            }
        }
        // That one tells the player that the progress is not saved.
        (void)TakeErrors();
        // A missing file is told of along with its copy.
        const int damages = pair.id != Id::Good ? 1
                            : pair.file == Kept::Missing && pair.copy != Kept::Missing
                                ? 1
                                : IsDamaged(pair.file) + IsDamaged(pair.copy);
        if (!failing) {
            EXPECT_EQ(std::ssize(warnings), damages) << testing::PrintToString(warnings);
        }

        const bool fromTheFile = pair.preferences || IsUsable(pair.file);
        for (int start = 1; start <= 2; ++start) {
            EXPECT_EQ(Resolve<Orvane::Login::ILoginData>()->UserId() == m_player, kept || !pair.preferences) << start;
            EXPECT_EQ(Level(), !kept ? m_freshLevel : fromTheFile ? 4 : 3) << start;
            if (kept) {
                EXPECT_EQ(Coins(), fromTheFile ? m_coins : m_olderCoins) << start;
            }
            // The next save works.
            Save();
            RunFrames(5);
            RestartGame();
            const Beside after = Beside::Of(m_file);
            // What was read whole may give way to a newer save.
            for (const auto& [name, text] : before.texts) {
                EXPECT_TRUE(text == m_whole || text == m_older || after.Holds(text))
                    << name << " held " << testing::PrintToString(text) << " before start " << start;
            }
            for (const auto& other : before.others) {
                EXPECT_TRUE(after.others.contains(other))
                    << "a folder, a FIFO or a huge file is gone after start " << start;
            }
            for (const auto& [name, text] : after.texts) {
                EXPECT_FALSE(name.find(".unreadable") != std::string::npos && (text == m_whole || text == m_older))
                    << "a whole file is set aside as " << name << " after start " << start;
            }
            if (start == 1) {
                before = after;
                (void)TimedBoot(false, m_file);
            } else {
                EXPECT_EQ(after.Names(), before.Names()) << "the second start added a file";
            }
        }
    }

    /// Has a child start while the system cannot give the file or copy that the row names, at any opening or read,
    /// and checks that it ends at once with one line that names the one it could not give and why. The copy is read
    /// first. The child goes on from here with the start; this process waits for it.
    void StartWhereTheSystemCannotGive(const std::filesystem::path& told) {
        const SavedPair& pair = GetParam();
        const Kept failing = ErrorOf(pair.copy) != 0 ? pair.copy : pair.file;
        const std::filesystem::path named = ErrorOf(pair.copy) != 0 ? Host::LastGoodCopyOf(m_file) : m_file;
        const std::filesystem::path other = ErrorOf(pair.copy) != 0 && ErrorOf(pair.file) != 0 ? m_file : named;
        const pid_t child = fork();
        if (child == 0) {
            const int out = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            dup2(out, STDERR_FILENO);
            m_refusing.emplace(
                [named, other](Testing::FailingWrites::Step step, const std::filesystem::path& name) {
                    return (step == Testing::FailingWrites::Step::Open || step == Testing::FailingWrites::Step::Read) &&
                           (name == named || name == other);
                },
                ErrorOf(failing), -1);
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the start went on, or ended otherwise";
        const std::string said = Support::ReadFile(told).value_or("");
        std::vector<std::string> lines = Support::Split(said, '\n');
        std::erase_if(
            lines, [&](const std::string& line) { return line.find(m_file.filename().string()) == std::string::npos; });
        EXPECT_THAT(lines, testing::ElementsAre(testing::AllOf(testing::HasSubstr(named.string() + ":"),
                                                               testing::HasSubstr(std::strerror(ErrorOf(failing))))))
            << said;
    }

    std::filesystem::path m_file;
    std::optional<Testing::FailingWrites> m_refusing;
    std::string m_whole, m_older;
    int m_coins = 0, m_olderCoins = 0, m_freshLevel = 0;
    std::uint64_t m_player = 0;
};

TEST_P(SavedPairTest, TheBestThatAFileAndItsCopyHeldIsReadAndWhatWasNotWholeIsKeptWhicheverWriteFails) {
    Boot(true);
    m_freshLevel = Level();
    ASSERT_NO_FATAL_FAILURE(SaveTwice());
    const TemporaryFolder saved;
    RestartGame([&] { std::filesystem::copy(DataFolder(), saved.Path(), std::filesystem::copy_options::recursive); });

    std::set<FailingStep> writes;
    {
        SCOPED_TRACE("no write fails");
        CheckTheStart(saved.Path(), std::nullopt, &writes);
    }
    // The start after one that the system could not give is that of the pair as it is given, whose writes fail in its
    // own row.
    if (ErrorOf(GetParam().file) != 0 || ErrorOf(GetParam().copy) != 0) {
        return;
    }
    for (const FailingStep& failing : writes) {
        SCOPED_TRACE(testing::PrintToString(failing) + " fails");
        CheckTheStart(saved.Path(), failing, nullptr);
    }
}

std::string PairName(const testing::TestParamInfo<SavedPair>& info) {
    constexpr const char* ids[] = {"", "DamagedId", "EmptyId", "NullId", "AbsentId"};
    return testing::PrintToString(info.param) + ids[static_cast<int>(info.param.id)];
}

INSTANTIATE_TEST_SUITE_P(, SavedPairTest, testing::ValuesIn(SavedPairs()), PairName);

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

/// How the calendar moves around a purchase and a life lost at the cap, as offsets from the right time.
struct ClockMove {
    const char* name;
    /// While the bundle is bought and the life lost.
    std::chrono::seconds buying;
    /// A spell with the calendar off, after them, if any.
    std::optional<std::chrono::seconds> spell;
    std::chrono::seconds spellLength;
    /// Whether the game is closed whenever the calendar moves; else it runs on, after it started in the spell when
    /// `startsInSpell`.
    bool closed, startsInSpell;
    /// Whether the lives come back at the start in the spell, as they would after that time away.
    bool livesComeBack;
    /// How long the game stays closed after the spell, with the calendar right, before it starts again: before the
    /// start with the calendar right when the spell ended with the game closed, else before the last restart.
    std::chrono::seconds away{};
    /// How long the game stays closed before the spell, with the calendar right, and a start counts it: a start in the
    /// spell has only the seconds left, which cannot.
    std::chrono::seconds awayFirst{};
    /// Whether the start in the spell reads the paid time as over, which then keeps none of it.
    bool overInSpell = false;
};

void PrintTo(const ClockMove& move, std::ostream* out) {
    *out << move.name;
}

constexpr std::chrono::seconds kDay{86400};
constexpr std::chrono::seconds kYear = 365 * kDay;
constexpr std::chrono::seconds kFive{5}, kMinute{60};
// Less than the wait for the next life, which is then still checked to the second.
constexpr std::chrono::seconds kAway{600};

const ClockMove kClockMoves[] = {
    {"BackADayForFiveSecondsWhileClosed", {}, -kDay, kFive, true, true, false},
    {"BackADayForFiveSecondsWhileRunning", {}, -kDay, kFive, false, false, false},
    {"StartedADayBehindThenRightAfterARestart", {}, -kDay, kMinute, true, true, false},
    {"StartedADayBehindThenRightWhileRunning", {}, -kDay, kMinute, false, true, false},
    // A start a day ahead cannot be told from a day away, and what it reads as over stays over.
    {"ForwardADayThenBackWhileClosed", {}, kDay, kFive, true, true, true, {}, {}, true},
    {"ForwardADayThenBackWhileRunning", {}, kDay, kFive, false, false, false},
    {"BoughtAYearAheadThenRightAfterARestart", kYear, std::nullopt, {}, true, false, false},
    {"BoughtAYearAheadThenRightWhileRunning", kYear, std::nullopt, {}, false, false, false},
    {"BackADayForFiveSecondsWhileClosedThenAway", {}, -kDay, kFive, true, true, false, kAway},
    {"BackADayForFiveSecondsWhileRunningThenAway", {}, -kDay, kFive, false, false, false, kAway},
    {"StartedADayBehindThenRightAfterAWhileAway", {}, -kDay, kMinute, true, true, false, kAway},
    {"StartedADayBehindThenRightWhileRunningThenAway", {}, -kDay, kMinute, false, true, false, kAway},
    {"ForwardADayThenBackWhileClosedThenAway", {}, kDay, kFive, true, true, true, kAway, {}, true},
    {"ForwardADayThenBackWhileRunningThenAway", {}, kDay, kFive, false, false, false, kAway},
    // Away for longer than the calendar was ahead.
    {"ForwardFiveMinutesThenBackWhileRunningThenAway", {}, std::chrono::minutes(5), kFive, false, false, false, kAway},
    // The start right after the purchase cannot count the time away before it: it cannot be told from a start with
    // the calendar behind. The time away is before the restart after it.
    {"BoughtAYearAheadThenRightAfterARestartThenAway", kYear, std::nullopt, {}, true, false, false, kAway},
    {"BoughtAYearAheadThenRightWhileRunningThenAway", kYear, std::nullopt, {}, false, false, false, kAway},
    // The time away that a start counted is not given back once the calendar is right again.
    {"AwayThenStartedADayBehindThenRightAfterARestart", {}, -kDay, kMinute, true, true, false, {}, kAway},
    {"AwayThenStartedADayBehindThenRightWhileRunning", {}, -kDay, kMinute, false, true, false, {}, kAway},
};

/// What play sets and what the timers have left of it, on a calendar that the test moves.
class TimersTest : public StartingGame {
protected:
    TimersTest() : StartingGame(Backend::None) {}

    /// The steady time since the test began, over every run of the game.
    [[nodiscard]] double Steady() const { return m_steadyBefore + Host::GetClock().RealTime(); }

    /// That far from the right time, which goes on with the steady time.
    void SetClock(std::chrono::seconds offset) const {
        const auto right = std::chrono::sys_days(std::chrono::year(2024) / 1 / 15) + std::chrono::hours(12) +
                           std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(Steady()));
        Host::GetClock().SetWallTime(right + offset);
    }

    /// What play sets: a level lost at the cap, the longest bundle bought, and "Later" on the rate prompt, whose record
    /// began with the first start.
    void SetEveryTimer() {
        Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
        Game().FinishPlaying({"Lose"});
        Game().StoreManager->Purchase("bundle_royal");
        const M3Core::StoreItem royal = Game().StoreManager->GetStoreItemByProductId("bundle_royal");
        ASSERT_TRUE(royal);
        m_paid = {.lives = std::int64_t{royal->LivesReward} * 60,
                  .period = std::int64_t{royal->SemiDurablesReward} * 3600,
                  .nextLife = Game().GameDataLoader->GetGameModel()->Lives->CooldownBetweenLives};
        m_paidAt = Steady();
        ASSERT_EQ(Game().LivesManager->CooldownInfiniteLives(), m_paid.lives) << "the bundle was not delivered";
        Resolve<Orvane::Rating::IAppRater>()->OnRequestResult(Orvane::Rating::RateRequestResult::Delay);
    }

    /// Each timer shows no more than what was paid less the time gone by, but for the time away that the game cannot
    /// tell, and once `exact`, no less; the paid ones none once `over`.
    void ExpectLeftOfWhatWasPaid(bool exact, bool livesCameBack, std::chrono::seconds untold = {},
                                 bool over = false) const {
        const auto gone = static_cast<std::int64_t>(Steady() - m_paidAt);
        const auto expect = [&](std::int64_t left, std::int64_t paid, const char* what, bool bought = true) {
            EXPECT_LE(left, paid - gone + untold.count() + 2) << what << " gives time";
            if (over && bought) {
                EXPECT_LE(left, 0) << what << " came back";
            } else if (exact) {
                EXPECT_GE(left, paid - gone - 2) << what << " lost time";
            }
        };
        M3Core::Lives::LivesManager& lives = *Game().LivesManager;
        expect(lives.CooldownInfiniteLives(), m_paid.lives, "infinite lives");
        expect(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), m_paid.period, "the period");
        if (livesCameBack) {
            EXPECT_TRUE(lives.HasMaxLives());
        } else {
            EXPECT_FALSE(lives.HasMaxLives()) << "the lost life came back early";
            expect(lives.CooldownNextLife(), m_paid.nextLife, "the next life", false);
        }
    }

    /// The date of something that has happened is no later than now.
    static void ExpectTheRatersDatesPast() {
        const std::int64_t now = Orvane::Utils::TimeUtils::Timestamp();
        const Orvane::Attributes::AttrDic& rating = Resolve<Orvane::Rating::AppRater>()->Record();
        for (const char* date : {"firstUseDate", "reminderRequestDate", "dateStartLastDay"}) {
            EXPECT_GT(rating[date].ToLong(), 0) << date;
            EXPECT_LE(rating[date].ToLong(), now) << date;
        }
    }

    struct Paid {
        std::int64_t lives = 0, period = 0, nextLife = 0;
    } m_paid;
    double m_paidAt = 0, m_steadyBefore = 0;
};

/// How the sound server that the game plays into behaves.
enum class Sound {
    Working,
    /// From before each start, so that the device is still opening at the ending.
    HangsOpening,
    /// Once the device is open, from a moment before each ending, so that it does not close.
    HangsClosing,
};

/// A sound server for SDL's driver that writes what it plays to a file: a pipe, which this reads. A pipe that nobody
/// reads holds the device as a server that hangs does: its opening waits for a reader, and once the pipe is full, each
/// write waits, and so does the closing, which waits for the thread that writes.
class SoundServer {
public:
    explicit SoundServer(const std::filesystem::path& pipe) {
        EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
        m_pipe = pipe;
        setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
        // Over the drivers that the environment names, as a run without a display names them.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // A signal that ends the test ends it, rather than being an event that nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The driver warns at length that it writes to a file.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_reader = std::jthread([this](const std::stop_token& stop) { Read(stop); });
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    ~SoundServer() {
        m_reader = {};
        if (m_end >= 0) {
            close(m_end);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        for (const char* hint : {SDL_HINT_AUDIODRIVER, SDL_HINT_VIDEODRIVER, SDL_HINT_NO_SIGNAL_HANDLERS}) {
            SDL_ResetHint(hint);
        }
    }

    /// Takes what is played, as a server that works does.
    void Listen() {
        const std::lock_guard lock(m_mutex);
        if (m_end < 0) {
            m_end = open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
            EXPECT_GE(m_end, 0) << std::strerror(errno);
            // A page, so that the pipe is soon full once nothing reads it.
            fcntl(m_end, F_SETPIPE_SZ, 4096);
        }
        m_listening = true;
    }

    /// Is not there to open: a device that opens waits.
    void Leave() {
        const std::lock_guard lock(m_mutex);
        m_listening = false;
        if (m_end >= 0) {
            close(std::exchange(m_end, -1));
        }
    }

    /// Stops taking what is played, and waits until the device that plays into it waits too.
    void Hang() {
        {
            const std::lock_guard lock(m_mutex);
            m_listening = false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!IsFull()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the sound device played nothing into the server";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The next write of the device, after its wait for the next buffer, finds no room.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

private:
    [[nodiscard]] bool IsFull() {
        const std::lock_guard lock(m_mutex);
        int queued = 0;
        return m_end >= 0 && ioctl(m_end, FIONREAD, &queued) == 0 && queued >= fcntl(m_end, F_GETPIPE_SZ);
    }

    void Read(const std::stop_token& stop) {
        std::array<char, 4096> buffer{};
        while (!stop.stop_requested()) {
            ssize_t read = 0;
            {
                const std::lock_guard lock(m_mutex);
                if (m_listening && m_end >= 0) {
                    read = ::read(m_end, buffer.data(), buffer.size());
                }
            }
            if (read <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    std::filesystem::path m_pipe;
    std::mutex m_mutex;
    int m_end = -1;
    bool m_listening = false;
    std::jthread m_reader;
};

/// How many threads the process has.
std::size_t Threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

void PrintTo(Sound sound, std::ostream* out) {
    *out << (sound == Sound::Working        ? "a sound server that works"
             : sound == Sound::HangsOpening ? "one that hangs from the start"
                                            : "one that hangs before the ending");
}

/// Each clock move with each sound server: every restart is an ending, as the window makes it, whose save holds what
/// is left, and which a device that hangs does not hold for longer than the game waits for it.
class ClockTest : public TimersTest, public testing::WithParamInterface<std::tuple<ClockMove, Sound>> {
protected:
    /// An opening that hangs is never given up within a run, so that each ending finds it still opening. A device that
    /// works is given room to close on a busy machine, where starting and waking the few threads of a closing alone
    /// takes a second or two; one that hangs is let go after a quarter of a second, so that its rows stay short.
    [[nodiscard]] static Host::Sdl::Speakers::Patience GetPatience() {
        using std::chrono::milliseconds;
        return {.toOpen = std::chrono::minutes(10),
                .toClose = GetSound() == Sound::Working ? milliseconds(4000) : milliseconds(250)};
    }

    ClockTest() : m_server(m_pipeFolder.Path() / "speakers") {
        RestartGame([this] { StartSound(); });
        FollowTheDevice();
    }

    void TearDown() override {
        End();
        EndRuntime();
        LetTheDeviceGo();
    }

    [[nodiscard]] static const ClockMove& Move() { return std::get<ClockMove>(GetParam()); }
    [[nodiscard]] static Sound GetSound() { return std::get<Sound>(GetParam()); }

    /// With the calendar that far off: a start of the game after it closes for that long, or a move of it while it
    /// runs.
    void MoveClock(std::chrono::seconds offset, bool restart, std::chrono::seconds away = {}) {
        if (!restart) {
            SetClock(offset);
            RunFrames(2);
            return;
        }
        End();
        m_steadyBefore += Host::GetClock().RealTime() + static_cast<double>(away.count());
        RestartGame([this] {
            LetTheDeviceGo();
            StartSound();
        });
        FollowTheDevice();
        SetClock(offset);
        // The first tutorial may come back over the map: only the timers count here.
        Host::GetWorld().LoadScene("Boot");
        ASSERT_TRUE(WaitUntil([] { return TryFindUI("Lives") != nullptr; }));
        RunSeconds(0.4f);
    }

private:
    /// The ending as the window makes it: the runtime's, with its save, and then the device's.
    void End() {
        // Time goes by with nothing else changed, once the first tutorial, whose steps hold the document back, is over
        // as it is for most players: only the ending's save can keep what the timers have left.
        RunSeconds(5);
        Game().EnableAutoSync();
        if (GetSound() == Sound::HangsClosing) {
            m_server.Hang();
        }
        (void)TakeWarnings();
        const SavedDocument before = ReadTheDocument();
        GetRuntime().Quit();
        // Each save writes a new file in the place of the last, and the ending's holds the timers as they are then.
        const SavedDocument after = ReadTheDocument();
        EXPECT_NE(after.file, before.file) << "the ending made no save";
        EXPECT_EQ(Host::SavedDocument(after.text), Game().GameDataLoader->GetGameModel()->ToJson());
        const auto closing = std::chrono::steady_clock::now();
        {
            // A device that holds the ending for good is let go after a while, so that the test can tell of it.
            const std::jthread watchdog([this](const std::stop_token& stop) {
                std::mutex mutex;
                std::unique_lock lock(mutex);
                std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
                if (!stop.stop_requested()) {
                    m_server.Listen();
                }
            });
            m_speakers->Close();
        }
        const auto closed = std::chrono::steady_clock::now() - closing;
        EXPECT_LT(closed, GetPatience().toClose + std::chrono::seconds(2)) << "the sound device held the ending";
        const std::vector<std::string> warnings = TakeWarnings();
        if (GetSound() == Sound::Working) {
            EXPECT_FALSE(m_speakers->IsLeftToTheSystem());
            EXPECT_THAT(warnings, testing::IsEmpty());
        } else {
            EXPECT_TRUE(m_speakers->IsLeftToTheSystem()) << "the sound server did not hang";
            EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("left to the system")));
        }
    }

    /// The player's document as its file holds it now, and which file that is.
    struct SavedDocument {
        ino_t file = 0;
        std::string text;
    };

    [[nodiscard]] static SavedDocument ReadTheDocument() {
        const std::filesystem::path path = GameData::GameDataLoader::ModelFilePath();
        struct stat status{};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        return {status.st_ino, Support::ReadFile(path).value_or("")};
    }

    /// A device for the next run, once no other is left.
    void StartSound() {
        if (GetSound() == Sound::HangsOpening) {
            m_server.Leave();
        } else {
            m_server.Listen();
        }
        m_threadsBefore = Threads();
        m_speakers.emplace(GetPatience());
        SetAudio(&*m_speakers);
    }

    /// The device is told of each frame, as the window tells it.
    void FollowTheDevice() {
        m_frames = Host::GetWorld().FrameBegan.Subscribe([this] { m_speakers->Update(); });
    }

    /// Lets a device that was left to the system finish, and waits until its threads have ended, as they do with the
    /// process in the game.
    void LetTheDeviceGo() {
        m_server.Listen();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Threads() > m_threadsBefore) {
            if (std::chrono::steady_clock::now() > deadline) {
                FAIL() << "a thread of the sound device has not ended";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SetAudio(nullptr);
        m_speakers.reset();
    }

    TemporaryFolder m_pipeFolder;
    SoundServer m_server;
    std::optional<Host::Sdl::Speakers> m_speakers;
    Support::Subscription m_frames;
    std::size_t m_threadsBefore = 0;
};

TEST_P(ClockTest, WhatWasPaidIsLeftLessTheTimeGoneByAndARoundTripGivesNothing) {
    const ClockMove& move = Move();
    SetClock(move.buying);
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SetEveryTimer());
    // Play goes on for a while with the calendar as it was at the purchase, so that a move of it after that has time
    // gone by to give back.
    RunSeconds(10);
    if (move.awayFirst.count() != 0) {
        SCOPED_TRACE("after a while away");
        MoveClock({}, true, move.awayFirst);
        ExpectLeftOfWhatWasPaid(true, move.livesComeBack);
    }
    if (move.spell) {
        SCOPED_TRACE("in the spell");
        MoveClock(*move.spell, move.closed || move.startsInSpell);
        // What any change that the player makes in the spell asks for.
        Save();
        RunSeconds(static_cast<float>(move.spellLength.count()));
        ExpectLeftOfWhatWasPaid(!move.closed && !move.startsInSpell, move.livesComeBack,
                                move.startsInSpell ? move.awayFirst : std::chrono::seconds{});
    }
    const bool awayBeforeRight = move.spell && move.closed;
    SCOPED_TRACE("with the calendar right");
    MoveClock({}, move.closed, awayBeforeRight ? move.away : std::chrono::seconds{});
    ExpectLeftOfWhatWasPaid(true, move.livesComeBack, {}, move.overInSpell);
    // What a return from the background does, which reads the rater's record.
    Resolve<Orvane::Rating::IAppRater>()->IncrementUsesCounts(false);
    ExpectTheRatersDatesPast();
    {
        SCOPED_TRACE("after a restart");
        MoveClock({}, true, awayBeforeRight ? std::chrono::seconds{} : move.away);
        ExpectLeftOfWhatWasPaid(true, move.livesComeBack, {}, move.overInSpell);
    }
}

std::string ClockRowName(const testing::TestParamInfo<ClockTest::ParamType>& info) {
    constexpr const char* kSounds[] = {"", "SoundHungFromTheStart", "SoundHungBeforeTheEnding"};
    return std::string(std::get<ClockMove>(info.param).name) + kSounds[static_cast<int>(std::get<Sound>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(, ClockTest,
                         testing::Combine(testing::ValuesIn(kClockMoves),
                                          testing::Values(Sound::Working, Sound::HangsOpening, Sound::HangsClosing)),
                         ClockRowName);

/// The periodic save sends the server a document only when something in it changed: the timers running down alone
/// change nothing, while a save that a change asks for holds what they have left then.
class PeriodicSaveTest : public TimersTest {};

TEST_F(PeriodicSaveTest, TimeGoingByAloneChangesNoSavedDocument) {
    SetClock({});
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SetEveryTimer());
    // Until the first tutorial waits for the player.
    RunSeconds(3);
    GameData::GameDataLoader& loader = *Game().GameDataLoader;
    const Orvane::Attributes::Attr first = loader.OnAutoSync();
    RunSeconds(2.5f);
    EXPECT_EQ(loader.OnAutoSync().GetHashCode(), first.GetHashCode()) << "the timers alone changed the document";
    Game().CoinsManager->AddCoins(1, {});
    const Orvane::Attributes::Attr changed = loader.OnAutoSync();
    EXPECT_LT(changed["_lives"]["_secondsLeftInfiniteLives"].ToLong(),
              first["_lives"]["_secondsLeftInfiniteLives"].ToLong())
        << "a save that a change made holds the timers as they were then";
}

/// Two purchases of the longest bundle and the clock set back an hour: each period keeps all that was bought, which is
/// more than any single grant, and no more.
class StackedPurchasesTest : public TimersTest {};

TEST_F(StackedPurchasesTest, TwoOfTheLongestBundleKeepAllTheirTimeWhenTheClockIsSetBack) {
    SetClock({});
    Boot(true);
    const M3Core::StoreItem royal = Game().StoreManager->GetStoreItemByProductId("bundle_royal");
    ASSERT_TRUE(royal);
    Game().StoreManager->Purchase("bundle_royal");
    Game().StoreManager->Purchase("bundle_royal");
    const std::int64_t lives = 2 * std::int64_t{royal->LivesReward} * 60;
    const std::int64_t periods = 2 * std::int64_t{royal->SemiDurablesReward} * 3600;
    Save();
    RunFrames(5);
    RestartGame();
    SetClock(-std::chrono::hours(1));
    Boot(false);
    RunFrames(2);
    EXPECT_NEAR(Game().LivesManager->CooldownInfiniteLives(), lives, 5);
    EXPECT_NEAR(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), periods, 5);
}

TEST_F(StackedPurchasesTest, ACatalogueThatNowGivesLessShortensNoRunningPeriod) {
    SetClock({});
    Boot(true);
    const M3Core::StoreItem royal = Game().StoreManager->GetStoreItemByProductId("bundle_royal");
    ASSERT_TRUE(royal);
    Game().StoreManager->Purchase("bundle_royal");
    const std::int64_t lives = std::int64_t{royal->LivesReward} * 60;
    const std::int64_t period = std::int64_t{royal->SemiDurablesReward} * 3600;
    Save();
    RunFrames(5);
    // As a later section of the catalogue has it, loaded anew: the bundle now gives an hour of each.
    Host::OverwriteFromFieldJson(*Game().GameDataLoader->GetGameConfig()->StoreListConfig, R"({"_storeConfigs": [
        {"_id": 5, "_storeId": "bundle_royal", "_isBundle": true, "_isEnabled": true, "_livesReward": 60,
         "_semiDurablesReward": 1}]})");
    Game().InitManagers();
    RunFrames(2);
    EXPECT_NEAR(Game().LivesManager->CooldownInfiniteLives(), lives, 5);
    EXPECT_NEAR(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), period, 5);
    Save();
    RunFrames(5);
    RestartGame();
    Boot(false);
    EXPECT_NEAR(Game().LivesManager->CooldownInfiniteLives(), lives, 5);
    EXPECT_NEAR(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), period, 5);
}

/// A count as the files hold it, and as the game reads it.
struct StoredCount {
    const char* name;
    int& (*at)(M3Core::GameModel& model);
    int stored, read;
};

void PrintTo(const StoredCount& count, std::ostream* out) {
    *out << count.name;
}

int& Resource(M3Core::GameModel& model, std::string_view name) {
    const auto found = std::ranges::find(model.Resources->Resources, name, &M3Core::GameResources::ResourceModel::Name);
    if (found == model.Resources->Resources.end()) {
        throw std::runtime_error("the document has no resource " + std::string(name));
    }
    return found->Amount;
}

const StoredCount kStoredCounts[] = {
    {"LivesBelowZero", [](M3Core::GameModel& model) -> int& { return Resource(model, "Lives"); }, -3, 0},
    {"AGiftOfLivesAboveTheCap", [](M3Core::GameModel& model) -> int& { return Resource(model, "Lives"); }, 8, 8},
    {"CoinsBelowZero", [](M3Core::GameModel& model) -> int& { return Resource(model, "Coins"); }, -5, 0},
    {"HammersBelowZero", [](M3Core::GameModel& model) -> int& { return model.Boosters->FindOrAdd("Hammer").Amount; },
     -2, 0},
    {"LevelBelowZero", [](M3Core::GameModel& model) -> int& { return model.Player->Level; }, -3, 0},
    {"AttemptsBelowZero", [](M3Core::GameModel& model) -> int& { return model.Player->LevelAttempts; }, -4, 0},
};

class StoredCountTest : public StartingGame, public testing::WithParamInterface<StoredCount> {
protected:
    StoredCountTest() : StartingGame(Backend::None) {}

    static M3Core::GameModel& Model() { return *Game().GameDataLoader->GetGameModel(); }
};

TEST_P(StoredCountTest, OneBelowItsRangeIsBroughtIntoItAndOneAboveTheUsualMaximumIsKept) {
    const StoredCount& count = GetParam();
    Boot(true);
    // With the next life due ahead, so that no life comes back at the start.
    Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
    Game().FinishPlaying({"Lose"});
    count.at(Model()) = count.stored;
    Save();
    RunFrames(5);

    RestartGame();
    Boot(false);
    EXPECT_EQ(count.at(Model()), count.read);
}

INSTANTIATE_TEST_SUITE_P(, StoredCountTest, testing::ValuesIn(kStoredCounts),
                         [](const testing::TestParamInfo<StoredCount>& info) { return std::string(info.param.name); });

/// A login reply, as the backend sends it to a player at level 2 with 777 coins and 3 lives whose document it also
/// holds as one at level 30, with 99,999 coins and 5 lives, changed by the row.
struct ServerReply {
    const char* name;
    /// Changes the further document; without it, the server holds the player's own.
    void (*further)(Host::Json& document) = nullptr;
    /// Sections that the server sends beside it, the "Data" of each under its identifier.
    std::vector<std::pair<const char*, const char*>> sections = {};
    /// Changes the text of the reply.
    std::string (*shape)(std::string reply) = nullptr;
    /// The login fails, and the player keeps what the device has; otherwise the player has these.
    bool refused = false;
    int level = 30, coins = 99'999, lives = 5;
    /// A member of the player's document, such as "_boosters._boosters.DoubleTargeted._unlockedOnStore", that holds
    /// what the device had, or else what the server sent.
    const char* member = nullptr;
    bool kept = true;
    /// The place that the one warning of a kept member names, where that is not the member but one around it.
    const char* warned = nullptr;
    /// Whether the player then has unlimited lives, which the device has not.
    bool unlimited = false;
};

void PrintTo(const ServerReply& reply, std::ostream* out) {
    *out << reply.name;
}

Host::Json& AmountOf(Host::Json& document, std::string_view resource) {
    for (Host::Json& item : *document["_resources"]["_resources"].As<Host::Json::Array>()) {
        if (*item["_name"].As<std::string>() == resource) {
            return item["_amount"];
        }
    }
    throw std::runtime_error("the document has no resource " + std::string(resource));
}

/// Removes the items of a part's named list that bear that name.
void Drop(Host::Json& document, std::string_view part, std::string_view nameKey, std::string_view name) {
    auto& items = *document[part][part].As<Host::Json::Array>();
    std::erase_if(items, [&](const Host::Json& item) {
        const Host::Json* itemName = item.Find(nameKey);
        return itemName != nullptr && itemName->As<std::string>() != nullptr && *itemName->As<std::string>() == name;
    });
}

/// The value at a path of keys, where an array's item is named by its index or by a member that holds the name.
const Host::Json* At(const Host::Json& document, std::string_view path) {
    const Host::Json* value = &document;
    for (const std::string& key : Support::Split(path, '.')) {
        if (const auto* items = value->As<Host::Json::Array>()) {
            const auto named = std::ranges::find_if(*items, [&](const Host::Json& item) {
                const auto* members = item.As<Host::Json::Object>();
                return members != nullptr && std::ranges::any_of(*members, [&](const Host::Json::Member& member) {
                           return member.value.As<std::string>() != nullptr && *member.value.As<std::string>() == key;
                       });
            });
            value = named != items->end() ? &*named : nullptr;
        } else {
            value = value->Find(key);
        }
        if (value == nullptr) {
            return nullptr;
        }
    }
    return value;
}

constexpr int kLocal[] = {2, 777, 3};

/// The reply with the first occurrence of `what` replaced, as a number that no document value can carry is written.
std::string Replaced(std::string reply, std::string_view what, std::string_view with) {
    const std::size_t at = reply.find(what);
    if (at == std::string::npos) {
        throw std::runtime_error("the reply holds no " + std::string(what));
    }
    return reply.replace(at, what.size(), with);
}

/// A name longer than any in the content, and than a file system takes for one part of a path.
const std::string kLongLocation = "SagaMap/Templates/Locations/" + std::string(300, 'a');
const std::string kMapOfALongLocation =
    R"({"_version": 9, "_mapLists": [{"_id": "baseline", "_list": ["SagaMap/Templates/Locations/MapLocationOrchard",
    ")" +
    kLongLocation + R"("]}]})";

/// A map of the game's first location whose button mappings are these.
std::string MapWithButtons(std::string_view mappings) {
    return R"({"_version": 9, "_mapLists": [{"_id": "baseline",
        "_list": ["SagaMap/Templates/Locations/MapLocationOrchard"], "_buttonMappings": [)" +
           std::string(mappings) + "]}]}";
}
const std::string kMapWithoutAButtonForTheCurrentLevel = MapWithButtons(
    R"({"ButtonState": "Unlocked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonUnlocked"},
    {"ButtonState": "Locked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonLocked"})");
const std::string kMapNamingAStateTwice = MapWithButtons(
    R"({"ButtonState": "Current", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonCurrent"},
    {"ButtonState": "Unlocked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonUnlocked"},
    {"ButtonState": "Locked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonLocked"},
    {"ButtonState": "Locked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonLocked"})");
const std::string kMapOfAButtonThatTheGameLacks = MapWithButtons(
    R"({"ButtonState": "Current", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonNone"},
    {"ButtonState": "Unlocked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonUnlocked"},
    {"ButtonState": "Locked", "ButtonTemplate": "SagaMap/Templates/Buttons/LevelButtonLocked"})");

/// A section that would be saved past the size that the reader of saved files takes.
const std::string kSectionLargerThanTheGameReadsBack =
    R"({"_version": 9, "_globals": [{"Key": "LEGAL_VERSION", "Value": ")" + std::string(17 << 20, 'x') + R"("}]})";

/// The further document with its longest text grown until the device would save it at `past` bytes beyond the most
/// that a read takes back, or as far below it for a `past` below zero.
void GrowTheSavedFormTo(Host::Json& document, std::int64_t past) {
    const auto savedAt = [&] {
        M3Core::GameModel model;
        (void)Host::ReadFieldJson(model, document.ToString(), "the test's document");
        return static_cast<std::int64_t>(Host::SavedFileSize(model.ToJson(), 1));
    };
    document["_player"]["_uUidLevelPlayer"] = std::string();
    const std::int64_t grow = static_cast<std::int64_t>(Host::kLargestSavedFile) + past - savedAt();
    document["_player"]["_uUidLevelPlayer"] = std::string(static_cast<std::size_t>(grow), 'x');
}

/// A level list of the document whose place 30, the player's, holds that name.
void NameTheLevelAtThirty(Host::Json& document, Host::Json name) {
    (*document["_levels"]["LevelsList"]["_list"].As<Host::Json::Array>()).at(30) =
        Host::Json::Object{{"Path", std::move(name)}};
}

/// More items than a list of a document may hold.
Host::Json::Array ManyItems(const Host::Json& item) {
    return Host::Json::Array(Host::kMostListItems + 1, item);
}

const ServerReply kServerReplies[] = {
    {.name = "Whole", .further = [](Host::Json&) {}},
    {.name = "CutShort",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return reply.substr(0, reply.size() - 40); },
     .refused = true},
    {.name = "CutInsideASection",
     .further = [](Host::Json&) {},
     .sections = {{"GlobalsConfig", R"({"_version": 9, "_globals": [{"Key": "LEGAL_VERSION", "Value": "9"}]})"}},
     .shape = [](std::string reply) { return reply.substr(0, reply.find("\"Version\"")); },
     .refused = true},
    {.name = "Unclosed",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return reply.substr(0, reply.rfind('}')); },
     .refused = true},
    {.name = "WithBytesAfter",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return reply + "{}"; },
     .refused = true},
    {.name = "OfTheWrongShape",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return "[" + reply + "]"; },
     .refused = true},
    {.name = "CoinsBelowZero",
     .further = [](Host::Json& document) { AmountOf(document, "Coins") = -1'000'000; },
     .coins = 777},
    {.name = "CoinsBeyondTheirType",
     .further = [](Host::Json& document) { AmountOf(document, "Coins") = std::int64_t{1} << 62; },
     .coins = 777},
    {.name = "NoCoins", .further = [](Host::Json& document) { AmountOf(document, "Coins") = 0; }, .coins = 0},
    {.name = "LivesBelowZero", .further = [](Host::Json& document) { AmountOf(document, "Lives") = -5; }, .lives = 3},
    {.name = "LivesBeyondAnyGrant",
     .further = [](Host::Json& document) { AmountOf(document, "Lives") = 1'000'000'000; },
     .lives = 3},
    {.name = "LevelBelowZero",
     .further = [](Host::Json& document) { document["_player"]["_level"] = -40; },
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "LevelBeyondItsType",
     .further = [](Host::Json& document) { document["_player"]["_level"] = std::int64_t{1} << 40; },
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ACapOfNoLives",
     .sections = {{"LivesConfig", R"({"_version": 9, "_maxLives": 0, "_cooldownBetweenLives": 0})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ACapOfLivesBeyondTheMost",
     .sections = {{"LivesConfig", R"({"_version": 9, "_maxLives": 1000000, "_cooldownBetweenLives": 900})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "APlayersCapOfLivesBeyondTheMost",
     .further = [](Host::Json& document) { document["_lives"]["_maxLives"] = 1'000'000; },
     .member = "_lives._maxLives"},
    {.name = "AnEmptyLevelList",
     .sections = {{"LevelListConfig", R"({"_version": 9, "_levelLists": [{"_id": "baseline", "_list": []}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AListOfLevelsThatTheGameDoesNotHave",
     .sections = {{"LevelListConfig",
                   R"({"_version": 9, "_levelLists": [{"_id": "baseline", "_list": ["Levels/900", "Levels/901"]}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ASectionsListWithABrokenItem",
     .sections =
         {{"LevelListConfig",
           R"({"_version": 9, "_levelLists": [{"_id": "baseline", "_list": ["Levels/001", 5, "Levels/003"]}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ASectionsObjectWithABrokenMember",
     .sections = {{"LevelListConfig",
                   R"({"_version": 9, "_levelLists": [{"_id": 7, "_list": ["Levels/001", "Levels/003"]}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ANulInAResourceName",
     .sections = {{"LevelListConfig",
                   R"({"_version": 9, "_levelLists": [{"_id": "baseline", "_list": ["Levels/001\u0000x"]}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AFlagOfTheWrongKind",
     .further = [](Host::Json& document) { document["_settings"]["MusicEnabled"] = "off"; },
     .member = "_settings.MusicEnabled"},
    {.name = "AFalseFlag",
     .further = [](Host::Json& document) { document["_settings"]["SfxEnabled"] = false; },
     .member = "_settings.SfxEnabled",
     .kept = false},
    {.name = "AStringLeftOut",
     .further = [](Host::Json& document) { (void)document["_player"].Take("_uUidLevelPlayer"); },
     .member = "_player._uUidLevelPlayer"},
    {.name = "AnEmptyString",
     .further = [](Host::Json& document) { document["_player"]["_uUidLevelPlayer"] = ""; },
     .member = "_player._uUidLevelPlayer",
     .kept = false},
    {.name = "AListOfTheWrongKind",
     .further = [](Host::Json& document) { document["_store"]["_productsBoughtIds"] = "3,1"; },
     .member = "_store._productsBoughtIds"},
    {.name = "AListWithAnItemOfTheWrongKind",
     .further = [](Host::Json& document) { document["_store"]["_productsBoughtIds"] = Host::Json::Array{3, "one"}; },
     .member = "_store._productsBoughtIds"},
    {.name = "AnEmptyList",
     .further = [](Host::Json& document) { document["_store"]["_productsBoughtIds"] = Host::Json::Array{}; },
     .member = "_store._productsBoughtIds",
     .kept = false},
    {.name = "APartLeftOut",
     .further = [](Host::Json& document) { (void)document.Take("_settings"); },
     .member = "_settings"},
    {.name = "AMemberOfANamedItemLeftOut",
     .further =
         [](Host::Json& document) {
             // Named, not placed: the server lists the boosters in another order.
             auto& boosters = *document["_boosters"]["_boosters"].As<Host::Json::Array>();
             std::ranges::reverse(boosters);
             (void)const_cast<Host::Json*>(At(document, "_boosters._boosters.DoubleTargeted"))
                 ->Take("_unlockedOnStore");
         },
     .member = "_boosters._boosters.DoubleTargeted._unlockedOnStore"},
    {.name = "AMemberOfANamedItemOfTheWrongKind",
     .further =
         [](Host::Json& document) {
             (*const_cast<Host::Json*>(At(document, "_boosters._boosters.DoubleTargeted")))["_unlockedOnStore"] = 1;
         },
     .member = "_boosters._boosters.DoubleTargeted._unlockedOnStore"},
    {.name = "ANamedItemOfTheWrongKind",
     .further =
         [](Host::Json& document) {
             // The list is the device's then, whose items do not stand where the server's do.
             auto& boosters = *document["_boosters"]["_boosters"].As<Host::Json::Array>();
             for (Host::Json& booster : boosters) {
                 booster["_amount"] = 9;
             }
             std::ranges::reverse(boosters);
             boosters.front() = "Hammer";
         },
     .member = "_boosters._boosters.SwapMulticolor._amount",
     .warned = "_boosters._boosters"},
    {.name = "AResourceNamedByANumber",
     .further =
         [](Host::Json& document) {
             // The device's coins have no item of the server's to answer for them; the server's lives are whole.
             for (Host::Json& item : *document["_resources"]["_resources"].As<Host::Json::Array>()) {
                 if (*item["_name"].As<std::string>() == "Coins") {
                     item["_name"] = 5;
                 }
             }
         },
     .coins = 777,
     .member = "_resources._resources.Coins",
     .warned = "_resources._resources"},
    // A named item that the server's list lacks is the device's, as a member left out is.
    {.name = "AResourceListWithoutLives",
     .further = [](Host::Json& document) { Drop(document, "_resources", "_name", "Lives"); },
     .lives = 3,
     .member = "_resources._resources.Lives",
     .warned = "_resources._resources"},
    {.name = "ABoosterListWithoutABooster",
     .further = [](Host::Json& document) { Drop(document, "_boosters", "_boosterId", "DoubleTargeted"); },
     .member = "_boosters._boosters.DoubleTargeted._unlockedOnStore",
     .warned = "_boosters._boosters"},
    {.name = "ATutorialListOfOneTutorial",
     .further =
         [](Host::Json& document) {
             auto& tutorials = *document["_tutorialList"]["_tutorials"].As<Host::Json::Array>();
             tutorials.resize(1);
         },
     .member = "_tutorialList._tutorials",
     .warned = "_tutorialList._tutorials"},
    // Either of two items of one name could be the one meant; the other items are whole.
    {.name = "AResourceListedTwice",
     .further =
         [](Host::Json& document) {
             auto& resources = *document["_resources"]["_resources"].As<Host::Json::Array>();
             resources.push_back(Host::Json::Parse(R"({"_name": "Coins", "_amount": 5})"));
         },
     .coins = 777,
     .member = "_resources._resources.Coins",
     .warned = "_resources._resources"},
    {.name = "CoinsPastSixtyFourBits",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, "99999", "18446744073709551621"); },
     .coins = 777},
    {.name = "CoinsOfMinusTwoToTheSixtyFour",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, "99999", "-18446744073709551616"); },
     .coins = 777},
    {.name = "ALevelPastSixtyFourBits",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, R"("_level":30)", R"("_level":18446744073709551630)"); },
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "CoinsBeyondADouble",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, "99999", "1e400"); },
     .coins = 777},
    {.name = "CoinsOfNaN",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, "99999", "NaN"); },
     .coins = 777},
    {.name = "ANumberBeyondADoubleThatTheGameNeverReads",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, R"("_player":{)", R"("_player":{"_unread":-1e400,)"); }},
    {.name = "AMapLocationNameLongerThanAFileSystemTakes",
     .sections = {{"MapListConfig", kMapOfALongLocation.c_str()}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    // A map that the reply empties or breaks is the game's own, as a section left out is.
    {.name = "AnEmptyMapList",
     .sections = {{"MapListConfig", R"({"_version": 9, "_mapLists": []})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AMapWithoutLocations",
     .sections = {{"MapListConfig", R"({"_version": 9, "_mapLists": [{"_id": "baseline", "_list": []}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AMapWithoutAButtonForTheCurrentLevel",
     .sections = {{"MapListConfig", kMapWithoutAButtonForTheCurrentLevel.c_str()}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AMapNamingAButtonStateTwice",
     .sections = {{"MapListConfig", kMapNamingAStateTwice.c_str()}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AMapOfAButtonThatTheGameLacks",
     .sections = {{"MapListConfig", kMapOfAButtonThatTheGameLacks.c_str()}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    // The other lists of the configuration, emptied: the game still starts on a screen.
    {.name = "AnEmptyBoosterList",
     .sections = {{"BoostersListConfig", R"({"_version": 9, "_boostersContainer": []})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AnEmptyStore",
     .sections = {{"StoreListConfig",
                   R"({"_version": 9, "_layoutBigElements": [], "_layoutSmallElements": [], "_storeConfigs": []})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AnEmptyExtraMoveList",
     .sections = {{"ExtraMoveListConfig", R"({"_version": 9, "_extraMoveConfigs": []})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "AnEmptyTutorialList",
     .sections = {{"TutorialListConfig", R"({"_version": 9, "_tutorialsContainer": []})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ALevelListOfFilesThatAreNoLevels",
     .sections = {{"LevelListConfig", R"({"_version": 9, "_levelLists": [{"_id": "baseline",
                  "_list": ["Boosters/Hammer", "Config/GameConfig", "SagaMap/Templates/Locations/MapLocationOrchard"]}]})"}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ALevelPathLongerThanAFileSystemTakes",
     .further =
         [](Host::Json& document) {
             (*document["_levels"]["LevelsList"]["_list"].As<Host::Json::Array>())[3] =
                 Host::Json::Object{{"Path", "Levels/" + std::string(300, '0')}};
         },
     .member = "_levels.LevelsList._list",
     .kept = false},
    {.name = "ADocumentLargerThanTheGameReadsBack",
     .further = [](Host::Json& document) { document["_player"]["_uUidLevelPlayer"] = std::string(17 << 20, 'x'); },
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ASectionLargerThanTheGameReadsBack",
     .sections = {{"GlobalsConfig", kSectionLargerThanTheGameReadsBack.c_str()}},
     .level = 2,
     .coins = 777,
     .lives = 3},
    // The file holds the save number beside what the intake reads: a document that reads within the bound yet would
    // be saved past it is the server's to lose, not the disk's.
    {.name = "ADocumentThatWouldBeSavedJustPastTheBound",
     .further = [](Host::Json& document) { GrowTheSavedFormTo(document, 1); },
     .level = 2,
     .coins = 777,
     .lives = 3},
    {.name = "ADocumentThatWouldBeSavedJustWithinTheBound",
     .further = [](Host::Json& document) { GrowTheSavedFormTo(document, -200); }},
    // Past the signed range a whole number is as out of range as one past 64 bits, and wraps into no other.
    {.name = "CoinsOfTwoToTheSixtyThree",
     .further = [](Host::Json&) {},
     .shape = [](std::string reply) { return Replaced(reply, "99999", "9223372036854775808"); },
     .coins = 777},
    {.name = "AStreakOfTwoToTheSixtyFourLessTwo",
     .further = [](Host::Json&) {},
     .shape =
         [](std::string reply) {
             return Replaced(reply, R"("_streakCount":-1)", R"("_streakCount":18446744073709551614)");
         },
     .member = "_player._streakCount"},
    {.name = "AnUnlimitedLivesEndOfTwoToTheSixtyFourLessOne",
     .further = [](Host::Json&) {},
     .shape =
         [](std::string reply) {
             return Replaced(reply, R"("_timeStampInfiniteLives":0)",
                             R"("_timeStampInfiniteLives":18446744073709551615)");
         },
     .member = "_lives._timeStampInfiniteLives"},
    // An end at either edge of the signed range is no time that gives unlimited lives.
    {.name = "AnUnlimitedLivesEndAtTheFarthestPast",
     .further = [](Host::Json&) {},
     .shape =
         [](std::string reply) {
             return Replaced(reply, R"("_timeStampInfiniteLives":0)",
                             R"("_timeStampInfiniteLives":-9223372036854775808)");
         }},
    {.name = "AnUnlimitedLivesEndAtTheFarthestFuture",
     .further = [](Host::Json&) {},
     .shape =
         [](std::string reply) {
             return Replaced(reply, R"("_timeStampInfiniteLives":0)",
                             R"("_timeStampInfiniteLives":9223372036854775807)");
         }},
    // The level at the player's place is the device's own where the reply cannot name it: the player is not moved on.
    {.name = "ALevelNameBrokenAtThePlayersPlace",
     .further = [](Host::Json& document) { NameTheLevelAtThirty(document, "Levels/" + std::string(1 << 20, '0')); }},
    {.name = "ALevelOfNoStatedFormAtThePlayersPlace",
     .further = [](Host::Json& document) { NameTheLevelAtThirty(document, "Levels/../Levels/031"); }},
    {.name = "ALevelThatTheGameLacksAtThePlayersPlace",
     .further = [](Host::Json& document) { NameTheLevelAtThirty(document, "Levels/900"); }},
    // What the player accepted stays accepted whatever the configuration holds of the terms.
    {.name = "GlobalsWithoutTheTermsVersion",
     .further = [](Host::Json&) {},
     .sections = {{"GlobalsConfig", R"({"_version": 9, "_globals": [{"Key": "SAGA_MAP_ENABLED", "Value": "1"}]})"}}},
    {.name = "GlobalsWithAnEmptyTermsVersion",
     .further = [](Host::Json&) {},
     .sections = {{"GlobalsConfig",
                   R"({"_version": 9, "_globals": [{"Key": "SAGA_MAP_ENABLED", "Value": "1"},
                   {"Key": "LEGAL_VERSION", "Value": ""}]})"}}},
    {.name = "MoreLevelsThanAListHolds",
     .further =
         [](Host::Json& document) {
             document["_levels"]["LevelsList"]["_list"] = ManyItems(Host::Json::Object{{"Path", "Levels/001"}});
         },
     .member = "_levels.LevelsList._list"},
    // The device's list is kept, and each of its counts that the server sent whole is the server's.
    {.name = "MoreResourcesThanAListHolds",
     .further =
         [](Host::Json& document) {
             Host::Json::Array items = ManyItems(Host::Json::Object{{"_name", "Gems"}, {"_amount", 1}});
             for (std::size_t i = 0; i < items.size(); ++i) {
                 items[i]["_name"] = "Gems" + std::to_string(i);
             }
             for (const Host::Json& item : *document["_resources"]["_resources"].As<Host::Json::Array>()) {
                 items.push_back(item);
             }
             document["_resources"]["_resources"] = std::move(items);
         }},
};

/// A game whose login the test answers.
class ReplyingGame : public StartingGame {
protected:
    ReplyingGame() : StartingGame(Backend::Loopback) {}

    static M3Core::GameModel& Model() { return *Game().GameDataLoader->GetGameModel(); }
    static int Lives() { return Game().LivesManager->LivesAmount(); }

    /// Until a start rests on a screen, or a dialog tells that the login failed. True for the dialog.
    bool LogIn(bool start = true) {
        if (start) {
            Host::GetWorld().LoadScene("Boot");
        }
        bool refused = false;
        EXPECT_TRUE(WaitUntil([&] {
            refused = TryFindUI("AlertView/Frame/Buttons") != nullptr;
            return refused || OnAScreen();
        })) << WhatItSaw();
        RunSeconds(0.4f);
        (void)TakeErrors();
        warnings = TakeWarnings();
        return refused;
    }

    std::vector<std::string> warnings;

    void SendSections(const std::vector<std::pair<const char*, const char*>>& sections) {
        Orvane::Attributes::AttrList references;
        for (const auto& [identifier, data] : sections) {
            references.Add(Orvane::Attributes::AttrDic{{"Identifier", identifier}, {"Version", 9}, {"Data", data}});
        }
        backend->SetGameData(
            "config", Orvane::Attributes::AttrDic{{"game", Orvane::Attributes::AttrDic{{"References", references}}}});
    }
};

class ServerReplyTest : public ReplyingGame, public testing::WithParamInterface<ServerReply> {};

TEST_P(ServerReplyTest, OnlyAWholeReplyInRangeReplacesWhatThePlayerHas) {
    const ServerReply& reply = GetParam();
    Boot(true);
    Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
    Game().FinishPlaying({"Lose"});
    Game().PlayerModel->Level = kLocal[0];
    Resource(Model(), "Coins") = kLocal[1];
    Resource(Model(), "Lives") = kLocal[2];
    // None of these is what a new document holds.
    Model().Settings->MusicEnabled = false;
    Model().Player->UuidLevelPlayed = "the level played";
    Model().Store->ProductsBoughtIds = {3, 1};
    Model().Boosters->Find("DoubleTargeted")->UnlockedOnStore = true;
    ASSERT_GE(Model().TutorialList->Tutorials().size(), 3);
    for (const auto& tutorial : Model().TutorialList->Tutorials()) {
        tutorial->SetIsCompleted(true);
    }
    const std::string local = Model().ToJson();
    Save();
    ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == kLocal[0]; }));

    RestartGame();
    Host::Json further = Host::Json::Parse(local);
    further["_player"]["_level"] = 30;
    AmountOf(further, "Coins") = 99'999;
    AmountOf(further, "Lives") = 5;
    if (reply.further != nullptr) {
        reply.further(further);
        backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(further.ToString()).value());
    }
    SendSections(reply.sections);
    backend->Reshape("/user/login", reply.shape);
    EXPECT_EQ(LogIn(), reply.refused);
    if (reply.refused) {
        // The next login is whole and brings the player's own document and no section: what the device kept is what
        // counts.
        backend->Reshape("/user/login", nullptr);
        SendSections({});
        backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(local).value());
        ClickUI(*this, FindUI("AlertView/Frame/Buttons").GetTransform().GetChild(0).Owner());
        ASSERT_FALSE(LogIn(false));
    }
    EXPECT_EQ(Level(), reply.refused ? kLocal[0] : reply.level);
    EXPECT_EQ(Coins(), reply.refused ? kLocal[1] : reply.coins);
    EXPECT_EQ(Lives(), reply.refused ? kLocal[2] : reply.lives);
    EXPECT_EQ(Game().LivesManager->HasInfiniteLives(), reply.unlimited);
    if (reply.member != nullptr) {
        const Host::Json after = Host::Json::Parse(Model().ToJson());
        const Host::Json before = reply.kept ? Host::Json::Parse(local) : further;
        const Host::Json* has = At(after, reply.member);
        const Host::Json* expected = At(before, reply.member);
        ASSERT_TRUE(has != nullptr && expected != nullptr);
        EXPECT_EQ(has->ToString(), expected->ToString());
        // The place names a named item by its name.
        const std::string place = reply.warned != nullptr
                                      ? std::string(reply.warned)
                                      : Support::ReplaceAll(reply.member, "_boosters._boosters.", "_boosters.");
        EXPECT_EQ(std::ranges::count_if(warnings,
                                        [&](const std::string& line) { return line.find(place) != std::string::npos; }),
                  reply.kept ? 1 : 0)
            << testing::PrintToString(warnings);
    }
    const auto& config = *Game().GameDataLoader->GetGameConfig();
    EXPECT_LT(Host::ToFieldJson(*config.GlobalsConfig).size(), Host::kLargestSavedFile);
    EXPECT_EQ(config.LivesConfig->MaxLives, 5);
    EXPECT_EQ(config.LivesConfig->CooldownBetweenLives, 900);
    ASSERT_EQ(config.LevelListConfig->LevelLists.size(), 1);
    ASSERT_EQ(config.LevelListConfig->LevelLists[0].List.size(), 40);
    EXPECT_EQ(config.LevelListConfig->LevelLists[0].List[0].Path, "Levels/001");
    // The game's own map: four locations, and a button for each state.
    ASSERT_EQ(config.MapListConfig->MapLists.size(), 1);
    EXPECT_EQ(config.MapListConfig->MapLists[0].List.size(), 4);
    EXPECT_EQ(config.MapListConfig->MapLists[0].ButtonMappings.size(), 4);

    // What was taken is what the next start finds, without the server.
    const std::array held{Level(), Coins(), Lives()};
    Save();
    RunFrames(5);
    RestartGame([this] { PointBackendAt(LoopbackServer::DeadUrl()); });
    Boot(false);
    EXPECT_EQ((std::array{Level(), Coins(), Lives()}), held);
    EXPECT_EQ(Game().LivesManager->HasInfiniteLives(), reply.unlimited);
}

INSTANTIATE_TEST_SUITE_P(, ServerReplyTest, testing::ValuesIn(kServerReplies),
                         [](const testing::TestParamInfo<ServerReply>& info) { return std::string(info.param.name); });

/// One seeded change of a whole reply: of one member or list item, of the player's document or of a section, in one
/// of the ways that a server's mistakes take. A number that no document value carries is written into the reply's
/// text in place of a mark.
class ReplyMutation {
public:
    /// What a name that leads out of the folders is called, so that a file of that name found anywhere near them
    /// shows that it was written.
    static constexpr std::string_view kEscaped = "written-from-a-reply";

    explicit ReplyMutation(std::uint32_t seed) : m_random(seed) {}

    /// Changes one value among those of the documents.
    void Apply(std::vector<Host::Json*> documents) {
        std::vector<Place> places;
        for (Host::Json* document : documents) {
            Collect(*document, nullptr, {}, places);
        }
        const Place place = places[Below(places.size())];
        static constexpr const char* kKinds[] = {"missing", "wrong kind", "out of range", "integer edge", "double edge",
                                                 "huge",    "odd name",   "duplicated",   "many items"};
        const std::size_t kind = Below(std::size(kKinds));
        m_told = std::string(kKinds[kind]) + " at " + place.path;
        Change(place, kind);
    }

    /// The reply with the mark replaced, where it lies as a value or within a section's text.
    [[nodiscard]] std::string Shape(std::string reply) const {
        for (const std::string_view mark : {R"("@@raw@@")", R"(\"@@raw@@\")"}) {
            if (const std::size_t at = reply.find(mark); at != std::string::npos) {
                reply.replace(at, mark.size(), m_raw);
            }
        }
        return reply;
    }

    [[nodiscard]] const std::string& Told() const { return m_told; }

private:
    struct Place {
        Host::Json* value;
        Host::Json* parent;
        std::string key;
        std::size_t index;
        std::string path;
    };

    static void Collect(Host::Json& value, Host::Json* parent, Place place, std::vector<Place>& places) {
        place.value = &value;
        place.parent = parent;
        places.push_back(place);
        if (auto* members = value.As<Host::Json::Object>()) {
            for (auto& [key, member] : *members) {
                Collect(member, &value, {.key = key, .index = 0, .path = place.path + "." + key}, places);
            }
        } else if (auto* items = value.As<Host::Json::Array>()) {
            for (std::size_t i = 0; i < items->size(); ++i) {
                Collect((*items)[i], &value, {.index = i, .path = place.path + "." + std::to_string(i)}, places);
            }
        }
    }

    std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }

    template <class T, std::size_t N>
    const T& OneOf(const T (&choices)[N]) {
        return choices[Below(N)];
    }

    void Raw(Host::Json& value, std::string text) {
        m_raw = std::move(text);
        value = "@@raw@@";
    }

    void Change(const Place& place, std::size_t kind) {
        Host::Json& value = *place.value;
        const std::string escaped(kEscaped);
        switch (kind) {
        case 0:
            if (place.parent == nullptr) {
                value = Host::Json::Object();
            } else if (auto* items = place.parent->As<Host::Json::Array>()) {
                items->erase(items->begin() + static_cast<std::ptrdiff_t>(place.index));
            } else {
                (void)place.parent->Take(place.key);
            }
            break;
        case 1:
            value = value.As<std::string>() != nullptr                            ? Host::Json(7)
                    : value.As<Host::Json::Object>() != nullptr || value.IsNull() ? Host::Json(Host::Json::Array{1})
                                                                                  : Host::Json("7");
            break;
        case 2: value = OneOf({std::int64_t{-1}, std::int64_t{1} << 40, -(std::int64_t{1} << 40)}); break;
        case 3:
            Raw(value, OneOf({"9223372036854775807", "9223372036854775808", "18446744073709551615",
                              "18446744073709551621", "-9223372036854775809", "-18446744073709551616"}));
            break;
        case 4: Raw(value, OneOf({"1.7976931348623157e308", "1e400", "-1e400", "NaN", "Infinity", "1e-400"})); break;
        case 5: value = std::string(1 << 20, 'x'); break;
        case 6:
            value = OneOf({"../../" + escaped, "/tmp/" + escaped, escaped + "\nwarning: a line of the server's own",
                           std::string(300, 'a'), std::string("Levels/001\0x", 12), std::string("Levels/../Levels/001"),
                           "SagaMap/Templates/Locations/" + std::string(300, 'a'), "C:\\" + escaped, std::string()});
            break;
        case 7:
            if (auto* items = place.parent != nullptr ? place.parent->As<Host::Json::Array>() : nullptr) {
                const Host::Json copy = value;
                items->push_back(copy);
            } else {
                value = Host::Json::Array{value, value};
            }
            break;
        default:
            // Of a small value only, so that the reply stays of a size that a server sends.
            value = value.ToString().size() < 200 ? Host::Json(Host::Json::Array(Host::kMostListItems + 1, value))
                                                  : Host::Json(Host::Json::Array{value, value});
            break;
        }
    }

    std::mt19937 m_random;
    std::string m_raw, m_told;
};

/// The seeds that each run tries, 13 among them: a tutorial step whose action is a text of no JSON stopped every
/// later start. MATCH3_REPLY_SEEDS asks for more, as a longer search does.
std::vector<std::uint32_t> ReplySeeds() {
    const char* asked = std::getenv("MATCH3_REPLY_SEEDS");
    const int count = asked != nullptr ? std::max(1, std::atoi(asked)) : 16;
    std::vector<std::uint32_t> seeds(static_cast<std::size_t>(count));
    std::iota(seeds.begin(), seeds.end(), 1u);
    return seeds;
}

class MutatedReplyTest : public ReplyingGame, public testing::WithParamInterface<std::uint32_t> {};

// Whatever one member of a reply holds, the game reaches a screen in time, and what it then holds is what the next
// start finds: each count is the device's or the server's, and no name of the reply writes outside the game's folders.
TEST_P(MutatedReplyTest, ReachesAScreenAndTheNextOfflineStartFindsThePlayerWhole) {
    constexpr double kLoadingBudget = 20;
    Boot(true);
    Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
    Game().FinishPlaying({"Lose"});
    Game().PlayerModel->Level = kLocal[0];
    Resource(Model(), "Coins") = kLocal[1];
    Resource(Model(), "Lives") = kLocal[2];
    const std::string local = Model().ToJson();
    Save();
    ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == kLocal[0]; }));
    std::vector<M3Core::SerializedConfig> sections = Game().GameDataLoader->GetGameConfig()->ToJson();

    RestartGame();
    Host::Json further = Host::Json::Parse(local);
    further["_player"]["_level"] = 30;
    AmountOf(further, "Coins") = 99'999;
    AmountOf(further, "Lives") = 5;
    std::vector<Host::Json> data;
    for (const M3Core::SerializedConfig& section : sections) {
        data.push_back(Host::Json::Parse(section.Data));
        data.back()["_version"] = 9;
    }
    std::vector<Host::Json*> documents{&further};
    for (Host::Json& section : data) {
        documents.push_back(&section);
    }
    const auto mutation = std::make_shared<ReplyMutation>(GetParam());
    mutation->Apply(documents);
    SCOPED_TRACE(mutation->Told());
    backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(further.ToString()).value());
    Orvane::Attributes::AttrList references;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        references.Add(Orvane::Attributes::AttrDic{
            {"Identifier", sections[i].Identifier}, {"Version", 9}, {"Data", data[i].ToString()}});
    }
    backend->SetGameData(
        "config", Orvane::Attributes::AttrDic{{"game", Orvane::Attributes::AttrDic{{"References", references}}}});
    backend->Reshape("/user/login", [mutation](std::string reply) { return mutation->Shape(std::move(reply)); });
    const auto start = std::chrono::steady_clock::now();
    (void)LogIn();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kLoadingBudget);
    const std::array held{Level(), Coins(), Lives()};
    Save();
    RunFrames(5);

    RestartGame([this] { PointBackendAt(LoopbackServer::DeadUrl()); });
    Host::GetWorld().LoadScene("Boot");
    EXPECT_TRUE(WaitUntil(OnAScreen));
    EXPECT_EQ((std::array{Level(), Coins(), Lives()}), held);
    EXPECT_THAT(Level(), testing::AnyOf(kLocal[0], 30));
    EXPECT_THAT(Coins(), testing::AnyOf(kLocal[1], 99'999));
    EXPECT_THAT(Lives(), testing::AnyOf(kLocal[2], 5));
    for (const std::filesystem::path& root : {DataFolder().parent_path(), DataFolder().parent_path().parent_path()}) {
        EXPECT_FALSE(std::filesystem::exists(root / ReplyMutation::kEscaped)) << root;
    }
}

INSTANTIATE_TEST_SUITE_P(, MutatedReplyTest, testing::ValuesIn(ReplySeeds()));

/// A reply to the login of a player at level 4 who has logged in before, and the screen that the player ends on: the
/// map, or a dialog that says why and whose button leads on to the map once the backend answers as it should.
struct LoginReply {
    const char* name;
    int status = 200;
    /// The body, in place of the backend's own reply; single quotes stand for double ones.
    const char* body = nullptr;
    /// Changes the backend's own reply.
    void (*shape)(Host::Json& reply) = nullptr;
    /// The title of the dialog; none for the map.
    const char* dialog = nullptr;
    /// The dialog comes back after its answer, since nothing can go on without what it asks.
    bool staysUntilDone = false;
    /// The button that leads on.
    std::size_t button = 0;
};

void PrintTo(const LoginReply& reply, std::ostream* out) {
    *out << reply.name;
}

constexpr char kLoginError[] = "Login Error";

const LoginReply kLoginReplies[] = {
    {.name = "Whole"},
    {.name = "LooseToLinked", .status = 264},
    {.name = "LinkedToLoose", .status = 265},
    {.name = "LinkedToSame", .status = 266},
    {.name = "LinkedToLinked", .status = 267},
    {.name = "UpgradeNeeded", .status = 285, .body = "{}", .dialog = "Force Upgrade", .staysUntilDone = true},
    {.name = "UpgradeNeededThoughOnlySuggested",
     .status = 285,
     .body = "{'generic_data': {'suggested_upgrade': {'message': 'Try the new one', 'version': '9'}}}",
     .dialog = "Suggested Upgrade",
     .button = 1},
    {.name = "DeviceNotSupported", .status = 478, .body = "{}", .dialog = kLoginError},
    {.name = "TokenRefused", .status = 480, .body = "{}", .dialog = "Invalid Security token"},
    {.name = "Status481", .status = 481, .body = "{}", .dialog = kLoginError},
    {.name = "SessionInvalid", .status = 482, .body = "{}", .dialog = kLoginError},
    {.name = "LinkDataInvalid", .status = 483, .body = "{}", .dialog = kLoginError},
    {.name = "ProviderTokenInvalid", .status = 484, .body = "{}", .dialog = kLoginError},
    {.name = "Status485", .status = 485, .body = "{}", .dialog = kLoginError},
    {.name = "PrivilegeTokenInvalid", .status = 486, .body = "{}", .dialog = kLoginError},
    {.name = "Maintenance",
     .status = 503,
     .body = "{'generic_data': {'maintenance_data': {'title': 'Back soon', 'message': 'M', 'button': 'B'}}}",
     .dialog = "Back soon"},
    {.name = "MaintenanceWithoutANotice", .status = 503, .body = "", .dialog = "Maintenance Mode"},
    {.name = "AnErrorOfTheBackend",
     .status = 503,
     .body = "{'error': {'code': 7, 'message': 'x'}}",
     .dialog = kLoginError},
    {.name = "NoLoginData", .shape = [](Host::Json& reply) { (void)reply.Take("login_data"); }},
    {.name = "LoginDataOfTheWrongKind",
     .shape = [](Host::Json& reply) { reply["login_data"] = 5; },
     .dialog = kLoginError},
    {.name = "NoUserId",
     .shape = [](Host::Json& reply) { (void)reply["login_data"].Take("user_id"); },
     .dialog = kLoginError},
    {.name = "NoGameData", .shape = [](Host::Json& reply) { (void)reply.Take("game_data"); }},
    {.name = "GameDataOfTheWrongKind", .shape = [](Host::Json& reply) { reply["game_data"] = "none"; }},
    {.name = "NoUserInTheGameData", .shape = [](Host::Json& reply) { (void)reply["game_data"].Take("user"); }},
    {.name = "NoGenericData", .shape = [](Host::Json& reply) { (void)reply.Take("generic_data"); }},
    {.name = "GenericDataOfTheWrongKind", .shape = [](Host::Json& reply) { reply["generic_data"] = 5; }},
    {.name = "NothingInIt", .shape = [](Host::Json& reply) { reply = Host::Json::Object{}; }},
    {.name = "AnEmptyBody", .body = "", .dialog = kLoginError},
    {.name = "NoObject", .body = "[]", .dialog = kLoginError},
};

class LoginReplyTest : public StartingGame, public testing::WithParamInterface<LoginReply> {
protected:
    LoginReplyTest() : StartingGame(Backend::Loopback) {}

    /// The title of the dialog that the loading screen shows, or none once the map is there.
    std::optional<std::string> Ending() {
        std::optional<std::string> title;
        EXPECT_TRUE(WaitUntil([&] {
            for (const char* path : {"AlertView/Frame/Title", "GUI_MaintenanceModePopup/Frame/Title"}) {
                if (const Host::SceneObject* shown = TryFindUI(path); shown != nullptr && shown->ActiveInHierarchy()) {
                    title = TextOf(path);
                    return true;
                }
            }
            return OnAScreen();
        })) << WhatItSaw();
        RunSeconds(0.4f);
        (void)TakeErrors();
        (void)TakeWarnings();
        return title;
    }

    void PressButton(int index) {
        if (const Host::SceneObject* alert = TryFindUI("AlertView/Frame/Buttons")) {
            ClickUI(*this, alert->GetTransform().GetChild(index).Owner());
        } else {
            ClickUI(*this, "GUI_MaintenanceModePopup/Frame/Retry");
        }
        RunSeconds(0.4f);
    }
};

TEST_P(LoginReplyTest, EveryReplyLeadsToTheMapOrToADialogThatLeadsOn) {
    const LoginReply& reply = GetParam();
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SaveProgress());
    RestartGame();
    backend->Intercept([&reply](const ServedRequest& request, const std::function<Testing::Reply()>& serve) {
        Testing::Reply answer = serve();
        if (!request.path.ends_with("/user/login")) {
            return answer;
        }
        answer.status = reply.status;
        if (reply.body != nullptr) {
            answer.body = Support::ReplaceAll(reply.body, "'", "\"");
        } else if (reply.shape != nullptr) {
            Host::Json whole = Host::Json::Parse(answer.body);
            reply.shape(whole);
            answer.body = whole.ToString();
        }
        return answer;
    });
    Host::GetWorld().LoadScene("Boot");

    EXPECT_EQ(Ending(), reply.dialog != nullptr ? std::optional<std::string>(reply.dialog) : std::nullopt);
    if (reply.dialog != nullptr) {
        backend->Intercept(nullptr);
        PressButton(reply.button);
        EXPECT_EQ(Ending(), reply.staysUntilDone ? std::optional<std::string>(reply.dialog) : std::nullopt);
    }
    if (!reply.staysUntilDone) {
        ASSERT_TRUE(Game().PlayerModel);
        EXPECT_EQ(Level(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(, LoginReplyTest, testing::ValuesIn(kLoginReplies),
                         [](const testing::TestParamInfo<LoginReply>& info) { return std::string(info.param.name); });

class RefusedTokenTest : public StartingGame {
protected:
    RefusedTokenTest() : StartingGame(Backend::Loopback) {}
};

/// What the backend answers to the logins of a player who has only played offline, once it refuses the token.
struct RefusedToken {
    const char* name;
    /// The replies to the first logins of the start, in turn; the backend's own replies follow.
    std::vector<std::pair<Testing::Reply, int>> replies;
    /// The starts that end on a dialog, at which the game is killed.
    int killed = 0;
};

void PrintTo(const RefusedToken& story, std::ostream* out) {
    *out << story.name;
}

const RefusedToken kRefusedTokens[] = {
    {.name = "OnceThenAWholeReply", .replies = {{JsonReply("{}", 480), 1}}},
    // Each start gives up six identities before it tells that the login failed.
    {.name = "ForGood", .replies = {{JsonReply("{}", 480), 12}}, .killed = 2},
    {.name = "OnceThenTheNetworkGone",
     .replies = {{JsonReply("{}", 480), 1}, {Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1}}},
    {.name = "OnceThenAnError", .replies = {{JsonReply("{}", 480), 1}, {JsonReply("{}", 478), 1}}, .killed = 1},
};

class RefusedTokenStoryTest : public RefusedTokenTest, public testing::WithParamInterface<RefusedToken> {};

// The progress goes with each new identity as the login makes it, and the device remembers the identity given up until
// its progress is written under the new one: whatever the next reply, or a kill, the player stays where they were.
TEST_P(RefusedTokenStoryTest, APlayerWhoOnlyPlayedOfflineKeepsTheProgress) {
    backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
    Boot(true);
    Game().PlayerModel->Level = 12;
    Game().CoinsManager->AddCoins(777 - Coins(), {});
    Save();
    RunFrames(5);

    RestartGame();
    for (const auto& [reply, times] : GetParam().replies) {
        backend->Next("/user/login", reply, times);
    }
    int killed = 0;
    for (bool dialog = true; dialog;) {
        if (killed > 0) {
            RestartGame();
        }
        Host::GetWorld().LoadScene("Boot");
        bool anew = false;
        ASSERT_TRUE(WaitUntil([&] {
            dialog = TryFindUI("AlertView/Frame/Buttons") != nullptr;
            anew = TryFindUI("AgeSlider") != nullptr;
            return dialog || anew || OnAScreen();
        })) << WhatItSaw();
        ASSERT_FALSE(anew) << "the player starts anew, asked for the terms";
        killed += dialog ? 1 : 0;
    }
    RunSeconds(0.4f);
    (void)TakeErrors();
    (void)TakeWarnings();
    EXPECT_EQ(killed, GetParam().killed);
    EXPECT_EQ(Level(), 12);
    EXPECT_EQ(Coins(), 777);

    RestartGame();
    Boot(false);
    EXPECT_EQ(Level(), 12);
    EXPECT_EQ(Coins(), 777);
}

INSTANTIATE_TEST_SUITE_P(, RefusedTokenStoryTest, testing::ValuesIn(kRefusedTokens),
                         [](const testing::TestParamInfo<RefusedToken>& info) { return std::string(info.param.name); });

/// A purchase that a player at level 12 with 777 coins makes on a device that has not reached the backend, and the
/// backend's document that the next start meets: made from the device's before the purchase, at level 13 with 4,321
/// coins, and changed by the story.
struct PurchaseStory {
    const char* name;
    const char* product = "coins_1600";
    /// The backend refuses the token once, at the start before the purchase or at the one after it.
    enum class Refused { Never, BeforeThePurchase, AfterThePurchase } refused = Refused::Never;
    int serverLevel = 13;
    void (*server)(Host::Json& document, const Host::Json& device) = nullptr;
    /// What the player has at the start after the purchase, and at the one after that.
    int level = 13, coins = 4'321 + 1'600;
    /// The purchase is in the record of the document that the player goes on with.
    bool recorded = true;
};

void PrintTo(const PurchaseStory& story, std::ostream* out) {
    *out << story.name;
}

const PurchaseStory kPurchaseStories[] = {
    {.name = "AFurtherServerThatDoesNotKnowIt"},
    {.name = "AFurtherServerThatHoldsIt",
     .server =
         [](Host::Json& document, const Host::Json& device) {
             // It has the purchase, and what it gave is in its coins already.
             document["_store"] = *device.Find("_store");
         },
     .coins = 4'321},
    {.name = "AFurtherServerWithAnEmptyRecord",
     .server = [](Host::Json& document,
                  const Host::Json&) { document["_store"] = Host::Json::Parse(R"({"_productsBoughtIds": []})"); }},
    {.name = "AFurtherServerWithoutARecord",
     .server = [](Host::Json& document, const Host::Json&) { (void)document.Take("_store"); }},
    {.name = "AServerBehind", .serverLevel = 5, .level = 12, .coins = 777 + 1'600},
    {.name = "AServerAsFar", .serverLevel = 12, .level = 12, .coins = 777 + 1'600},
    {.name = "ABundleAndAFurtherServerThatDoesNotKnowIt", .product = "bundle_harvest", .coins = 4'321 + 4'500},
    {.name = "ARefusedTokenBeforeIt", .refused = PurchaseStory::Refused::BeforeThePurchase},
    {.name = "ARefusedTokenAfterIt", .refused = PurchaseStory::Refused::AfterThePurchase},
};

class PurchaseStoryTest : public StartingGame, public testing::WithParamInterface<PurchaseStory> {
protected:
    PurchaseStoryTest() : StartingGame(Backend::Loopback) {}

    static M3Core::GameModel& Model() { return *Game().GameDataLoader->GetGameModel(); }
    static int Boosters(const char* id) { return Game().BoostersManager->GetBoosterAmount(id); }

    /// Waits until the backend holds the document of the player at that level.
    void Synced(int level) {
        Save();
        ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == level; }));
    }
};

// What the player paid for stays theirs until the server's whole document shows it: a merge with a document further
// on keeps what each purchase gave that the server does not hold, told by an id of the purchase, and no purchase gives
// twice.
TEST_P(PurchaseStoryTest, WhatThePlayerBoughtStaysTheirs) {
    const PurchaseStory& story = GetParam();
    backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
    Boot(true);
    if (story.refused == PurchaseStory::Refused::BeforeThePurchase) {
        RestartGame();
        backend->Next("/user/login", JsonReply("{}", 480), 1);
        Boot(false);
        backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
        RestartGame();
        Boot(false);
    }
    Game().PlayerModel->Level = 12;
    Game().CoinsManager->AddCoins(777 - Coins(), {});
    // So that no tutorial of a later level covers the map.
    for (const auto& tutorial : Model().TutorialList->Tutorials()) {
        tutorial->SetIsCompleted(true);
    }
    Save();
    RunFrames(5);
    Host::Json device = Host::Json::Parse(Model().ToJson());
    const int hammers = Boosters("Hammer");
    const M3Core::StoreItem item = Game().StoreManager->GetStoreItemByProductId(story.product);
    ASSERT_TRUE(item);
    // The store of this platform grants at once.
    Game().StoreManager->Purchase(story.product);
    RunSeconds(1);
    ASSERT_EQ(Coins(), 777 + item->CoinsReward);
    ASSERT_FALSE(Model().Store->ProductsBoughtGrants.empty());
    const std::string purchase = Model().Store->ProductsBoughtGrants.back().PurchaseId;
    ASSERT_FALSE(purchase.empty());
    const Host::Json bought = Host::Json::Parse(Model().ToJson());
    Save();
    RunFrames(5);

    RestartGame();
    Host::Json server = device;
    server["_player"]["_level"] = story.serverLevel;
    AmountOf(server, "Coins") = 4'321;
    if (story.server != nullptr) {
        story.server(server, bought);
    }
    backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(server.ToString()).value());
    if (story.refused == PurchaseStory::Refused::AfterThePurchase) {
        backend->Next("/user/login", JsonReply("{}", 480), 1);
    }
    Boot(false);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the start after" : "the start after the purchase");
        EXPECT_EQ(Level(), story.level);
        EXPECT_EQ(Coins(), story.coins);
        if (item->InGameBoostersReward > 0) {
            EXPECT_EQ(Boosters("Hammer"), hammers + item->InGameBoostersReward);
        }
        if (item->LivesReward > 0) {
            // The period that it started runs on, as the device counted it.
            EXPECT_NEAR(Game().LivesManager->CooldownInfiniteLives(), item->LivesReward * 60, 30);
        }
        const Store::StoreModel& record = *Model().Store;
        EXPECT_EQ(std::ranges::count(record.ProductsBoughtGrants, purchase, &Store::PurchaseGrant::PurchaseId),
                  story.recorded ? 1 : 0);
        EXPECT_GE(record.ProductsBoughtIds.size(), record.ProductsBoughtGrants.size());
        if (!again) {
            ASSERT_NO_FATAL_FAILURE(Synced(story.level));
            RestartGame();
            Boot(false);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, PurchaseStoryTest, testing::ValuesIn(kPurchaseStories),
                         [](const testing::TestParamInfo<PurchaseStory>& info) {
                             return std::string(info.param.name);
                         });

/// A player who has played only on this device, whose identity the backend then changes before it settles on one,
/// and what the identity holds once it has.
struct IdentityStory {
    /// What the player did offline: reached level 12 with 777 coins; bought the Harvest Bundle at level 5 with 500
    /// coins; or reached level 12 with 777 coins and lost two lives, whose next one is on its way.
    enum class Device { Progress, Purchase, Timer } device;
    /// How the login comes to a good reply: one that answers the id that the device made; or one that answers another,
    /// at once, after a refused token in the same start, after a start whose every login is refused, after a refused
    /// token and an error, at which the game is killed, or after a refused token and a start without the network.
    enum class Change { SameId, AnotherId, RefusedOnce, RefusedForGood, RefusedThenKilled, RefusedThenOffline } change;
    /// The backend's document of the id that it answers: none, behind (level 2, 50 coins), or further on (level 13,
    /// 4,321 coins).
    enum class Server { None, Behind, Further } server;
    /// What a later document further on, which counts the purchase, keeps of the record of purchases; or, for
    /// `Lost`, the document that the purchase was merged into never reaches the server, and a later one further on
    /// never counted it.
    enum class Record { Whole, IdsOnly, Empty, Absent, Null, Lost } record = Record::Whole;

    /// What every start shows from the one that settles on the identity on: the server's document where it is
    /// further on, else the device's progress, with what the bundle gave kept either way.
    struct Holds {
        int level = 0, coins = 0;
        /// More than a new player has.
        int hammers = 0;
        int bundlesBought = 0;
        int secondsOfUnlimitedLives = 0;
        /// The lives and the time to the next one as the device counted them.
        bool devicesLives = false;
    } holds;
    /// Whether the identity settled on is the one that the device made, and whether a start before it ends on a
    /// dialog, at which the game is killed.
    bool madeHere = false, killed = false;
    /// The player's documents on the device then, one a folder of an identity: those that the login tried on the
    /// way have none.
    int documents = 0;
};

/// Each thing done offline against each document of the server, and what the identity then holds.
struct IdentityHolding {
    IdentityStory::Device device;
    IdentityStory::Server server;
    IdentityStory::Holds holds;
};

const IdentityHolding kIdentityHoldings[] = {
    {IdentityStory::Device::Progress, IdentityStory::Server::None, {.level = 12, .coins = 777}},
    {IdentityStory::Device::Progress, IdentityStory::Server::Behind, {.level = 12, .coins = 777}},
    {IdentityStory::Device::Progress, IdentityStory::Server::Further, {.level = 13, .coins = 4'321}},
    // The bundle gives 4,500 coins, 4 hammers and two hours of unlimited lives.
    {IdentityStory::Device::Purchase,
     IdentityStory::Server::None,
     {.level = 5, .coins = 5'000, .hammers = 4, .bundlesBought = 1, .secondsOfUnlimitedLives = 7'200}},
    {IdentityStory::Device::Purchase,
     IdentityStory::Server::Behind,
     {.level = 5, .coins = 5'000, .hammers = 4, .bundlesBought = 1, .secondsOfUnlimitedLives = 7'200}},
    {IdentityStory::Device::Purchase,
     IdentityStory::Server::Further,
     {.level = 13, .coins = 8'821, .hammers = 4, .bundlesBought = 1, .secondsOfUnlimitedLives = 7'200}},
    {IdentityStory::Device::Timer, IdentityStory::Server::None, {.level = 12, .coins = 777, .devicesLives = true}},
    {IdentityStory::Device::Timer, IdentityStory::Server::Behind, {.level = 12, .coins = 777, .devicesLives = true}},
    {IdentityStory::Device::Timer, IdentityStory::Server::Further, {.level = 13, .coins = 4'321}},
};

/// Each way to the identity, and how the login settles on it.
struct IdentitySettling {
    IdentityStory::Change change;
    bool madeHere, killed;
    int documents;
};

const IdentitySettling kIdentitySettlings[] = {
    {IdentityStory::Change::SameId, true, false, 1},
    {IdentityStory::Change::AnotherId, false, false, 2},
    {IdentityStory::Change::RefusedOnce, false, false, 2},
    {IdentityStory::Change::RefusedForGood, false, true, 2},
    {IdentityStory::Change::RefusedThenKilled, false, true, 2},
    // Also the one that the start without the network went on with.
    {IdentityStory::Change::RefusedThenOffline, false, false, 3},
};

std::string StoryName(const IdentityStory& story) {
    constexpr std::array devices{"Progress", "Purchase", "Timer"};
    constexpr std::array changes{"SameId",         "AnotherId",         "RefusedOnce",
                                 "RefusedForGood", "RefusedThenKilled", "RefusedThenOffline"};
    constexpr std::array servers{"NoDocument", "Behind", "Further"};
    constexpr std::array records{"",           "RecordWhole", "RecordIdsOnly", "RecordEmpty", "RecordAbsent",
                                 "RecordNull", "MergeLost"};
    const bool purchase = story.device == IdentityStory::Device::Purchase;
    return std::string(devices[static_cast<int>(story.device)]) + changes[static_cast<int>(story.change)] +
           servers[static_cast<int>(story.server)] + records[purchase ? static_cast<int>(story.record) + 1 : 0];
}

void PrintTo(const IdentityStory& story, std::ostream* out) {
    *out << StoryName(story);
}

/// Every holding with every settling. The records of purchases are spread over the purchase's rows, and each of them
/// meets a purchase that a merge added to a server's document, under the same id and under another, as does a merged
/// document that never reaches the server.
std::vector<IdentityStory> IdentityStories() {
    using S = IdentityStory;
    std::vector<IdentityStory> stories;
    int spread = 0;
    for (const IdentityHolding& holding : kIdentityHoldings) {
        for (const IdentitySettling& settling : kIdentitySettlings) {
            const S story{.device = holding.device,
                          .change = settling.change,
                          .server = holding.server,
                          .holds = holding.holds,
                          .madeHere = settling.madeHere,
                          .killed = settling.killed,
                          .documents = settling.documents};
            const bool everyRecord = story.device == S::Device::Purchase && story.server == S::Server::Further &&
                                     (story.change == S::Change::SameId || story.change == S::Change::AnotherId);
            if (!everyRecord) {
                stories.push_back(story);
                stories.back().record = static_cast<S::Record>(spread++ % 5);
                continue;
            }
            for (const S::Record record : {S::Record::Whole, S::Record::IdsOnly, S::Record::Empty, S::Record::Absent,
                                           S::Record::Null, S::Record::Lost}) {
                stories.push_back(story);
                stories.back().record = record;
            }
        }
    }
    return stories;
}

class IdentityStoryTest : public StartingGame, public testing::WithParamInterface<IdentityStory> {
protected:
    using S = IdentityStory;

    static constexpr std::uint64_t kServerId = 888'002;

    IdentityStoryTest() : StartingGame(Backend::Loopback) {}

    static M3Core::GameModel& Model() { return *Game().GameDataLoader->GetGameModel(); }
    static int Hammers() { return Game().BoostersManager->GetBoosterAmount("Hammer"); }
    static M3Core::StoreItem Bundle() { return Game().StoreManager->GetStoreItemByProductId("bundle_harvest"); }
    /// Whether the record marks a purchase as carried to a server.
    static bool Carried(const M3Core::GameModel& model) {
        return std::ranges::any_of(model.Store->ProductsBoughtGrants, &Store::PurchaseGrant::CarriedToServer);
    }
    static Host::Json ServerDocument(const LoopbackBackend& backend) {
        return Host::Json::Parse(Orvane::Attributes::JsonAttrSerializer().SerializeString(backend.Document()));
    }
    void ServeDocument(const Host::Json& document) {
        backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(document.ToString()).value());
    }

    /// Until the map shows, or a dialog, at which the game is killed. True for a dialog.
    bool StartsOnADialog() {
        Host::GetWorld().LoadScene("Boot");
        bool dialog = false, anew = false;
        EXPECT_TRUE(WaitUntil([&] {
            dialog = TryFindUI("AlertView/Frame/Buttons") != nullptr;
            anew = TryFindUI("AgeSlider") != nullptr;
            return dialog || anew || OnAScreen();
        })) << WhatItSaw();
        EXPECT_FALSE(anew) << "the player starts anew, asked for the terms";
        RunSeconds(0.4f);
        (void)TakeErrors();
        (void)TakeWarnings();
        return dialog;
    }

    /// The player's documents on the device, one a folder of an identity.
    static int DocumentsOnTheDevice() {
        int documents = 0;
        for (const auto& folder : std::filesystem::directory_iterator(GameData::GameDataLoader::JsonPath())) {
            documents += std::filesystem::exists(folder.path() / "model.json") ? 1 : 0;
        }
        return documents;
    }

    /// Saves, and waits until each packet that the run has sent is answered or has failed: one that the backend
    /// took only after a restart would overwrite what the test has the server hold by then.
    void SaveAndSettle() {
        Save();
        RunFrames(5);
        const auto sent = std::make_shared<bool>(false);
        Resolve<Orvane::ServerSync::ICommandQueue>()->Send([sent] { *sent = true; });
        ASSERT_TRUE(WaitUntil([&] { return *sent; })) << "the packets of the save are never answered";
    }

    /// A first start without the network, the device's story, and a kill. Keeps what the server's documents grow
    /// from, which holds neither the progress nor the purchase.
    void PlayOffline(S::Device device) {
        backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
        Boot(true);
        for (const auto& tutorial : Model().TutorialList->Tutorials()) {
            tutorial->SetIsCompleted(true);
        }
        m_grownFrom = Host::Json::Parse(Model().ToJson());
        m_hammers = Hammers();
        const bool buys = device == S::Device::Purchase;
        Game().PlayerModel->Level = buys ? 5 : 12;
        Game().CoinsManager->AddCoins((buys ? 500 : 777) - Coins(), {});
        if (buys) {
            ASSERT_TRUE(Bundle());
            Game().StoreManager->Purchase("bundle_harvest");
            RunSeconds(1);
            ASSERT_EQ(Coins(), 500 + Bundle()->CoinsReward);
        }
        if (device == S::Device::Timer) {
            Game().LivesManager->ConsumeLife();
            Game().LivesManager->ConsumeLife();
        }
        m_lives = Game().LivesManager->LivesAmount();
        m_nextLife = Game().LivesManager->CooldownNextLife();
        m_madeHere = Resolve<Orvane::Login::ILoginData>()->UserId();
        ASSERT_NO_FATAL_FAILURE(SaveAndSettle());
        RestartGame();
    }

    /// Has the backend answer the next logins as the story's change does, with its document.
    void ServeTheChange(const IdentityStory& story) {
        if (story.change != S::Change::SameId) {
            backend->SetLoginData("user_id", std::to_string(kServerId));
        }
        if (story.server == S::Server::None) {
            backend->Reshape("/user/login", [](std::string reply) {
                Host::Json whole = Host::Json::Parse(reply);
                (void)whole.Take("game_data");
                return whole.ToString();
            });
        } else {
            Host::Json server = m_grownFrom;
            const bool further = story.server == S::Server::Further;
            server["_player"]["_level"] = further ? 13 : 2;
            AmountOf(server, "Coins") = further ? 4'321 : 50;
            ServeDocument(server);
        }
        const Testing::Reply refused = JsonReply("{}", 480);
        switch (story.change) {
        case S::Change::SameId:
        case S::Change::AnotherId: break;
        case S::Change::RefusedOnce: backend->Next("/user/login", refused, 1); break;
        case S::Change::RefusedForGood: backend->Next("/user/login", refused, 6); break;
        case S::Change::RefusedThenKilled:
            backend->Next("/user/login", refused, 1);
            backend->Next("/user/login", JsonReply("{}", 478), 1);
            break;
        case S::Change::RefusedThenOffline:
            backend->Next("/user/login", refused, 1);
            backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
            break;
        }
        if (story.record == S::Record::Lost) {
            // Not one document of the start that merges reaches the server, and the game is killed.
            backend->Intercept([](const ServedRequest& request, const std::function<Testing::Reply()>& serve) {
                return request.path.ends_with("/packet") ? Testing::Reply{.fault = Testing::Reply::Fault::Drop}
                                                         : serve();
            });
        }
    }

    /// The starts until the login has settled on the identity: one that a dialog ends, at which the game is killed,
    /// or one without the network, which goes on with the device's progress, is followed by another.
    void SettleOnTheIdentity(const IdentityStory& story) {
        ASSERT_EQ(StartsOnADialog(), story.killed);
        const bool offline = story.change == S::Change::RefusedThenOffline;
        if (offline) {
            const bool bought = story.device == S::Device::Purchase;
            EXPECT_EQ(Level(), bought ? 5 : 12);
            EXPECT_EQ(Coins(), bought ? 5'000 : 777);
            ASSERT_NO_FATAL_FAILURE(SaveAndSettle());
        }
        if (offline || story.killed) {
            RestartGame();
            ASSERT_FALSE(StartsOnADialog());
        }
    }

    /// What the story's identity holds, at that level.
    void ExpectHolds(const IdentityStory& story, int level) {
        const IdentityStory::Holds& holds = story.holds;
        EXPECT_EQ(Resolve<Orvane::Login::ILoginData>()->UserId(), story.madeHere ? m_madeHere : kServerId);
        EXPECT_EQ(Level(), level);
        EXPECT_EQ(Coins(), holds.coins);
        EXPECT_EQ(Hammers(), m_hammers + holds.hammers);
        EXPECT_EQ(std::ranges::count(Model().Store->ProductsBoughtIds, Bundle()->Id), holds.bundlesBought);
        // Without a period the time left counts from no end.
        EXPECT_NEAR(std::max<std::int64_t>(Game().LivesManager->CooldownInfiniteLives(), 0),
                    holds.secondsOfUnlimitedLives, 60);
        if (holds.devicesLives) {
            EXPECT_EQ(Game().LivesManager->LivesAmount(), m_lives);
            EXPECT_NEAR(Game().LivesManager->CooldownNextLife(), m_nextLife, 60);
        }
        EXPECT_EQ(DocumentsOnTheDevice(), story.documents);
    }

    /// The server's document goes on elsewhere to that level, its record as the story says, and the game starts again.
    void PlayOnElsewhere(S::Record record, int level) {
        ASSERT_NO_FATAL_FAILURE(SaveAndSettle());
        RestartGame();
        backend->Intercept(nullptr);
        backend->Reshape("/user/login", nullptr);
        Host::Json later = ServerDocument(*backend);
        later["_player"]["_level"] = level;
        Host::Json& store = later["_store"];
        switch (record) {
        case S::Record::Whole:
        case S::Record::Lost: break;
        case S::Record::IdsOnly: (void)store.Take(Store::StoreModel::kGrantsKey); break;
        case S::Record::Empty: store[Store::StoreModel::kGrantsKey] = Host::Json::Array{}; break;
        case S::Record::Absent: (void)later.Take("_store"); break;
        case S::Record::Null: store[Store::StoreModel::kGrantsKey] = Host::Json(); break;
        }
        ServeDocument(later);
        Boot(false);
    }

    Host::Json m_grownFrom;
    int m_hammers = 0, m_lives = 0;
    std::int64_t m_nextLife = 0;
    std::uint64_t m_madeHere = 0;
};

// Whichever way the backend comes to another identity, the device's progress moves to it once and then meets the
// server's document as one identity's would: further on taken, behind not, and what the player bought kept. A
// purchase that a server's document has counted is never given again, whatever the record beside it holds.
TEST_P(IdentityStoryTest, TheProgressGoesWithTheIdentityAndEachPurchaseGivesOnce) {
    const IdentityStory& story = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlayOffline(story.device));
    ServeTheChange(story);
    ASSERT_NO_FATAL_FAILURE(SettleOnTheIdentity(story));
    {
        SCOPED_TRACE("the start that settles on the identity");
        ExpectHolds(story, story.holds.level);
    }
    if (story.record == S::Record::Lost) {
        ASSERT_NO_FATAL_FAILURE(SaveAndSettle());
        EXPECT_FALSE(Carried(Model())) << "the server has taken no document";
        // The server's document then goes on elsewhere without the purchase: what the player paid for is theirs still.
        ASSERT_NO_FATAL_FAILURE(PlayOnElsewhere(story.record, story.holds.level + 1));
        SCOPED_TRACE("a later document further on that never counted the purchase");
        ExpectHolds(story, story.holds.level + 1);
        return;
    }
    Save();
    ASSERT_TRUE(WaitUntil([&] { return backend->Document()["_player"]["_level"].ToInt() == Level(); }));
    const bool bought = story.device == S::Device::Purchase;
    if (bought) {
        // The backend acknowledges a document that holds the purchase, and the game is killed before its next save.
        ASSERT_TRUE(WaitUntil([&] { return Carried(Model()); }));
        const std::shared_ptr<M3Core::GameModel> saved = GameData::GameDataLoader::GetSavedModel();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(Carried(*saved)) << "the acknowledgement's mark waits for a later save";
    } else {
        ASSERT_NO_FATAL_FAILURE(SaveAndSettle());
    }
    backend->Reshape("/user/login", nullptr);
    RestartGame();
    Boot(false);
    {
        SCOPED_TRACE("the next start");
        ExpectHolds(story, story.holds.level);
    }
    if (bought) {
        // Played on elsewhere, where what the purchase gave is counted and the record may have been lost.
        ASSERT_NO_FATAL_FAILURE(PlayOnElsewhere(story.record, story.holds.level + 1));
        SCOPED_TRACE("a later document further on");
        ExpectHolds(story, story.holds.level + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, IdentityStoryTest, testing::ValuesIn(IdentityStories()),
                         [](const testing::TestParamInfo<IdentityStory>& info) { return StoryName(info.param); });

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

/// A player who has played only on this device: at level 12 with 777 coins, and the Harvest Bundle bought there.
class OfflinePlayerTest : public StartingGame {
protected:
    static constexpr std::uint64_t kServerId = 555001;

    OfflinePlayerTest() : StartingGame(Backend::Loopback) {}

    static M3Core::GameModel& Model() { return *Game().GameDataLoader->GetGameModel(); }
    static std::uint64_t UserId() { return Resolve<Orvane::Login::ILoginData>()->UserId(); }
    static int Hammers() { return Game().BoostersManager->GetBoosterAmount("Hammer"); }
    /// How many purchases of the store's item the record holds.
    static std::ptrdiff_t Bought(int item) {
        return std::ranges::count(Model().Store->ProductsBoughtGrants, item, &Store::PurchaseGrant::Id);
    }

    void BootOffline(bool firstTime) {
        backend->Next("/user/login", Testing::Reply{.fault = Testing::Reply::Fault::Drop}, 1);
        Boot(firstTime);
    }

    void Buy(const char* product) {
        Game().StoreManager->Purchase(product);
        RunSeconds(1);
    }

    /// The id made on the device. `before` takes the document as it was before the purchase.
    std::uint64_t PlayOffline(Host::Json* before = nullptr) {
        BootOffline(true);
        for (const auto& tutorial : Model().TutorialList->Tutorials()) {
            tutorial->SetIsCompleted(true);
        }
        Game().PlayerModel->Level = 12;
        Game().CoinsManager->AddCoins(777 - Coins(), {});
        m_hammers = Hammers();
        if (before != nullptr) {
            *before = Host::Json::Parse(Model().ToJson());
        }
        Buy("bundle_harvest");
        EXPECT_EQ(Coins(), 5'277);
        Save();
        RunFrames(5);
        return UserId();
    }

    /// Has each login answer the id, without a document of the backend's.
    void AnswerAnotherIdWithoutADocument() {
        backend->SetLoginData("user_id", std::to_string(kServerId));
        backend->Reshape("/user/login", [](std::string reply) {
            Host::Json whole = Host::Json::Parse(reply);
            (void)whole.Take("game_data");
            return whole.ToString();
        });
    }

    /// A start without the network, whatever the last start left, at which the player buys 500 coins, and then a
    /// start online: both purchases are the player's, once each, under the backend's id.
    void ExpectOfflinePlayThenAStartOnlineToKeepEveryPurchase() {
        BootOffline(false);
        ASSERT_EQ(Level(), 12);
        ASSERT_EQ(Coins(), 5'277);
        Buy("coins_500");
        ASSERT_EQ(Coins(), 5'777);
        Save();
        RunFrames(5);
        RestartGame();
        Boot(false);
        EXPECT_EQ(UserId(), kServerId);
        EXPECT_EQ(Level(), 12);
        EXPECT_EQ(Coins(), 5'777);
        EXPECT_EQ(Hammers(), m_hammers + 4);
        EXPECT_EQ(Bought(3), 1);
        EXPECT_EQ(Bought(11), 1);
    }

    int m_hammers = 0;
};

// Whatever moment of the first good login the game is killed at, what the device must remember to move the progress
// to the backend's id is on the disk before anything is written under that id: the next start, offline, plays on
// where the player was, and the start online after it keeps what was bought there.
TEST_F(OfflinePlayerTest, AKillAtAnyWriteOfTheFirstGoodLoginLosesNoLaterPurchase) {
    const std::uint64_t madeHere = PlayOffline();
    AnswerAnotherIdWithoutADocument();
    const TemporaryFolder saved;
    RestartGame([&] { std::filesystem::copy(DataFolder(), saved.Path(), std::filesystem::copy_options::recursive); });
    const std::filesystem::path documents = GameData::GameDataLoader::JsonPath();
    const std::vector<std::filesystem::path> folders = {DataFolder(), documents / std::to_string(madeHere),
                                                        documents / std::to_string(kServerId)};
    const pid_t test = getpid();
    bool ended = false;
    int write = 1;
    for (; !ended; ++write) {
        ASSERT_LT(write, 300) << "the start does not end";
        RestartGame([&] {
            for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
                std::filesystem::remove_all(entry);
            }
            std::filesystem::copy(saved.Path(), DataFolder(), std::filesystem::copy_options::recursive);
            // So that its first write is watched too.
            std::filesystem::create_directories(folders.back());
            if (const pid_t child = fork(); child == 0) {
                KillAtTheNthChange(write, folders);
            } else {
                int status = 0;
                waitpid(child, &status, 0);
                // Once the start ends by itself, the writes are over.
                ended = WIFEXITED(status);
            }
        });
        if (getpid() != test) {
            Boot(false);
            EndRuntime();
            SettleKills();
            _exit(0);
        }
        SCOPED_TRACE("killed at write " + std::to_string(write));
        ExpectOfflinePlayThenAStartOnlineToKeepEveryPurchase();
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_GT(write, 6) << "the start writes the preferences, the document and its copy";
}

// A copy of the progress under the backend's id that the device played on past, as a kill of an earlier version could
// leave it with the preferences still on the device's id, gives way to the device's newer document.
TEST_F(OfflinePlayerTest, AnOlderCopyUnderTheBackendsIdGivesWayToTheDevicesDocument) {
    const std::uint64_t madeHere = PlayOffline();
    RestartGame([&] {
        const std::filesystem::path documents = DataFolder() / "SavedData";
        const std::filesystem::path copied = documents / std::to_string(kServerId) / "model.json";
        std::filesystem::create_directories(copied.parent_path());
        for (const auto& file : {std::filesystem::path("model.json"), Host::LastGoodCopyOf("model.json")}) {
            std::filesystem::copy_file(documents / std::to_string(madeHere) / file, copied.parent_path() / file);
        }
    });
    AnswerAnotherIdWithoutADocument();
    ExpectOfflinePlayThenAStartOnlineToKeepEveryPurchase();
}

/// How the backend answers the document that the ending of a run sends.
struct EndingAnswer {
    const char* name;
    std::chrono::milliseconds delay{};
    /// The answer never comes.
    bool never = false;
};

void PrintTo(const EndingAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

const EndingAnswer kEndingAnswers[] = {
    {.name = "AtOnce"},
    {.name = "ASecondLater", .delay = std::chrono::seconds(1)},
    {.name = "Never", .never = true},
};

class EndingAnswerTest : public OfflinePlayerTest, public testing::WithParamInterface<EndingAnswer> {};

// A short run after a login that merged the purchase into the backend's document further on: the document that the
// ending sends is the first to hold the purchase, and an answer that comes while the ending waits for it is heard and
// saved, so that a later document that keeps only the ids of the purchases gives it nothing again. Without an answer
// the purchase is not known to be on the server, and such a document gives it again rather than lose it.
TEST_P(EndingAnswerTest, APurchaseWhoseSyncTheEndingHeardAnsweredIsNeverGivenAgain) {
    const EndingAnswer& answer = GetParam();
    Host::Json server;
    (void)PlayOffline(&server);
    RestartGame();
    server["_player"]["_level"] = 13;
    AmountOf(server, "Coins") = 4'321;
    backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(server.ToString()).value());
    // No document of the run reaches the backend before the ending.
    backend->Intercept([](const ServedRequest& request, const std::function<Testing::Reply()>& serve) {
        return request.path.ends_with("/packet") ? Testing::Reply{.fault = Testing::Reply::Fault::Drop} : serve();
    });
    Boot(false);
    ASSERT_EQ(Coins(), 8'821);
    ASSERT_FALSE(std::ranges::any_of(Model().Store->ProductsBoughtGrants, &Store::PurchaseGrant::CarriedToServer));
    backend->SetHolding(answer.never);
    backend->Intercept([&](const ServedRequest&, const std::function<Testing::Reply()>& serve) {
        Testing::Reply reply = serve();
        reply.delay = answer.delay;
        return reply;
    });
    const auto ending = std::chrono::steady_clock::now();
    GetRuntime().Quit();
    GetRuntime().End();
    // Far beyond what the ending waits for an answer, even on a loaded machine; it only bounds a wait that never ends.
    EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::seconds(60));
    ASSERT_EQ(backend->Document()["_player"]["_level"].ToInt(), 13) << "the ending sends no document";
    backend->SetHolding(false);
    backend->Intercept(nullptr);

    RestartGame();
    Host::Json later = Host::Json::Parse(Orvane::Attributes::JsonAttrSerializer().SerializeString(backend->Document()));
    later["_player"]["_level"] = 21;
    (void)later["_store"].Take(Store::StoreModel::kGrantsKey);
    backend->SetGameData("user", Orvane::Attributes::JsonAttrParser().ParseString(later.ToString()).value());
    Boot(false);
    EXPECT_EQ(Level(), 21);
    EXPECT_EQ(Coins(), answer.never ? 8'821 + 4'500 : 8'821);
    EXPECT_EQ(Hammers(), m_hammers + (answer.never ? 8 : 4));
}

INSTANTIATE_TEST_SUITE_P(, EndingAnswerTest, testing::ValuesIn(kEndingAnswers),
                         [](const testing::TestParamInfo<EndingAnswer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Testing
