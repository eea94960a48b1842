#include "framework/backend/login/ILoginData.h"
#include "framework/backend/login/LoginIdentity.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/base/BackendEnvironment.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/services/rating/AppRater.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "game/store/StoreManager.h"
#include "host/Clock.h"
#include "host/platform/SavedFiles.h"
#include "host/scene/World.h"
#include "support/Files.h"
#include "support/Text.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/fixtures/game/GameTest.h"
#include "tests/fixtures/support/FailingWrites.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <map>
#include <ranges>
#include <set>
#include <thread>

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

/// Kills this process once the nth name has been created in, or renamed into, one of the folders: each write of a
/// player's file makes a temporary name and then renames it.
void KillAtTheNthWrite(int n, const std::vector<std::filesystem::path>& folders) {
    const int watch = inotify_init1(IN_CLOEXEC);
    for (const std::filesystem::path& folder : folders) {
        (void)inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    std::thread([watch, n] {
        alignas(inotify_event) std::array<char, 4096> events;
        for (int seen = 0;;) {
            const ssize_t length = read(watch, events.data(), events.size());
            for (ssize_t at = 0; at < length;
                 at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(&events[at])->len) {
                if (++seen == n) {
                    kill(getpid(), SIGKILL);
                }
            }
        }
    }).detach();
}

TEST_F(OfflineStartTest, AStartThatFindsADamagedUserIdKeepsThePlayerWhereverItIsKilled) {
    LoadPlayer();
    Game().PlayerModel->Level = 4;
    Game().CoinsManager->AddCoins(25, {});
    (void)Game().GameDataLoader->OnAutoSync();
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
                KillAtTheNthWrite(write, folders);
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
            _exit(0);
        }
        LoadPlayer();
        ASSERT_EQ(Resolve<Orvane::Login::ILoginData>()->UserId(), player) << "killed at write " << write;
        ASSERT_EQ(Level(), 4);
        ASSERT_EQ(Coins(), coins);
    }
    EXPECT_GT(write, 4) << "a start that mends the id writes the preferences, and the document";
}

/// What a file of the player's data or its last good copy can be left as, by a crash, a full disk or another program.
enum class Kept { Missing, Whole, MemberOfTheWrongKind, CutShort, BytesAfterTheDocument, Empty, Folder, Fifo, Huge };

constexpr Kept kKinds[] = {Kept::Missing,
                           Kept::Whole,
                           Kept::MemberOfTheWrongKind,
                           Kept::CutShort,
                           Kept::BytesAfterTheDocument,
                           Kept::Empty,
                           Kept::Folder,
                           Kept::Fifo,
                           Kept::Huge};

std::string_view Called(Kept kept) {
    constexpr std::string_view names[] = {"Missing", "Whole",  "WrongKind", "CutShort", "BytesAfter",
                                          "Empty",   "Folder", "Fifo",      "Huge"};
    return names[static_cast<int>(kept)];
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
    return pairs;
}

/// Whether a start reads the player from it, whole or in part.
bool IsUsable(Kept kept) {
    return kept == Kept::Whole || kept == Kept::MemberOfTheWrongKind || kept == Kept::BytesAfterTheDocument;
}

bool IsDamaged(Kept kept) {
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
    case Kept::Whole: break;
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
                beside.texts[name] = Support::ReadFile(entry.path()).value();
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

    /// A start in bounded time, and the warnings that name the file.
    std::vector<std::string> TimedBoot(bool firstTime, const std::filesystem::path& file) {
        constexpr auto kLimit = std::chrono::seconds(20);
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
        m_older = Support::ReadFile(m_file).value();
        m_olderCoins = Coins();
        ASSERT_NO_FATAL_FAILURE(SaveProgress());
        m_whole = Support::ReadFile(m_file).value();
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
        RestartGame([&] {
            Damage(saved);
            before = Beside::Of(m_file);
        });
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
            if (start == 1) {
                before = after;
                (void)TimedBoot(false, m_file);
            } else {
                EXPECT_EQ(after.Names(), before.Names()) << "the second start added a file";
            }
        }
    }

    std::filesystem::path m_file;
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

/// How the clock moves between the play that sets the timers and the look at them.
struct ClockMove {
    const char* name;
    std::chrono::seconds during, after;
    /// Whether the game is closed while the clock moves.
    bool closed;
};

void PrintTo(const ClockMove& move, std::ostream* out) {
    *out << move.name;
}

constexpr std::chrono::seconds kDay{86400};
constexpr std::chrono::seconds kYear = 365 * kDay;

const ClockMove kClockMoves[] = {
    {"BackADayWhileClosed", {}, -kDay, true},
    {"ForwardADayWhileClosed", {}, kDay, true},
    {"ForwardAYearAndBackWhileClosed", kYear, {}, true},
    {"BackADayWhileRunning", {}, -kDay, false},
    {"ForwardADayWhileRunning", {}, kDay, false},
    {"ForwardAYearAndBackWhileRunning", kYear, {}, false},
};

