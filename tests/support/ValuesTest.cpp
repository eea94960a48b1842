/*
 * Checks the support helpers at their edges: ordered containers, formatting and parsing, text by
 * locale, fixed-point numbers, and files. The file tests work on a real temporary folder, and
 * fixtures that make syncs or locks fail bring about what a disk seldom does. A held FolderLock
 * ties the later ones together: while it lives, writes below its path belong to the folder that
 * was locked, so the tests move, remove or replace that folder and check where a write ends up.
 * Several of them rely on Linux calls.
 */
#include "support/Algorithms.h"
#include "support/Files.h"
#include "support/Fix64.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/OrderedMap.h"
#include "support/Text.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"
#include "tests/fixtures/support/UnlockableFolders.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <sstream>

namespace Support {
namespace {

TEST(OrderedMapTest, KeepsInsertionOrderWhenSmallAndWhenIndexed) {
    for (const int size : {4, 40}) {
        OrderedMap<std::string, int> original;
        // Keys go in from the highest to "1", so that insertion order differs from sorted order.
        for (int i = size; i > 0; --i) {
            original.Add(std::to_string(i), i);
        }
        // The copy must own its entries, since the original is cleared right after it.
        auto map = original;
        original.Clear();
        // Set keeps the place of a key that exists, while a removed key that is added again goes
        // to the end. With four entries the values run 4, 3, 2, 1, then 4, 3, -1, 7.
        map.Set("1", -1);
        EXPECT_TRUE(map.Remove("2"));
        map["2"] = 7;
        // Add refuses a key that is present, where Set replaces its value.
        EXPECT_THROW(map.Add("3", 0), ArgumentException);
        EXPECT_EQ(map.Find("0"), nullptr);
        EXPECT_EQ(map.begin()->second, size);
        EXPECT_EQ(std::prev(map.end(), 2)->second, -1);
        EXPECT_EQ(std::prev(map.end())->second, 7);
    }
    static_assert(std::ranges::bidirectional_range<OrderedSet<int>>);
    // A duplicate is dropped and the first one keeps its place.
    EXPECT_THAT((OrderedSet<int>{3, 1, 3, 2}), testing::ElementsAre(3, 1, 2));
}

TEST(FormatTest, FillsInPatterns) {
    // Doubled braces stand for literal ones, so the middle part is an opening brace, argument 0
    // and a closing brace.
    EXPECT_EQ(Format("{1} {{{0}}} {2}", "a", true, 0.1f), "True {a} 0.1");
    // D3 counts digits without the sign, so -7 becomes -007. A positive width aligns to the right
    // and a negative one to the left.
    EXPECT_EQ(Format("{0:00}:{1:D3}|{0,3}|{0,-3}|{2:X2}", 5, -7, 11), "05:-007|  5|5  |0B");
    // 0.125 with two decimals rounds up to 0.13, and -0.01 rounds to zero and loses its minus
    // sign.
    EXPECT_EQ(Format("{0:N0} {1:F2} {1:0.####} {2:0.#}", 1234567, 0.125, -0.01), "1,234,567 0.13 0.125 0");
    // With a single argument, index 1 is out of range. The huge width is refused rather than
    // padded out.
    for (const char* malformed : {"{", "}", "{1}", "{a}", "{0:Q}", "{0,999999999}"}) {
        EXPECT_THROW((void)Format(malformed, 1), FormatException) << malformed;
    }
}

TEST(NumbersTest, TextAndCastsHaveNoSurprises) {
    EXPECT_EQ(ToText(1e10f), "1E+10");
    // The double sum is slightly more than 0.3, and the text leaves out those last digits.
    EXPECT_EQ(ToText(0.1 + 0.2), "0.3");
    EXPECT_EQ(Parse<int>(" +12 "), 12);
    // This is one more than the largest int, and parsing gives nothing instead of wrapping round.
    EXPECT_EQ(Parse<int>("2147483648"), std::nullopt);
    EXPECT_EQ(Parse<double>("1,5"), std::nullopt);
    // A plain cast of a value out of range, or of NaN, is undefined in C++. Truncate gives the
    // nearest limit, and 0 for NaN.
    EXPECT_EQ(Truncate(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Truncate(std::nanf("")), 0);
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(RoundToInt(2.5f), 2);
}

TEST(TextTest, ConvertsUnicode) {
    // The byte 0xFF cannot occur in UTF-8 and turns into the replacement character, while the text
    // before it is kept.
    EXPECT_EQ(ToUtf16("ñ😀\xFF"), u"ñ😀\uFFFD");
    EXPECT_EQ(ToUtf8(u"ñ😀"), "ñ😀");
    // In Turkish the capital of i keeps its dot, which is why the language is passed in.
    EXPECT_EQ(ToUpper("añi", "tr"), "AÑİ");
    // By bytes the accented letter would come after B; collation puts it with the letter a.
    EXPECT_LT(Collate("ánimo", "Barco"), 0);
}

TEST(TextTest, ALocaleWritesAPriceInItsOwnForm) {
    EXPECT_EQ(FormatCurrency(0.99f, "USD", "en"), "$0.99");
    EXPECT_EQ(FormatCurrency(0.99f, "USD", "es"), "0,99\u00a0US$");
    EXPECT_EQ(FormatCurrency(1234.5, "EUR", "de"), "1.234,50\u00a0€");
    // Separators, the place of the sign and the number of decimals all depend on the arguments:
    // the yen below is written without decimals.
    EXPECT_EQ(FormatCurrency(120, "JPY", "ja"), "￥120");
    EXPECT_EQ(FormatCurrency(0.99f, "EUR", "es"), "0,99\u00a0€");
    // The fallback is the plain number, a space and the code as it was given, and it is used for
    // an unknown language too.
    EXPECT_EQ(FormatCurrency(0.99f, "$", "en"), "0.99 $") << "a code that is no currency's";
    EXPECT_EQ(FormatCurrency(0.99f, "USD", "xx"), "0.99 USD") << "a language ICU has no data for";
    EXPECT_EQ(FormatCurrency(0.99f, "EUR", "not a tag"), "0.99 EUR");
}

TEST(TextTest, ALocaleGroupsTheDigitsOfACountInItsOwnForm) {
    EXPECT_EQ(FormatInteger(20000, "en"), "20,000");
    EXPECT_EQ(FormatInteger(20000, "es"), "20.000");
    EXPECT_EQ(FormatInteger(1234567, "es"), "1.234.567");
    EXPECT_EQ(FormatInteger(1234567, "en"), "1,234,567");
    EXPECT_EQ(FormatInteger(-2500, "en"), "-2,500");
    EXPECT_EQ(FormatInteger(999, "en"), "999");
    // Without locale data the digits are left ungrouped, and nothing is thrown.
    EXPECT_EQ(FormatInteger(20000, "xx"), "20000") << "a language ICU has no data for";
    EXPECT_EQ(FormatInteger(20000, "not a tag"), "20000");
}

TEST(Fix64Test, RoundsAndSaturates) {
    const auto raw = Fix64::FromRaw;
    // Raw values count steps of 1/2^32, so raw(-1) is the smallest negative number.
    EXPECT_EQ(raw(-1) * Fix64::Half, raw(-1));
    // Half of the smallest step comes out as a whole step, not as zero.
    EXPECT_EQ(raw(-1) / 2, raw(-1));
    // 2/3 of 2^32 is 2863311530.67, which rounds up to the raw value expected here.
    EXPECT_EQ(Fix64(2) / 3, raw(2863311531));
    EXPECT_EQ(Fix64::Sqrt(2), raw(6074001000));
    EXPECT_EQ(Fix64::MaxValue * 2, Fix64::MaxValue);
    EXPECT_EQ(Fix64::MinValue / Fix64::Half, Fix64::MinValue);
    // The lowest value has no positive counterpart in two's complement, so Abs gives the highest
    // one instead of overflowing.
    EXPECT_EQ(Fix64::Abs(Fix64::MinValue), Fix64::MaxValue);
    EXPECT_EQ(Fix64(-10.25f).ToString(), "-10.25");
    EXPECT_THROW(Fix64::One / 0, DivideByZeroException);
    EXPECT_THROW((void)Fix64::Sqrt(-1), ArgumentOutOfRangeException);
}

TEST(FilesTest, WritesPrivatelyAndTellsMissingFromUnreadable) {
    const Testing::TemporaryFolder folder;
    const auto path = folder.Path() / "a/b.json";
    // A missing file is an empty result, while something that is there but cannot be read as a
    // file, such as the folder below, throws.
    EXPECT_EQ(ReadFile(path), std::nullopt);
    // Folder a does not exist yet; the write makes it.
    WriteFileAtomically(path, "old");
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ReadFile(path), "new");
    using std::filesystem::perms;
    EXPECT_EQ(status(path).permissions(), perms::owner_read | perms::owner_write);
    EXPECT_THROW((void)ReadFile(folder.Path()), IOException);
    // The parent of this path is a regular file, so no folder can be made for it.
    EXPECT_THROW(WriteFileAtomically(path / "c", ""), IOException);
    // "..b" is an ordinary name that begins with dots. Only a whole ".." part climbs, and two of
    // them after one folder end up outside.
    EXPECT_TRUE(StaysInsideFolder("a/..b"));
    EXPECT_FALSE(StaysInsideFolder("a/../../b") || StaysInsideFolder("/a"));
}

// A file far larger than any that is saved would take minutes and all the memory to read.
TEST(FilesTest, AFileLargerThanTheLimitIsRefusedUnread) {
    const Testing::TemporaryFolder folder;
    const auto path = folder.Path() / "large.json";
    WriteFileAtomically(path, "12345");
    // The limit is inclusive: five bytes pass a limit of 5 and fail a limit of 4.
    EXPECT_EQ(ReadFile(path, 5), "12345");
    EXPECT_THROW((void)ReadFile(path, 4), IOException);
    // Growing the file writes no data, so 32 GiB cost nothing here where the file system keeps
    // holes. Against the 16 MiB limit it must be refused by its size, and the time check shows
    // that it was not read first.
    std::filesystem::resize_file(path, std::uintmax_t{32} << 30);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW((void)ReadFile(path, std::uintmax_t{16} << 20), IOException);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// A retried save finds the folder that the failed one made, whose name may still be lost in a power cut.
TEST(FilesTest, AFolderWhoseNameCouldNotBeSyncedIsSyncedByTheNextSaveThatUsesIt) {
    const Testing::TemporaryFolder folder;
    // The synced folders are compared by path, so the expected one is written without links.
    const auto above = std::filesystem::canonical(folder.Path());
    const auto synced = [&](const Testing::FailingWrites& writes) {
        return std::ranges::count(writes.SyncedFolders(), above);
    };
    // The callback picks out folder syncs. It matches later ones as well, yet the next save
    // succeeds, so the fixture fails just the first match.
    const Testing::FailingWrites writes([](Testing::FailingWrites::Step step, const std::filesystem::path&) {
        return step == Testing::FailingWrites::Step::FolderSync;
    });
    EXPECT_THROW(WriteFileAtomically(above / "made/a.json", "saved"), IOException);
    ASSERT_EQ(writes.Failed(), above) << "the name of the folder made for it";
    ASSERT_TRUE(is_directory(above / "made"));
    // The folder exists by now, so this save makes nothing new above it and still has to sync the
    // parent again.
    EXPECT_NO_THROW(WriteFileAtomically(above / "made/a.json", "saved"));
    EXPECT_EQ(synced(writes), 2) << "once when it failed, once more by the next save";
    WriteFileAtomically(above / "made/b.json", "saved");
    EXPECT_EQ(synced(writes), 2) << "and then no more";
    EXPECT_EQ(ReadFile(above / "made/a.json"), "saved");
}

/// A FIFO would wait for a writer for good, a device may act on being opened: neither is a file that can be read.
TEST(FilesTest, AFileThatIsNotRegularIsRefusedWithoutWaiting) {
    const Testing::TemporaryFolder folder;
    const auto fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    create_symlink(fifo, folder.Path() / "link-to-fifo");
    create_symlink("/dev/null", folder.Path() / "link-to-device");
    const auto socketPath = folder.Path() / "socket";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    // One byte less than the array is copied, and the rest of the struct is zero, so the path
    // stays terminated.
    socketPath.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const ScopeExit closer([listening] { close(listening); });

    for (const char* name : {"fifo", "link-to-fifo", "link-to-device", "socket"}) {
        // Reading on another thread turns an endless wait into a timeout that the test can report.
        auto reading = std::async(std::launch::async, [&] { (void)ReadFile(folder.Path() / name); });
        // The future from std::async waits for its task when destroyed, so a reader stuck in the
        // FIFO would hang the test. Opening the other end for writing wakes it.
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Lets the reader go before failing, so that the test ends.
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << name << " is waited on";
        }
        // get() rethrows what the reader threw on its thread.
        EXPECT_THROW(reading.get(), IOException) << name;
    }
}

// Gives the permission bits in octal without a leading zero, such as "700" for a folder open to
// its owner alone.
std::string ModeOf(const std::filesystem::path& path) {
    std::ostringstream mode;
    mode << std::oct << static_cast<unsigned>(status(path).permissions());
    return mode.str();
}

TEST(FilesTest, FoldersMadeForAFileAreTheOwnersAloneWhateverTheUmask) {
    const Testing::TemporaryFolder folder;
    // With a umask of 0 a plain create_directory gives 777, so a mode of 700 below can come only
    // from the code under test. The umask belongs to the whole process and is put back on leaving.
    const mode_t umaskBefore = umask(0);
    const ScopeExit restore([umaskBefore] { umask(umaskBefore); });
    create_directory(folder.Path() / "there");
    ASSERT_EQ(ModeOf(folder.Path() / "there"), "777") << "the umask is not 000";

    WriteFileAtomically(folder.Path() / "there/a/b/c.json", "");
    // The trailing slash must not count as one more folder to make.
    CreateOwnFolders(folder.Path() / "d/e/");
    for (const char* made : {"there/a", "there/a/b", "d", "d/e"}) {
        EXPECT_EQ(ModeOf(folder.Path() / made), "700") << made;
    }
    // A folder that was there before keeps its mode.
    EXPECT_EQ(ModeOf(folder.Path() / "there"), "777");
    EXPECT_THROW(CreateOwnFolders(folder.Path() / "there/a/b/c.json"), IOException);
    EXPECT_THROW(CreateOwnFolders(folder.Path() / "there/a/b/c.json/f"), IOException);
}

TEST(FilesTest, RemovesUnfinishedWritesOlderThanAMinuteFromOneFolder) {
    const Testing::TemporaryFolder folder;
    const auto now = std::filesystem::file_time_type::clock::now();
    // A name is swept when it is ".writing-" followed by exactly six letters or digits and the
    // file is more than a minute old. 61 seconds is enough, 50 is not, and a time in the future
    // counts as recent.
    const struct {
        const char* name;
        std::chrono::seconds age;
        bool kept;
    } files[] = {
        {".writing-Ab12Cd", std::chrono::seconds(61), false},
        {".writing-Ef34Gh", std::chrono::hours(24 * 400), false},
        {".writing-Ij56Kl", std::chrono::seconds(50), true},
        {".writing-Mn78Op", std::chrono::seconds(-3600), true},
        {"model.json", std::chrono::hours(1), true},
        {"a.writing-Qr90St", std::chrono::hours(1), true},
        {"inner/.writing-Uv12Wx", std::chrono::hours(1), true},
        // Names that the program's own writes never make, such as a file of the user's in a folder given to it.
        {".writing-notes.txt", std::chrono::hours(1), true},
        {".writing-Ab12C", std::chrono::hours(1), true},
        {".writing-Ab12Cd3", std::chrono::hours(1), true},
        {".writing-Ab.2Cd", std::chrono::hours(1), true},
        {".writing-", std::chrono::hours(1), true},
    };
    for (const auto& file : files) {
        folder.Write(file.name, "cut short");
        // Set after the content, since writing would renew the time.
        last_write_time(folder.Path() / file.name, now - file.age);
    }
    const auto old = [&](const char* name) { last_write_time(folder.Path() / name, now - std::chrono::hours(1)); };
    // This folder and the FIFO below have fitting names and are old enough, but they are not
    // regular files and so have to stay.
    create_directory(folder.Path() / ".writing-Yz34Ab");
    old(".writing-Yz34Ab");
    ASSERT_EQ(mkfifo((folder.Path() / ".writing-Cd56Ef").c_str(), 0600), 0);
    old(".writing-Cd56Ef");
    create_symlink(folder.Path() / "model.json", folder.Path() / ".writing-Gh78Ij");
    // mkstemp replaces the X's in place, so this checks the accepted pattern against a name that
    // the system really makes.
    std::string own = (folder.Path() / ".writing-XXXXXX").string();
    const int handle = mkstemp(own.data());
    ASSERT_GE(handle, 0);
    close(handle);
    EXPECT_TRUE(IsUnfinishedWrite(own)) << own;
    old(std::filesystem::path(own).filename().c_str());

    RemoveUnfinishedWrites(folder.Path());
    for (const auto& file : files) {
        EXPECT_EQ(exists(folder.Path() / file.name), file.kept) << file.name;
    }
    // symlink_status looks at the link itself, where exists on the path would answer for its
    // target.
    for (const char* other : {".writing-Yz34Ab", ".writing-Cd56Ef", ".writing-Gh78Ij", "model.json"}) {
        EXPECT_TRUE(exists(symlink_status(folder.Path() / other))) << other;
    }
    EXPECT_FALSE(std::filesystem::exists(own));
    // A folder that does not exist is no error for the sweep.
    RemoveUnfinishedWrites(folder.Path() / "none");
}

/// Runs a step with the modes of files and folders binding it, as they bind a user, even when the tests run as root.
void AsAUser(const std::function<void()>& step) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface spreads the capability bits over two structs; both capabilities
    // dropped here are in the first.
    std::array<__user_cap_data_struct, 2> before{};
    ASSERT_EQ(syscall(SYS_capget, &header, before.data()), 0);
    auto bound = before;
    // Dropped from the effective set alone: they stay permitted, which is what lets the restore
    // below raise them again. The change applies to the calling thread, so the step must do its
    // file work on this one.
    bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ASSERT_EQ(syscall(SYS_capset, &header, bound.data()), 0);
    const ScopeExit restore([&] { syscall(SYS_capset, &header, before.data()); });
    step();
}

// A folder that can be entered and written but not read cannot be opened to sync the names made in it.
TEST(FilesTest, NothingMadeInAFolderThatCannotBeSyncedIsToldAsDone) {
    const Testing::TemporaryFolder folder;
    const auto closed = folder.Path() / "closed";
    create_directory(closed);
    // Set before the capabilities are dropped; new names can still be made in the folder, but
    // opening it for reading fails.
    permissions(closed, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"a file", [&] { WriteFileAtomically(closed / "a.json", "saved"); }},
        {"a file in a folder made for it", [&] { WriteFileAtomically(closed / "b/c.json", "saved"); }},
        {"a folder", [&] { CreateOwnFolders(closed / "d"); }},
    };
    AsAUser([&] {
        for (const auto& step : steps) {
            // The names do get made, as the checks below show, but a caller must hear of a failure
            // since they may not survive a power cut.
            EXPECT_THROW(step.step(), IOException) << step.name;
        }
    });
    EXPECT_TRUE(is_directory(closed / "b")) << "the folder is made, and only its sync fails";
    EXPECT_TRUE(is_directory(closed / "d"));
}

