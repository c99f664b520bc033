// nivoractl's bus and notify commands, run as separate processes on a device folder.

#include "platform/dispatch/NSRunLoop.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"
#include "tests/support/RunProcess.h"
#include "tests/platform/notify/DeviceBusFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs nivoractl as a child process against a temporary device folder and compares its exit status
// and output with what the test process itself sees on the same bus. Each test starts the bus it
// needs, through the tool or through startBus, and TearDown stops whatever is left. The last test
// sends notifications both ways: the tool posts to an observer in this process, then this process
// posts to an observer the tool runs. That second child is spawned by hand because its output must
// be read while it is still running.
extern char** environ;

namespace {

class NivoractlBus : public ::testing::Test {
protected:
    nv::test::ProcessResult run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {NIVORACTL_PATH, "--root", device.root().string()});
        return nv::test::runProcess(arguments);
    }

    void TearDown() override
    {
        // The shared center outlives each test, so its connection is dropped before the bus goes
        // away. The result of stopping is ignored because some tests have no bus left to stop.
        nv::notify::DarwinNotifyCenter::shared().disconnect();
        (void)nv::notify::stopBus();
    }

    nv::test::DeviceFolder device;
};

TEST_F(NivoractlBus, StartStatusAndStopTheDevicesBus)
{
    auto started = run({"bus", "start"});
    ASSERT_EQ(started.exitCode, 0) << started.errors;
    // Asked from this process, so the pid and address in the expected line do not come from the
    // tool's own output.
    auto bus = nv::notify::busStatus(); // the bus answers once start has returned
    ASSERT_TRUE(bus.ok()) << bus.error().message;
    const std::string line = "the notification bus is running: pid " + std::to_string(bus->pid) + ", " + bus->address + "\n";
    EXPECT_EQ(started.output, line);

    auto status = run({"bus", "status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_EQ(status.output, line);
    EXPECT_EQ(run({"bus", "start"}).exitCode, 1); // already running

    auto stopped = run({"bus", "stop"});
    EXPECT_EQ(stopped.exitCode, 0) << stopped.errors;
    EXPECT_EQ(stopped.output, "the notification bus stopped\n");
    EXPECT_FALSE(nv::notify::busStatus().ok());
}

TEST_F(NivoractlBus, WithoutABusEveryCommandSaysSoInOneLineAndExitsWithTwo)
{
    // The first element spells out its type so that the list's element type can be deduced; the
    // bare braces after it then convert to the same vector.
    for (std::vector<std::string> command : {std::vector<std::string>{"bus", "status"}, {"bus", "stop"},
                                             {"notify", "post", "noti_refreshLockScreen"},
                                             {"notify", "observe", "noti_refreshLockScreen", "--timeout", "30"}}) {
        auto result = run(command);
        EXPECT_EQ(result.exitCode, 2) << command[1];
        EXPECT_TRUE(result.output.empty());
        ASSERT_FALSE(result.errors.empty());
        // The first newline being the last character means the message is exactly one line, and a
        // complete one.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
        EXPECT_NE(result.errors.find("not running"), std::string::npos) << result.errors;
    }
}

TEST_F(NivoractlBus, BadArgumentsAreRefused)
{
    for (std::vector<std::string> command : {std::vector<std::string>{"notify", "observe"},
                                             {"notify", "observe", "a", "--count", "0"},
                                             {"notify", "observe", "a", "--timeout", "-1"},
                                             {"notify", "observe", "a", "--count"},
                                             {"notify", "post"}, {"notify", "shout", "a"}, {"bus", "restart"}}) {
        EXPECT_EQ(run(command).exitCode, 2) << command.back();
    }
}

TEST_F(NivoractlBus, ApplicationsPostAndObserveThroughTheTool)
{
    ASSERT_TRUE(nv::notify::startBus().ok());
    auto& center = nv::notify::DarwinNotifyCenter::shared();
    std::vector<std::string> heard;
    // The address of heard serves as the observer's identity; removeEveryObserver takes the same
    // address below, before heard goes out of scope.
    ASSERT_TRUE(center.addObserver(&heard, "com.dexmoor.cleanfeed.wallpapervideo.prefschanged",
                                   [&](const std::string& name) { heard.push_back(name); }).ok());
    EXPECT_EQ(run({"notify", "post", "com.dexmoor.cleanfeed.wallpapervideo.prefschanged"}).exitCode, 0);
    // One turn of the run loop may end without the notification, so it is turned again until the
    // callback has filled heard.
    while (heard.empty())
        NSRunLoop::mainRunLoop().runOnceWaitingAtMost(std::chrono::seconds(5));
    EXPECT_EQ(heard, std::vector<std::string>{"com.dexmoor.cleanfeed.wallpapervideo.prefschanged"});
    center.removeEveryObserver(&heard);

    // An observer process: "a" is posted until it has seen two, "b" never.
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child. The copy that dup2 makes on descriptor
    // 1 does not inherit the flag, so it alone survives as the child's output.
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args = {NIVORACTL_PATH, "--root", device.root().string(), "notify", "observe",
                                     "b", "a", "--count", "2", "--timeout", "20"};
    // posix_spawn takes a null-terminated array of mutable pointers. These point into the strings
    // of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(::posix_spawn(&pid, NIVORACTL_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    // The observer may not be listening yet when the first posts go out, so posting goes on until
    // it ends.
    for (;;) {
        ASSERT_TRUE(center.post("a").ok());
        pollfd p{out[0], POLLIN, 0};
        // The wait of up to 20 ms for output also sets the pace of the posts.
        if (::poll(&p, 1, 20) > 0) {
            char buffer[64];
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            // A read of 0 is the end of the pipe. It can come because this process has closed its
            // own write end, leaving the child's as the last one.
            if (n <= 0)
                break; // the observer ended
            output.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Exactly two lines are expected however many posts were made, since --count 2 ends the
    // observer.
    EXPECT_EQ(output, "a\na\n");

    // Running out of time gives 1, apart from the 2 that bad arguments and a missing bus give.
    auto timedOut = run({"notify", "observe", "never_posted", "--timeout", "0.2"});
    EXPECT_EQ(timedOut.exitCode, 1);
    EXPECT_TRUE(timedOut.output.empty());
}

} // namespace
