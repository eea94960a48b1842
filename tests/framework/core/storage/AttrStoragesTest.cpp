/*
 * Runs the storages that keep attribute trees under string keys: in files, in the preferences, on
 * Android, in the iOS keychain, and in a transition between two of them. ExpectKeepsTrees states
 * the behaviour expected of several of them alike. Storages of files hand their changes to a
 * background writer, so a failure shows at Flush and not at Save, and the tests hold the disk back
 * or block a path to bring that out. Others kill a writing process or make one side refuse, and
 * then check that a whole old or new state is left.
 */
#include "framework/core/base/AndroidContext.h"
#include "framework/core/dependency/DependencyContainer.h"
#include "framework/core/storage/PhoneAttrStorages.h"
#include "framework/core/storage/StorageInstaller.h"
#include "host/platform/Preferences.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"
#include "tests/fixtures/host/FakeBridge.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/FailingWrites.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace Orvane::Attributes {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Testing::Json;
using AttrStoragesTest = Testing::HostTest;

// Saves under one key again and again, so each tree also has to replace the one before. An empty
// Attr is a value like the others: Has is true and Load returns it, while nullopt means that the
// key is absent. The second Remove checks that removing an absent key is no error.
void ExpectKeepsTrees(IAttrStorage& storage) {
    for (const Attr& tree : {Json("{'a': [1, 2.5, 'é']}"), Attr("text"), Attr(true), Attr()}) {
        storage.Save("key", tree);
        EXPECT_TRUE(storage.Has("key"));
        EXPECT_EQ(storage.Load("key"), tree);
    }
    storage.Remove("key");
    storage.Remove("key");
    EXPECT_FALSE(storage.Has("key"));
    EXPECT_EQ(storage.Load("key"), std::nullopt);
}

