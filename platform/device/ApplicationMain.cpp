/*
 * Brings a host process up in a fixed order and then stays in the main run loop. Process-wide
 * settings (name, folder, device profile, termination handling) come first, then classes and
 * extensions, then the application object and its launch. An unknown profile or a failure to make
 * the object ends the start with status 1, while a control interface that cannot be served is only
 * logged. A signal ends the loop through a pipe the loop watches.
 */
#include "platform/device/ApplicationMain.h"

#include "platform/device/DataContainers.h"
#include "platform/device/DeviceEnvironment.h"
#include "platform/device/ExtensionLoader.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/UIApplication.h"
#include "platform/device/control/ControlServer.h"
#include "platform/device/control/ProcessClock.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/MemoryPolicy.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/system/SystemLog.h"
#include "platform/objc/Message.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

using nv::device::ApplicationDescription;

// Global because a signal handler is handed no context; the read end is watched by the run loop,
// the write end is used by the handler.
int g_terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // write is among the few calls allowed in a signal handler. A full pipe makes it fail, which
    // does no harm: bytes already waiting will wake the loop.
    [[maybe_unused]] auto written = ::write(g_terminationPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the main run loop, so the process leaves through its normal
// exit path. A handler writing to a pipe (rather than a blocked mask read through a
// signalfd) leaves the signal mask of every process this one starts untouched.
void stopMainRunLoopOnTermination()
{
    // Non-blocking so the handler can never hang, close-on-exec so started programs do not inherit
    // the pipe. If no pipe can be made, the handlers are not installed and both signals keep their
    // previous effect.
    if (::pipe2(g_terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    NSRunLoop::mainRunLoop().addFileDescriptor(
        g_terminationPipe[0], [] { return short(POLLIN); }, [](short) { NSRunLoop::mainRunLoop().stop(); });
}

void enterDeviceFolder(const ApplicationDescription& app)
{
    const char* given = std::getenv(nv::device::kDeviceRootVariable);
    // A variable that is set but empty counts as not set, and the current folder becomes the root.
    const std::filesystem::path root = given && *given ? std::filesystem::path(given) : std::filesystem::current_path();
    std::error_code ec;
    std::filesystem::current_path(root, ec);
    nv::devicefs::setRoot(root);
    if (auto container = nv::device::dataContainer(app.bundleIdentifier))
        nv::setHomeDirectory(*container);
}

// The kind of device the process runs on, as the device says; a phone when it says
// nothing.
nv::Result<void> takeDeviceProfile()
{
    const char* given = std::getenv(nv::device::kProfileVariable);
    if (!given || !*given)
        return {};
    // Only a missing name falls back to the default; a name that is not known is an error and
    // stops the launch.
    auto profile = nv::device::profileNamed(given);
    if (!profile)
        return profile.error();
    nv::device::setCurrentProfile(*profile);
    return {};
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

std::shared_ptr<UIApplication> makeApplication(const std::string& className)
{
    objc::Class* cls = objc_getClass(className);
    // Thrown rather than returned, so that it is reported by the same catch as a failure in the
    // object's own construction.
    if (!cls)
        throw std::invalid_argument("no application class " + className + " is registered");
    return objc::makeAs<UIApplication>(cls);
}

} // namespace

int UIApplicationMain(const ApplicationDescription& app)
{
    nv::memory::keepFreedMemoryForReuse();
    nv::device::control::installDeviceClock();
    ::prctl(PR_SET_NAME, app.executableName.c_str());
    // Linux cuts the name given to prctl to 15 bytes; the log is handed the whole name.
    nv::syslog::setProcessName(app.executableName);
    enterDeviceFolder(app);
    if (auto profile = takeDeviceProfile(); !profile) {
        nv::syslog::write(profile.error().message);
        return 1;
    }
    stopMainRunLoopOnTermination();

    // Must precede makeApplication, which finds the application class by name among the registered
    // ones.
    if (app.registerClasses)
        app.registerClasses();
    auto extensions = nv::device::loadExtensions({app.bundleIdentifier, app.executableName});
    nv::syslog::write("launching " + app.bundleIdentifier + "; extensions loaded: " + joined(extensions.loaded));

    std::shared_ptr<UIApplication> application;
    try {
        application = makeApplication(app.applicationClassName);
    } catch (const std::exception& error) {
        nv::syslog::write(std::string("cannot make the application object: ") + error.what());
        return 1;
    }
    // Set before the launch message, so code run during launch can already reach the shared
    // application.
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    nv::app::finishLaunching(application);
    // Served once launched: the device takes the name's arrival as "launched".
    if (auto served = nv::device::control::serveControlInterface({app.bundleIdentifier, app.executableName}); !served)
        nv::syslog::write(served.error().message + "; the device cannot control this process");

    // Blocks here until something stops the main loop, as the termination pipe's callback does.
    NSRunLoop::mainRunLoop().run();
    nv::syslog::write("ended");
    return 0;
}
