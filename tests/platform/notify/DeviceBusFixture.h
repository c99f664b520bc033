#pragma once
// A fresh device folder with its own notification bus running, for tests that post
// and observe system-wide notifications. The shared notify center is disconnected
// afterwards, so the next test connects to its own bus.

#include "platform/system/DeviceFileSystem.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace nv::test {

class DeviceFolder {
public:
    DeviceFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nivora-device-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        nv::devicefs::setRoot(m_root);
    }
    ~DeviceFolder() { std::filesystem::remove_all(m_root); }
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

class DeviceBusFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto started = nv::notify::startBus();
        ASSERT_TRUE(started.ok()) << started.error().message;
    }

    void TearDown() override
    {
        nv::notify::DarwinNotifyCenter::shared().disconnect();
        (void)nv::notify::stopBus();
    }

    DeviceFolder device;
};

} // namespace nv::test
