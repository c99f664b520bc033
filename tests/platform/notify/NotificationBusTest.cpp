#include "DeviceBusFixture.h"

#include "platform/foundation/DeviceFileSystem.h"
#include "platform/notify/NotificationBus.h"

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
    EXPECT_EQ(started->address.rfind("unix:path=" + nv::devicefs::resolve(nv::notify::kBusSocketPath).string(), 0), 0u)
        << started->address;

    auto status = nv::notify::busStatus();
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_EQ(status->pid, started->pid);
    EXPECT_EQ(status->address, started->address);

    auto again = nv::notify::startBus();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, "the notification bus is already running (pid " + std::to_string(started->pid) + ")");

    ASSERT_TRUE(nv::notify::stopBus().ok());
    EXPECT_NE(::kill(started->pid, 0), 0); // gone, not merely signalled
    EXPECT_FALSE(std::filesystem::exists(nv::devicefs::resolve(nv::notify::kBusPidPath)));
    auto stopped = nv::notify::busStatus();
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().message, "the notification bus is not running");
    EXPECT_FALSE(nv::notify::stopBus().ok());
}

TEST(NotificationBus, AStalePidFileOfAnotherProcessIsNotTakenForTheBus)
{
    nv::test::DeviceFolder device;
    std::filesystem::create_directories(nv::devicefs::resolve(nv::notify::kBusPidPath).parent_path());
    std::ofstream(nv::devicefs::resolve(nv::notify::kBusPidPath)) << ::getpid() << "\n";
    EXPECT_FALSE(nv::notify::busStatus().ok());
    EXPECT_FALSE(nv::notify::stopBus().ok()); // and this process was not signalled
    EXPECT_FALSE(std::filesystem::exists(nv::devicefs::resolve(nv::notify::kBusPidPath)));
}

} // namespace
