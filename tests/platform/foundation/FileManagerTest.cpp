/*
 * Tests the file layer on a real folder that stands in for the device's root. The calls under test
 * take device paths, while the tests prepare and inspect the same files with std::filesystem below
 * root(); nv::devicefs::resolve turns one kind of path into the other. The first tests cover
 * atomic writes, their errors, links and listings. The later ones build on them: the lock between
 * processes, property-list updates through a callback, and the cached file, which has to notice
 * changes made behind its back.
 */
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListCachedFile.h"
#include "platform/foundation/PropertyListFile.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/OutsideFolder.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nv::test::DeviceRootTest;

class FileManagerTest : public DeviceRootTest {
protected:
    // The span only borrows the text, so it must be used before the text goes away; in these tests
    // it lasts for the one call it is passed to.
    std::span<const std::uint8_t> bytes(std::string_view text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    // Writes directly with std::ofstream, without the file layer, so a test can plant content that
    // layer would not produce. The path must not start with "/": joining an absolute path to
    // root() would drop root() and write to the machine's own folder.
    void makeFile(const fs::path& relative, std::string_view content = "x")
    {
        fs::create_directories((root() / relative).parent_path());
        std::ofstream(root() / relative) << content;
    }
};

TEST_F(FileManagerTest, AtomicWriteReplacesTheFileWithANewOneAndLeavesNothingElse)
{
    const std::string path = "/var/mobile/Library/Preferences/nivora";
    ASSERT_TRUE(nv::files::writeAtomically(path, bytes("first")));
    struct stat before;
    ASSERT_EQ(::stat(nv::devicefs::resolve(path).c_str(), &before), 0);
    EXPECT_EQ(before.st_mode & 0777, 0644u);

    ASSERT_TRUE(nv::files::writeAtomically(path, bytes("second")));
    struct stat after;
    ASSERT_EQ(::stat(nv::devicefs::resolve(path).c_str(), &after), 0);
    // The old file still holds its inode while its replacement is being written beside it, so a
    // rename must bring a different number. A rewrite in place would keep the same one.
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by rename, not rewritten in place";

    auto content = nv::files::read(path);
    ASSERT_TRUE(content);
    EXPECT_EQ(std::string(content->begin(), content->end()), "second");
    EXPECT_EQ(*nv::files::listFolder("/var/mobile/Library/Preferences"), std::vector<std::string>{"nivora"});
}

TEST_F(FileManagerTest, FailuresNameThePathSayWhyAndKeepTheOldFile)
{
    const std::string path = "/var/mobile/Library/Preferences/nivora";
    ASSERT_TRUE(nv::files::writeAtomically(path, bytes("kept")));
    auto missing = nv::files::read("/var/mobile/none");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("/var/mobile/none"), std::string::npos) << missing.error().message;
    EXPECT_EQ(missing.error().kind, nv::ErrorKind::NotFound);
    EXPECT_EQ(nv::plist::readFile("/var/mobile/none").error().kind, nv::ErrorKind::NotFound);
    EXPECT_EQ(nv::files::listFolder("/var/mobile/none").error().kind, nv::ErrorKind::NotFound);
    makeFile("var/mobile/not-a-plist", "plain text");
    auto malformed = nv::plist::readFile("/var/mobile/not-a-plist");
    ASSERT_FALSE(malformed);
    EXPECT_EQ(malformed.error().kind, nv::ErrorKind::Malformed);
    // rfind with start position 0 can only match at the beginning, so this asks that the message
    // starts with the device path, not merely that it contains it.
    EXPECT_EQ(malformed.error().message.rfind("/var/mobile/not-a-plist: ", 0), 0u) << malformed.error().message;

