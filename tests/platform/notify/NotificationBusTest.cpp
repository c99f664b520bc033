/*
 * Starts and stops real notification buses in fresh device folders and checks what start, status
 * and stop report, including the error kinds that callers can tell apart. The bus keeps its files
 * in one folder under the device root, and two tests prepare that folder by hand, with a foreign
 * pid or with links, to see that the bus does not fall for them. The last test needs no bus and
 * checks text escaping alone.
 */
#include "DeviceBusFixture.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/notify/NotificationBus.h"
#include "platform/notify/SdBus.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(NotificationBus, StartsAnswersReportsAndStops)
{
    nv::test::DeviceFolder device;
    EXPECT_FALSE(nv::notify::busStatus().ok());

    auto started = nv::notify::startBus();
    ASSERT_TRUE(started.ok()) << started.error().message;
    // rfind with position 0 can match only at the start, so this is a prefix test: the address may
    // carry more after the socket path.
    EXPECT_EQ(started->address.rfind("unix:path=" + nv::devicefs::resolve(nv::notify::kBusSocketPath).string(), 0), 0u)
        << started->address;

    auto status = nv::notify::busStatus();
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_EQ(status->pid, started->pid);
    EXPECT_EQ(status->address, started->address);

    // A second start must be refused and leave the first bus alone, which the successful stop
    // below confirms.
    auto again = nv::notify::startBus();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, "the notification bus is already running (pid " + std::to_string(started->pid) + ")");
    EXPECT_EQ(again.error().kind, nv::ErrorKind::Refused);

    ASSERT_TRUE(nv::notify::stopBus().ok());
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child that
    // nobody has waited for still exists, so stopBus must not return before the process is fully
    // gone.
    EXPECT_NE(::kill(started->pid, 0), 0); // gone, not merely signalled
    EXPECT_FALSE(std::filesystem::exists(nv::devicefs::resolve(nv::notify::kBusPidPath)));
    auto stopped = nv::notify::busStatus();
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().message, "the notification bus is not running");
    EXPECT_EQ(stopped.error().kind, nv::ErrorKind::NotFound);
    auto stoppedAgain = nv::notify::stopBus();
    ASSERT_FALSE(stoppedAgain.ok());
    EXPECT_EQ(stoppedAgain.error().kind, nv::ErrorKind::NotFound);
}

TEST(NotificationBus, AStalePidFileOfAnotherProcessIsNotTakenForTheBus)
{
    nv::test::DeviceFolder device;
    std::filesystem::create_directories(nv::devicefs::resolve(nv::notify::kBusPidPath).parent_path());
    // Our own pid belongs to a live process, so checking merely that the pid exists would mistake
    // this test for the bus.
    std::ofstream(nv::devicefs::resolve(nv::notify::kBusPidPath)) << ::getpid() << "\n";
    EXPECT_FALSE(nv::notify::busStatus().ok());
    EXPECT_FALSE(nv::notify::stopBus().ok()); // and this process was not signalled
    // The calls above also clear the stale file away instead of leaving it to mislead later ones.
    EXPECT_FALSE(std::filesystem::exists(nv::devicefs::resolve(nv::notify::kBusPidPath)));
}

TEST(NotificationBus, NoneOfItsFilesIsMadeThroughALinkLeadingOutOfTheDeviceFolder)
{
    namespace fs = std::filesystem;
    nv::test::DeviceFolder device;
    // A sibling of the device root whose path begins with the root's own text: /tmp/d gives
    // /tmp/d-outside. A check that compared bare string prefixes would count it as inside.
    const fs::path outside = device.root().parent_path() / (device.root().filename().string() + "-outside");
    fs::create_directories(outside);
    const fs::path socket = nv::devicefs::resolve(nv::notify::kBusSocketPath);
    const fs::path config = nv::devicefs::resolve(nv::notify::kBusConfigPath);
    fs::create_directories(socket.parent_path());
    // The folder of all its files, then each file on its own, leading out.
    struct Case { fs::path link; fs::path target; };
    // The folder link leads to an existing directory, while the file links lead to names that do
    // not exist yet; creating a file through one of those would make it appear in outside.
    const Case cases[] = {
        {socket.parent_path(), outside},
        {socket, outside / "notify-bus.socket"},
        {config, outside / "notify-bus.conf"},
        {nv::devicefs::resolve(nv::notify::kBusLogPath), outside / "notify-bus.log"},
        {nv::devicefs::resolve(nv::notify::kBusPidPath), outside / "notify-bus.pid"},
        {nv::devicefs::resolve(nv::notify::kBusAddressPath), outside / "notify-bus.address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.string());
        // Removing a link removes the link and not its target, so outside survives the first case,
        // where the folder itself is the link.
        fs::remove_all(socket.parent_path());
        // In the folder case the link takes the folder's place, so that path has to stay free.
        if (c.link != socket.parent_path())
            fs::create_directories(socket.parent_path());
        fs::create_symlink(c.target, c.link);
        auto started = nv::notify::startBus();
        // A bus that started after all is stopped here, so that it does not run on into the next
        // case.
        if (started.ok()) {
            ADD_FAILURE() << "the bus started";
            (void)nv::notify::stopBus();
            continue;
        }
        EXPECT_EQ(started.error().kind, nv::ErrorKind::Refused);
        EXPECT_NE(started.error().message.find("leads out of the device folder"), std::string::npos)
            << started.error().message;
        // Refusing is not enough: nothing may have been written through the link before the
        // refusal.
        EXPECT_TRUE(fs::is_empty(outside));
    }
    fs::remove_all(outside);
}

} // namespace

namespace {

// The two escapes differ: an address keeps the slash and writes lower-case hex, while a match key
// escapes the slash too and writes upper-case hex. Other text is escaped byte by byte in UTF-8, so
// one Chinese character becomes three groups, such as %e8%ae%be.
TEST(NotificationBusText, AddressesAndMatchKeysEscapeEverythingOutsideTheirPlainCharacters)
{
    struct Case { const char* input; const char* address; const char* matchKey; };
    const Case cases[] = {
        {"/tmp/dev/bus.socket", "unix:path=/tmp/dev/bus.socket", "%2Ftmp%2Fdev%2Fbus.socket"},
        {"/a b,c=d;e'f\\", "unix:path=/a%20b%2cc%3dd%3be%27f%5c", "%2Fa%20b%2Cc%3Dd%3Be%27f%5C"},
        {"noti_refreshLockScreen", "unix:path=noti_refreshLockScreen", "noti_refreshLockScreen"},
        {"设置", "unix:path=%e8%ae%be%e7%bd%ae", "%E8%AE%BE%E7%BD%AE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nv::notify::unixSocketAddress(c.input), c.address) << c.input;
        EXPECT_EQ(nv::notify::matchSafeText(c.input), c.matchKey) << c.input;
    }
}

} // namespace