/// Runs `save` over and over in another process, and kills that a while after its first round.
void KillWhileSaving(std::chrono::microseconds delay, const std::function<void(int round)>& save) {
    // Nothing is sent through the pipe; the closing of its write end is the signal that the first
    // round is done.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child is a copy of the whole test run. noexcept ends it on the spot if a save
        // throws, where an exception would otherwise unwind into the copy of the test and carry on
        // with it.
        [&]() noexcept {
            save(0);
            close(started[1]);
            for (int round = 1;; ++round) {
                save(round);
            }
        }();
    }
    // The parent holds a copy of the write end too. While it is open, the read below would wait
    // for ever, as the end of the pipe comes when all copies are closed.
    close(started[1]);
    char nothing;
    EXPECT_EQ(read(started[0], &nothing, 1), 0);
    close(started[0]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells the intended kill from a child that had already died by itself, for instance by a save
    // that threw.
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(AttrStoragesTest, BothTagsGiveOneStorageInThePreferences) {
    const auto container = std::make_shared<Dependency::DependencyContainer>();
    const auto installer = std::make_shared<Base::StorageInstaller>();
    installer->Settings.VolatilePrefix = "app_";
    container->Install(installer);
    const auto storage = container->Resolve<IAttrStorage>("persistent");
    // The same object is expected, not merely an equal one, so that a value saved under one tag is
    // found under the other.
    EXPECT_EQ(storage, container->Resolve<IAttrStorage>("volatile"));
    EXPECT_EQ(FileAttrStorage().GetPath("key"), DataFolder() / "key");
    ExpectKeepsTrees(*storage);

    // Put in behind the storage's back, with the prefix spelled out. The entry exists, so Has is
    // true, but an empty text holds no tree to load.
    Host::GetPreferences().SetString("app_blank", "");
    EXPECT_TRUE(storage->Has("blank"));
    EXPECT_EQ(storage->Load("blank"), std::nullopt);
    container->Dispose();
}

TEST_F(AttrStoragesTest, FilesAreListedAndStayInsideTheirRoot) {
    // Two storages on one root: what one saves, the other has to see. The root does not exist yet,
    // and listing it gives nothing instead of failing.
    FileAttrStorage storage(DataFolder() / "R");
    FileAttrStorage other(DataFolder() / "R");
    EXPECT_THAT(other.StoredKeys(), ElementsAre());
    ExpectKeepsTrees(storage);
    storage.Save("a/b", 1);
    // A key with a slash is saved in a subfolder, and the listing covers just the root's own
    // files.
    EXPECT_THAT(other.StoredKeys(), ElementsAre());
    storage.Save("c", 2);
    EXPECT_THAT(other.StoredKeys(), ElementsAre("c"));

    // A key becomes part of a path, so these would lead outside: "a/../../x" goes down one folder
    // and up two. They are refused at the call itself, not later by the writer.
    for (const char* key : {"../x", "a/../../x", "/tmp/x", "file:///x"}) {
        EXPECT_THROW(storage.Save(key, 1), Support::ArgumentException) << key;
        EXPECT_THROW((void)storage.Load(key), Support::ArgumentException) << key;
    }
}

// Its changes are made off the frame's thread, and what waits for the disk is what every storage of the root reads and
// lists meanwhile.
TEST_F(AttrStoragesTest, AStorageOfFilesHandsItsChangesOnAndItsReadsFindThemAtOnce) {
    // Resolved first, because the condition given to the hanging disk compares paths as they are
    // spelled.
    const fs::path root = fs::weakly_canonical(DataFolder()) / "R";
    FileAttrStorage storage(root);
    FileAttrStorage other(root);
    storage.Save("kept", 1);
    storage.Flush();
    EXPECT_THAT(other.StoredKeys(), ElementsAre("kept"));
    {
        Testing::HangingDisk disk([&](const fs::path& name) { return name == root || name.parent_path() == root; });
        storage.Save("a", 1);
        // From here on the writer is stuck in the save of "a", so the next two changes are certain
        // to queue up behind it.
        ASSERT_TRUE(disk.WaitUntilHeld());
        storage.Save("b", 2);
        storage.Remove("kept");
        // Nothing of this is on the disk yet, so the second storage can only know it from the
        // changes that wait.
        EXPECT_THAT(other.StoredKeys(), ElementsAre("a", "b"));
        EXPECT_EQ(other.Load("a"), 1);
        EXPECT_EQ(other.Load("b"), 2);
        EXPECT_FALSE(other.Has("kept"));
        EXPECT_TRUE(fs::exists(root / "kept")) << "nothing is removed before the saves ahead of it";
        ASSERT_TRUE(disk.Release()) << "the frame's thread waited for the disk";
        storage.Flush();
    }
    EXPECT_FALSE(fs::exists(root / "kept"));
    EXPECT_THAT(other.StoredKeys(), ElementsAre("a", "b")) << "a listing taken while they waited is not kept";

    // A folder in a file's place fails its save, as a full disk does: one warning tells the spell, and a flush throws.
    // The flush may make one of them on this thread while the writer makes the other, so either may be heard first.
    for (const char* key : {"c", "d"}) {
        // A folder that is not empty cannot be replaced by renaming a file over it.
        fs::create_directories(root / key / "in the way");
        storage.Save(key, 3);
    }
    EXPECT_THROW(storage.Flush(), Support::IOException);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::AnyOf(testing::HasSubstr((root / "c").string()),
                                                           testing::HasSubstr((root / "d").string()))));
    // A failure that was reported is done with: the next save and flush succeed, and a new storage
    // finds the value.
    storage.Save("e", 4);
    storage.Flush();
    EXPECT_EQ(FileAttrStorage(root).Load("e"), 4);
}

