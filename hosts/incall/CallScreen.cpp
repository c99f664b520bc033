/*
 * Runs the call screen from device events. Launching makes two windows and then registers the
 * handlers, which share one process-wide state. An incoming or outgoing event builds a controller
 * for the call, later events change its state through a message send, and hanging up or ending
 * drops it. The tone picker has its own window and outlives its openings.
 */
#include "hosts/incall/CallScreen.h"

#include "hosts/common/TUProxyCall.h"
#include "hosts/incall/PHAudioCallViewController.h"
#include "hosts/incall/TKTonePickerViewController.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <map>
#include <string>

namespace nv::incall {
namespace {

namespace event = nv::device::control::event;
using nv::device::control::EventArguments;

// Above the shell's lock screen and control center, under its banners.
constexpr UIWindowLevel kCallLevel = UIWindowLevelStatusBar + 150;

// The windows are set at launch. The controller and call are set together and cleared together, so
// a null controller means no call; the picker stays once made.
struct CallScreen {
    std::shared_ptr<UIWindow> callWindow;
    std::shared_ptr<UIWindow> pickerWindow;
    std::shared_ptr<PHAudioCallViewController> controller;
    std::shared_ptr<TUProxyCall> call;
    std::shared_ptr<TKTonePickerViewController> picker;
};

CallScreen& screen()
{
    // Never destroyed: its windows live as long as the process, and the platform's
    // registries of windows are gone by the time static objects are destroyed.
    static CallScreen& state = *new CallScreen;
    return state;
}

// Sent as a message rather than set directly, so a hook on the selector sees every state,
// including the last one.
void setState(unsigned short state)
{
    objc::send(screen().controller, sel::setCurrentState_animated, state, true);
}

// Replaces whatever call is there, even one that has not ended. The view is loaded before
// showCall(), which needs the name label, and the state is sent last, when the number is filled in
// and the window is up.
Result<void> beginCall(bool incoming, const std::string& number)
{
    CallScreen& s = screen();
    s.call = objc::make<TUProxyCall>(number, incoming);
    s.controller = objc::make<PHAudioCallViewController>();
    auto view = s.controller->view(); // loads it: the call's interface is built
    view->setFrame(UIScreen::mainScreen()->bounds());
    s.controller->showCall(s.call);
    for (const auto& old : s.callWindow->subviews())
        old->removeFromSuperview();
    s.callWindow->addSubview(view);
    s.callWindow->makeKeyAndVisible();
    setState(incoming ? PHCallStateIncoming : PHCallStateDialing);
    return {};
}

// The state goes out first, while the controller still exists to receive it. The window is only
// hidden, ready for the next call.
void endCall(unsigned short state)
{
    CallScreen& s = screen();
    setState(state);
    // The call's controller goes with its call.
    if (s.controller)
        s.controller->view()->removeFromSuperview();
    s.callWindow->setHidden(true);
    s.controller.reset();
    s.call.reset();
}

// Takes the word for what happened, then the number for the two words that start a call. Later
// arguments to the other words are ignored.
Result<void> call(const EventArguments& arguments)
{
    CallScreen& s = screen();
    if (arguments.empty())
        return Error{"call: expected what happened"};
    const std::string& what = arguments[0];
    if (what == "incoming" || what == "outgoing") {
        if (arguments.size() != 2)
            return Error{"call " + what + ": expected the number"};
        return beginCall(what == "incoming", arguments[1]);
    }
    // Tested before the word is looked up, so an unknown word without a call is answered with this
    // error and not with the list of words.
    if (!s.controller)
        return Error{"call " + what + ": no call is in progress"};
    static const std::map<std::string, unsigned short> kStates = {
        {"alerting", PHCallStateAlerting}, {"connect", PHCallStateConnected}, {"hold", PHCallStateHeld}};
    if (auto found = kStates.find(what); found != kStates.end()) {
        setState(found->second);
        return {};
    }
    // The two words differ only in the state sent before the call is dropped: 6 for "hangup", 7
    // for "end".
    if (what == "hangup" || what == "end") {
        endCall(what == "hangup" ? PHCallStateHungUp : PHCallStateEnded);
        return {};
    }
    return Error{"call " + what + ": expected incoming, outgoing, alerting, connect, hold, end or hangup"};
}

Result<void> showTonePicker(const EventArguments&)
{
    CallScreen& s = screen();
    // Made on the first opening and reused afterwards.
    if (!s.picker) {
        s.picker = objc::make<TKTonePickerViewController>();
        s.picker->view()->setFrame(UIScreen::mainScreen()->bounds());
        s.pickerWindow->addSubview(s.picker->view());
    }
    // The phone's own setting: tones only.
    objc::send(s.picker, sel::setShowsNone, false);
    s.pickerWindow->makeKeyAndVisible();
    return {};
}

} // namespace

// Registers the classes and ties the application's launch message to launchCallScreen().
void registerCallScreenClasses()
{
    TUHandle::objcClass();
    TUProxyCall::objcClass();
    PHAudioCallViewController::objcClass();
    TKTonePickerViewController::objcClass();
    objc::Class* application = objc::registerClass("InCallService", UIApplication::objcClass());
    application->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) { launchCallScreen(); });
}

// The windows come before the handlers, since the handlers use them without a check.
void launchCallScreen()
{
    CallScreen& s = screen();
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    s.callWindow = UIView::create<UIWindow>(bounds);
    s.callWindow->setWindowLevel(kCallLevel);
    s.callWindow->setBackgroundColor(UIColor::blackColor());
    s.pickerWindow = UIView::create<UIWindow>(bounds);
    s.pickerWindow->setBackgroundColor(UIColor::whiteColor());
    using nv::device::control::onDeviceEvent;
    onDeviceEvent(event::kCall, call);
    onDeviceEvent(event::kRingtonePicker, showTonePicker);
}

std::shared_ptr<PHAudioCallViewController> currentCallController()
{
    return screen().controller;
}

// Null until the picker is first opened.
std::shared_ptr<TKTonePickerViewController> tonePicker()
{
    return screen().picker;
}

} // namespace nv::incall
