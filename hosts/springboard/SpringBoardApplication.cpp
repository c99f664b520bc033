// The application object: its launch, the question every change of what is in front
// asks, and the lock button pressed from code.

#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/device/control/DeviceRequests.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/objc/Runtime.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIApplication.h"

namespace nv::shell {

Shell& shell()
{
    // Never destroyed: its views live as long as the process, and the platform's
    // registries of windows are gone by the time static objects are destroyed.
    static Shell& state = *new Shell;
    return state;
}

bool homeScreenInFront()
{
    const Shell& s = shell();
    return !s.locked && !s.applicationInFront && !s.callActive;
}

void askShowingHomescreen()
{
    objc::send(shell().application, sel::isShowingHomescreen);
}

void registerApplicationClass()
{
    objc::Class* cls = objc::registerClass("SpringBoard", UIApplication::objcClass());
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object* self, SEL, id) {
        shell().application = self->shared_from_this();
        installShellEvents();
        // The screens are laid out once this method has returned, so whatever runs
        // after it (an extension's launch hook) is in place before the first layout.
        dispatch_async(dispatch_get_main_queue(), [] { buildScreens(); });
    });
    cls->addMethod(sel::isShowingHomescreen, [](objc::Object*, SEL) { return homeScreenInFront(); });
    cls->addMethod(sel::_simulateLockButtonPress, [](objc::Object*, SEL) {
        // The device owns what is in front: it locks and tells every process. Without
        // a device (a test process) the shell locks by itself.
        if (auto asked = nv::device::control::askDevice("Press", {"lock"}); !asked) {
            nv::syslog::write("lock button: " + asked.error().message + "; locking here");
            (void)nv::device::control::deliverDeviceEvent(nv::device::control::event::kLock, {});
        }
    });
}

} // namespace nv::shell
