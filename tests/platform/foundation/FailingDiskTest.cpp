// Writes on a failing disk: each fault of the file layer's system calls leaves the
// previous file as it was, says why, and leaves no temporary file in the folder.

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/FileSystemCalls.h"
#include "platform/foundation/PropertyListFile.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using nv::files::Durability;
using nv::files::FileSystemCalls;

constexpr const char* kPath = "/var/mobile/Library/Preferences/nivora";

// How many calls of each kind the faulty table has seen; a fault strikes on the call
// numbered `failOn` (from 1) of its kind.
struct Counters {
    int writes = 0;
    int fsyncs = 0;
    int failOn = 1;
};
Counters g_counters;
const FileSystemCalls kSystem = nv::files::fileSystemCalls();

ssize_t countedWrite(int fd, const void* data, size_t size)
{
    ++g_counters.writes;
    return kSystem.write(fd, data, size);
}
int countedFsync(int fd)
{
    ++g_counters.fsyncs;
    return kSystem.fsync(fd);
}

template <int Code>
ssize_t failingWrite(int fd, const void* data, size_t size)
{
    if (++g_counters.writes < g_counters.failOn)
        return kSystem.write(fd, data, size);
    errno = Code;
    return -1;
}
// Writes the first half of the first request, then runs out of space.
ssize_t halfWriteThenFull(int fd, const void* data, size_t size)
{
    if (++g_counters.writes == 1)
        return kSystem.write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}
int failingFsync(int fd)
{
    if (++g_counters.fsyncs < g_counters.failOn)
        return kSystem.fsync(fd);
    errno = EIO;
    return -1;
}
int failingRename(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

class FailingDiskTest : public nv::test::DeviceRootTest {
protected:
    void SetUp() override { g_counters = {}; }
    void TearDown() override { nv::files::fileSystemCalls() = kSystem; }

    static std::span<const std::uint8_t> bytes(std::string_view text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    static std::string content()
    {
        auto read = nv::files::read(kPath);
        return read ? std::string(read->begin(), read->end()) : "<unreadable>";
    }
};

TEST_F(FailingDiskTest, EachFaultKeepsThePreviousFileSaysWhyAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* name;
        FileSystemCalls calls;
        Durability durability;
        int failOn;
        const char* reason; // the system's text for the errno
    };
    const Case cases[] = {
        {"no space on the first write", {failingWrite<ENOSPC>, kSystem.fsync, kSystem.rename}, Durability::Plain, 1, std::strerror(ENOSPC)},
        {"half written, then no space", {halfWriteThenFull, kSystem.fsync, kSystem.rename}, Durability::Plain, 1, std::strerror(ENOSPC)},
        {"I/O error on write", {failingWrite<EIO>, kSystem.fsync, kSystem.rename}, Durability::Durable, 1, std::strerror(EIO)},
        {"I/O error flushing the file", {kSystem.write, failingFsync, kSystem.rename}, Durability::Durable, 1, std::strerror(EIO)},
        {"rename refused", {kSystem.write, kSystem.fsync, failingRename}, Durability::Durable, 1, std::strerror(EXDEV)},
    };
    // Large enough that a write of half of it is not the whole.
    const std::string replacement(256 * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nv::files::fileSystemCalls() = kSystem;
        ASSERT_TRUE(nv::files::writeAtomically(kPath, bytes("previous"), c.durability));

        g_counters = {};
        g_counters.failOn = c.failOn;
        nv::files::fileSystemCalls() = c.calls;
        auto written = nv::files::writeAtomically(kPath, bytes(replacement), c.durability);
        nv::files::fileSystemCalls() = kSystem;

        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, nv::ErrorKind::IO);
        const std::string& message = written.error().message;
        EXPECT_NE(message.find(nv::devicefs::resolve(kPath).string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(content() == "previous") << "the previous file was replaced or damaged";
        EXPECT_EQ(*nv::files::listFolder("/var/mobile/Library/Preferences"), std::vector<std::string>{"nivora"});
    }
}

TEST_F(FailingDiskTest, AFailedPropertyListUpdateKeepsTheStoredValue)
{
    ASSERT_TRUE(nv::plist::writeFile(kPath, nv::plist::Value(nv::plist::Dictionary{{"kept", nv::plist::Value("1")}})));
    nv::files::fileSystemCalls() = {failingWrite<ENOSPC>, kSystem.fsync, kSystem.rename};
    auto updated = nv::plist::updateFile(kPath, [](std::optional<nv::plist::Value>& content) {
        content->dictionary()->set("lost", nv::plist::Value("2"));
        return nv::plist::Change::Write;
    }, Durability::Durable);
    nv::files::fileSystemCalls() = kSystem;
    ASSERT_FALSE(updated);
    auto stored = nv::plist::readFile(kPath);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->dictionary()->find("kept"), nullptr);
    EXPECT_EQ(stored->dictionary()->find("lost"), nullptr);
    // The lock file stays (it is the lock, not a leftover); no temporary file does.
    const auto names = nv::files::listFolder("/var/mobile/Library/Preferences");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{".nivora.lock", "nivora"}));
}

// A large property list goes to the file in several writes: a fault on a later one
// keeps the previous file as well, and no write is tried after it.
TEST_F(FailingDiskTest, AFaultPartWayThroughALargePropertyListKeepsThePreviousFile)
{
    using nv::plist::Array;
    using nv::plist::Value;
    ASSERT_TRUE(nv::plist::writeFile(kPath, Value(Array{"previous"})));
    const Value large = Array{std::string(3 << 20, 'a'), "&", std::string(100'000, 'b'), std::string(3 << 20, 'c')};
    g_counters.failOn = 3;
    nv::files::fileSystemCalls() = {failingWrite<ENOSPC>, kSystem.fsync, kSystem.rename};
    auto written = nv::plist::writeFile(kPath, large, Durability::Durable);
    nv::files::fileSystemCalls() = kSystem;
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find(std::strerror(ENOSPC)), std::string::npos) << written.error().message;
    EXPECT_EQ(g_counters.writes, 3) << "writes went on after the fault";
    EXPECT_EQ(nv::plist::readFile(kPath).value(), Value(Array{"previous"}));
    EXPECT_EQ(*nv::files::listFolder("/var/mobile/Library/Preferences"), std::vector<std::string>{"nivora"});
}

TEST_F(FailingDiskTest, ADurableWriteFlushesTheFileAndItsFolderAndAPlainOneNeither)
{
    nv::files::fileSystemCalls() = {countedWrite, countedFsync, kSystem.rename};
    ASSERT_TRUE(nv::files::writeAtomically(kPath, bytes("plain"), Durability::Plain));
    EXPECT_EQ(g_counters.fsyncs, 0);
    ASSERT_TRUE(nv::files::writeAtomically(kPath, bytes("durable"), Durability::Durable));
    EXPECT_EQ(g_counters.fsyncs, 2);
    EXPECT_GE(g_counters.writes, 2);

    // The second flush is the folder's, after the rename: its failure says the file
    // was replaced, which it was.
    g_counters = {};
    g_counters.failOn = 2;
    nv::files::fileSystemCalls() = {kSystem.write, failingFsync, kSystem.rename};
    auto written = nv::files::writeAtomically(kPath, bytes("replaced"), Durability::Durable);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().message.find("replaced, but"), std::string::npos) << written.error().message;
    EXPECT_EQ(content(), "replaced");
}

} // namespace
