/*
 * Runs the shell's classes and the extras inside the test process and gives the tests a small set
 * of controls over them. One process-wide state holds the device folder, the notification bus and
 * the virtual clock; it is built on first use and lasts until the process exits. The launch puts
 * the recorder in place, then the extras, then starts the application, and that order must stay.
 * Afterwards tests change switches or deliver device events, and let the clock run so that the
 * shell can react.
 */
#include "tests/extras/ExtrasShellFixture.h"

#include "extras/ExtrasHooks.h"
#include "hosts/springboard/HomeScreenViews.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "model/MMLocalSettingManager.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"
#include "platform/objc/Message.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIViewController.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/FindView.h"

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

constexpr const char* kMarker = "org.nivora.test.extras.marker";

// The constructor body runs after the members are made, so the folder exists when the bus starts.
// Destruction goes the other way: the body below stops the bus first, and the folder goes last.
struct Process {
    Process()
    {
        auto started = nv::notify::startBus();
        if (!started.ok())
            ADD_FAILURE() << started.error().message;
    }
    // The centre is disconnected while the bus is still running, and the bus is stopped after
    // that.
    ~Process()
    {
        nv::notify::DarwinNotifyCenter::shared().disconnect();
        (void)nv::notify::stopBus();
    }

    DeviceFolder folder; // made first: the bus lives in it
    VirtualTime time;
    // Counts the marker notifications heard so far; setBattery waits for it to grow.
    int markers = 0;
};

Process& process()
{
    static Process state;
    return state;
}

std::string yesNo(bool value)
{
    return value ? "YES" : "NO";
}

void launch()
{
    Process& p = process();
    nv::shell::registerShellClasses();
    // Under the extras: what they pass on to the shell's banner methods.
    CallRecorder& r = CallRecorder::shared();
    // The recorded line holds the modal flag and the header of the request's content, in the form
    // "modal=NO header=...". The controller and the completion block are left out, since they have
    // no stable text.
    r.record("SBNotificationBannerDestination", sel::_presentNotificationViewController_modal_forRequest_completion,
             std::function<std::string(const std::shared_ptr<UIViewController>&, const bool&, const id&,
                                       const std::function<void()>&)>(
                 [](const auto&, const bool& modal, const id& request, const auto&) {
                     return "modal=" + yesNo(modal) + " header=" + objc::send(objc::send(request, sel::content), sel::header);
                 }));
    // A recorded dismissal reads like YES "reason" NO: animated, the quoted reason, then the force
    // flag.
    r.record("SBNotificationBannerDestination", sel::_dismissPresentedBannerAnimated_reason_forceIfSticky,
             std::function<std::string(const bool&, const std::string&, const bool&)>(
                 [](const bool& animated, const std::string& reason, const bool& force) {
                     return yesNo(animated) + " \"" + reason + "\" " + yesNo(force);
                 }));
    // This must follow the two recordings, so that the extras hook on top of them and the recorder
    // sees what they pass down.
    nivora::extras::startExtras();
    (void)nv::notify::DarwinNotifyCenter::shared().addObserver(&p, kMarker, [&p](const std::string&) { ++p.markers; });

    // The switch has to be stored before applicationDidFinishLaunching is sent, because the shell
    // reads it once at launch.
    ExtrasShell::setSwitch(MMSettingKey::doubleTapLock, true);
    auto application = objc::makeAs<UIApplication>(objc_getClass("SpringBoard"));
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    ExtrasShell::settle();
    // Discards what the launch itself recorded.
    r.take();
}

} // namespace

void ExtrasShell::SetUpTestSuite()
{
    // A function-local static is initialised once, so the launch is not repeated when another
    // suite uses this fixture or the tests are run again in the same process.
    static const bool launched = (launch(), true);
    (void)launched;
}

void ExtrasShell::SetUp()
{
    process().folder.select();
    // The double-tap switch is left out on purpose of this reset: it is set at launch, so a test
    // that changes it has to put it back itself.
    for (auto key : {MMSettingKey::removeDockBackground, MMSettingKey::removeHomePageControl, MMSettingKey::hideAppName,
                     MMSettingKey::closeShortcutsBanner, MMSettingKey::magSafeEnable, MMSettingKey::magSafeWirelessEnable})
        setSwitch(key, false);
    recorder().take();
}

void ExtrasShell::settle(double seconds)
{
    process().time.runFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

VirtualTime& ExtrasShell::time()
{
    return process().time;
}

CallRecorder& ExtrasShell::recorder()
{
    return CallRecorder::shared();
}

void ExtrasShell::setSwitch(std::string_view key, bool on)
{
    MMLocalSettingManager::shared().saveValue(std::string(on ? "1" : "0"), std::string(key));
}

// The status is stored before the event is delivered, so that whoever handles the event can read
// the new values.
void ExtrasShell::setBattery(const nv::device::BatteryStatus& status)
{
    Process& p = process();
    ASSERT_TRUE(nv::device::writeBatteryStatus(status).ok());
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(nv::device::control::event::kBattery, {}).ok());
    // The bus keeps the order of one sender's posts: once the marker is heard, so is
    // the update's notification; its method runs on the run loop's next turn.
    const int before = p.markers;
    // The count is read before the post, so the marker cannot be missed even if it is heard at
    // once.
    ASSERT_TRUE(nv::notify::DarwinNotifyCenter::shared().post(kMarker).ok());
    ASSERT_TRUE(p.time.waitFor([&] { return p.markers > before; }, 5000ms));
    settle(0.001);
}

void ExtrasShell::plugIn(int level, const nv::device::PowerAdapter& adapter)
{
    setBattery({UIDeviceBatteryStateCharging, level, adapter});
}

// An unplugged status carries no adapter.
void ExtrasShell::unplug(int level)
{
    setBattery({UIDeviceBatteryStateUnplugged, level, std::nullopt});
}

void ExtrasShell::unlock()
{
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(nv::device::control::event::kUnlock, {}).ok());
    settle();
}

bool ExtrasShell::locked()
{
    return nv::shell::shell().locked;
}

std::shared_ptr<SBIconListView> ExtrasShell::firstIconPage()
{
    return findView<SBIconListView>(nv::shell::shell().homeScreen->view());
}

CGPoint ExtrasShell::emptyHomePoint()
{
    auto page = firstIconPage();
    // The point is half the page's width across and 60 points below the bottom edge of the last
    // icon. With a width of 390 and an edge at 400, that is (195, 460) in the page's own
    // coordinates before the conversion. The page must hold at least one icon, and its last icon
    // must be in the lowest row.
    const CGRect lastIcon = page->iconViews().back()->frame();
    return page->convertPointToView(CGPointMake(page->bounds().size.width / 2, CGRectGetMaxY(lastIcon) + 60), nullptr);
}

} // namespace nv::test
