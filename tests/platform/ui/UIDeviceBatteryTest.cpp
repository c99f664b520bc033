/*
 * Writes battery statuses for the simulated device and reads them back through UIDevice, with
 * monitoring off, on and off again. While the switch is off, state and level read as unknown and
 * -1 whatever was written; while it is on, each read reflects the latest write.
 */
#include "platform/device/Battery.h"
#include "platform/ui/UIDevice.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

namespace {

class UIDeviceBattery : public nv::test::DeviceRootTest {
protected:
    void TearDown() override
    {
        // The current device and its monitoring switch are shared by the process, so a test that
        // stops halfway must not leave monitoring on for the next one.
        UIDevice::currentDevice()->setBatteryMonitoringEnabled(false);
        DeviceRootTest::TearDown();
    }
};

TEST_F(UIDeviceBattery, StateAndLevelFollowTheDevicesBatteryWhileMonitoring)
{
    auto device = UIDevice::currentDevice();
    ASSERT_TRUE(nv::device::writeBatteryStatus({UIDeviceBatteryStateCharging, 37, nv::device::cableAdapter()}));
    EXPECT_FALSE(device->isBatteryMonitoringEnabled());
    EXPECT_EQ(device->batteryState(), UIDeviceBatteryStateUnknown);
    EXPECT_EQ(device->batteryLevel(), -1.0f);

    device->setBatteryMonitoringEnabled(true);
    EXPECT_TRUE(device->isBatteryMonitoringEnabled());
    EXPECT_TRUE(nv::device::batteryMonitoringEnabled()) << "one switch for the process";
    EXPECT_EQ(device->batteryState(), UIDeviceBatteryStateCharging);
    EXPECT_EQ(device->batteryLevel(), 0.37f);

    // The simulator unplugs the charger: the next read sees it.
    ASSERT_TRUE(nv::device::writeBatteryStatus({UIDeviceBatteryStateUnplugged, 36, std::nullopt}));
    EXPECT_EQ(device->batteryState(), UIDeviceBatteryStateUnplugged);
    EXPECT_EQ(device->batteryLevel(), 0.36f);

    device->setBatteryMonitoringEnabled(false);
    EXPECT_EQ(device->batteryState(), UIDeviceBatteryStateUnknown);
}

} // namespace