class ClockTest : public StartingGame, public testing::WithParamInterface<ClockMove> {
protected:
    ClockTest() : StartingGame(Backend::None) {}

    static void SetClock(std::chrono::seconds fromStart) {
        Host::GetClock().SetWallTime(std::chrono::sys_days(std::chrono::year(2024) / 1 / 15) + std::chrono::hours(12) +
                                     fromStart);
    }

    /// Each timer as play sets it: a level lost at the cap, a bundle bought, and "Later" on the rate prompt, whose
    /// record began with the first start.
    static void SetEveryTimer() {
        Game().StartPlaying(0, M3Core::TrackStrings::kNormal);
        Game().FinishPlaying({"Lose"});
        Game().StoreManager->Purchase("bundle_harvest");
        ASSERT_GT(Game().LivesManager->CooldownInfiniteLives(), 0) << "the bundle was not delivered";
        Resolve<Orvane::Rating::IAppRater>()->OnRequestResult(Orvane::Rating::RateRequestResult::Delay);
    }

    /// The most that a single purchase of the catalogue gives of a reward, which is more than this test buys.
    static std::int64_t LongestGrant(int M3Core::StoreItemConfig::* reward) {
        int longest = 0;
        for (const M3Core::StoreItem& item : Game().GameDataLoader->GetGameConfig()->StoreListConfig->Items()) {
            longest = std::max(longest, (*item).*reward);
        }
        return longest;
    }

    /// A due time lies no further ahead than its timer's length, and the date of something that has happened no
    /// later than now.
    static void ExpectEveryTimerWithinItsLength() {
        const std::int64_t now = Orvane::Utils::TimeUtils::Timestamp();
        const M3Core::GameModel& model = *Game().GameDataLoader->GetGameModel();
        EXPECT_LE(model.Lives->TimeStampNextLife - now, model.Lives->CooldownBetweenLives) << "next life";
        EXPECT_LE(model.Lives->TimeStampInfiniteLives - now, LongestGrant(&M3Core::StoreItemConfig::LivesReward) * 60)
            << "infinite lives";
        int periods = 0;
        for (const M3Core::Boosters::BoosterModel& booster : model.Boosters->Boosters) {
            periods += booster.TimestampSemidurable > 0;
            EXPECT_LE(booster.TimestampSemidurable - now,
                      LongestGrant(&M3Core::StoreItemConfig::SemiDurablesReward) * 3600)
                << booster.BoosterId;
        }
        EXPECT_GT(periods, 0) << "the bundle gave no booster a period";
        const Orvane::Attributes::AttrDic& rating = Resolve<Orvane::Rating::AppRater>()->Record();
        for (const char* date : {"firstUseDate", "reminderRequestDate", "dateStartLastDay"}) {
            EXPECT_GT(rating[date].ToLong(), 0) << date;
            EXPECT_LE(rating[date].ToLong(), now) << date;
        }
    }
};

TEST_P(ClockTest, EveryTimerIsDueWithinItsOwnLengthAndTheLostLifeComesBackWithinACooldown) {
    const ClockMove& move = GetParam();
    SetClock(move.during);
    Boot(true);
    ASSERT_NO_FATAL_FAILURE(SetEveryTimer());
    if (move.closed) {
        Save();
        RunFrames(5);
        RestartGame();
        SetClock(move.after);
        Boot(false);
    } else {
        SetClock(move.after);
        RunFrames(2);
    }
    // What a return from the background does, which reads the rater's record.
    Resolve<Orvane::Rating::IAppRater>()->IncrementUsesCounts(false);
    ExpectEveryTimerWithinItsLength();

    const M3Core::Lives::LivesModel& lives = *Game().GameDataLoader->GetGameModel()->Lives;
    SetClock(move.after + std::chrono::seconds(lives.CooldownBetweenLives));
    RunFrames(2);
    EXPECT_TRUE(Game().LivesManager->HasMaxLives());
}

INSTANTIATE_TEST_SUITE_P(, ClockTest, testing::ValuesIn(kClockMoves),
                         [](const testing::TestParamInfo<ClockMove>& info) { return std::string(info.param.name); });

/// Two purchases of the longest bundle and the clock set back an hour: each period keeps all that was bought, which is
/// more than any single grant, and no more.
class StackedPurchasesTest : public ClockTest {};

TEST_F(StackedPurchasesTest, TwoOfTheLongestBundleKeepAllTheirTimeWhenTheClockIsSetBack) {
    SetClock({});
    Boot(true);
    const M3Core::StoreItem royal = Game().StoreManager->GetStoreItemByProductId("bundle_royal");
    ASSERT_TRUE(royal);
    ASSERT_EQ(royal->LivesReward, LongestGrant(&M3Core::StoreItemConfig::LivesReward));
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