TEST_F(AttrStoragesTest, AKilledWriterLeavesAWholeValueThatOnlyItsOwnerCanRead) {
    // They differ in letter and in length, so a file that mixes the two or is cut short equals
    // neither.
    const Attr values[] = {std::string(40'000, 'a'), std::string(30'000, 'b')};
    for (int attempt = 0; attempt < 20; ++attempt) {
        FileAttrStorage files(DataFolder() / "files");
        DevicePrefsAttrStorage preferences;
        // Even attempts go to the files and odd ones to the preferences.
        IAttrStorage& storage = attempt % 2 == 0 ? static_cast<IAttrStorage&>(files) : preferences;
        // The delay grows from 0 to 13.3 milliseconds, so that the kill falls at different points
        // of a write.
        KillWhileSaving(std::chrono::microseconds(attempt * 700), [&](int round) {
            storage.Save("save", values[round % 2]);
            // The first is on the disk before the kill can come; the others are made by the writer
            // of the player's files, each replacing the one before it that still waits.
            if (round == 0) {
                storage.Flush();
            }
        });
        // Drops what this process remembers, so that the value is loaded from what the killed one
        // left on the disk.
        Restart();
        const auto loaded = storage.Load("save");
        ASSERT_TRUE(loaded == values[0] || loaded == values[1]) << attempt;
        // A half-written helper file must not turn up as a key. This holds at the odd attempts
        // too, since the first attempt has left "save" behind.
        ASSERT_THAT(files.StoredKeys(), ElementsAre("save"));
    }
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        // Folders are exempt. A file must give no right at all to the group or to others,
        // whichever of the two storages wrote it.
        const auto othersMay = entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all);
        EXPECT_TRUE(entry.is_directory() || othersMay == fs::perms::none) << entry;
    }
}

TEST_F(AttrStoragesTest, ATransitionCopiesBothWaysAndRollsBack) {
    const auto from = std::make_shared<Testing::MemoryAttrStorage>();
    const auto to = std::make_shared<Testing::MemoryAttrStorage>();
    TransitionAttrStorage storage(from, to);
    ExpectKeepsTrees(storage);
    // The storages disagree on "old" and just the second has "new". The first one's value wins,
    // the second fills the gap, and loading copies each to the other side, as the comparison at
    // the end shows.
    from->values = {{"old", 1}};
    to->values = {{"old", 9}, {"new", 2}};
    EXPECT_EQ(storage.Load("old"), 1);
    EXPECT_EQ(storage.Load("new"), 2);

    to->refusesChanges = true;
    // The old storage has to be put back in three ways: an earlier value returns, a key that was
    // not there goes again, and a removed one comes back.
    EXPECT_THROW(storage.Save("old", 3), Support::IOException);
    EXPECT_THROW(storage.Save("fresh", 3), Support::IOException);
    EXPECT_THROW(storage.Remove("new"), Support::IOException);
    EXPECT_EQ(from->values, Json("{'old': 1, 'new': 2}"));
    EXPECT_EQ(to->values, from->values);
}

// A storage of files tells its failures only at a flush, and a transition waits for its removal as for its saves.
TEST_F(AttrStoragesTest, ATransitionIntoFilesRollsBackARemovalThatTheDiskRefuses) {
    const fs::path root = fs::weakly_canonical(DataFolder()) / "R";
    const auto from = std::make_shared<Testing::MemoryAttrStorage>();
    from->values = {{"new", 2}};
    TransitionAttrStorage storage(from, std::make_shared<FileAttrStorage>(root));
    // The folder makes the removal of the file "new" fail on the disk. The transition must wait
    // for that result, or it would have dropped the old value by then.
    fs::create_directories(root / "new" / "in the way");
    EXPECT_THROW(storage.Remove("new"), Support::IOException);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr((root / "new").string())));
    EXPECT_EQ(from->values, Json("{'new': 2}"));
}