    if (::geteuid() != 0) { // root may write anywhere
        // Without write permission on the folder no new entry can be made in it, even though the
        // existing file is itself writable.
        fs::permissions(root() / "var/mobile/Library/Preferences", fs::perms::owner_read | fs::perms::owner_exec);
        auto denied = nv::files::writeAtomically(path, bytes("lost"));
        // Permissions come back before the assertion, because a failed ASSERT leaves the test at
        // once and the folder would stay unwritable.
        fs::permissions(root() / "var/mobile/Library/Preferences", fs::perms::owner_all);
        ASSERT_FALSE(denied);
        EXPECT_EQ(denied.error().kind, nv::ErrorKind::Refused);
    }
    // A folder where the file should be can be neither replaced nor read.
    fs::create_directories(root() / "var/folder");
    auto replaced = nv::files::writeAtomically("/var/folder", bytes("x"));
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error().kind, nv::ErrorKind::IO);
    auto read = nv::files::read("/var/folder");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, nv::ErrorKind::IO);
    auto content = nv::files::read(path);
    // The content is still that of the first write, after the refused one and the failed attempt
    // on another path.
    EXPECT_EQ(std::string(content->begin(), content->end()), "kept");
}

TEST_F(FileManagerTest, WritesThroughALinkLeadingOutOfTheDeviceFolderAreRefused)
{
    // A folder of the machine beside the device root, and links inside the device
    // folder: a folder and a file leading out, a folder leading back in.
    const nv::test::OutsideFolder outsideFolder(root(), "victim");
    const fs::path& outside = outsideFolder.path();
    // Only the parent is created, since Preferences itself must be free to become a link in the
    // next step.
    fs::create_directories(root() / "var/mobile/Library");
    fs::create_symlink(outside, root() / "var/mobile/Library/Preferences");
    fs::create_symlink(outside / "victim", root() / "var/mobile/victim");
    fs::create_symlink(outside / "new", root() / "var/mobile/dangling"); // to a file not there yet
    fs::create_directories(root() / "var/mobile/Media");
    fs::create_symlink(root() / "var/mobile/Media", root() / "var/mobile/media-link");

    struct Case { const char* devicePath; bool refused; };
    // The refused cases cover a linked folder, a path below it that does not exist yet, a linked
    // file and a link to a missing target. The last two cases must pass: one link stays inside the
    // device folder, and ".." above the device root stops at that root instead of climbing into
    // the machine's folders.
    const Case cases[] = {
        {"/var/mobile/Library/Preferences/nivora", true},
        {"/var/mobile/Library/Preferences/deeper/nivora", true},
        {"/var/mobile/victim", true},
        {"/var/mobile/dangling", true},
        {"/var/mobile/media-link/board", false},
        {"/../../var/mobile/Media/board", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devicePath);
        auto written = nv::files::writeAtomically(c.devicePath, bytes("written"));
        // Each path is tried by the property-list update too, so both ways of writing must reach
        // the same verdict. The callback sets the value without looking at it, because after an
        // accepted write the file holds plain text and not a property list.
        auto updated = nv::plist::updateFile(c.devicePath, [](std::optional<nv::plist::Value>& content) {
            content = nv::plist::Value("updated");
            return nv::plist::Change::Write;
        });
        EXPECT_EQ(written.ok(), !c.refused);
        EXPECT_EQ(updated.ok(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(written.error().kind, nv::ErrorKind::Refused);
            EXPECT_NE(written.error().message.find("leads out of the device folder"), std::string::npos)
                << written.error().message;
        }
    }
    EXPECT_EQ(nv::files::createFolders("/var/mobile/Library/Preferences/made").error().kind, nv::ErrorKind::Refused);
    // The log folder is now a link leading out as well, so the untouched check below also covers
    // what the system log writes.
    fs::create_symlink(outside, root() / "var/log");
    nv::syslog::write("not outside");
    // Outside, nothing was made or changed.
    EXPECT_TRUE(outsideFolder.untouched());
    // Reads still follow links (a video linked in from elsewhere plays).
    EXPECT_TRUE(nv::files::read("/var/mobile/media-link/board"));
}

TEST_F(FileManagerTest, ListingsAreSortedAndRecursiveListingsGoDepthFirst)
{
    makeFile("var/mobile/Media/nivora/video/b.mp4");
    makeFile("var/mobile/Media/nivora/video/a/z.MP4");
    makeFile("var/mobile/Media/nivora/video/a/c/d.mp4.mov");
    makeFile("var/mobile/Media/nivora/video/A.mp4");
    // The order goes by character code, so "A.mp4" comes before "a", and "a" before "b.mp4". In
    // the recursive listing a folder comes just before its own contents. The paths here have no
    // leading "/", which the file layer accepts as well.
    EXPECT_EQ(*nv::files::listFolder("var/mobile/Media/nivora/video"), (std::vector<std::string>{"A.mp4", "a", "b.mp4"}));
    EXPECT_EQ(*nv::files::listFolderRecursively("var/mobile/Media/nivora/video"),
              (std::vector<std::string>{"A.mp4", "a", "a/c", "a/c/d.mp4.mov", "a/z.MP4", "b.mp4"}));
    EXPECT_FALSE(nv::files::listFolder("/var/none"));
    EXPECT_FALSE(nv::files::listFolderRecursively("/var/none"));

    ASSERT_TRUE(nv::files::createFolders("/var/mobile/Containers/Data/Application"));
    EXPECT_TRUE(nv::files::isFolder("/var/mobile/Containers/Data/Application"));
    EXPECT_TRUE(nv::files::exists("var/mobile/Media/nivora/video/b.mp4"));
    EXPECT_FALSE(nv::files::isFolder("var/mobile/Media/nivora/video/b.mp4"));
    EXPECT_FALSE(nv::files::exists("/var/mobile/none"));
}

TEST_F(FileManagerTest, FileLockExcludesOtherHoldersUntilReleased)
{
    const std::string path = "/var/mobile/Library/Preferences/nivora";
    const fs::path lockFile = nv::FileLock::lockFileFor(nv::devicefs::resolve(path));
    EXPECT_EQ(lockFile.filename(), ".nivora.lock");

    // flock belongs to an open file, not to a process, so the child opens the lock file anew; the
    // descriptor inherited from the parent would share the parent's lock. The child's exit closes
    // only its copies and does not release that lock. Status 0 means that the child got the lock.
    auto tryLockElsewhere = [&] {
        // A child process tries the same lock without waiting.
        pid_t child = ::fork();
        if (child == 0) {
            int fd = ::open(lockFile.c_str(), O_RDWR);
            // _exit ends the child without running the exit handlers or flushing the buffers
            // copied from the parent, so the test program's own output is not repeated.
            _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        // The lock lives as long as this block: leaving it releases the lock, with no explicit
        // call.
        auto lock = nv::FileLock::acquire(path);
        ASSERT_TRUE(lock) << lock.error().message;
        EXPECT_FALSE(tryLockElsewhere());
    }
    // The child opens without O_CREAT, so success here also shows that the lock file is still
    // there after the release.
    EXPECT_TRUE(tryLockElsewhere());
}

TEST_F(FileManagerTest, UpdateSeesTheCurrentValueAndWritesOnlyWhenAsked)
{
    using nv::plist::Change;
    using nv::plist::Value;
    const std::string path = "/var/mobile/Library/Preferences/nivora";
    ASSERT_TRUE(nv::plist::updateFile(path, [](std::optional<Value>& content) {
        EXPECT_FALSE(content);
        content = nv::plist::Dictionary{{"a", "1"}};
        return Change::Write;
    }));
    ASSERT_TRUE(nv::plist::updateFile(path, [](std::optional<Value>& content) {
        EXPECT_EQ(*content, Value(nv::plist::Dictionary{{"a", "1"}}));
        content->dictionary()->set("b", "2");
        // Keep drops the change: "b" was set only on the value handed to the callback, and the
        // read below still finds "a" alone.
        return Change::Keep;
    }));
    auto read = nv::plist::readFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Value(nv::plist::Dictionary{{"a", "1"}}));

    makeFile("var/mobile/Library/Preferences/broken", "<plist><dict>");
    // The update itself succeeds although the file cannot be parsed; the damage shows only as an
    // empty optional, which a callback has to check before using it.
    ASSERT_TRUE(nv::plist::updateFile("/var/mobile/Library/Preferences/broken", [](std::optional<Value>& content) {
        EXPECT_FALSE(content) << "an unreadable file comes as no value";
        return Change::Keep;
    }));
}

TEST_F(FileManagerTest, CachedFileFollowsEveryReplacementAndTheDeviceRoot)
{
    using nv::plist::Dictionary;
    using nv::plist::Value;
    const std::string path = "/var/mobile/Library/Preferences/nivora";
    nv::plist::CachedFile cached(path);
    EXPECT_EQ(cached.current(), nullptr);

    ASSERT_TRUE(nv::plist::writeFile(path, Dictionary{{"k", "A"}}));
    auto first = cached.current();
    ASSERT_TRUE(first);
    // This compares pointers, not values: the second call must hand out the very same object.
    EXPECT_EQ(cached.current(), first) << "an unchanged file is not parsed again";

    // Same size, written at once: still seen, because the replacement is a new file.
    for (const char* value : {"B", "C", "D"}) {
        ASSERT_TRUE(nv::plist::writeFile(path, Dictionary{{"k", value}}));
        ASSERT_TRUE(cached.current());
        EXPECT_EQ(*cached.current(), Value(Dictionary{{"k", value}}));
    }

    // std::ofstream truncates the existing file, so it stays the same file with new content. The
    // cache must notice this too, not only a replacement by rename.
    makeFile("var/mobile/Library/Preferences/nivora", "not a plist");
    EXPECT_EQ(cached.current(), nullptr);
    fs::remove(root() / "var/mobile/Library/Preferences/nivora");
    EXPECT_EQ(cached.current(), nullptr);

    const fs::path otherRoot = root() / "other-device";
    // The same cache object and device path now lead to another file, so a value remembered for
    // the old root must not be returned.
    nv::devicefs::setRoot(otherRoot);
    ASSERT_TRUE(nv::plist::writeFile(path, Dictionary{{"k", "other"}}));
    ASSERT_TRUE(cached.current());
    EXPECT_EQ(*cached.current(), Value(Dictionary{{"k", "other"}}));
}

// A change through the cache starts from the file as it is now, leaves a reader's value
// alone, and is what the next read returns; what it did not write is read afresh.
TEST_F(FileManagerTest, CachedFileUpdatesStartFromTheFileAndKeepWhatTheyWrote)
{
    using nv::plist::Change;
    using nv::plist::Dictionary;
    using nv::plist::Value;
    const std::string path = "/var/mobile/Library/Preferences/nivoramodel";
    nv::plist::CachedFile cached(path);
    auto setTo = [&](const char* text) {
        return cached.update([&](std::optional<Value>& content) {
            // A missing or damaged file gives no value, so a dictionary is made first. Otherwise
            // the existing one is changed, which keeps its other keys.
            if (!content)
                content = Dictionary{};
            content->dictionary()->set("k", text);
            return Change::Write;
        });
    };

    ASSERT_TRUE(setTo("A"));
    // Holding this value across the next update is the point: the cache must put a new value in
    // place and not edit the one a reader still has.
    const auto held = cached.current();
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, Value(Dictionary{{"k", "A"}}));
    EXPECT_EQ(*nv::plist::readFile(path), *held) << "what the cache keeps is what the file holds";

    ASSERT_TRUE(setTo("B"));
    EXPECT_EQ(*held, Value(Dictionary{{"k", "A"}})) << "a reader's value is not changed under it";
    EXPECT_EQ(*cached.current(), Value(Dictionary{{"k", "B"}}));
    EXPECT_EQ(*nv::plist::readFile(path), Value(Dictionary{{"k", "B"}}));

    // Another process's write since the last read is what the change starts from.
    ASSERT_TRUE(nv::plist::writeFile(path, Dictionary{{"other", "1"}}));
    ASSERT_TRUE(setTo("C"));
    // "other" was written around the cache. Had the update started from the remembered value, that
    // key would be missing here.
    EXPECT_EQ(*cached.current(), Value(Dictionary{{"other", "1"}, {"k", "C"}}));

    // A change that is not written leaves the file as the next read's source.
    ASSERT_TRUE(cached.update([](std::optional<Value>& content) {
        content = Value("changed but kept");
        return Change::Keep;
    }));
    // The callback replaced its whole value with a string, yet the read returns the dictionary, so
    // the dropped change did not leak into the cache.
    EXPECT_EQ(*cached.current(), Value(Dictionary{{"other", "1"}, {"k", "C"}}));

    // A damaged file comes to the change as no value.
    makeFile("var/mobile/Library/Preferences/nivoramodel", "<plist><dict>");
    bool sawNothing = false;
    ASSERT_TRUE(cached.update([&](std::optional<Value>& content) {
        sawNothing = !content;
        return Change::Keep;
    }));
    EXPECT_TRUE(sawNothing);
    EXPECT_EQ(cached.current(), nullptr);
}

} // namespace
