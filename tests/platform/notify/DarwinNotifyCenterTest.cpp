/*
 * Exercises system-wide notifications end to end, with names posted either by this process through
 * the shared center or by a separate peer program. Fixture tests run against a fresh device folder
 * with its own bus; callbacks append to a vector, and the test waits through VirtualTime until
 * enough entries have arrived. The center is one object for the whole process, so observers must
 * be removed and the connection dropped before the next test starts its own bus. The last test has
 * a device folder but no bus and checks how that failure is reported.
 */
#include "platform/system/DeviceFileSystem.h"
#include "DeviceBusFixture.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "tests/support/VirtualTime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

using namespace std::chrono_literals;
using nv::notify::DarwinNotifyCenter;

namespace {

// Runs the peer program to completion; its exit status.
int runPeer(std::vector<std::string> args)
{
    // The peer takes its device root from its first argument, so passing ours makes it join this
    // test's bus. {"post", "n"} becomes program, root, "post", "n": four entries, the fewest the
    // peer accepts.
    args.insert(args.begin(), {NOTIFY_PEER_PATH, nv::devicefs::root().string()});
    std::vector<char*> argv;
    // The pointers are taken only after the insert above, which may move the strings; args must
    // stay unchanged until the spawn has returned.
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null entry.
    argv.push_back(nullptr);
    pid_t pid;
    if (::posix_spawn(&pid, NOTIFY_PEER_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A peer ended by a signal gives -1, as a failed spawn does, so neither can pass for the exit
    // status 0 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SystemWideNotifications : public nv::test::DeviceBusFixture {
protected:
    void TearDown() override
    {
        // The callbacks capture this fixture while the shared center outlives it, so they are
        // removed before the fixture goes, and before the base class disconnects.
        for (const auto* observer : {&first, &second})
            center.removeEveryObserver(observer);
        DeviceBusFixture::TearDown();
    }

    // Observes `name` as `observer`, recording "<label>:<name>".
    void observe(const int* observer, const std::string& name, const std::string& label)
    {
        // The label is captured by copy because the parameter is gone by the time a name is
        // delivered. A delivery on another thread changes the recorded text, so it fails the
        // tests' plain comparison of heard.
        auto added = center.addObserver(observer, name, [this, label](const std::string& delivered) {
            heard.push_back(label + ":" + delivered + (nv::isMainThread() ? "" : " (not on the main thread)"));
        });
        ASSERT_TRUE(added.ok()) << added.error().message;
    }

    // Returns as soon as count entries are there, without waiting for surplus ones; tests
    // therefore compare the whole vector afterwards.
    bool waitForHeard(std::size_t count) { return time.waitFor([&] { return heard.size() >= count; }, 5000ms); }

    nv::test::VirtualTime time;
    DarwinNotifyCenter& center = DarwinNotifyCenter::shared();
    // Observers are told apart by address, so these two only need to be distinct objects that live
    // as long as the fixture; their values are not used.
    const int first = 1;
    const int second = 2;
    std::vector<std::string> heard;
};

TEST_F(SystemWideNotifications, ANamePostedByAnotherProcessReachesTheObserverOnTheMainRunLoop)
{
    observe(&first, "noti_refreshLockScreen", "first");
    ASSERT_EQ(runPeer({"post", "noti_refreshLockScreen"}), 0);
    ASSERT_TRUE(waitForHeard(1));
    EXPECT_EQ(heard, std::vector<std::string>{"first:noti_refreshLockScreen"});
}

TEST_F(SystemWideNotifications, ThePosterHearsItsOwnPostAndOnlyObservedNamesArrive)
{
    observe(&first, "noti_beginCalling", "first");
    // The unobserved name goes first on purpose: once the second has been heard, the first would
    // have arrived too, so its absence is shown without waiting for a timeout.
    ASSERT_TRUE(center.post("noti_endCalling").ok());
    ASSERT_TRUE(center.post("noti_beginCalling").ok()); // after the other on one connection
    ASSERT_TRUE(waitForHeard(1));
    EXPECT_EQ(heard, std::vector<std::string>{"first:noti_beginCalling"});
}

TEST_F(SystemWideNotifications, NamesThatLookLikeMatchRulesAreMatchedExactly)
{
    // Put unescaped into a quoted match rule, the quote in this name would end the value and the
    // rest would read as a condition on y. The peer posts the tricky name, y and x; only the first
    // and last may be heard, in that order.
    const std::string tricky = "x',arg0='y\\,";
    observe(&first, "x", "plain");
    observe(&second, tricky, "tricky");
    ASSERT_EQ(runPeer({"post", tricky, "y", "x"}), 0);
    ASSERT_TRUE(waitForHeard(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"tricky:" + tricky, "plain:x"}));
}

TEST_F(SystemWideNotifications, EachObserverOfANameIsCalledUntilItIsRemoved)
{
    observe(&first, "noti_batteryStateChanged", "first");
    observe(&second, "noti_batteryStateChanged", "second");
    // Observer and name together identify a registration. The first post therefore gives two
    // entries, not three, and the post after first is removed adds one more, for a total of three.
    observe(&second, "noti_batteryStateChanged", "second again"); // replaces, does not add
    ASSERT_TRUE(center.post("noti_batteryStateChanged").ok());
    ASSERT_TRUE(waitForHeard(2));

    center.removeObserver(nullptr, "noti_batteryStateChanged"); // names no observer: removes nothing
    center.removeObserver(&first, "noti_batteryStateChanged");
    ASSERT_TRUE(center.post("noti_batteryStateChanged").ok());
    ASSERT_TRUE(waitForHeard(3));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:noti_batteryStateChanged",
                                               "second again:noti_batteryStateChanged",
                                               "second again:noti_batteryStateChanged"}));
}

