#pragma once
// The shell's classes and the shell extension in one test process, on the virtual
// clock, in a fresh device folder with its own notification bus: the extension's
// hooks go in before the shell launches, as its start-up routine puts them. Each test
// starts on the lock screen with the screen on, the master switch on, no call, and a
// video board on the home, lock and control-center slots.

#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class OrloModelManager;
class UIView;

namespace nv::test {

class ShellExtension : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The test process's virtual clock, made on first use and kept for the process:
    // the shell's timers stay registered with it after its tests.
    static VirtualTime& time();

protected:
    void SetUp() override;

    // Delivers a device event to the shell and lets it settle.
    static void event(std::string_view name, std::vector<std::string> arguments = {});
    // Lets posted work and due timers run (the clock moves by `seconds`).
    static void settle(double seconds = 0.01);
    // Waits (in real time, the clock standing) until the system-wide notifications
    // posted so far reached the shell's observers.
    static void deliverNotifications();

    static void setting(std::string_view key, const std::string& value);
    static std::string setting(std::string_view key);

    static OrloModelManager& manager();
    // The board view of the slot's scene, or null when the slot has none.
    static std::shared_ptr<UIView> boardView(std::string_view identifier);
    // The host view the slot's scene was built into, or null.
    static std::shared_ptr<UIView> sceneHost(std::string_view identifier);

    static int installedHooks();
};

} // namespace nv::test
