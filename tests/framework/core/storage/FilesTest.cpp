/*
 * Exercises the helpers for files and paths, from single reads and writes through batches with
 * wildcards to the file managers and the PNG export. The tests work in the fixture's data folder,
 * where WriteTree lays out small trees. Much of it is about the answer that a failure gets: false
 * or nullopt for an ordinary no, an exception when the system could not tell or the call is not
 * allowed. Writes that are handed on run in the background, so these tests wait until the writer
 * is idle before they look at the result.
 */
#include "support/Files.h"

#include "framework/core/storage/FileBatches.h"
#include "framework/core/storage/FileManager.h"
#include "framework/core/storage/ImageUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/StringUtils.h"
#include "host/platform/SavedFileWriter.h"
#include "host/render/Sprite.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <functional>

namespace Orvane::IO::FileUtils {
namespace {

using namespace std::string_literals;
using Support::IOException;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

// At turns a relative name into a path in the test's data folder.
struct FilesTest : Testing::HostTest {
    [[nodiscard]] std::string At(const std::string& name) const { return DataFolder() / name; }

    // Relies on WriteAllText to create the folders on the way to a file.
    void WriteTree(std::initializer_list<std::pair<const char*, const char*>> files) const {
        for (const auto& [name, text] : files) {
            WriteAllText(At(name), text);
        }
    }
};

TEST_F(FilesTest, TheFoldersAreKnownOnlyAfterInit) {
    std::vector<std::string> seen;
    const auto look = [&] { seen.push_back(PathsManager::TemporaryDataPath()); };
    EXPECT_THROW(look(), Support::InvalidOperationException);
    // A callback registered before Init is kept until then, and one registered afterwards runs at
    // once. The second Init must not run the first again, so two entries are expected in all.
    PathsManager::CallOnLoaded(look);
    PathsManager::Init();
    PathsManager::Init();
    PathsManager::CallOnLoaded(look);
    EXPECT_THAT(seen, ElementsAre(DataFolder(), DataFolder()));
}

TEST_F(FilesTest, ComputesPaths) {
    // On a URL, Combine replaces what follows the last slash, query included, and encodes the
    // space; on a plain path it joins. MakeRelativePath starts from the folder of its first
    // argument, so "/a/b/c.txt" counts as "/a/b/". It decodes a target that is a URL but leaves a
    // plain path alone, where "100%20.txt" is a real name. If the two have no common root, the
    // whole target comes back.
    const std::pair<std::string, const char*> cases[] = {
        {Combine("a/", "b"), "a/b"},
        {Combine("http://h/a/b?q", "c d"), "http://h/a/c%20d"},
        {Combine("http://h", "c?x=1"), "http://h/c?x=1"},
        {Combine("jar:file:///app.apk!/assets/a/", "../c"), "jar:file:///app.apk!/assets/c"},
        {MakeRelativePath("/a/b/c.txt", "/a/d/e f.txt"), "../d/e f.txt"},
        {MakeRelativePath("http://h/a/", "http://h/a/b%20c"), "b c"},
        {MakeRelativePath("/a/", "http://h/a"), "http://h/a"},
        {MakeRelativePath("http://h/a/", "http://g:8/b%20c"), "http://g:8/b c"},
        {MakeRelativePath("file://h/a/", "/b/100%20.txt"), "/b/100%20.txt"},
        {MakeRelativePath("/a dir/b/", "file:///a%20dir/b/c%25d"), "c%d"},
        {MakeRelativePath("/a/b/x", "/a/b/100%20.txt"), "100%20.txt"},
        {MakeRelativePath("/a (b)+c/", "file:///a%20(b)+c/d"), "d"},
        {MakeRelativePath("/x/it's@home;v=1,2/", "file:///x/it's@home;v=1,2/d"), "d"},
        {SetDefaultFileName("out/", "f"), "out/f"},
        {SetDefaultFileName("out", "f"), "out"},
        {GetWildcardBasePath("dir/sub/*.txt"), "dir/sub"},
        {GetWildcardBasePath("*.txt"), ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(path, expected);
    }
}

TEST_F(FilesTest, WritesCopiesAndDeletes) {
    WriteTree({{"a/b/c.json", "one"}, {"other", "two"}});
    // A target that is in the way is an ordinary no for CopyFile, but an error for CreateFile.
    // Both replace it when passed true.
    EXPECT_FALSE(CopyFile(At("other"), At("a/b/c.json")));
    EXPECT_THROW(CreateFile(At("other")), IOException);
    // The source is absent, and the existing target must not be emptied or removed on the way to
    // finding that out.
    EXPECT_THROW(CopyFile(At("absent"), At("a/b/c.json"), true), IOException);
    std::filesystem::permissions(At("a/b/c.json"), std::filesystem::perms::owner_read);
    EXPECT_THROW(WriteAllText(At("a/b/c.json"), "three"), IOException);
    // Refused at the call, although the write would happen later. Waiting for the writer makes
    // sure that a write queued regardless would show in the text below.
    EXPECT_THROW(HandOnWrite(At("a/b/c.json"), "three"), IOException);
    Host::GetSavedFileWriter().WaitUntilIdle();
    EXPECT_EQ(ReadAllText(At("a/b/c.json")), "one");

    CreateFile(At("other"), true);
    EXPECT_EQ(FileSize(At("other")), 0);
    // DeleteFile answers false for a name that is not there and also for a folder, which it leaves
    // in place.
    EXPECT_FALSE(DeleteFile(At("absent")) || DeleteFile(At("a")));
    // The folder still holds c.json, so this removes contents and all. Listing it afterwards gives
    // nullopt, which differs from the empty list of an empty folder.
    EXPECT_TRUE(DeleteDirectory(At("a/b")) && IsDirectoryEmpty(At("a")));
    EXPECT_EQ(GetFilesInDirectory(At("a/b")), std::nullopt);
}

// A look at a path that the system cannot give now says nothing about it: neither that the file is gone, nor that a
// listing without it is whole.
TEST_F(FilesTest, ALookThatFailsIsNoAnswer) {
    WriteTree({{"a/one", "1"}, {"a/two", "2"}});
    const std::pair<const char*, std::function<void()>> looks[] = {
        {"ExistsFile", [&] { (void)ExistsFile(At("a/one")); }},
        {"ExistsDirectory", [&] { (void)ExistsDirectory(At("a")); }},
        {"IsWritable", [&] { (void)IsWritable(At("a/one")); }},
        {"DeleteFile", [&] { (void)DeleteFile(At("a/one")); }},
    };
    for (const auto& [name, look] : looks) {
        // Lets the first stat below the folder fail with an I/O error. Hit confirms that the look
        // got as far as that call, so the exception does not come from elsewhere.
        const Testing::NthCallFails fails(At("a"), 1, EIO, false, "stat");
        EXPECT_THROW(look(), IOException) << name;
        EXPECT_TRUE(fails.Hit()) << name;
    }
    // The folder holds two files, so the failure strikes at the first and then at the second. A
    // list with the remaining one would pass for complete, hence nullopt.
    for (const int nth : {1, 2}) {
        const Testing::NthCallFails fails(At("a"), nth, EIO, false, "stat");
        EXPECT_EQ(GetFilesInDirectory(At("a")), std::nullopt) << nth;
        EXPECT_TRUE(fails.Hit()) << nth;
    }
    // What is not there, and a loop of links, are answers.
    std::filesystem::create_symlink(At("a/loop"), At("a/loop"));
    // Three kinds of no: a name that is absent, a link to itself, and a path that goes on below a
    // plain file.
    EXPECT_FALSE(ExistsFile(At("a/absent")) || ExistsFile(At("a/loop")) || ExistsFile(At("a/one/below")));
    EXPECT_THAT(GetFilesInDirectory(At("a")), testing::Optional(ElementsAre(At("a/one"), At("a/two"))));
    // DeleteFile was among the failing looks, and it must not have deleted anything.
    EXPECT_TRUE(ExistsFile(At("a/one")));
}

// The writer tells nothing of a write that a newer one of the same file replaced while it waited; its caller hears
// what became of the newer one instead, rather than wait for ever.
TEST_F(FilesTest, EveryChangeHandedOnIsHeardAlsoWhenANewerOneReplacesIt) {
    const std::filesystem::path folder = std::filesystem::weakly_canonical(DataFolder());
    const std::string file = folder / "picture.png";
    std::vector<std::string> heard;
    // Makes a callback that notes its label and the outcome. The label is captured by value,
    // because the callback is called long after this function has returned.
    const auto hear = [&heard](std::string change) {
        return [&heard, change](const Host::SaveOutcome& outcome) {
            heard.push_back(change + (outcome.Saved() ? " saved" : " failed"));
        };
    };
    {
        Testing::HangingDisk disk(
            [&](const std::filesystem::path& name) { return name == folder || name.parent_path() == folder; });
        HandOnWrite(file, "1", hear("first"));
        // The first write is now under way, so the three that follow find it busy and replace one
        // another while they wait.
        ASSERT_TRUE(disk.WaitUntilHeld());
        HandOnWrite(file, "2", hear("second"));
        HandOnRemoval(file, hear("removal"));
        HandOnWrite(file, "3", hear("third"));
        // The text comes from the newest waiting change, though the disk is still held.
        EXPECT_EQ(ReadAllText(file), "3");
        ASSERT_TRUE(disk.Release()) << "the frame's thread waited for the disk";
        Host::GetSavedFileWriter().WaitUntilIdle();
    }
    // The second write and the removal were never carried out themselves. They report the outcome
    // of the third, which took their place, and in the order in which they were handed on.
    EXPECT_THAT(heard, ElementsAre("first saved", "second saved", "removal saved", "third saved"));
    EXPECT_EQ(ReadAllText(file), "3");

    // The last are told as the runtime ends, once the rest of its state has gone.
    HandOnWrite(file, "4", hear("last"));
    Restart([&] { EXPECT_THAT(heard, Contains("last saved")); });
}

TEST_F(FilesTest, DecodesTextsAndRecognisesBinaries) {
    // The same letter in UTF-8 and in both byte orders of UTF-16, told apart by the mark in front.
    // The s suffix keeps the zero bytes, where a plain literal would end at the first.
    for (const std::string& bytes : {"\uFEFFé"s, "\xFF\xFE\xE9\0"s, "\xFE\xFF\0\xE9"s}) {
        WriteAllText(At("text"), bytes);
        EXPECT_EQ(ReadAllText(At("text")), "é");
    }
    // Two zero bytes follow the text. Starting at 510 both lie within the first 512 bytes;
    // starting at 511 the second falls outside, and the file passes for text.
    for (const int start : {510, 511}) {
        WriteAllText(At("blob"), std::string(start, 'x') + "\0\0"s);
        EXPECT_EQ(IsBinary(At("blob")), start == 510);
    }
}

// Its folder holds what a URL's path must encode, a space, a percent sign and a letter beyond ASCII, and what it holds
// as it is.
TEST_F(FilesTest, AUrlCanOnlyBeRead) {
    WriteTree({{"a dir %20 \u00FC (1)+@/page", "\uFEFFtext\u200B"}});
    const std::string url = "file://" + Utils::StringUtils::EscapeUriPath(At("a dir %20 \u00FC (1)+@/page"));
    EXPECT_TRUE(ExistsFile(url));
    // The mark at the start and the zero-width space at the end are both dropped.
    EXPECT_EQ(ReadAllText(url), "text");
    EXPECT_FALSE(ExistsFile(url + "x") || DeleteFile(url));
    EXPECT_THROW((void)ReadAllBytes(url + "x"), IOException);
    EXPECT_THROW(WriteAllText(url, ""), IOException);
    EXPECT_THROW((void)GetFilesInDirectory(url), IOException);
}

TEST_F(FilesTest, FindsCopiesAndComparesBatches) {
    WriteTree({{"src/a.txt", "a"}, {"src/b.png", "b"}, {"src/sub/c.txt", "c"}});
    // Gives the matches and the folder that the pattern starts from, with its slash. A folder
    // without a pattern means everything below it.
    EXPECT_THAT(Find(At("src/*.txt")), testing::FieldsAre(ElementsAre(At("src/a.txt")), At("src/")));
    EXPECT_EQ(Find(At("src")).files, Find(At("src/**")).files);

    // The doubled star reaches into subfolders, whose structure is kept in the target, and b.png
    // does not match.
    Copy(At("src/**.txt"), At("dst"));
    EXPECT_THAT(Find(At("dst")).files, ElementsAre(At("dst/a.txt"), At("dst/sub/c.txt")));

    // Makes one copy differ and adds two files that the source lacks, one of them outside the
    // pattern.
    WriteTree({{"dst/a.txt", "A"}, {"dst/sub/extra.txt", ""}, {"dst/extra.png", ""}});
    const auto changed = Pair(At("src/a.txt"), At("dst/a.txt"));
    // CompareSource goes through the source's files and so reports a.txt alone. Compare looks at
    // the target too and adds extra.txt, paired with the source path it would have; extra.png is
    // left out by the pattern.
    EXPECT_THAT(CompareSource(At("src/**.txt"), At("dst")), ElementsAre(changed));
    EXPECT_THAT(Compare(At("src/**.txt"), At("dst")),
                ElementsAre(changed, Pair(At("src/sub/extra.txt"), At("dst/sub/extra.txt"))));
}

TEST_F(FilesTest, ReplacesInTextsAndNames) {
    WriteTree({{"t/old1/old2", "v1 v22"}, {"t/plain/old3", ""}, {"t/old_kept/old4", ""}});
    // The rules apply in order, each to the result of the last: "v1 v22" becomes "<1> <22>" and
    // then "(1> (22>".
    ReplaceTextInFile(At("t/old1/old2"), {{"v([0-9]+)", "<$1>"}, {"<", "("}});
    // The filter turns down old_kept, and that covers what lies below it, so old4 keeps its name.
    // The folder plain does not match the pattern but is searched all the same.
    ReplaceFileNames(At("t"), "old*", {{"^old", "new"}},
                     [](const auto& from, const auto&) { return !from.ends_with("kept"); });
    EXPECT_THAT(Find(At("t")).files, ElementsAre(At("t/new1/new2"), At("t/old_kept/old4"), At("t/plain/new3")));
    EXPECT_EQ(ReadAllText(At("t/new1/new2")), "(1> (22>");
}

// Below a folder that the game holds, a rename goes through the folder's handle, never its path: once the folder has
// been moved and another put in its place, nothing is renamed in the other.
TEST_F(FilesTest, NamesAreNotReplacedInAFolderThatTookTheHeldOnesPlace) {
    const Testing::TemporaryFolder root;
    const std::filesystem::path held = root.Path() / "held";
    // The folder does not exist before this call, which creates it and keeps hold of it.
    const std::optional<Support::FolderLock> lock = Support::FolderLock::TryTake(held);
    ASSERT_TRUE(lock);
    // Moves the held folder away and puts another at its path, so that the path and the handle now
    // lead to different folders.
    std::filesystem::rename(held, root.Path() / "moved");
    Support::WriteFileAtomically(root.Path() / "another/old1", "another's");
    std::filesystem::rename(root.Path() / "another", held);
    EXPECT_THROW(ReplaceFileNames(held.string(), "old*", {{"^old", "new"}}), IOException);
    EXPECT_EQ(Find(held.string()).files, std::vector{(held / "old1").string()});
}

TEST_F(FilesTest, AManagerReplacesAFileOnlyWhenItIsComplete) {
    const auto observer = std::make_shared<FileManagerObserver>(std::make_shared<StandaloneFileManager>());
    FileManagerWrapper manager(observer, At("maps/{0}.bin"), true);
    // The handler is a temporary that ends with this statement, and the file is in place from then
    // on, as the read below shows.
    manager.Write("one").Writer().Write(std::int32_t{7});
    const auto failHalfWay = [&] {
        // The handler is destroyed while the exception unwinds. The half-done write must be
        // discarded then, and the 7 written before stays.
        WriteHandler handler = manager.Write("one");
        handler.Writer().Write(std::int32_t{8});
        throw IOException("interrupted");
    };
    EXPECT_THROW(failHalfWay(), IOException);
    EXPECT_EQ(manager.Read("one").Reader().ReadInt32(), 7);

    // A name that climbs out or is absolute is refused before the wrapped manager hears of it, so
    // the observer lists just the reads and writes of "one". The interrupted write is among the
    // two.
    EXPECT_THROW((void)manager.Read("../secret"), Support::ArgumentException);
    EXPECT_THROW((void)manager.Write("/etc/secret"), Support::ArgumentException);
    EXPECT_THAT(observer->ReadFiles, ElementsAre(At("maps/one.bin")));
    EXPECT_EQ(observer->WriteFiles.size(), 2U);
}

TEST_F(FilesTest, PackagedFilesAreReadOnly) {
    WriteContent("Maps/one.bytes", "\x2A");
    HostFileManager manager;
    // The name is given without its ".bytes" ending, and 0x2A is 42.
    EXPECT_EQ(manager.Read("Maps/one").Reader().ReadByte(), 42);
    EXPECT_THROW((void)manager.Read("Maps/two"), IOException);
    EXPECT_THROW((void)manager.Write("Maps/one"), Support::NotSupportedException);
}

TEST_F(FilesTest, SavesAPictureAsPng) {
    const auto texture = Host::Texture::FromSize({1, 2});
    // One pixel wide and two high, with four bytes to a pixel, so 1 to 4 are the first row and 5
    // to 8 the second.
    texture->EditPixels() = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_FALSE(Utils::ImageUtils::SaveTextureToFile(*texture, At("photo.png")).HasError());

    const Bytes file = ReadAllBytes(At("photo.png"));
    const std::string png(file.begin(), file.end());
    EXPECT_EQ(Host::Texture::FromEncoded(png)->Size(), texture->Size());
    EXPECT_TRUE(png.ends_with("IEND\xAE\x42\x60\x82"));
    // PNG puts a filter byte before each row, which makes 2 * (1 + 4) = 10 bytes. The zeros in the
    // expected rows are these, and they mean that the row is stored unfiltered.
    Bytes rows(10);
    uLongf size = rows.size();
    // The compressed data begins right after the chunk's four-letter name. What follows it in the
    // file does no harm, since the zlib stream marks its own end.
    const std::size_t start = png.find("IDAT") + 4;
    ASSERT_EQ(uncompress(rows.data(), &size, &file[start], file.size() - start), Z_OK);
    EXPECT_THAT(rows, ElementsAre(0, 1, 2, 3, 4, 0, 5, 6, 7, 8));

    // The path leads below a plain file and so cannot be created. The failure comes back as a
    // result with a message, not as an exception.
    EXPECT_THAT(Utils::ImageUtils::SaveTextureToFile(*texture, At("photo.png/x")).Msg(),
                testing::StartsWith("Could not write the file. "));
}

} // namespace
} // namespace Orvane::IO::FileUtils
