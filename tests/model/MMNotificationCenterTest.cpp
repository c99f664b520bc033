/*
 * Registers observers with the notification center, posts names and checks two results: the
 * entries kept in the property list at kRegistryPath, and the methods that then run on the
 * observers. Delivery comes later than the post, so the fixture posts a second name behind the
 * tested one and waits until its marker observer has been called. Observers log their calls as
 * strings, so one comparison covers order, count and thread. SetUp registers the marker before a
 * test adds its own observers, which is why its entry comes first in the expected registries.
 */
#include "platform/system/DeviceFileSystem.h"
#include "model/MMNotificationCenter.h"

#include "tests/platform/notify/DeviceBusFixture.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Message.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; it is passed to posix_spawn so that the peer
// inherits the test's environment.
extern char** environ;

using namespace std::chrono_literals;

namespace {

// An object of the shell with methods the center calls.
class ShellObject : public NSObject {
    NV_OBJC_CLASS(ShellObject, NSObject)
public:
    // One closure body serves all three selectors, each with its own copy of the name to log. A
    // call on the main thread logs "endCalling", one elsewhere "endCalling off main", so expecting
    // the bare name also checks the thread. The encoding "v@:" means a void method with only the
    // implicit self and selector.
    static void registerMethods(objc::Class* cls)
    {
        for (const char* method : {"refreshLockScreen", "beginCalling", "endCalling"}) {
            std::string name = method;
            cls->addMethod(objc::sel(method), objc::imp<void()>([name](objc::Object* self, SEL) {
                static_cast<ShellObject*>(self)->calls.push_back(name + (nv::isMainThread() ? "" : " off main"));
            }), "v@:");
        }
    }
    std::vector<std::string> calls;
};

// Equality covers all three fields, so comparing vectors of entries also checks their order in the
// file.
struct Entry {
    std::string observer, aSelector, aName;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Returns the entries in file order, or none when the file can't be read or its root is not an
// array. Beyond that, the dereferences count on each element being a dictionary with all three
// strings.
std::vector<Entry> registry()
{
    std::vector<Entry> entries;
    auto content = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    if (!content || !content->array())
        return entries;
    for (const auto& value : *content->array()) {
        const auto& d = *value.dictionary();
        entries.push_back({*d.find("observer")->string(), *d.find("aSelector")->string(), *d.find("aName")->string()});
    }
    return entries;
}

class NotificationCenterRegistry : public nv::test::DeviceBusFixture {
protected:
    // Posts `name`, then a marker name that `marker` observes, and waits for the
    // marker: whatever `name` causes has arrived by then.
    void postAndSettle(const std::string& name)
    {
        center.postNotification(name);
        center.postNotification("test_marker");
        ASSERT_TRUE(time.waitFor([&] { return !marker->calls.empty(); }, 5000ms));
        // Without this, the next call would find the old marker entry and return before its own
        // names had arrived.
        marker->calls.clear();
    }

    void SetUp() override
    {
        DeviceBusFixture::SetUp();
        center.addObserver(marker, objc::sel("endCalling"), "test_marker");
    }

