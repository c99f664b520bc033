#pragma once
// The shell's classes with the extras hooked in, launched once per test process on
// the virtual clock, in a fresh device folder with its own notification bus. The
// double-tap-lock switch is on at launch; every other switch starts off. A recorder
// sits under the extras on the banner methods, so it sees what the extras hand on
// to the shell.

#include "tests/hosts/recording/CallRecorder.h"
#include "tests/support/VirtualTime.h"

#include "model/MMSettingKeys.h"
#include "platform/device/Battery.h"
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

class UIView;
class SBIconListView;

namespace nv::test {

class ExtrasShell : public ::testing::Test {
public:
    static void SetUpTestSuite();

    // Lets posted work and due timers run (the clock moves by `seconds`).
    static void settle(double seconds = 0.01);
    static VirtualTime& time();
    static CallRecorder& recorder();

    // Turns a switch of the settings store on or off.
    static void setSwitch(std::string_view key, bool on);

    // The device's battery changes and the shell hears of it; returns once the
    // system-wide notification the update posts has been handled.
    static void setBattery(const nv::device::BatteryStatus& status);
    static void plugIn(int level, const nv::device::PowerAdapter& adapter);
    static void unplug(int level = 50);

    // The device unlocked (home screen in front) or locked, as the shell knows it.
    static void unlock();
    static bool locked();

    // The first icon page of the home screen, and a point of its empty space below
    // the icons, in screen coordinates.
    static std::shared_ptr<SBIconListView> firstIconPage();
    static CGPoint emptyHomePoint();

protected:
    void SetUp() override;
};

} // namespace nv::test
