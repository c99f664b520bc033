/*
 * Checks how device paths are mapped to host paths below a configured root.
 */
#include "platform/system/DeviceFileSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceFileSystem, DevicePathsResolveInsideTheRootAndCannotClimbOut)
{
    // The root is set for the whole module, not for one call, so it must be set before resolve.
    nv::devicefs::setRoot("/tmp/device-root");
    struct Case { const char* devicePath; const char* expected; };
    // Relative paths start at the root, and ".." at the top is dropped: "/../../etc/passwd"
    // becomes "/etc/passwd" below the root.
    const Case cases[] = {
        {"/var/mobile/Library/Preferences/nivora", "/tmp/device-root/var/mobile/Library/Preferences/nivora"},
        {"var/mobile/Media/nivora/video", "/tmp/device-root/var/mobile/Media/nivora/video"},
        {"/../../etc/passwd", "/tmp/device-root/etc/passwd"},
        {"/var/../var/./mobile", "/tmp/device-root/var/mobile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nv::devicefs::resolve(c.devicePath), c.expected) << c.devicePath;
}

} // namespace
