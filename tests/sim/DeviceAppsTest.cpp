// End-to-end: the Settings app and the messaging app as a person meets them on a
// booted device: opened from the shell, tapped through, sent home and relaunched.

#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using nv::test::TestDevice;

// The device is a member, so each test boots its own and starts with an empty log and no running
// apps from another test.
class DeviceApps : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
        run({"unlock"});
    }

    void run(std::vector<std::string> command)
    {
        command.insert(command.begin(), "device");
        auto result = device.nivoractl(command);
        // The group word was put in front, so index 1 is the subcommand and names the failed step.
        ASSERT_EQ(result.exitCode, 0) << command[1] << ": " << result.errors;
    }

    bool shows(const std::string& text)
    {
        std::istringstream lines(device.nivoractl({"device", "texts"}).output);
        std::string line;
        // Compares whole lines, so a label that is merely part of a longer text doesn't count as
        // shown.
        while (std::getline(lines, line))
            if (line == text)
                return true;
        return false;
    }

    size_t countInLog(const std::string& text)
    {
        const std::string log = device.systemLog();
        size_t count = 0;
        // Searches on from the next character, so overlapping occurrences count too.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    TestDevice device;
};

TEST_F(DeviceApps, TheSettingsAppOpensAPageAndComesBackToItsList)
{
    run({"open", "com.apple.Preferences"});
    EXPECT_TRUE(shows("设置"));
    EXPECT_TRUE(shows("无线局域网"));
    run({"tap-text", "通用"});
    run({"wait", "1"});
    EXPECT_TRUE(shows("关于本机"));
    // The absence matters as much as the presence above: it shows that the page replaced the list.
    EXPECT_FALSE(shows("无线局域网"));
    run({"tap-text", "设置"}); // the back button
    run({"wait", "1"});
    EXPECT_TRUE(shows("无线局域网"));
    EXPECT_FALSE(shows("关于本机"));

    run({"press", "home"});
    EXPECT_FALSE(shows("无线局域网"));
    run({"open", "com.apple.Preferences"});
    EXPECT_TRUE(shows("无线局域网")) << "back in front, the app shows the page it left";
    // One launch line after two opens means that the second brought the running app forward.
    EXPECT_EQ(countInLog("launching com.apple.Preferences"), 1u);
}

TEST_F(DeviceApps, TheMessagingAppShowsItsChatsAndItsTabsAndRelaunches)
{
    run({"open", "com.tencent.xin"});
    EXPECT_TRUE(shows("文件传输助手"));
    EXPECT_TRUE(shows("张伟"));
    EXPECT_TRUE(shows("08:47"));
    run({"tap-text", "我"});
    run({"wait", "1"});
    EXPECT_TRUE(shows("微信号：nivora_demo"));
    EXPECT_FALSE(shows("文件传输助手"));

    // Quitting ends the process, unlike the home button, so the next open launches again: two log
    // lines, and the tab chosen before is forgotten.
    run({"quit", "com.tencent.xin"});
    run({"open", "com.tencent.xin"});
    EXPECT_TRUE(shows("文件传输助手")) << "a relaunched app starts again on its chat list";
    EXPECT_EQ(countInLog("launching com.tencent.xin"), 2u);
}

} // namespace
