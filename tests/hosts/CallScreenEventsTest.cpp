// The call screen's calls for each call event of the device, in order, as an
// extension hooked into its methods sees them, and the ringtone picker.

#include "tests/hosts/recording/CallRecorder.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include "hosts/incall/CallScreen.h"
#include "hosts/incall/PHAudioCallViewController.h"
#include "hosts/incall/TKTonePickerViewController.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nv::test {
namespace {

namespace event = nv::device::control::event;
using nv::device::control::deliverDeviceEvent;

// The call screen application is launched once for the whole suite, and the tests share it
// together with the recorder, the clock and the folder. A call left in progress or recordings left
// untaken would carry over into the next test.
class CallScreenHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<DeviceFolder>();
        s_time = std::make_unique<VirtualTime>();
        // The classes are registered before the recorder names them and before objc_getClass looks
        // one up.
        nv::incall::registerCallScreenClasses();
        CallRecorder& r = recorder();
        r.record("PHAudioCallViewController", sel::viewDidLoad);
        r.record("PHAudioCallViewController", sel::viewDidLayoutSubviews);
        // The formatter writes only the state and drops the animated flag, so an expected line
        // reads "setCurrentState:animated: 4" whichever way the change was animated.
        r.record("PHAudioCallViewController", sel::setCurrentState_animated,
               std::function<std::string(const unsigned short&, const bool&)>(
                   [](const unsigned short& state, const bool&) { return std::to_string(state); }));
        r.record("PHAudioCallViewController", sel::backgroundImageView);
        r.record("PHAudioCallViewController", sel::backgroundEffectView);
        r.record("TUProxyCall", sel::handle);
        r.record("TKTonePickerViewController", sel::setShowsNone,
               std::function<std::string(const bool&)>([](const bool& shows) { return shows ? "YES" : "NO"; }));
        auto application = objc::makeAs<UIApplication>(objc_getClass("InCallService"));
        UIApplication::setSharedApplication(application);
        objc::send(application, sel::applicationDidFinishLaunching, id(application));
        s_time->runFor(std::chrono::milliseconds(10));
        // Discards what the launch recorded, so that the first test sees only the calls its own
        // events cause.
        r.take();
    }
    static void TearDownTestSuite()
    {
        // Torn down in the reverse of the order of creation: the clock goes while the folder that
        // holds the log is still there.
        s_time.reset();
        s_folder.reset();
    }

    static CallRecorder& recorder()
    {
        // Built on first use and kept until the process ends, so it outlives the clock and the
        // folder.
        static CallRecorder r;
        return r;
    }
    // Gives work that an event has scheduled 10 ms of virtual time to run before the recorder is
    // read.
    static void settle() { s_time->runFor(std::chrono::milliseconds(10)); }

    static inline std::unique_ptr<DeviceFolder> s_folder; // the process's system log goes there
    static inline std::unique_ptr<VirtualTime> s_time;
};

// The calls expected when a call starts, the same for both directions except for the state: 1 for
// incoming, 2 for outgoing.
std::vector<std::string> callBegins(unsigned short state)
{
    return {"PHAudioCallViewController viewDidLoad",
            "PHAudioCallViewController backgroundImageView",
            "PHAudioCallViewController backgroundEffectView",
            "TUProxyCall handle",
            "PHAudioCallViewController setCurrentState:animated: " + std::to_string(state),
            "PHAudioCallViewController viewDidLayoutSubviews"};
}

TEST_F(CallScreenHost, EveryCallEventCausesItsCallsInOrder)
{
    struct Row {
        const char* event;
        nv::device::control::EventArguments arguments;
        std::vector<std::string> calls;
    };
    // The rows form one story and depend on their order: connect and hold act on the call that the
    // first row began, and "end" closes it before the outgoing one starts. The first call passes
    // through states 1, 4, 5 and 7, the second through 2, 3 and 6, so both ways of ending are
    // covered.
    const Row rows[] = {
        {"incoming", {"incoming", "+86 (138) 0013-8000"}, callBegins(1)},
        {"connect", {"connect"}, {"PHAudioCallViewController setCurrentState:animated: 4"}},
        {"hold", {"hold"}, {"PHAudioCallViewController setCurrentState:animated: 5"}},
        {"end by the other side", {"end"}, {"PHAudioCallViewController setCurrentState:animated: 7"}},
        {"outgoing", {"outgoing", "10086"}, callBegins(2)},
        {"the other side rings", {"alerting"}, {"PHAudioCallViewController setCurrentState:animated: 3"}},
        {"hang up", {"hangup"}, {"PHAudioCallViewController setCurrentState:animated: 6"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        ASSERT_TRUE(deliverDeviceEvent(event::kCall, row.arguments));
        settle();
        // The whole list is compared, so an extra, missing or reordered call fails the row. Taking
        // it also empties the recorder for the next row.
        EXPECT_EQ(recorder().take(), row.calls);
    }
}

TEST_F(CallScreenHost, EachCallHasANewControllerShowingTheNumberThatGoesWhenTheCallEnds)
{
    ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"incoming", "+86 (138) 0013-8000"}));
    settle();
    auto first = nv::incall::currentCallController();
    ASSERT_TRUE(first);
    // Fetched while the call is in progress, because after the hangup no current controller is
    // left through which to reach the window.
    auto window = first->view()->window();
    ASSERT_TRUE(window && !window->isHidden());
    EXPECT_GT(window->windowLevel(), UIWindowLevelStatusBar) << "the call screen covers the lock screen";
    bool numberShown = false;
    // A std::function because the lambda calls itself, which an auto variable could not do in its
    // own initialiser. It walks the view tree and looks for a label whose text equals the
    // delivered number exactly, punctuation included.
    std::function<void(const UIView&)> look = [&](const UIView& view) {
        if (auto* label = dynamic_cast<const UILabel*>(&view); label && label->text() == "+86 (138) 0013-8000")
            numberShown = true;
        for (const auto& subview : view.subviews())
            look(*subview);
    };
    look(*first->view());
    EXPECT_TRUE(numberShown);
    ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"hangup"}));
    // Checked without settling first: the controller must be gone and the window hidden by the
    // time delivery returns.
    EXPECT_FALSE(nv::incall::currentCallController());
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(deliverDeviceEvent(event::kCall, {"connect"})) << "no call is in progress";

    ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"outgoing", "10086"}));
    EXPECT_NE(nv::incall::currentCallController(), first);
    // Ends the second call so that none is in progress for the next test; the take below then
    // drops the recordings of both calls, which this test does not compare.
    ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"end"}));
    recorder().take();
}

TEST_F(CallScreenHost, TheRingtonePickerListsNoneExactlyWhenToldTo)
{
    ASSERT_TRUE(deliverDeviceEvent(event::kRingtonePicker, {}));
    settle();
    EXPECT_EQ(recorder().take(), std::vector<std::string>{"TKTonePickerViewController setShowsNone: NO"});
    auto picker = nv::incall::tonePicker();
    ASSERT_TRUE(picker);
    ASSERT_FALSE(picker->rowTitles().empty());
    EXPECT_NE(picker->rowTitles().front(), "无");
    // Sent straight to the open picker, and the titles must change without settling. "无" means
    // "none"; it becomes the first row and is included in the nine counted below.
    objc::send(picker, sel::setShowsNone, true);
    EXPECT_EQ(picker->rowTitles().front(), "无");
    EXPECT_EQ(picker->rowTitles().size(), 9u);
}

} // namespace
} // namespace nv::test
