// What the shell does for each of the device's events, in the order the phone does
// it. The device has already moved the applications (resigned, backgrounded) when
// the shell hears of a change.

#include "hosts/common/TUProxyCall.h"
#include "hosts/springboard/Banners.h"
#include "hosts/springboard/ControlCenter.h"
#include "hosts/springboard/LockScreen.h"
#include "hosts/springboard/ScreenState.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/Wallpaper.h"
#include "platform/device/Battery.h"
#include "platform/device/control/DeviceEvents.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace nv::shell {
namespace {

namespace event = nv::device::control::event;
using nv::device::control::EventArguments;

// Dereferences the stored object, so buildScreens must have made it first.
SBScreenTimeTrackingController& screenTime()
{
    return static_cast<SBScreenTimeTrackingController&>(*shell().screenTime);
}

SBControlCenterController& controlCenter()
{
    return static_cast<SBControlCenterController&>(*shell().controlCenter);
}

// Locking a locked device only turns the display off: the lock screen is already up, so its
// appearance calls are not sent again.
Result<void> lock(const EventArguments&)
{
    Shell& s = shell();
    const bool wasLocked = s.locked;
    s.screenOn = false;
    if (wasLocked) {
        screenTime().setScreenOn(false, [] {});
        return {};
    }
    // The flag is cleared along with the dismissal, so a later close event finds no change and
    // does not dismiss twice.
    if (s.controlCenterOpen) {
        s.controlCenterOpen = false;
        controlCenter().dismiss();
    }
    // Set before the display call because the continuation asks about the home screen and must
    // find the device locked.
    s.locked = true;
    screenTime().setScreenOn(false, [] {
        showLockScreen();
        askShowingHomescreen();
    });
    return {};
}

// Leaves the locked flag alone: waking lights the display and does not unlock.
Result<void> wake(const EventArguments&)
{
    shell().screenOn = true;
    screenTime().setScreenOn(true, [] { layOutLockScreen(); });
    return {};
}

// The disappearance calls go out while the flag still says locked; it flips before the home screen
// question, so the answer reflects the unlocked state. A repeated unlock does nothing.
Result<void> unlock(const EventArguments&)
{
    Shell& s = shell();
    if (!s.locked)
        return {};
    hideLockScreen();
    s.locked = false;
    askShowingHomescreen();
    return {};
}

Result<void> home(const EventArguments&)
{
    shell().applicationInFront = false;
    askShowingHomescreen();
    return {};
}

Result<void> applicationOpened(const EventArguments&)
{
    shell().applicationInFront = true;
    askShowingHomescreen();
    return {};
}

// Anything but "open" as the first argument, or no argument at all, means closed. A repeat of the
// current state returns early, so present and dismiss run once per change.
Result<void> controlCenterMoved(const EventArguments& arguments)
{
    Shell& s = shell();
    const bool open = !arguments.empty() && arguments[0] == "open";
    if (open == s.controlCenterOpen)
        return {};
    s.controlCenterOpen = open;
    if (open)
        controlCenter().present();
    else
        controlCenter().dismiss();
    askShowingHomescreen();
    return {};
}

// Takes either begin with a number and a direction, or end alone. In the first form only
// "incoming" marks the call as incoming; another word there counts as outgoing. A malformed event
// returns an error before any state changes.
Result<void> call(const EventArguments& arguments)
{
    Shell& s = shell();
    if (arguments.size() == 3 && arguments[0] == "begin") {
        objc::send(s.telephony, sel::setActiveCall, id(objc::make<TUProxyCall>(arguments[1], arguments[2] == "incoming")));
        s.callActive = true;
    } else if (arguments.size() == 1 && arguments[0] == "end") {
        // An empty id is the nil that tells the telephony manager the call is over.
        objc::send(s.telephony, sel::setActiveCall, id());
        s.callActive = false;
    } else {
        return Error{"call: expected begin NUMBER incoming|outgoing, or end"};
    }
    askShowingHomescreen();
    return {};
}

// The event carries no level that is used here; the status is read afresh each time.
Result<void> battery(const EventArguments&)
{
    objc::send(shell().interface, sel::updateBatteryState, nv::device::batteryInformation(nv::device::readBatteryStatus()));
    return {};
}

Result<void> banner(const EventArguments& arguments)
{
    if (arguments.size() != 3)
        return Error{"banner: expected the bundle identifier, the display name and the text"};
    // The arguments are the bundle identifier, the display name and the text, in that order; the
    // last two form the content.
    auto request = objc::make<NCNotificationRequest>(arguments[0], objc::make<NCNotificationContent>(arguments[1], arguments[2]));
    static_cast<SBNotificationBannerDestination&>(*shell().bannerDestination).post(request);
    return {};
}

// With no path, or an empty one, the image stays null and is passed on as such. A file that does
// not decode returns an error before the current wallpaper is touched.
Result<void> wallpaper(const EventArguments& arguments)
{
    sel::WallpaperImage image;
    if (!arguments.empty() && !arguments[0].empty()) {
        std::ifstream in(arguments[0], std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        image = UIImage::imageWithData(bytes);
        if (!image)
            return Error{"wallpaper: " + arguments[0] + " is not a PNG or JPEG picture"};
    }
    setWallpaper(shell().wallpaperManager, image);
    return {};
}

} // namespace

// The handlers use objects that buildScreens makes, so no event should be delivered before it has
// run.
void installShellEvents()
{
    using nv::device::control::onDeviceEvent;
    onDeviceEvent(event::kLock, lock);
    onDeviceEvent(event::kWake, wake);
    onDeviceEvent(event::kUnlock, unlock);
    onDeviceEvent(event::kHome, home);
    onDeviceEvent(event::kApplicationOpened, applicationOpened);
    onDeviceEvent(event::kControlCenter, controlCenterMoved);
    onDeviceEvent(event::kCall, call);
    onDeviceEvent(event::kBattery, battery);
    onDeviceEvent(event::kBanner, banner);
    onDeviceEvent(event::kWallpaper, wallpaper);
}

} // namespace nv::shell