// On a full disk the preferences fail every save, not only the first, and a transition relies on the throw to roll
// its old storage back.
TEST_F(AttrStoragesTest, TheStorageInThePreferencesThrowsAtEveryFailedSaveSoThatATransitionRollsBackEachTime) {
    const fs::path file = DataFolder() / "preferences.json";
    const auto from = std::make_shared<Testing::MemoryAttrStorage>();
    from->values = {{"old", 1}};
    TransitionAttrStorage storage(from, std::make_shared<DevicePrefsAttrStorage>());
    // Read first, since a start sets aside what lies in the file's place.
    (void)Host::GetPreferences();
    // A folder now lies where the preferences' file belongs, so no save can put the file there.
    fs::create_directories(file / "in the way");
    // Repeated, because a failed save must not leave the value noted as stored, which would let a
    // later one pass without a write or a throw.
    for (int value = 2; value <= 4; ++value) {
        EXPECT_THROW(storage.Save("old", value), Support::IOException) << value;
        EXPECT_THROW(storage.Save("fresh", value), Support::IOException) << value;
        EXPECT_EQ(from->values, Json("{'old': 1}")) << value;
    }
    fs::remove_all(file);
    storage.Save("old", 5);
    // A second Preferences reads the file itself, so the 5 is known to be on the disk and not just
    // in memory.
    EXPECT_EQ(Host::Preferences(file).GetString("old"), "5");
    EXPECT_EQ(from->values, Json("{'old': 5}"));
}

TEST_F(AttrStoragesTest, TheAndroidStoreGetsThePrefixesWithEveryCall) {
    using Arguments = Host::BridgeArguments;
    auto& bridge = Testing::FakeBridge::Install();
    bridge[Base::AndroidContext::PlayerClassName].ReturnsObject("currentActivity");
    auto& store = bridge["es.orvane.host.base.PersistentAttrStorage"];
    store.Returns("contains", true);

    PersistentAttrStorage storage("uid", "custom", "group");
    storage.Save("key", AttrList{1});
    // No answer was set up for getAttrForKey; Load still gives an empty Attr and not nullopt.
    EXPECT_EQ(storage.Load("key"), Attr());
    EXPECT_TRUE(storage.Has("key"));
    storage.Remove("key");
    // The uid goes to the constructor alone, the other two with each call, and in the opposite
    // order to the storage's own: group before custom. A tree travels as JSON text, so the list
    // arrives as "[1]".
    EXPECT_THAT(store.calls, ElementsAre(std::pair("new", Arguments{Base::AndroidContext::CurrentActivity(), "uid"}),
                                         std::pair("setAttrForKey", Arguments{"group", "custom", "key", "[1]"}),
                                         std::pair("getAttrForKey", Arguments{"group", "custom", "key", ""}),
                                         std::pair("contains", Arguments{"group", "custom", "key"}),
                                         std::pair("removeAttrForKey", Arguments{"group", "custom", "key"})));
    storage.Dispose();
    EXPECT_THROW(storage.Remove("key"), Support::InvalidOperationException);
}

TEST_F(AttrStoragesTest, TheKeychainHoldsOneItemForEachKey) {
    // Refers to an entry of the map below rather than holding the text, so a new Item for the same
    // key finds what an earlier one set. References into a std::map stay valid while other entries
    // are added.
    struct Item : IosKeychain::IKeychainItem {
        explicit Item(std::optional<std::string>& text) : text(text) {}
        std::optional<std::string> Value() const override { return text; }
        void SetValue(const std::string& value) override { text = value; }
        void Clear() override { text.reset(); }
        std::optional<std::string>& text;
    };
    std::map<std::string, std::optional<std::string>> keychain;
    KeychainAttrStorage storage(
        [&](const auto& id, const auto& group, const auto& service) {
            return std::make_unique<Item>(keychain[id + ' ' + group + ' ' + service]);
        },
        "app_", "group", "service");
    ExpectKeepsTrees(storage);
    // The operator[] above creates an entry for whatever it is asked, so a single one proves that
    // all calls used the same prefixed key. The entry outlives the removal, with its text reset.
    EXPECT_THAT(keychain, ElementsAre(testing::Key("app_key group service")));
}

} // namespace
} // namespace Orvane::Attributes