TEST_F(SystemWideNotifications, TheCInterfaceCallsThePlainFunctionWithTheObserver)
{
    struct Seen {
        std::vector<std::string> names;
    } seen;
    // The callback is a plain function and can capture nothing, so the observer pointer is its
    // only way to reach seen.
    CFNotificationCenterAddObserver(
        CFNotificationCenterGetDarwinNotifyCenter(), &seen,
        [](CFNotificationCenterRef, void* observer, const std::string& name, const void* object, const void* info) {
            // A non-null object or info would alter the recorded name and fail the comparison
            // below.
            static_cast<Seen*>(observer)->names.push_back(name + (object || info ? " with extras" : ""));
        },
        "com.dexmoor.cleanfeed.wallpapervideo.prefschanged", nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
    ASSERT_EQ(runPeer({"post", "com.dexmoor.cleanfeed.wallpapervideo.prefschanged"}), 0);
    ASSERT_TRUE(time.waitFor([&] { return !seen.names.empty(); }, 5000ms));
    EXPECT_EQ(seen.names, std::vector<std::string>{"com.dexmoor.cleanfeed.wallpapervideo.prefschanged"});
    // seen is a local, so the center must forget its address before the test returns.
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), &seen);
}

TEST_F(SystemWideNotifications, ABusThatGoesAwayDisconnectsWithOneLogLine)
{
    observe(&first, "n", "first");
    // The test stops the bus itself; TearDown stops it again and ignores that result.
    ASSERT_TRUE(nv::notify::stopBus().ok());
    ASSERT_TRUE(time.waitFor([&] { return !center.connected(); }, 5000ms));
    EXPECT_NE(nv::test::systemLogText().find("notify: lost the notification bus"), std::string::npos);
}

TEST(SystemWideNotificationsWithoutABus, PostingFailsAtOnceWithOneClearLogLine)
{
    nv::test::DeviceFolder device;
    auto& center = DarwinNotifyCenter::shared();
    // Drops a connection an earlier test may have left, so that the posts below have to look for
    // the bus in this folder.
    center.disconnect();
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto posted = center.post("noti_refreshLockScreen");
        ASSERT_FALSE(posted.ok());
        EXPECT_NE(posted.error().message.find("is not running"), std::string::npos) << posted.error().message;
        EXPECT_EQ(posted.error().kind, nv::ErrorKind::NotFound) << posted.error().message;
    }
    const int marker = 0;
    EXPECT_FALSE(center.addObserver(&marker, "n", [](const std::string&) {}).ok());
    center.removeEveryObserver(&marker);

    const std::string log = nv::test::systemLogText();
    const std::string line = "notify: the notification bus at " + nv::devicefs::resolve(nv::notify::kBusSocketPath).string();
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // Three posts and one addObserver have failed by now. Finding the same position from the front
    // and from the back means the line occurs exactly once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged more than once:\n" << log;
}

} // namespace