    nv::test::VirtualTime time;
    MMNotificationCenter& center = MMNotificationCenter::defaultCenter();
    // The fixture owns the observers: the center does not keep them alive, so a test that expects
    // calls must hold on to its object.
    std::shared_ptr<ShellObject> app = objc::make<ShellObject>();
    std::shared_ptr<ShellObject> marker = objc::make<ShellObject>();
};

TEST_F(NotificationCenterRegistry, RegisteringTwiceLeavesOneEntryWithTheLaterMethod)
{
    center.addObserver(app, objc::sel("beginCalling"), "noti_beginCalling");
    center.addObserver(app, objc::sel("refreshLockScreen"), "noti_beginCalling");
    // The second registration replaces the method for the same observer and name, so the post
    // below yields one call, not two.
    EXPECT_EQ(registry(), (std::vector<Entry>{{marker->description(), "endCalling", "test_marker"},
                                              {app->description(), "refreshLockScreen", "noti_beginCalling"}}));
    postAndSettle("noti_beginCalling");
    EXPECT_EQ(app->calls, std::vector<std::string>{"refreshLockScreen"});
}

TEST_F(NotificationCenterRegistry, APostedNameRunsTheMethodOnceOnTheMainThreadAfterTheCurrentEvent)
{
    center.addObserver(app, objc::sel("refreshLockScreen"), "noti_refreshLockScreen");
    postAndSettle("nobody_observes_this");
    EXPECT_TRUE(app->calls.empty());

    postAndSettle("noti_refreshLockScreen");
    EXPECT_EQ(app->calls, std::vector<std::string>{"refreshLockScreen"});

    // Dispatch itself only schedules the call.
    app->calls.clear();
    center.receivedNotiObserver(app, "noti_refreshLockScreen");
    EXPECT_TRUE(app->calls.empty());
    // Runs the call that receivedNotiObserver queued; up to here the log had to stay empty.
    time.runUntilIdle();
    EXPECT_EQ(app->calls, std::vector<std::string>{"refreshLockScreen"});
}

TEST_F(NotificationCenterRegistry, AfterRemovalANameNoLongerReachesTheObserver)
{
    center.addObserver(app, objc::sel("refreshLockScreen"), "noti_refreshLockScreen");
    center.removeObserver(app, "noti_refreshLockScreen");
    // The marker's entry must survive the removal, as postAndSettle depends on it.
    EXPECT_EQ(registry(), (std::vector<Entry>{{marker->description(), "endCalling", "test_marker"}}));
    postAndSettle("noti_refreshLockScreen");
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(NotificationCenterRegistry, TwoObserversOfOneNameEachGetTheirOwnMethod)
{
    auto other = objc::make<ShellObject>();
    center.addObserver(app, objc::sel("beginCalling"), "noti_batteryStateChanged");
    center.addObserver(other, objc::sel("refreshLockScreen"), "noti_batteryStateChanged");
    postAndSettle("noti_batteryStateChanged");
    EXPECT_EQ(app->calls, std::vector<std::string>{"beginCalling"});
    EXPECT_EQ(other->calls, std::vector<std::string>{"refreshLockScreen"});
}

TEST_F(NotificationCenterRegistry, AnEntryForAMethodTheObserverLacksIsSkippedQuietly)
{
    // ShellObject adds no method for this selector. The marker still has to arrive afterwards, so
    // the skipped entry must not stop later deliveries.
    center.addObserver(app, objc::sel("receivedDYSetHomeScreenWallpaper"), "com.dexmoor.cleanfeed.wallpapervideo.prefschanged");
    postAndSettle("com.dexmoor.cleanfeed.wallpapervideo.prefschanged");
    EXPECT_TRUE(app->calls.empty());
}

TEST_F(NotificationCenterRegistry, ANameFromAnotherProcessReachesTheObserver)
{
    center.addObserver(app, objc::sel("refreshLockScreen"), "com.dexmoor.cleanfeed.wallpapervideo.prefschanged");
    // Named, writable strings, because argv needs non-const pointers that stay valid through the
    // spawn. The peer is given this test's device root.
    std::string peer = NOTIFY_PEER_PATH;
    std::string root = nv::devicefs::root().string();
    std::string mode = "post";
    std::string name = "com.dexmoor.cleanfeed.wallpapervideo.prefschanged";
    char* argv[] = {peer.data(), root.data(), mode.data(), name.data(), nullptr};
    pid_t pid;
    ASSERT_EQ(::posix_spawn(&pid, peer.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Waits on the observer itself, since the name is posted by the peer and not through
    // postAndSettle.
    ASSERT_TRUE(time.waitFor([&] { return !app->calls.empty(); }, 5000ms));
    EXPECT_EQ(app->calls, std::vector<std::string>{"refreshLockScreen"});
}

TEST_F(NotificationCenterRegistry, ANameForAnObserverThatIsGoneIsDropped)
{
    center.addObserver(app, objc::sel("refreshLockScreen"), "noti_refreshLockScreen");
    // Taken before the reset and used only as a lookup key; the test does not dereference it.
    const void* address = app.get();
    std::weak_ptr<ShellObject> weak = app;
    app.reset(); // its system-wide registration stays, as removal never takes it back
    EXPECT_TRUE(weak.expired()); // the center does not keep observers alive
    EXPECT_EQ(center.liveObserver(address), nullptr);
    postAndSettle("noti_refreshLockScreen"); // delivered to nobody; the bus keeps working
}

} // namespace
