// The device's bus, and with it every process's control interface, serves only the
// user the device runs as: a process of another user that reaches the socket is
// turned away during the handshake.

#include "DeviceBusFixture.h"

#include "platform/notify/NotificationBus.h"
#include "platform/notify/SdBus.h"
#include "platform/system/DeviceFileSystem.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// What a child running as `user` (or as this process's user when none) met.
enum Outcome { Welcomed = 10, SocketUnreachable = 11, TurnedAway = 12, CannotSwitchUser = 13 };

int connectAs(const std::optional<passwd>& user, const std::string& socket, const std::string& address)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
            ::_exit(CannotSwitchUser);
        // The socket itself must be reachable, so that a refusal is the bus's own.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, socket.c_str(), sizeof(where.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0)
            ::_exit(SocketUnreachable);
        ::close(fd);
        ::_exit(nv::notify::openBusClient(address).ok() ? Welcomed : TurnedAway);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BusPeers : public nv::test::DeviceBusFixture {};

TEST_F(BusPeers, AProcessOfAnotherUserIsTurnedAwayAndOneOfTheDevicesUserWelcomed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to another user needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user named nobody";

    // Let others through the folders down to the socket (the device folder is the
    // owner's alone), so that only the bus stands in the way.
    const fs::path socket = nv::devicefs::resolve(nv::notify::kBusSocketPath);
    for (fs::path folder = socket.parent_path(); folder != device.root().parent_path(); folder = folder.parent_path())
        fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);

    const std::string address = nv::notify::busAddress();
    EXPECT_EQ(connectAs(std::nullopt, socket, address), Welcomed);
    EXPECT_EQ(connectAs(*nobody, socket, address), TurnedAway);
}

} // namespace
