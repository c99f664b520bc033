#pragma once
// A fresh device folder with its own notification bus running, for tests that post
// and observe system-wide notifications. The shared notify center is disconnected
// afterwards, so the next test connects to its own bus.

#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

namespace nv::test {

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
