/*
 * Checks that the screen and device objects report the values of the current device profile, both
 * for the default phone and for a profile chosen by name.
 */
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIScreen.h"

#include <gtest/gtest.h>

namespace {

class DeviceProfileTest : public testing::Test {
protected:
    // The profile is shared by the whole process, so the phone is put back for whichever test runs
    // next.
    void TearDown() override { nv::device::setCurrentProfile(nv::device::phoneProfile()); }
};

TEST_F(DeviceProfileTest, DefaultIsAPhoneAtScaleThree)
{
    auto screen = UIScreen::mainScreen();
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(screen->scale(), 3);
    // Native bounds are points times scale: 390 * 3 = 1170 and 844 * 3 = 2532.
    EXPECT_EQ(screen->nativeBounds(), CGRectMake(0, 0, 1170, 2532));
    auto device = UIDevice::currentDevice();
    EXPECT_EQ(device->model(), "iPhone");
    EXPECT_EQ(device->systemVersion(), "15.0");
    EXPECT_DOUBLE_EQ(device->systemVersionNumber(), 15.0);
    EXPECT_EQ(device->userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
    EXPECT_GT(device->statusBarHeight(), 0);
}

TEST_F(DeviceProfileTest, ProfilesByName)
{
    auto pad = nv::device::profileNamed("ipad");
    ASSERT_TRUE(pad.ok());
    // Looking a profile up does not select it; the objects below change only after this call.
    nv::device::setCurrentProfile(*pad);
    EXPECT_EQ(UIDevice::currentDevice()->model(), "iPad");
    EXPECT_EQ(UIDevice::currentDevice()->userInterfaceIdiom(), UIUserInterfaceIdiom::Pad);
    EXPECT_EQ(UIScreen::mainScreen()->bounds().size, CGSizeMake(820, 1180));

    auto unknown = nv::device::profileNamed("watch");
    ASSERT_FALSE(unknown.ok());
    // The error for an unknown name must repeat that name.
    EXPECT_NE(unknown.error().message.find("watch"), std::string::npos);
}

} // namespace