/// Makes a Unix socket at the path, which stays after its descriptor is closed.
void MakeSocket(const std::filesystem::path& path) {
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(listening);
}

// The lock is on the folder itself: nothing that becomes of a file in it, the one that locks used to hold included,
// lets a second holder in, nor stands in the way of the first.
TEST(FilesTest, AFolderIsLockedByOneHolderAtATimeWhateverLiesInIt) {
    const Testing::TemporaryFolder folder;
    const auto data = folder.Path() / "data";
    {
        // The folder does not exist yet, and taking the lock makes it.
        const std::optional<FolderLock> first = FolderLock::TryTake(data);
        ASSERT_TRUE(first);
        EXPECT_TRUE(std::filesystem::is_empty(data)) << "it makes nothing in the folder";
        // What an earlier version locked, made and then removed by somebody else.
        WriteFileAtomically(data / "game.lock", "");
        std::filesystem::remove(data / "game.lock");
        // flock ties a lock to the open file description, so a second opening conflicts even
        // within one process.
        EXPECT_FALSE(FolderLock::TryTake(data)) << "a second holder in the same process";
        EXPECT_FALSE(FolderLock::TryTake(folder.Path() / "." / "data/")) << "by another path";
    }
    EXPECT_TRUE(FolderLock::TryTake(data)) << "after the first has let go";

    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> inTheWay = {
        {"a symlink to a file elsewhere", [&](const auto& path) { create_symlink(folder.Path() / "elsewhere", path); }},
        {"a symlink to itself", [](const auto& path) { create_symlink(path, path); }},
        {"a FIFO", [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a socket", [](const auto& path) { MakeSocket(path); }},
        {"a folder", [](const auto& path) { create_directories(path / "inside"); }},
    };
    for (const auto& [name, make] : inTheWay) {
        const Testing::TemporaryFolder other;
        const auto lockFile = other.Path() / "game.lock";
        make(lockFile);
        // Noted before locking, to show afterwards that the entry was neither replaced nor
        // followed; symlink_status also copes with the link to itself.
        const auto kind = symlink_status(lockFile).type();
        auto locking = std::async(std::launch::async, [&] { return FolderLock::TryTake(other.Path()); });
        ASSERT_EQ(locking.wait_for(std::chrono::seconds(5)), std::future_status::ready) << name << " is waited on";
        std::optional<FolderLock> lock;
        EXPECT_NO_THROW(lock = locking.get()) << name;
        EXPECT_TRUE(lock) << name;
        EXPECT_EQ(symlink_status(lockFile).type(), kind) << name << " is left as it is";
    }
}

/// What a write says when it is refused: the first time, and "told already" for a repeat.
std::string Refusal(const std::filesystem::path& file) {
    try {
        WriteFileAtomically(file, "after");
        return "written";
    } catch (const RepeatedIOException&) {
        return "told already";
    } catch (const IOException& refusal) {
        return refusal.what();
    }
}

// Once the folder is gone from its path, a write there would make a new folder in its place, or write into the one of
// whoever made it since.
TEST(FilesTest, NothingIsWrittenWhereAHeldFolderWasOnceItHasGone) {
    const Testing::TemporaryFolder folder;
    const auto data = folder.Path() / "data";
    const auto moved = folder.Path() / "moved";
    const auto another = folder.Path() / "another";
    std::filesystem::create_directory(another);
    const std::vector<std::pair<const char*, std::function<void()>>> goings = {
        {"moved", [&] { rename(data, moved); }},
        {"removed", [&] { remove_all(data); }},
        {"moved, and another made in its place",
         [&] {
             rename(data, moved);
             // Made elsewhere, since this process refuses to write at that path.
             WriteFileAtomically(folder.Path() / "made/a.json", "another's");
             WriteFileAtomically(folder.Path() / "made/.writing-Ab12Cd", "another's, cut short");
             // Two minutes is past the sweep's limit of one, so this leftover would be removed if
             // the sweep reached the folder.
             last_write_time(folder.Path() / "made/.writing-Ab12Cd",
                             std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
             rename(folder.Path() / "made", data);
         }},
        {"replaced by a link to another",
         [&] {
             rename(data, moved);
             create_directory_symlink(another, data);
         }},
    };
    for (const auto& [name, going] : goings) {
        // The lock of the previous round has ended with its scope, and std::filesystem calls are
        // not held back by one. If data is a link, only the link is removed.
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(moved);
        // The second argument is the message that the first refused write reports.
        const std::optional<FolderLock> lock = FolderLock::TryTake(data, "gone: " + data.string());
        ASSERT_TRUE(lock);
        WriteFileAtomically(data / "a.json", "before");
        going();
        const bool replaced = exists(data);
        // Taken before the refused calls, to compare with what lies there after them. It is empty
        // where nothing took the folder's place, and also behind the link, whose target has no
        // such file.
        const auto replacement = replaced ? ReadFile(data / "a.json") : std::nullopt;

        EXPECT_EQ(Refusal(data / "a.json"), "gone: " + data.string()) << name;
        // The refusal above has told the message, so these report a repeat, whichever operation is
        // tried.
        EXPECT_THROW(WriteFileAtomically(data / "b/c.json", "after"), RepeatedIOException) << name;
        EXPECT_THROW(CreateOwnFolders(data / "d"), RepeatedIOException) << name;
        EXPECT_THROW(RequireHeldFolderInPlace(data), RepeatedIOException) << name;
        EXPECT_THROW(RemoveFile(data / "a.json"), RepeatedIOException) << name;
        EXPECT_THROW(RemoveFolder(data / "b"), RepeatedIOException) << name;
        EXPECT_THROW(Rename(data / "a.json", data / "e.json"), RepeatedIOException) << name;
        // A rename is refused for its target as well as for its source. In the first round data2
        // does not exist yet, and the answer is the same.
        EXPECT_THROW(Rename(folder.Path() / "data2", data / "e"), RepeatedIOException) << name;
        // The sweep gives up quietly where the writes throw, and the checks below show that it
        // left the other folder's leftover alone.
        RemoveUnfinishedWrites(data);
        EXPECT_EQ(exists(data), replaced) << name;
        if (replaced) {
            EXPECT_EQ(ReadFile(data / "a.json"), replacement) << name;
            EXPECT_EQ(exists(data / ".writing-Ab12Cd"), replacement.has_value()) << name << ": its sweep is its own";
            EXPECT_FALSE(exists(data / "b") || exists(data / "d")) << name;
        }
        // The link leads here, so a write that followed it would show.
        EXPECT_TRUE(is_empty(another)) << name;
        if (exists(moved)) {
            EXPECT_EQ(ReadFile(moved / "a.json"), "before") << name;
        }
        // A folder beside it whose name begins as its does is another folder.
        EXPECT_NO_THROW(WriteFileAtomically(folder.Path() / "data2/e.json", "beside")) << name;

        if (std::string(name) == "moved") {
            rename(moved, data);
            // A write that succeeds again also resets the telling: when the folder goes once more,
            // the full message comes back instead of a repeat.
            EXPECT_NO_THROW(WriteFileAtomically(data / "a.json", "back")) << "once it is back in its place";
            rename(data, moved);
            EXPECT_EQ(Refusal(data / "a.json"), "gone: " + data.string()) << "gone again, which is told again";
        }
        remove_all(data);
    }
}

// The system follows a link before the ".." after it, so the path's text alone would name another folder, or none, and
// every write in the held one would be refused from the start.
TEST(FilesTest, AHeldFolderIsTheOneThatTheSystemFindsAtItsPath) {
    const Testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() / "deep/sub");
    std::filesystem::create_directory_symlink(folder.Path() / "deep/sub", folder.Path() / "link");
    // The link leads to deep/sub, so ".." after it is deep and the folder is deep/data. Shortening
    // the text first would give data beside the link, which must not come into being.
    const auto data = folder.Path() / "link/../data";
    const std::optional<FolderLock> lock = FolderLock::TryTake(data);
    ASSERT_TRUE(lock);
    EXPECT_EQ(Refusal(data / "a.json"), "written");
    EXPECT_EQ(ReadFile(folder.Path() / "deep/data/a.json"), "after");
    EXPECT_FALSE(exists(folder.Path() / "data"));
}

// What the check found at the folder's path may have gone by the time the write acts, such as when another program
// moves the folder at that instant: the write is done in the held folder, wherever it now lies, and never at the path.
TEST(FilesTest, AHeldFolderThatGoesBetweenTheCheckAndTheWriteTakesTheWriteOrFailsIt) {
    const Testing::TemporaryFolder folder;
    const auto root = std::filesystem::canonical(folder.Path());
    const auto data = root / "data";
    const auto moved = root / "moved";
    const struct {
        const char* name;
        std::function<void()> going;
        bool takesTheWrite;
    } goings[] = {
        {"moved", [&] { std::filesystem::rename(data, moved); }, true},
        {"removed", [&] { std::filesystem::remove_all(data); }, false},
        {"moved, and a second game's folder made in its place",
         [&] {
             std::filesystem::rename(data, moved);
             WriteFileAtomically(root / "second/a.json", "the second game's");
             std::filesystem::rename(root / "second", data);
         },
         true},
    };
    for (const auto& going : goings) {
        // The second file needs a folder made for it, which also has to land in the held folder.
        for (const char* file : {"a.json", "b/c.json"}) {
            std::filesystem::remove_all(data);
            std::filesystem::remove_all(moved);
            const std::optional<FolderLock> lock = FolderLock::TryTake(data, "gone: " + data.string());
            ASSERT_TRUE(lock);
            WriteFileAtomically(data / "a.json", "before");
            const std::string what = std::string(going.name) + ", " + file;
            {
                bool gone = false;
                // Used here as a hook and not to fail anything: the step that creates the
                // temporary file comes after the check of the path, so the folder goes exactly in
                // between.
                const Testing::FailingWrites writes([&](Testing::FailingWrites::Step step, const auto& name) {
                    if (step == Testing::FailingWrites::Step::Create && IsUnfinishedWrite(name) && !gone) {
                        // Set before the going runs, because the third going writes a file itself
                        // and enters this callback again.
                        gone = true;
                        going.going();
                    }
                    return false;
                });
                if (going.takesTheWrite) {
                    EXPECT_NO_THROW(WriteFileAtomically(data / file, "after")) << what;
                } else {
                    // With the folder deleted there is nowhere to write, and the error must be the
                    // lock's message rather than that of the failed create.
                    EXPECT_EQ(Refusal(data / file), "gone: " + data.string()) << what << ": told as the folder's going";
                }
                EXPECT_TRUE(gone) << what;
            }
            // The check at the start of the next write sees that the folder has gone, even though
            // the write before it succeeded.
            EXPECT_THROW(WriteFileAtomically(data / file, "later"), IOException) << what;
            if (going.takesTheWrite) {
                EXPECT_EQ(ReadFile(moved / file), "after") << what;
            }
            if (exists(data)) {
                EXPECT_EQ(ReadFile(data / "a.json"), "the second game's") << what;
                EXPECT_FALSE(exists(data / "b")) << what;
                // The one entry is the second game's own file, so no temporary file was left there
                // either.
                EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(data)), 1) << what;
            }
        }
    }
}

// On NFS a lock needs a handle open for writing, which a folder cannot have; some file systems lock nothing by flock.
TEST(FilesTest, AFolderThatCannotBeLockedIsHeldByALockedFileInIt) {
    for (const int error : {EBADF, ENOLCK, EOPNOTSUPP, EINVAL}) {
        // With files failing too, the lock on game.lock cannot be had either, and a second holder
        // in this process must still be turned away.
        for (const bool filesToo : {false, true}) {
            const std::string what = std::string(strerrorname_np(error)) + (filesToo ? ", files too" : "");
            const Testing::TemporaryFolder folder;
            const auto data = folder.Path() / "data";
            // Declared outside the inner scope, so that it is in force while both locks are taken
            // and released.
            const Testing::UnlockableFolders unlockable(error, filesToo);
            {
                const std::optional<FolderLock> first = FolderLock::TryTake(data);
                ASSERT_TRUE(first) << what;
                // The fallback leaves a file in the folder, which ordinary locking does not.
                EXPECT_TRUE(is_regular_file(data / "game.lock")) << what;
                EXPECT_FALSE(FolderLock::TryTake(data)) << what << ": a second holder";
                EXPECT_FALSE(FolderLock::TryTake(folder.Path() / "." / "data/")) << what << ": by another path";
                // The writes below it go through its handle all the same.
                WriteFileAtomically(data / "a.json", "saved");
                EXPECT_EQ(ReadFile(data / "a.json"), "saved") << what;
            }
            EXPECT_TRUE(FolderLock::TryTake(data)) << what << ": after the first has let go";
        }
    }
    const Testing::TemporaryFolder folder;
    {
        // EIO is not among the errors above that mean locking is unsupported, so it is reported
        // and no lock file is tried.
        const Testing::UnlockableFolders failing(EIO);
        EXPECT_THROW((void)FolderLock::TryTake(folder.Path() / "data"), IOException) << "another failure";
    }
    // When the folder itself can be locked, an entry of this name does not matter. Here the
    // fallback needs it to be a file, so taking the lock throws.
    std::filesystem::create_directories(folder.Path() / "other/game.lock");
    const Testing::UnlockableFolders unlockable(EBADF);
    EXPECT_THROW((void)FolderLock::TryTake(folder.Path() / "other"), IOException) << "game.lock is a folder";
}

} // namespace
} // namespace Support
